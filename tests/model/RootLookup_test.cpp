#include <gtest/gtest.h>

#include "YAF32U.h"

namespace {
// Stands in for the component's root use case, which the module frame registers under its name.
class RootStandIn : public Y_Uc_Basis {
public:
    using Y_Uc_Basis::Y_Uc_Basis;
    Y_LStringW ClassName() const override { return "Y_Uc_Dorv"; }
};
}  // namespace

TEST(RootLookup, RootUseCaseIsFoundOnlyOnceRegistered)
{
    Y_UcServer* server = YGetUcServer();
    server->UnRegisterUseCase("Y_Uc_Dorv");
    EXPECT_EQ(server->GetUseCase("Y_Uc_Dorv"), nullptr);

    int marker = 0;
    IWorkSpace* ws = reinterpret_cast<IWorkSpace*>(&marker);   // never dereferenced here
    ASSERT_TRUE(server->RegisterUseCase("Y_Uc_Dorv", [](IWorkSpace* w) { return new RootStandIn(w); }, ws));
    Y_Uc_Basis* root = server->GetUseCase("y_uc_dorv");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetWorkSpace(), ws);
    server->UnRegisterUseCase("Y_Uc_Dorv");
    EXPECT_EQ(server->GetUseCase("Y_Uc_Dorv"), nullptr);
}
