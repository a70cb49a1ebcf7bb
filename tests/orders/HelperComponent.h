#pragma once
// The component in a helper process of the crash tests, brought up as the host brings it up, with
// the sales-document and capacity-planning stand-ins on the same database.
#include <memory>

#include "Dorv/frame/YUcDorv.h"
#include "YCS32U.h"
#include "siblings/CapacityPlanningStandIn.h"
#include "siblings/SalesDocumentStandIn.h"

class HelperComponent {
public:
    // The observer, when one is given, sees each call of the sales-document stand-in first.
    bool Open(const char* path, const char* user, Y_ScriptedServiceProvider::CallObserver observer = {})
    {
        Y_CurrentUser::Set({user, "HE", Y_ID(8)});
        if (!m_db.Open(path)) return false;
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
        m_sales = std::make_unique<Y_SalesDocumentStandIn>(&m_db);
        Y_Error error;
        m_sales->SetCallObserver(std::move(observer));
        if (!m_sales->Init(error) || !m_sales->RegisterWithRegistry() || !m_nupa.RegisterWithRegistry()) return false;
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
    Y_CapacityPlanningStandIn m_nupa;
};
