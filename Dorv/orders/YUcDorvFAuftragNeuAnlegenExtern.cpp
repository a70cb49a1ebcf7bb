// Order creation from an XML production file that another program wrote: the order's number,
// description, start and text, and per document the numbers of the positions the order takes.
#include <exception>

#include "Dorv/model/YDorvEinstellungen.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "YUI32U.h"

namespace {

constexpr const char* kSourceFile = "Dorv/orders/YUcDorvFAuftragNeuAnlegenExtern.cpp";
constexpr const char* kKeyWrongKind = "DORV_ERR_EXTERNE_FERTIGUNG_WERT";
constexpr const char* kKeyUnexpected = "DORV_ERR_EXTERNE_FERTIGUNG_AUSNAHME";

enum class Read { Absent, Taken, Refused };

// A value of the file: absent or null counts as not given; a value of another kind than the format
// says is refused (and logged) rather than read as empty.
template <class X>
Read ReadValue(const Y_ExchangeItemClass& item, const char* key, X& out, Y_ErrorLog& log)
{
    const Y_ExchangeValue* value = item.GetItemValueNotNull(key);
    if (!value) return Read::Absent;
    if (!value->GetValue() || value->GetValue()->GetKind() != out.GetKind()) {
        log.AddError(kKeyWrongKind, {key, X_TypeKindName(out.GetKind())});
        return Read::Refused;
    }
    out = static_cast<const X&>(*value->GetValue());
    return Read::Taken;
}

// A required text: logged as missing when it is not given.
Read ReadRequired(const Y_ExchangeItemClass& item, const char* key, Y_LStringW& out, Y_ErrorLog& log)
{
    X_String text;
    const Read r = ReadValue(item, key, text, log);
    if (r == Read::Absent) log.AddError(Y_Uc_DorvFAuftragNeuAnlegen::KeyMissingValue, {key});
    if (r == Read::Taken) out = text.Get();
    return r == Read::Taken ? r : Read::Refused;
}

// Reading stops at a value that is missing or of the wrong kind; the lookups of positions go on.
bool StopsReading(const Y_ErrorLog& log)
{
    for (const Y_ErrorLog::Entry& e : log.GetEntries())
        if (e.error.ContainsKey(Y_Uc_DorvFAuftragNeuAnlegen::KeyMissingValue) || e.error.ContainsKey(kKeyWrongKind))
            return true;
    return false;
}

}  // namespace

bool Y_Uc_DorvFAuftragNeuAnlegen::InitFertigungsAuftragFromExtern()
{
    m_fertigungsBeginn = Y_Date::GetCurrentDate();
    m_fertigungsText.Empty();
    m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    m_lastFAuftragId = X_Id();
    m_initialData.reset();
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetExtFertigungStartFolder(Y_LStringW& folder)
{
    folder.Empty();
    auto* settings = dynamic_cast<Y_Uc_DorvEinstellungen*>(
        YGetUcServer()->GetUseCase(Y_Uc_DorvEinstellungen::StaticClassName()));
    if (!settings) return false;
    // Settings that cannot be read leave the dialog where the person is.
    if (const Y_DorvEinstellungen* record = settings->GibDorvEinstellungen(this)) folder = record->GetExtFertigungPfad();
    return true;
}

Y_FileName Y_Uc_DorvFAuftragNeuAnlegen::ChooseExtFertigungFile(const Y_LStringW& startFolder) const
{
    Y_Resource* resource = YGetResource();
    Y_FileFilter filter;
    filter.Add(resource->GetText(KeyExtDialogFilter), ".xml");
    return Y_FileDialog::GetOpenFileName(resource->GetText(KeyExtDialogTitel), startFolder, filter);
}

std::unique_ptr<Y_ExchangeItem> Y_Uc_DorvFAuftragNeuAnlegen::LoadExtFertigungFile(const Y_FileName& file)
{
    Y_Error collector;
    collector.MitSammelModus();
    std::unique_ptr<Y_ExchangeItem> tree;
    try {
        tree = Y_ExchangeItemDOMLoader::CreateFromXMLFile(file.GetFullName(), collector);
    } catch (const std::exception& e) {
        collector.AddTailErrKey(kKeyUnexpected, {file.GetFullName()});
        collector.AddTailDetailError(Y_LStringW(kSourceFile) + "(" + Y_LStringW::FromInt(__LINE__) + "): " + e.what());
        tree.reset();
    } catch (...) {
        collector.AddTailErrKey(kKeyUnexpected, {file.GetFullName()});
        collector.AddTailDetailError(Y_LStringW(kSourceFile) + "(" + Y_LStringW::FromInt(__LINE__) + "): ...");
        tree.reset();
    }
    // Whatever made the loader give up is shown: the person learns why the file was not taken.
    if (!tree) {
        if (collector.IsEmpty()) collector.AddTailErrKey(KeyExtEinlesen, {file.GetFullName()});
        YGetActiveErrorHandler()->ReportError(collector);
    }
    return tree;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragAusExtern(const Y_LStringW& fileName)
{
    m_isExterneFertigung = true;
    m_isBelegSelectionSet = false;
    m_posSelection.RemoveAll();
    m_extFertigungFile.Empty();
    InitFertigungsAuftragFromExtern();

    Y_LStringW folder;
    if (!GetExtFertigungStartFolder(folder)) return false;
    const Y_FileName file = fileName.IsEmpty() ? ChooseExtFertigungFile(folder) : Y_FileName(fileName);
    // Only a cancelled dialog ends here without an order and without a complaint.
    if (file.IsEmpty()) return true;
    if (!file.Exists()) {
        Y_Error error;
        error.AddTailErrKey(KeyExtFileMissing, {file.GetFullName()});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }

    const std::unique_ptr<Y_ExchangeItem> tree = LoadExtFertigungFile(file);
    if (!tree) return false;
    m_extFertigungFile = file.GetFullName();

    Y_ErrorLog log;
    bool ok = false;
    if (const Y_ExchangeItemClass* root = tree->GetExchangeItemClass())
        ok = GetFAuftragDataFromExtFertigung(*root, log);
    else
        log.AddError(KeyMissingValue, {"auf_liste"});
    if (!log.IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey(KeyExtEinlesen, {file.GetFullName()});
        error.AddTailDetailError(log.ToText());
        YGetActiveErrorHandler()->ReportError(error);
    }
    return ok && !log.HasErrors();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetFAuftragDataFromExtFertigung(const Y_ExchangeItemClass& root, Y_ErrorLog& log)
{
    const Y_ExchangeItemSequence* belege = root.GetItemSequence("auf_liste");
    if (!belege) {
        log.AddError(KeyMissingValue, {"auf_liste"});
        return false;
    }
    X_String text;
    if (ReadValue(root, "fer_nr", text, log) == Read::Taken) m_fAuftragNr = text.Get();
    if (ReadValue(root, "fer_bezeich", text, log) == Read::Taken) m_bezeichnung = text.Get();
    X_Date beginn;
    if (ReadValue(root, "fer_beginn", beginn, log) == Read::Taken) {
        m_fertigungsBeginn = beginn.Get();
        m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Manuell();
    }
    X_String fertigungsText;
    if (ReadValue(root, "fer_text", fertigungsText, log) == Read::Taken) m_fertigungsText = fertigungsText.Get();
    if (StopsReading(log)) return false;

    // Every document counts: one that cannot give its positions fails the reading, also when a
    // later one succeeds.
    bool ok = true;
    for (int i = 0; i < belege->GetCount(); ++i) {
        const Y_ExchangeItemClass* beleg = belege->GetItemClassByIdx(i);
        if (!beleg) {
            log.AddError(KeyMissingValue, {"auf_daten"});
            return false;
        }
        Y_LStringW belegNr;
        if (ReadRequired(*beleg, "auf_nr", belegNr, log) != Read::Taken) return false;
        X_String art;
        const Read artRead = ReadValue(*beleg, "auf_art", art, log);
        if (artRead == Read::Refused) return false;
        m_belegNr = belegNr;
        m_belegArt = artRead == Read::Taken ? art.Get() : Y_LStringW(Y_AtVKBelegArt::KeyAuftrag);

        // A document the component does not hold is one reason, not one per position named.
        if (!GetFertigungsBeleg(m_belegNr, Y_AtVKBelegArt(m_belegArt), true)) {
            log.AddError(KeyBelegNotFound, {Y_AtVKBelegArt(m_belegArt).GetT() + ": " + m_belegNr});
            ok = false;
            continue;
        }
        if (!GetPosSelectionListByExtFertigung(*beleg, log)) {
            ok = false;
            if (StopsReading(log)) return false;
        }
        // Addresses and dates come from the first document; a start the file gives stays.
        if (i == 0) GetInitialFertigungsAuftragsData();
    }
    return ok;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetPosSelectionListByExtFertigung(const Y_ExchangeItemClass& beleg, Y_ErrorLog& log)
{
    Y_WaitIndicator wait(0);
    if (!GetWorkSpace()) return false;
    const Y_ExchangeItemSequence* positionen = beleg.GetItemSequence("pos_liste");
    if (!positionen) {
        log.AddError(KeyMissingValue, {"pos_liste"});
        return false;
    }
    const Y_LStringW artText = Y_AtVKBelegArt(m_belegArt).GetT();
    bool ok = true;
    // A position the file names twice is taken, or refused, once.
    Y_String_Set named;
    for (int i = 0; i < positionen->GetCount(); ++i) {
        const Y_ExchangeItemClass* item = positionen->GetItemClassByIdx(i);
        if (!item) {
            log.AddError(KeyMissingValue, {"pos_daten"});
            return false;
        }
        Y_LStringW posNr;
        if (ReadRequired(*item, "pos_nr", posNr, log) != Read::Taken) return false;
        if (!named.Add(posNr)) continue;
        Y_DorvFertigungsPosition prototype;
        prototype.SetBelegNr(m_belegNr);
        prototype.SetBelegArt(m_belegArt);
        prototype.SetPosNr(posNr);
        const auto* position = dynamic_cast<const Y_DorvFertigungsPosition*>(GetWorkSpace()->Find(&prototype));
        if (!position) {
            log.AddError(KeyFPositionNotFound, {artText, m_belegNr, posNr});
            ok = false;
        } else if (!position->HasFertAuftragRef() && position->GetFPosStatus().IstVerfuegbar()) {
            m_isBelegSelectionSet = true;
            if (!m_posSelection.Contains(position->GetYid().Get())) m_posSelection.Add(position->GetYid().Get());
        } else {
            log.AddError(KeyFPositionNotFree, {artText, m_belegNr, posNr});
            ok = false;
        }
    }
    return ok;
}
