/*
 * Routes service calls from other modules to the use case that handles them. A static table ties
 * each service name to its one permitted sender and a handler; Dispatch finds the row, checks the
 * caller, runs the handler and fills in a fail reply where the row asks for one. GetSenderOf reads
 * the same table, so a service added there is known to both.
 */
#include "Dorv/frame/YDorvIncomingServices.h"

#include <functional>

#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"

namespace {

using Reply = std::unique_ptr<Y_ExchangeItemClass>;
using Handler = std::function<Reply(const Y_LStringW&, const Y_ExchangeItemClass&, Y_ExchangeContainerInfo*)>;

// Null both when the server has no use case of that name and when the one it returns is of another
// type, as dynamic_cast then fails.
template <class Uc>
Uc* Find()
{
    return dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
}

// A handler of the use case; null reply when the use case is not registered.
template <class Uc, class Member>
Handler On(Member member)
{
    // The lambda keeps only the member pointer and looks the use case up at each call, so the
    // static table holds no use-case pointer that could go stale.
    return [member](const Y_LStringW& service, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info) {
        Uc* uc = Find<Uc>();
        if (!uc) return Reply();
        // Handlers come in two shapes, with and without the service name as first argument. The
        // choice is made at compile time and the other branch is not instantiated, so one template
        // fits both.
        if constexpr (std::is_invocable_v<Member, Uc*, const Y_LStringW&, const Y_ExchangeItemClass&,
                                          Y_ExchangeContainerInfo*>)
            return (uc->*member)(service, request, info);
        else
            return (uc->*member)(request, info);
    };
}

struct Route {
    const char* service;
    const char* sender;
    Handler handler;
    // A handler without answer is told as the fail reply; the data requests answer nothing then,
    // and the call fails with the reasons reported.
    bool failReplyWhenNone = true;
};

const std::vector<Route>& Routes()
{
    using B = Y_Uc_DorvBelegBearbeiten;
    using P = Y_Uc_DorvFPositionBearbeiten;
    using F = Y_Uc_DorvFAuftragBearbeiten;
    using E = Y_Uc_DorvExportieren;
    constexpr const char* ypm = Y_DorvIncomingServices::ModuleYpm;
    constexpr const char* nupa = Y_DorvIncomingServices::ModuleNupa;
    constexpr const char* y2d = Y_DorvIncomingServices::ModuleY2D;
    constexpr const char* tamv = Y_DorvIncomingServices::ModuleTamv;
    // Built at the first call and not changed afterwards, which keeps the Route pointers that
    // FindRoute returns valid. Rows that leave out the last value get the fail reply by default;
    // the data requests switch it off with false.
    static const std::vector<Route> routes = {
        {"BearbeiteBelegInfoFromYPM", ypm, On<B>(&B::BearbeiteBelegInfoFromYPM)},
        {"BearbeiteComlpeteBelegFromYPM", ypm, On<B>(&B::BearbeiteComlpeteBelegFromYPM)},
        {"CanStornoBelegFromYPM", ypm, On<B>(&B::CanStornoBelegFromYPM)},
        {"StornoBelegFromYPM", ypm, On<B>(&B::StornoBelegFromYPM)},
        {"DeleteCompleteBelegFromYPM", ypm, On<B>(&B::DeleteCompleteBelegFromYPM)},
        {"UnbindBelegFromYPM", ypm, On<B>(&B::UnbindBelegFromYPM)},
        {"CanStornoPositionFromYPM", ypm, On<P>(&P::CanStornoPositionFromYPM)},
        {"StornoPositionFromYPM", ypm, On<P>(&P::StornoPositionFromYPM)},
        {"MovePositionInSubFactoringFromYPM", ypm, On<P>(&P::MovePositionInSubFactoringFromYPM)},
        {"MovePositionOutSubFactoringFromYPM", ypm, On<P>(&P::MovePositionOutSubFactoringFromYPM)},
        {"LieferterminChangedByNupa", nupa, On<B>(&B::LieferterminChangedByNupa)},
        {"TourChangedByNupa", nupa, On<B>(&B::TourChangedByNupa)},
        {"PlanungsdataChangedByNupa", nupa, On<B>(&B::PlanungsdataChangedByNupa)},
        {"SchliesseFAuftragAbByNupa", nupa, On<F>(&F::SchliesseFAuftragAbByNupa)},
        {"ReaktiviereFAuftragByNupa", nupa, On<F>(&F::ReaktiviereFAuftragByNupa)},
        {"FertigungsBeginnChangedByNupa", nupa, On<F>(&F::FertigungsBeginnChangedByNupa)},
        {E::ServiceFertigungsInfo2D, y2d, On<E>(&E::FillExchangeContainer), false},
        {E::ServiceFertigungsInfoNupa, nupa, On<E>(&E::FillExchangeContainer), false},
        {E::ServicePosProzessInfo, ypm, On<E>(&E::FillExchangeContainer), false},
        {E::ServiceBelegProzessInfo, ypm, On<E>(&E::FillExchangeContainer), false},
        {E::ServiceFertigungsPositionen, y2d, On<E>(&E::FillExchangeContainer), false},
        {E::ServiceFAuftraegeVorgang, tamv, On<E>(&E::FillExchangeContainer), false},
        {E::ServiceBelegStapelInfo, tamv, On<E>(&E::GetBelegStapelInfoForTamv), false},
    };
    return routes;
}

const Route* FindRoute(const Y_LStringW& service)
{
    // The first match wins, so a second row whose name differs only in case would never be
    // reached.
    for (const Route& r : Routes()) {
        if (service.EqualsNoCase(r.service)) return &r;
    }
    return nullptr;
}

// The fail reply: "call_return" and "return" false.
Reply Fail()
{
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    reply->AddBoolValue("call_return", false);
    reply->AddBoolValue("return", false);
    return reply;
}

}  // namespace

Y_LStringW Y_DorvIncomingServices::GetSenderOf(const Y_LStringW& service)
{
    const Route* route = FindRoute(service);
    return route ? Y_LStringW(route->sender) : Y_LStringW();
}

bool Y_DorvIncomingServices::Dispatch(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                      Y_ExchangeContainerInfo* info, std::unique_ptr<Y_ExchangeItemClass>& reply)
{
    const Route* route = FindRoute(service);
    // False means that the service is not in the table; reply is left as it was, so the caller can
    // try elsewhere.
    if (!route) return false;
    // The sender is checked before the handler runs. "StornoBelegFromYPM" called by "veltonupa"
    // returns true with the fail reply, and no use case is looked up. This also holds for the data
    // requests, whose flag counts only after the handler has run.
    if (!info || !info->IsCalledBy(route->sender)) {
        reply = Fail();
        return true;
    }
    reply = route->handler(service, request, info);
    if (!reply && route->failReplyWhenNone) reply = Fail();   // the use case is not there: nothing was done
    // True says that the service was recognised, not that it succeeded: for an unanswered data
    // request reply is null here, so callers must test it.
    return true;
}
