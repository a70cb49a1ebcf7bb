// Order creation from the data the capacity-planning module sends: a wished production start and
// the sales documents whose free positions the order takes.
#include <functional>

#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"

namespace {

constexpr const char* kBelegListe = "belegliste";
constexpr const char* kInvalidElement = "BelegListe: Fertigungsauftrag-Class invalid!";

// Goes to whichever handler is active at the time. Under ErzeugeFertigungsAuftragByNupa that is
// the collecting one, so the missing key ends up in the reply's log.
void ReportMissing(const char* key)
{
    Y_Error error;
    error.AddTailErrKey(Y_Uc_DorvFAuftragNeuAnlegen::KeyMissingValue, {key});
    YGetActiveErrorHandler()->ReportError(error);
}

// Hands each document entry of the request's list to take, in order; stops at the first it refuses
// (false) or at an entry that is no class. Without request false, reported; without list true.
bool ForEachNupaBeleg(const Y_ExchangeItemClass* request, const std::function<bool(int, const Y_ExchangeItemClass*)>& take)
{
    if (!request) {
        Y_Error error;
        error.AddTailErrKey(Y_Uc_DorvFAuftragNeuAnlegen::KeyNupaRequestMissing);
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    const Y_ExchangeItemSequence* liste = request->GetItemSequence(kBelegListe);
    if (!liste) return true;
    for (int i = 0; i < liste->GetCount(); ++i) {
        const Y_ExchangeItemClass* element = liste->GetItemClassByIdx(i);
        if (!element) {
            YGetActiveErrorHandler()->ReportText(kInvalidElement);
            return false;
        }
        // The index passed on is the place in the list, counted with duplicates: for the documents
        // A, A, B the last call gets 2, although B is only the second different document.
        if (!take(i, element)) return false;
    }
    return true;
}

}  // namespace

// Must run after the request is set and before the documents are read: it takes the start from
// m_nupaRequest and empties m_posSelection, which the walk over the list then fills. It leaves
// m_belegIds alone; the methods that walk the list empty that themselves.
bool Y_Uc_DorvFAuftragNeuAnlegen::InitFertigungsAuftragAusNupa()
{
    const Y_ExchangeValue* beginn = m_nupaRequest ? m_nupaRequest->GetItemValueNotNull("fertigungsbeginn") : nullptr;
    X_Date date;
    // A start that is absent, null or not readable as a date ends the same way: today's date with
    // the automatic choice, and no message from here. Only a real date switches the choice to
    // manual.
    if (beginn && beginn->GetDateValue(date) && !date.IsNull()) {
        m_fertigungsBeginn = date.Get();
        m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Manuell();
    } else {
        m_fertigungsBeginn = Y_Date::GetCurrentDate();
        m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    }
    m_fertigungsText.Empty();
    m_lastFAuftragId = X_Id();
    m_posSelection.RemoveAll();
    m_initialData.reset();
    return true;
}

// Expects m_belegArt and m_belegNr to describe the document already, since the position lookup is
// given no argument; both callers set them just before. Returning false ends the walk over the
// list.
bool Y_Uc_DorvFAuftragNeuAnlegen::TakeNupaBeleg(int index, const Y_ID& belegId)
{
    // A document the list names twice gives its positions once.
    if (m_belegIds.Contains(belegId)) return true;
    // Added in list order and before the positions are read, so the first entry of m_belegIds is
    // the first document of the request. ErzeugeFertigungsAuftragByNupa relies on this when it
    // names the order.
    m_belegIds.Add(belegId);
    if (!GetPosSelectionListByBelegNr()) return false;
    // The initial data of the first document; without them the order is made all the same.
    if (index == 0) GetInitialFertigungsAuftragsData();
    return true;
}

// Clears the earlier selection first, so nothing of a previous request is mixed in. A request
// without a list gives true with nothing selected; the caller has to check for an empty selection
// itself.
bool Y_Uc_DorvFAuftragNeuAnlegen::SetSelectedBelegListeAusNupa()
{
    m_initialData.reset();
    m_belegIds.RemoveAll();
    m_isBelegSelectionSet = false;
    m_posSelection.RemoveAll();
    const bool taken = ForEachNupaBeleg(m_nupaRequest, [&](int i, const Y_ExchangeItemClass* element) {
        const Y_ExchangeValue* art = element->GetItemValueNotNull("belegart");
        if (!art) {
            ReportMissing("belegart");
            return false;
        }
        m_belegArt = art->GetStringValue();
        const Y_ExchangeValue* nr = element->GetItemValueNotNull("belegnr");
        if (!nr) {
            ReportMissing("belegnr");
            return false;
        }
        m_belegNr = nr->GetStringValue();
        Y_ID belegId;
        // GetFertigungsBelegID searches with the two members set above and reports an unknown
        // document itself. One unknown document ends the whole request, whereas
        // FAuftraegeStapelAnlegen passes over it and goes on with the rest.
        return GetFertigungsBelegID(belegId) && TakeNupaBeleg(i, belegId);
    });
    if (!taken) return false;
    m_isBelegSelectionSet = !m_belegIds.IsEmpty();
    return true;
}

// Walks the same list as SetSelectedBelegListeAusNupa, but finds each document through
// GetFertigungsBeleg and reports an unknown one here. It does not set m_isBelegSelectionSet
// itself.
bool Y_Uc_DorvFAuftragNeuAnlegen::GetInitialFertigungsAuftragsDataAusNupa()
{
    m_initialData.reset();
    m_posSelection.RemoveAll();
    m_belegIds.RemoveAll();
    return ForEachNupaBeleg(m_nupaRequest, [&](int i, const Y_ExchangeItemClass* element) {
        Y_Error missing;
        if (!Y_YAFModulHelper::CheckXKeyPresence(element, Y_String_Array{"belegart", "belegnr"}, &missing)) {
            missing.HandleErrors();
            return false;
        }
        m_belegArt = element->GetItemValue("belegart") ? element->GetItemValue("belegart")->GetStringValue() : Y_LStringW();
        m_belegNr = element->GetItemValue("belegnr") ? element->GetItemValue("belegnr")->GetStringValue() : Y_LStringW();
        const Y_DorvFertigungsBeleg* beleg = GetFertigungsBeleg(m_belegNr, Y_AtVKBelegArt(m_belegArt), false);
        // A document without an id counts as not found, because the id is what TakeNupaBeleg uses
        // to recognise duplicates.
        if (!beleg || beleg->GetBelegId().IsNull()) {
            Y_Error error;
            error.AddTailErrKey(KeyBelegNotFound, {Y_AtVKBelegArt(m_belegArt).GetT() + ": " + m_belegNr});
            YGetActiveErrorHandler()->ReportError(error);
            return false;
        }
        return TakeNupaBeleg(i, beleg->GetBelegId().Get());
    });
}

// A foreign caller is turned away before any member changes and gets the plain failure reply.
// Otherwise each step runs only while ok holds, and the reply is built after the block, from
// locals and the id of the last order.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragByNupa(
    const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info)
{
    // Only the capacity-planning module plans orders from its data.
    if (!info || !info->GetCallerModule().EqualsNoCase(Y_YCSModulHelper::ModuleNupa)) return CreateResultDataForFail();

    Y_Error collected;
    collected.MitSammelModus();
    bool created = false;
    Y_LStringW nummer;
    {
        // From here to the end of the block, reported errors go into collected instead of being
        // shown. The block closes before collected is read for the reply.
        Y_ErrorHandlerCookie cookie(collected);
        ResetBelegSelection();
        m_fAuftragArt = Y_AtFAuftragArt::AVFertigung();
        // Emptied so that the number of an earlier order cannot pass the check for an empty number
        // further down.
        m_fAuftragNr.Empty();
        m_bezeichnung.Empty();
        // Has to come before the two calls below, which both read the request through
        // m_nupaRequest.
        SetNupaExchangeData(&request);
        InitFertigungsAuftragAusNupa();
        bool ok = SetSelectedBelegListeAusNupa();
        if (ok && m_posSelection.IsEmpty()) {
            // An order the module cannot plan anything into is not made.
            Y_Error error;
            error.AddTailErrKey(KeyNoPositionSelected);
            YGetActiveErrorHandler()->ReportError(error);
            ok = false;
        }
        auto* numbers = dynamic_cast<Y_Uc_DorvNummernkreis*>(
            YGetUcServer()->GetUseCase(Y_Uc_DorvNummernkreis::StaticClassName()));
        // A number is asked for only once there are positions to plan, so a request refused
        // earlier draws none.
        if (ok && numbers) m_fAuftragNr = numbers->ReturnOrGenerateNextNr(m_fAuftragArt);
        // Catches two cases: the number range gave nothing, or its use case was not found and the
        // number is still empty from the start of the block.
        if (ok && m_fAuftragNr.IsEmpty()) {
            Y_Error error;
            error.AddTailErrKey(KeyNotCreateable);
            error.AddTailDetailError("the number range of " + m_fAuftragArt.GetT() + " gives no order number");
            YGetActiveErrorHandler()->ReportError(error);
            ok = false;
        }
        // m_belegIds has at least one entry here: the selection is not empty, and TakeNupaBeleg
        // adds the id before it fetches positions.
        if (ok) {
            // The first document names the order, as a planner creating it from the document would.
            const Y_ID first = m_belegIds.GetAt(0);
            Y_DorvFertigungsBeleg prototype;
            prototype.SetBelegId(first);
            // If the document is not found, the description stays empty and the order is still
            // made.
            if (const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(GetWorkSpace()->Find(&prototype)))
                m_bezeichnung = beleg->GetBezeichnung().Get();
            created = ErzeugeFertigungsAuftrag(Y_ID(0));
        }
        // Kept in a local because the reply is put together after the selection has been reset.
        nummer = m_fAuftragNr;
        // The request is the caller's and lives only for this call.
        SetNupaExchangeData(nullptr);
        ResetBelegSelection();
    }
    if (!created) {
        std::unique_ptr<Y_ExchangeItemClass> reply = CreateResultDataForFail();
        Y_ErrorLog log;
        if (!collected.IsEmpty()) log.AddError(collected);
        log.ToExchangeItem(reply.get());
        return reply;
    }
    std::unique_ptr<Y_ExchangeItemClass> reply = CreateResultDataForOK();
    reply->AddStringValue("fauftragnr", nummer);
    // InitFertigungsAuftragAusNupa cleared the last order id, so the id sent back is not left over
    // from an earlier order.
    reply->AddItem(std::make_unique<Y_ExchangeValue>("fauftrag_id", GetLastFAuftragId().Get()));
    return reply;
}
