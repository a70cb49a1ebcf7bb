/*
 * Finds the sales documents behind a production order, lets a person choose one of them, and
 * builds the texts that name orders and positions. The choice runs in steps: a select statement is
 * built over the position table, its rows are gathered into a set of document ids, and the
 * documents are loaded through the workspace to fill the picker. The functions keep no state of
 * their own; workspace, ids and result set come from the caller.
 */
#include "Dorv/model/YDorvHelper.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

IWorkSpace* Y_DorvHelper::GetDefaultWorkSpace()
{
    Y_Uc_Basis* root = YGetUcServer()->GetUseCase("Y_Uc_Dorv");
    return root ? root->GetWorkSpace() : nullptr;
}

Y_LStringW Y_DorvHelper::GetFAuftragsBelegeSql(IWorkSpace* workSpace, const Y_ID& fAuftragId)
{
    if (!workSpace) return Y_LStringW();
    Y_SqlCommand sql(workSpace->GetDataBase());
    using P = Y_DorvFertigungsPosition;
    const Y_LStringW from = sql.CreateFrom(P::GetStaticDataContainerDef());
    const Y_LStringW where = sql.CreateWhere(P::GetColNameFAuftragID(), fAuftragId);
    // An empty table or condition part makes the whole statement empty, which the caller takes as
    // a query that cannot be run.
    if (from.IsEmpty() || where.IsEmpty()) return Y_LStringW();
    // Distinct covers the three columns together: five positions sharing one document id, number
    // and kind give one row.
    return sql.CreateSelectKeyword() + sql.CreateDistinctKeyword() + P::GetColNameBelegId() + ", " + P::GetColNameBelegNr() +
           ", " + P::GetColNameBelegArt() + from + sql.CreateWhereKeyword() + where;
}

bool Y_DorvHelper::GetBelegeZumFAuftrag(IWorkSpace* workSpace, const Y_ID& fAuftragId, Y_Yid_Set& belegIds)
{
    if (!workSpace) return false;
    const Y_LStringW sql = GetFAuftragsBelegeSql(workSpace, fAuftragId);
    // An empty statement is never sent; it ends in the same error branch as a query without a
    // result.
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = sql.IsEmpty() ? nullptr : workSpace->DynamicSQLFind(sql, 10);
    if (!rows) {
        // No answer is not "no documents": a caller would take the order for one without any.
        Y_Error error;
        error.AddTailErrKey("YDI_ERR_QUERY", {Y_DorvFertigungsPosition::GetLockTableName()});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        X_Int64 id;
        // A row whose id cannot be read is skipped, and the remaining rows still count.
        if (rows->GetElement(i)->GetInt64(Y_DorvFertigungsPosition::GetColNameBelegId(), id)) belegIds.Add(Y_ID(id.Get()));
    }
    return true;
}

bool Y_DorvHelper::GetBelegeZumFAuftrag(IWorkSpace* workSpace, const Y_DorvFertigungsAuftrag* fAuftrag, Y_Yid_Set& belegIds)
{
    if (!workSpace || !fAuftrag) return false;
    return GetBelegeZumFAuftrag(workSpace, fAuftrag->GetYid().Get(), belegIds);
}

bool Y_DorvHelper::ChooseFAuftragRefBeleg(Y_Pac_Basis* parent, IWorkSpace* workSpace, const Y_ID& fAuftragId,
                                          Y_ID& chosenBelegId)
{
    if (!workSpace) return false;
    Y_Yid_Set belegIds;
    if (!GetBelegeZumFAuftrag(workSpace, fAuftragId, belegIds) || belegIds.IsEmpty()) return false;
    // The set was filled from empty above, so its size is the number of this order's documents;
    // one id needs neither loading nor a dialog.
    if (belegIds.GetSize() == 1) {
        chosenBelegId = *belegIds.begin();
        return true;
    }
    Y_ListItemList rows;
    for (const Y_ID& id : belegIds) {
        const Y_DorvFertigungsBeleg prototype(id, true);
        const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(workSpace->Find(&prototype));
        // A single document that cannot be loaded ends the choice before any dialog opens.
        if (!beleg) return false;
        auto row = std::make_unique<Y_ListItem>(beleg->GetBelegNr().Get());
        // The id travels with the row as its data, while column 0 holds the number used for
        // sorting.
        row->SetData(id);
        row->SetText(1, beleg->GetBelegArtT());
        row->SetText(2, beleg->GetBezeichnung().Get());
        rows.AddTail(std::move(row));
    }
    rows.Sort([](const Y_ListItem& a, const Y_ListItem& b) { return a.GetText(0).CompareNoCase(b.GetText(0)) < 0; });
    Y_Pac_Model_ComboPicker model;
    model.SetComboBoxItemList(rows);
    rows.RemoveAll();
    Y_Pac_ComboPicker picker(&model);
    Y_PacRunAsDlg dialog(picker, "CAPTION_CHOOSE_BELEG_FOR_FAUFTRAG", parent);
    // True is returned after a cancel too, so only the value of the id shows the caller whether
    // something was picked.
    if (dialog.Start()) chosenBelegId = model.GetSelectedComboBoxItem();
    return true;
}

Y_LStringW Y_DorvHelper::GetIdentification(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    return fAuftrag ? Y_YCSModulHelper::GetFertIdentification(fAuftrag->GetFAuftragNr()) : Y_LStringW();
}

Y_LStringW Y_DorvHelper::GetIdentification(const Y_DorvFertigungsPosition* position)
{
    if (!position) return Y_LStringW();
    const Y_LStringW art = Y_AtVKBelegArt(position->GetBelegArt().Get()).GetT();
    Y_LStringW text;
    // The values are passed in a fixed sequence, position number, kind, document number, which the
    // resource text has to match.
    EvaluateString(text, YGetResource()->GetText("DORV_FPOSITION_IDENT"),
                   {position->GetPosNr().Get(), art, position->GetBelegNr().Get()});
    return text;
}
