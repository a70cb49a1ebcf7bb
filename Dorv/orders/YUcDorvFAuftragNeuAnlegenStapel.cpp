// Batches: one production order per document of a list, under the save lock.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/orders/YDorvStapelFAuftragWorkerThread.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"

namespace {

void ReportMissing(const char* key)
{
    Y_Error error;
    error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {key});
    YGetActiveErrorHandler()->ReportError(error);
}

// The text of a value that is there and not null; false (reported) otherwise.
bool ReadText(const Y_ExchangeItemClass& item, const char* key, Y_LStringW& text)
{
    const Y_ExchangeValue* value = item.GetItemValueNotNull(key);
    if (!value || !value->HasKind(X_TypeKind::String)) {
        ReportMissing(key);
        return false;
    }
    text = value->GetStringValue();
    return true;
}

}  // namespace

bool Y_Uc_DorvFAuftragNeuAnlegen::GetFertigungsBelegID(Y_ID& belegId)
{
    IWorkSpace* ws = GetWorkSpace();
    Y_DorvFertigungsBeleg prototype;
    prototype.SetBelegArt(m_belegArt);
    prototype.SetBelegNr(m_belegNr);
    const auto* beleg = ws ? dynamic_cast<const Y_DorvFertigungsBeleg*>(ws->Find(&prototype)) : nullptr;
    if (beleg && !beleg->GetBelegId().IsNull()) {
        belegId = beleg->GetBelegId().Get();
        return true;
    }
    Y_Error error;
    error.AddTailErrKey(KeyBelegNotFound, {YGetResource()->GetText(m_belegArt) + ": " + m_belegNr});
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

Y_DorvFertigungsBeleg* Y_Uc_DorvFAuftragNeuAnlegen::GetFertigungsBelegByBelegID(const Y_ID& belegId) const
{
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return nullptr;
    Y_DorvFertigungsBeleg prototype;
    prototype.SetBelegId(belegId);
    return dynamic_cast<Y_DorvFertigungsBeleg*>(ws->Find(&prototype));
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetFAuftragNrListe(Y_String_Array& liste) const
{
    liste = m_fAuftragNrListe;
    return !m_fAuftragNrListe.IsEmpty();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::FAuftraegeStapelAnlegen(const Y_ExchangeItemClass* request)
{
    Y_Yid_Array belegIds;
    const Y_ExchangeItemSequence* liste = request ? request->GetItemSequence("belegliste") : nullptr;
    for (int i = 0; liste && i < liste->GetCount(); ++i) {
        const Y_ExchangeItemClass* item = liste->GetItemClassByIdx(i);
        if (!item) {
            YGetActiveErrorHandler()->ReportText("BelegListe: Fertigungsauftrag-Class invalid!");
            return false;
        }
        if (!ReadText(*item, "belegart", m_belegArt) || !ReadText(*item, "belegnr", m_belegNr)) return false;
        Y_ID belegId;
        if (GetFertigungsBelegID(belegId)) belegIds.Add(belegId);
    }
    // Nothing known to make orders of: the inputs the use case holds are stale, so nothing is run.
    if (belegIds.IsEmpty()) return false;
    if (!FindUseCase<Y_Uc_DorvNummernkreis>()) return false;
    if (!SetLockOnSaveFAuftrag()) return false;
    m_fAuftragNrListe.RemoveAll();

    bool result = false;
    if (belegIds.GetSize() >= 2) {
        Y_ErrorLogList logs;
        Y_DorvStapelFAuftragWorkerThread thread(belegIds, &logs, this);
        result = RunWithProgress("PROCESS_FAUFTRAEGE_ANLEGEN", thread);
    } else if (const Y_DorvFertigungsBeleg* beleg = GetFertigungsBelegByBelegID(belegIds.GetAt(0))) {
        result = StapelBelegAnlegen(*beleg);
    }
    ResetLockOnSaveFAuftrag();
    return result;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::StapelFAuftragListeAnlegen(const Y_Yid_Array& belegIds, Y_ErrorLogList*,
                                                             IWorkerThread* thread)
{
    for (int i = 0; i < belegIds.GetSize(); ++i) {
        // A document in progress is finished; the next one is not begun.
        if (thread && thread->HasToAbort()) return false;
        const Y_DorvFertigungsBeleg* beleg = GetFertigungsBelegByBelegID(belegIds.GetAt(i));
        if (!beleg) continue;
        YGetActiveErrorHandler()->SetProgressText(beleg->GetBelegArtT() + " : " + beleg->GetBelegNr().Get());
        if (thread) thread->SetProgress(static_cast<int>(100LL * i / belegIds.GetSize()));
        StapelBelegAnlegen(*beleg);
    }
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::StapelBelegAnlegen(const Y_DorvFertigungsBeleg& beleg)
{
    m_fAuftragArt = Y_AtFAuftragArt::AVFertigung();
    m_belegArt = beleg.GetBelegArt().Get();
    m_belegNr = beleg.GetBelegNr().Get();
    InitFertigungsAuftragAusBeleg();
    // Nobody names a batch's orders: each is called as its document is (cut as an order cuts it).
    m_bezeichnung = beleg.GetBezeichnung().Get();
    if (!GenerateNewFAuftragNummer(m_belegNr)) return false;
    const Y_LStringW proposed = m_fAuftragNr;
    if (!CheckFAuftragNummer()) {
        // The planner may have let a new number be drawn: that one is checked once more, and the
        // document goes on with it when it is valid.
        const Y_LStringW drawn = m_fAuftragNr;
        if (drawn.IsEmpty() || drawn == proposed || !CheckFAuftragNummer() || m_fAuftragNr != drawn) return false;
    }
    if (!ErzeugeFertigungsAuftragStapel(&beleg)) return false;
    m_fAuftragNrListe.Add(m_belegNr + "|" + m_fAuftragNr);
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragStapel() { return ErzeugeFertigungsAuftragStapel(nullptr); }

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragStapel(const Y_DorvFertigungsBeleg* beleg)
{
    m_posSelection.RemoveAll();
    if (!GetPosSelectionListByBelegNr() || m_posSelection.IsEmpty()) return false;
    ReadInitialData(beleg);
    if (!ErzeugeFertigungsAuftrag(Y_ID(0))) return false;
    // The stored order is not needed by the batch any more: were it kept loaded, a batch's memory
    // would grow with every order.
    if (IWorkSpace* ws = GetWorkSpace(); ws && !m_lastFAuftragId.IsNull()) {
        const Y_DorvFertigungsAuftrag prototype(m_lastFAuftragId.Get());
        if (const IStorable* order = ws->Find(&prototype)) ws->DiscardLoadedObject(order);
    }
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::RunWithProgress(const char* captionKey, Y_WorkerThread& thread)
{
    Y_ThreadProgressDlgSettings settings;
    settings.SetFlag(Y_ThreadProgressDlgSettings::FlagIndeterminate, false);
    settings.SetFlag(Y_ThreadProgressDlgSettings::FlagShowDetailLines, false);
    Y_ActiveErrorHandler* handler = YGetActiveErrorHandler();
    const Y_ErrorHandlerState state = handler->SaveStateAndGather();
    const int exitCode = Y_ThreadProgressDlg::RunThread(nullptr, captionKey, Y_StringParam_List(), thread, settings);
    handler->RestoreStateAndFlush(state);
    return exitCode == 0;
}
