#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

// The services that the sales-document module ("ypm") and the capacity-planning module
// ("veltonupa") send the component when their documents, positions, dates and orders change, and
// the requests for production data of those two, the 2D production module ("y2d") and the
// process-management module ("tamv"). Each
// goes to the handler of its use case (found at the use-case server) and is answered only for the
// module that sends it: the caller's module key travels in the container info, and a call from any
// other module, or from nobody named, gets the fail reply and changes nothing. The service names
// are the handlers' names (compared without regard to case).
class DORV_EXPORT Y_DorvIncomingServices {
public:
    static constexpr const char* ModuleYpm = "ypm";
    static constexpr const char* ModuleNupa = "veltonupa";
    static constexpr const char* ModuleY2D = "y2d";
    static constexpr const char* ModuleTamv = "tamv";

    // True when the service is one of these; the reply is then set (also for a refused sender),
    // except for a data request that could not be answered.
    static bool Dispatch(const Y_LStringW& service, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info,
                         std::unique_ptr<Y_ExchangeItemClass>& reply);
    // The module a service is answered for; empty when it is none of these.
    static Y_LStringW GetSenderOf(const Y_LStringW& service);
};
