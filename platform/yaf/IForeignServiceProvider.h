#pragma once
#include <memory>

#include "YRL32U.h"

// A module's answer to service calls by name. The framework keeps providers in the
// Y_DynamicForeignServiceRegistry by module key; the host and the sibling stand-ins register theirs,
// and the service-call processor routes each call to the provider of its module.
class IForeignServiceProvider {
public:
    virtual ~IForeignServiceProvider() = default;
    virtual Y_LStringW GetModuleKey() const = 0;
    // Runs the named service (names compare case-insensitively). True when the service ran and
    // answered; the reply, when there is one, goes to the caller. A service the provider does not
    // know, or one that failed, returns false with the reason in error.
    virtual bool ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                    Y_ExchangeContainerInfo* info, std::unique_ptr<Y_ExchangeItemClass>& reply,
                                    Y_Error& error) = 0;
};
