#pragma once
// The component in a helper process of the crash tests, brought up as the host brings it up, with
// the sales-document and capacity-planning stand-ins on the same database.
#include <memory>

#include "Dorv/frame/YUcDorv.h"
#include "SalesCallHook.h"
#include "YCS32U.h"
#include "siblings/CapacityPlanningStandIn.h"

class HelperComponent {
public:
    // The sales-document stand-in answers through the hook when one is given.
    bool Open(const char* path, const char* user, SalesCallHook::Hook hook = {})
    {
        Y_CurrentUser::Set({user, "HE", Y_ID(8)});
        if (!m_db.Open(path)) return false;
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
        m_sales = std::make_unique<Y_SalesDocumentStandIn>(&m_db);
        Y_Error error;
        if (!m_sales->Init(error)) return false;
        if (hook) {
            m_hook = std::make_unique<SalesCallHook>(*m_sales, std::move(hook));
            if (!Y_DynamicForeignServiceRegistry::GetInstance()->RegisterExternalService(m_hook.get())) return false;
        } else if (!m_sales->RegisterWithRegistry()) {
            return false;
        }
        if (!m_nupa.RegisterWithRegistry()) return false;
        auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(m_ws.get()));
        Y_Uc_Basis* started = root.get();
        return YGetUcServer()->AddUseCase(Y_Uc_Dorv::GetClassNameW(), std::move(root)) && started->Start();
    }

    template <class T>
    T* UseCase() const
    {
        return dynamic_cast<T*>(YGetUcServer()->GetUseCase(T::StaticClassName()));
    }
    Y_SalesDocumentStandIn& Sales() { return *m_sales; }

private:
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;
    std::unique_ptr<Y_SalesDocumentStandIn> m_sales;
    std::unique_ptr<SalesCallHook> m_hook;
    Y_CapacityPlanningStandIn m_nupa;
};
