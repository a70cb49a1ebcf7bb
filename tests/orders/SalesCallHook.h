#pragma once
// The sales-document module as the component reaches it, with a hook that runs before each call is
// answered: a test lets another workstation act at a chosen moment of an order's creation, a helper
// process tells its parent how far it got.
#include <functional>
#include <utility>

#include "siblings/SalesDocumentStandIn.h"
#include "yaf/IForeignServiceProvider.h"

class SalesCallHook : public IForeignServiceProvider {
public:
    using Hook = std::function<void(const Y_LStringW& service, const Y_ExchangeItemClass& request)>;
    SalesCallHook(Y_SalesDocumentStandIn& sales, Hook hook) : m_sales(sales), m_hook(std::move(hook)) {}

    Y_LStringW GetModuleKey() const override { return m_sales.GetModuleKey(); }
    bool ProcessServiceCall(const Y_LStringW& service, const Y_ExchangeItemClass& request, Y_ExchangeContainerInfo* info,
                            std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override
    {
        if (m_hook) m_hook(service, request);
        return m_sales.ProcessServiceCall(service, request, info, reply, error);
    }

    // The document number a request names; empty when it names none.
    static Y_LStringW BelegNr(const Y_ExchangeItemClass& request)
    {
        const Y_ExchangeValue* nr = request.GetItemValueNotNull("belegnr");
        return nr && nr->HasKind(X_TypeKind::String) ? nr->GetStringValue() : Y_LStringW();
    }

private:
    Y_SalesDocumentStandIn& m_sales;
    Hook m_hook;
};
