#pragma once
// The component brought up as the host does it: a fresh database, the host's workspace, the
// sibling stand-ins reachable through the registry, and the root use case registered and started.
#include <gtest/gtest.h>

#include <memory>

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YUcDorv.h"
#include "YCS32U.h"
#include "siblings/CapacityPlanningStandIn.h"
#include "siblings/SalesDocumentStandIn.h"
#include "support/TestSupport.h"

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(m_dir.Database("dorv.db")));
        m_ws.SetDataBase(&m_db);
        m_sales = std::make_unique<Y_SalesDocumentStandIn>(&m_db);
        Y_Error error;
        ASSERT_TRUE(m_sales->Init(error)) << error.ToText().c_str();
        ASSERT_TRUE(m_sales->RegisterWithRegistry());
        ASSERT_TRUE(m_nupa.RegisterWithRegistry());
        auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&m_ws));
        m_root = dynamic_cast<Y_Uc_Dorv*>(root.get());
        ASSERT_TRUE(YGetUcServer()->AddUseCase("Y_Uc_Dorv", std::move(root)));
        ASSERT_TRUE(m_root->Start());
    }

    void TearDown() override
    {
        YGetUcServer()->RemoveAll();
        Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
        registry->UnRegisterService(Y_DorvForeignServiceAccess::KeyDorv);
        registry->UnRegisterServiceFactory(Y_DorvForeignServiceAccess::KeyDorv);
        m_nupa.UnregisterFromRegistry();
        m_sales.reset();
    }

    TempDir m_dir;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
    std::unique_ptr<Y_SalesDocumentStandIn> m_sales;
    Y_CapacityPlanningStandIn m_nupa;
    Y_Uc_Dorv* m_root = nullptr;   // owned by the use-case server
};

// A use case of the component that opens the base's protected operations to the tests and keeps the
// pauses of silent retries instead of sleeping them (unless told to sleep).
class TestUseCase : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(TestUseCase)
public:
    using Y_Uc_DorvBasis::Y_Uc_DorvBasis;
    using Y_Uc_DorvBasis::EndDataAccess;
    using Y_Uc_DorvBasis::GetPositionsDataFromYPM;
    using Y_Uc_DorvBasis::GetPositionsInfoFromYPM;
    using Y_Uc_DorvBasis::GetServiceDataFromYPM;
    using Y_Uc_DorvBasis::GetAnschriftFromXClass;
    using Y_Uc_DorvBasis::GetFAuftraegeForBelegBySql;
    using Y_Uc_DorvBasis::InitLokalWorkSpace;
    using Y_Uc_DorvBasis::CreateResultDataForAbbruch;
    using Y_Uc_DorvBasis::CreateResultDataForFail;
    using Y_Uc_DorvBasis::CreateResultDataForOK;
    using Y_Uc_DorvBasis::ProcessNupaServiceCall;
    using Y_Uc_DorvBasis::SaveDataObjects;
    using Y_Uc_DorvBasis::StartDataAccess;

    void PauseBeforeRetry(int milliseconds) const override
    {
        pauses.push_back(milliseconds);
        if (sleepForReal) Y_Uc_DorvBasis::PauseBeforeRetry(milliseconds);
    }

    mutable std::vector<int> pauses;
    bool sleepForReal = false;
};
