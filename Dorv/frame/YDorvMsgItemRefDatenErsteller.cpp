/*
 * Gathers the identities that a message about an order or its document refers to. The public
 * methods empty the inherited list, walk from the order, if there is one, to the production
 * document and on to its sales document, process and partner, and hand the list out only when the
 * whole walk succeeded. The document comes from the workspace, while process and partner are asked
 * of their modules by number through one shared service-call processor.
 */
#include "Dorv/frame/YDorvMsgItemRefDatenErsteller.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"

namespace {
constexpr const char* kServiceVorgangExists = "$vorgang_exists";
constexpr const char* kServiceGpExists = "gp_exists";
}  // namespace

bool Y_DorvMsgItemRefDatenErsteller::GetReferenzDatenZumFAuftrag(const Y_DorvFertigungsAuftrag* auftrag,
                                                                 const Y_ID& belegId, Y_VeltoIdentityListe& identities)
{
    // Emptied first, so that a second call on the same object does not carry over the identities
    // of the first.
    m_IdentityListe.RemoveAll();
    const bool ok = VisitFAuftrag(auftrag, belegId);
    // On failure the caller's list stays untouched, though m_IdentityListe may already hold part
    // of the references.
    if (ok) identities = m_IdentityListe;
    return ok;
}

bool Y_DorvMsgItemRefDatenErsteller::GetReferenzDatenZumFAuftrag(const Y_ID& fAuftragId, const Y_ID& belegId,
                                                                 Y_ExchangeItemClass& item)
{
    m_IdentityListe.RemoveAll();
    if (!m_pWorkSpace) return false;
    // The prototype carries just the id and serves as the search key; the order used below is the
    // one the workspace returns.
    const Y_DorvFertigungsAuftrag prototype(fAuftragId);
    const auto* auftrag = dynamic_cast<const Y_DorvFertigungsAuftrag*>(m_pWorkSpace->FindAndReload(&prototype));
    if (!auftrag) {
        m_Error.AddTailErrKey("DORV_FAUFTRAG_NOT_FOUND");
        return false;
    }
    if (!VisitFAuftrag(auftrag, belegId)) return false;
    AddIdentitiesTo(item);
    return true;
}

bool Y_DorvMsgItemRefDatenErsteller::GetReferenzDatenZumBeleg(const Y_ID& belegId, Y_ExchangeItemClass& item)
{
    m_IdentityListe.RemoveAll();
    // False marks the id as the production document's own; VisitFAuftrag passes true because it
    // holds the id of the sales document.
    if (!VisitBeleg(belegId, false)) return false;
    AddIdentitiesTo(item);
    return true;
}

void Y_DorvMsgItemRefDatenErsteller::AddIdentitiesTo(Y_ExchangeItemClass& item) const
{
    m_IdentityListe.ToExchangeItem(item.AddSequence("objidentities"));
}

bool Y_DorvMsgItemRefDatenErsteller::VisitFAuftrag(const Y_DorvFertigungsAuftrag* auftrag, const Y_ID& belegId)
{
    if (!m_pWorkSpace || !auftrag) return false;
    m_IdentityListe.Add(*auftrag->CreateVeltoIdentity(1));
    return VisitBeleg(belegId, true);
}

bool Y_DorvMsgItemRefDatenErsteller::VisitBeleg(const Y_ID& id, bool isBelegId)
{
    if (!m_pWorkSpace) return false;
    const Y_DorvFertigungsBeleg prototype(id, isBelegId);
    const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(m_pWorkSpace->FindAndReload(&prototype));
    if (!beleg) {
        m_Error.AddTailErrKey("ERR_DORV_SELBELEG_NOT_FOUND");
        return false;
    }
    Y_DorvServiceCallProcessor processor(m_pWorkSpace);
    // All three are tried, so the references that can be had are collected.
    const bool belegOk = AddBelegIdentity(beleg->GetBelegId().Get(), false, processor);
    // Kept in separate variables instead of one && chain, which would stop at the first failure
    // and skip the remaining lookups.
    const bool vorgangOk =
        AddExistingIdentity(Y_ServiceCallProcessor::ModuleTamv, kServiceVorgangExists, beleg->GetVorgangNr(), true, processor);
    const bool gpOk =
        AddExistingIdentity(Y_ServiceCallProcessor::ModuleNolv, kServiceGpExists, beleg->GetGPIdentNr(), false, processor);
    return belegOk && vorgangOk && gpOk;
}

// The vorgang flag selects the error key, the service call and the identity that is added, while
// module appears only in the error text. A caller must therefore pass a module and service that
// fit the flag.
bool Y_DorvMsgItemRefDatenErsteller::AddExistingIdentity(const char* module, const char* service,
                                                         const X_String& number, bool vorgang,
                                                         Y_DorvServiceCallProcessor& processor)
{
    // An empty number names nothing either.
    if (number.IsNull() || number.Get().IsEmpty() || !m_pWorkSpace) {
        m_Error.AddTailErrKey(vorgang ? "DORV_ERR_MSG_KEIN_VORGANG" : "DORV_ERR_MSG_KEIN_GP");
        return false;
    }
    Y_ExchangeItemClass request("service_data");
    request.AddStringValue("key", number.Get());
    const bool called = vorgang ? processor.ProcessTamvServiceCall(service, request, nullptr)
                                : processor.ProcessNolvServiceCall(service, request, nullptr);
    if (!called) {
        // A failed call is reported to the active error handler at once and also added to m_Error,
        // so both the host and the caller learn which module, service and number were involved.
        Y_Error reported;
        reported.AddTailErrKey("DORV_ERR_MSG_SERVICECALL", {module, service, number.Get()});
        reported.AddTailError(processor.m_Error);
        YGetActiveErrorHandler()->ReportError(reported);
        m_Error.AddTailError(reported);
        return false;
    }
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    Y_Error missing;   // a reply without id: the module does not know the number, which is no failure
    // The null test must come first, as the check reads the reply. Leaving with true adds no
    // identity but lets the other references count: a document whose partner number is unknown
    // still gets its list.
    if (!reply || !Y_YAFModulHelper::CheckXKeyPresence(reply.get(), "id", &missing)) return true;
    const Y_ID id = reply->GetItemValue("id")->GetYidValue();
    return vorgang ? AddVorgangIdentity(id, true, processor) : AddGpIdentity(id, true, processor);
}
