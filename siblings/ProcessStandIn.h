#pragma once
#include "YCS32U.h"
#include "siblings/ScriptedServiceProvider.h"

class Y_SalesDocumentStandIn;

// Stand-in of the process module ("tamv"). Its processes are those that the sales documents carry:
// "$vorgang_exists" answers for a process number ("key") with the process's "id" (the id of the
// first sales document of the process), or without an id when no document carries the number.
class Y_ProcessStandIn : public Y_ScriptedServiceProvider {
public:
    static constexpr const char* ModuleKey = "tamv";
    static constexpr const char* ServiceVorgangExists = "$vorgang_exists";

    explicit Y_ProcessStandIn(const Y_SalesDocumentStandIn& sales) : Y_ScriptedServiceProvider(ModuleKey), m_sales(sales) {}

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    const Y_SalesDocumentStandIn& m_sales;
};
