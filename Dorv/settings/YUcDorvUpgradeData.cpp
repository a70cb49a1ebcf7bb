// The data steps of the upgrade: the order kind of old orders, one more write of every order, the
// one-time import of the positions and documents of the older sales tables, the class name of the
// module settings row.
#include <set>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "YUI32U.h"

namespace {

// The ids a column of a table already holds, so that an import run again skips what it brought in.
bool ReadIds(IWorkSpace& ws, const char* table, const char* column, std::set<long long>& ids)
{
    // Rows whose column is NULL did not come from the import, so there is no source row to match
    // them with and they are left out of the set.
    std::unique_ptr<Y_DynamicDataObjectSequence> rows =
        ws.DynamicSQLFind(std::string("SELECT ") + column + " AS ID FROM " + table + " WHERE " + column + " IS NOT NULL", 100);
    // A null result means the query did not run, and the caller's step fails with it. A table
    // without rows still gives true with an empty set, which is the normal case on the first
    // import.
    if (!rows) return false;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        X_Int64 id;
        if (rows->GetElement(i)->GetInt64("ID", id)) ids.insert(id.Get());
    }
    return true;
}

// Typed readers of a row: true when the column is present (there and not NULL).
bool Text(const Y_DynamicDataObject& row, const char* column, Y_LStringW& out)
{
    // When the column is missing or NULL, out keeps its previous value. The imports reuse one
    // variable for many columns, so they may use it only after a true result.
    X_String v;
    if (!row.GetString(column, v)) return false;
    out = v.Get();
    return true;
}

bool Id(const Y_DynamicDataObject& row, const char* column, Y_ID& out)
{
    X_Id v;
    if (!row.GetId(column, v)) return false;
    out = v.Get();
    return true;
}

bool Int(const Y_DynamicDataObject& row, const char* column, int& out)
{
    X_Int32 v;
    if (!row.GetInt32(column, v)) return false;
    out = v.Get();
    return true;
}

// Names the source table and the source row's ID, so that the row that stopped an import can be
// found. It reports and nothing more; the caller still has to return false.
void ReportImportFailure(const char* table, const Y_ID& sourceId)
{
    Y_Error error;
    error.AddTailErrKey("DORV_ERR_UPGRADE_IMPORT", {table, Y_LStringW(std::to_string(sourceId.GetValue()))});
    YGetActiveErrorHandler()->ReportError(error);
}

}  // namespace

bool Y_Uc_DorvUpgrade::DataUpgradeFAuftragArt(int build)
{
    // Only databases older than 417 lack the kind: 416 goes through the loop, while 417 returns
    // true with no order touched. The kind is set without looking at what the order holds, so
    // running this on a newer database would overwrite real kinds.
    if (build >= 417) return true;
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    Y_DorvFertigungsAuftrag prototype;
    std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, 400, false);
    // found keeps ownership of the list, and orders merely points into it. The cast gives null
    // both for a failed search and for a list of another type, so one check covers both.
    auto* orders = dynamic_cast<Y_DorvFertigungsAuftragListe*>(found.get());
    if (!orders) return false;
    for (int i = 0; i < orders->GetAnzahl(); ++i) {
        Y_DorvFertigungsAuftrag* order = orders->GetElement(i);
        if (!order) continue;
        order->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        // An order left without its kind would not load again: a failed write fails the step.
        if (!ws->UpdateObject(order)) return false;
    }
    return true;
}

bool Y_Uc_DorvUpgrade::DataUpgradeFAuftragToBuild830()
{
    // Unlike the order kind step and the two imports, this step gets no build and has no check of
    // its own: it rewrites the orders whenever it is called.
    Y_DorvFertigungsAuftrag prototype;
    return RewriteStoreables(prototype, 100, 100);
}

bool Y_Uc_DorvUpgrade::DataUpgradeFPositionToBuild908(int build)
{
    // From 908 on the import counts as done and the old table is not even queried, so a database
    // without that table passes. Build 907 still imports.
    if (build >= 908) return true;
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    Y_WaitIndicator wait(0);
    std::unique_ptr<Y_DynamicDataObjectSequence> rows = ws->DynamicSQLFind(
        "SELECT POS_LOVPOS_ID, POS_LOVBELEG_ID, POS_BELEG_ID, POS_BELEG_NR, POS_BELEG_ART, POS_POS_STK, POS_POS_NUMMER, "
        "POS_POS_TYPE, POS_POS_MENGE, POS_POS_TEXT, POS_POS_KURZBEZ, POS_POS_ART_NR, POS_POS_ART_NR_INT, POS_POS_SORTKZ, "
        "POS_POS_WARENGRP, POS_POS_TECKEY, POS_POS_TTECKEY, POS_FERTSTATUS, POS_FERTAUFT_ID, POS_FERTAUFT_NR, "
        "POS_FERTAUFT_RANG, POS_POS_PICT FROM [LOV_POSITIONEN]",
        100);
    // Only a query that cannot run fails; a table without rows has nothing to import.
    if (!rows) return false;
    // Read once before the loop and extended after each insert. A second run therefore skips rows
    // stored earlier, and a source ID that occurs twice in the result is imported once.
    std::set<long long> imported;
    if (!ReadIds(*ws, "FERTIGUNGSPOSITION", "FAP_ID_LOVPOS", imported)) return false;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        const Y_DynamicDataObject& row = *rows->GetElement(i);
        Y_ID lovPosId;
        // A row without a source ID is skipped as well, since a later run could not recognise it
        // as already imported.
        if (!Id(row, "POS_LOVPOS_ID", lovPosId) || imported.count(lovPosId.GetValue())) continue;
        auto position = std::make_unique<Y_DorvFertigungsPosition>(Y_YidFactory::GetNewYid(), ws);
        // Has to come before the setters. A source column that is NULL calls no setter, so its
        // field stays as it is left here.
        position->SetEmpty();
        position->SetLovPosId(lovPosId);
        Y_ID id;
        Y_LStringW text;
        int number = 0;
        if (Id(row, "POS_BELEG_ID", id)) position->SetBelegId(id);
        if (Text(row, "POS_BELEG_NR", text)) position->SetBelegNr(text);
        if (Text(row, "POS_BELEG_ART", text)) position->SetBelegArt(text);
        if (Int(row, "POS_POS_STK", number)) position->SetStueck(number);
        if (Text(row, "POS_POS_NUMMER", text)) position->SetPosNr(text);
        if (Text(row, "POS_POS_TYPE", text)) position->SetPosType(text);
        if (Text(row, "POS_POS_MENGE", text)) position->SetMenge(text);
        if (Text(row, "POS_POS_TEXT", text)) position->SetLangText(text);
        if (Text(row, "POS_POS_KURZBEZ", text)) position->SetKurzBez(text);
        if (Text(row, "POS_POS_ART_NR", text)) position->SetArtikelNr(text);
        if (Text(row, "POS_POS_ART_NR_INT", text)) position->SetArtikelNrIntern(text);
        if (Text(row, "POS_POS_SORTKZ", text)) position->SetSortKz(text);
        if (Text(row, "POS_POS_WARENGRP", text)) position->SetWarenGruppe(text);
        if (Text(row, "POS_POS_TECKEY", text)) {
            Y_TechnikModulKey key;
            key.FromString(text);
            position->SetTechnicKey(key);
        }
        if (Text(row, "POS_POS_TTECKEY", text)) position->SetTTechnikKey(text);
        // Only the first character counts, and case matters: "Fertig" or "F" gives Fertig, while
        // "fertig", "Offen" or an empty text gives Verfuegbar. With NULL the status is not set at
        // all.
        if (Text(row, "POS_FERTSTATUS", text))
            position->SetFPosStatus(text.str().rfind('F', 0) == 0 ? Y_AtDorvPositionStatus::Fertig() : Y_AtDorvPositionStatus::Verfuegbar());
        // The order ID must be set before the rank below, which asks the position for it.
        if (Id(row, "POS_FERTAUFT_ID", id)) position->SetFAuftragId(id);
        if (Text(row, "POS_FERTAUFT_NR", text)) position->SetFAuftragNr(text);
        if (Int(row, "POS_FERTAUFT_RANG", number)) {
            position->SetPosRang(number);
            // The rank within an order makes sense only with an order. A row with rank 3 and an
            // order ID gets 3 in both fields; without the order ID only PosRang becomes 3.
            if (!position->GetFAuftragId().IsNull()) position->SetFAuftragRang(number);
        }
        const X_DataType* picture = row.GetAt("POS_POS_PICT");
        // The static_cast checks nothing itself, so the kind must be tested first; a value of
        // another type is passed over and the position is stored without a picture.
        if (picture && !picture->IsNull() && picture->GetKind() == X_TypeKind::Blob)
            position->SetPictureData(*static_cast<const X_Blob*>(picture));
        // A position that cannot be stored would be left behind for good: the step fails.
        if (!ws->InsertObject(position.get())) {
            ReportImportFailure("LOV_POSITIONEN", lovPosId);
            return false;
        }
        position.release();   // the workspace's now
        imported.insert(lovPosId.GetValue());
    }
    return true;
}

bool Y_Uc_DorvUpgrade::DataUpgradeFBelegToBuild909(int build)
{
    // Same pattern as the position import, with its own limit: 908 still imports documents, 909
    // does not.
    if (build >= 909) return true;
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return false;
    Y_WaitIndicator wait(0);
    std::unique_ptr<Y_DynamicDataObjectSequence> rows = ws->DynamicSQLFind(
        "SELECT BEL_ID, BEL_BELEGID, BEL_BELEGNR, BEL_BELEGART, BEL_BELEGBEZ, BEL_GP_NR, BEL_VORGANG_NR FROM [LOV_BELEGE]", 100);
    if (!rows) return false;
    std::set<long long> imported;
    // The source ID kept in FAB_ID_LOVBELEG marks a document as imported, so it must stay filled
    // for a repeated run to skip it.
    if (!ReadIds(*ws, "FERTIGUNGSBELEG", "FAB_ID_LOVBELEG", imported)) return false;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        const Y_DynamicDataObject& row = *rows->GetElement(i);
        Y_ID lovBelegId;
        if (!Id(row, "BEL_ID", lovBelegId) || imported.count(lovBelegId.GetValue())) continue;
        auto beleg = std::make_unique<Y_DorvFertigungsBeleg>(Y_YidFactory::GetNewYid(), ws);
        beleg->SetLovBelegId(lovBelegId);
        Y_ID id;
        Y_LStringW text;
        if (Id(row, "BEL_BELEGID", id)) beleg->SetBelegId(id);
        if (Text(row, "BEL_BELEGNR", text)) beleg->SetBelegNr(text);
        if (Text(row, "BEL_BELEGART", text)) beleg->SetBelegArt(text);
        if (Text(row, "BEL_BELEGBEZ", text)) beleg->SetBezeichnung(text);
        // The old table's query brings no status, so every imported document starts as available.
        beleg->SetFBelegStatus_Verfuegbar();
        if (Text(row, "BEL_GP_NR", text)) beleg->SetGPIdentNr(text);
        if (Text(row, "BEL_VORGANG_NR", text)) beleg->SetVorgangNr(text);
        // Until the insert succeeds, beleg owns the document and frees it on the early return.
        // After it the pointer must be released, or the document would be deleted while the
        // workspace holds it.
        if (!ws->InsertObject(beleg.get())) {
            ReportImportFailure("LOV_BELEGE", lovBelegId);
            return false;
        }
        beleg.release();
        imported.insert(lovBelegId.GetValue());
    }
    return true;
}

bool Y_Uc_DorvUpgrade::DataUpgradeEinstellungenBuild1901()
{
    // Touches just the row with ID 32900, and a repeated run writes the same value again. The
    // column must exist by then: the definition of build 1900 does not have it, so the structure
    // change has to run first.
    return SQLDirekt("UPDATE [DorvEinstellungen] SET [DVE_CLASSNAME] = 'Y_DorvEinstellungen' WHERE [DVE_ID] = 32900");
}
