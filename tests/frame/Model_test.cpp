// The base presentation model: activation through the module settings, and its choice lists.
#include "Dorv/frame/IDorvModulAktivierung.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "FrameFixture.h"

namespace {

// Stands in for the module-settings use case.
class SettingsStandIn : public Y_Uc_Basis, public IDorvModulAktivierung {
    // The use-case server makes this object through a factory, so the test never holds the
    // instance. State therefore sits in a static flag that the test can set and the model can
    // change.
    Y_DECLARE_USECASE(SettingsStandIn)
public:
    using Y_Uc_Basis::Y_Uc_Basis;
    bool ResetDoNotCare() override
    {
        // Clearing the flag makes the next IstModulDoNotCare answer false, which is what turns
        // HasToActivateModule from true to false.
        doNotCare = false;
        return true;
    }
    bool IstModulDoNotCare() const override { return doNotCare; }
    static inline bool doNotCare = true;
};

class BaseModel : public FrameFixture {};

TEST_F(BaseModel, ActivationGoesToTheModuleSettings)
{
    // A model without a use case answers no to both questions. That differs from a model whose use
    // case finds no settings: there activation is still asked for but fails.
    Y_Pac_Model_DorvBasis withoutUseCase(nullptr);
    EXPECT_FALSE(withoutUseCase.ActivateModul());
    EXPECT_FALSE(withoutUseCase.HasToActivateModule());

    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis model(&uc);
    // Without the settings use case the module counts as not activated, and cannot be activated.
    ASSERT_TRUE(YGetUcServer()->UnRegisterUseCase("Y_Uc_DorvEinstellungen"));
    EXPECT_TRUE(model.HasToActivateModule());
    EXPECT_FALSE(model.ActivateModul());

    ASSERT_TRUE(YGetUcServer()->RegisterUseCase(
        "Y_Uc_DorvEinstellungen", [](IWorkSpace* ws) { return new SettingsStandIn(ws); }, &m_ws));
    // The flag outlives single tests, so it is set here rather than taken from its initial value.
    SettingsStandIn::doNotCare = true;
    EXPECT_TRUE(model.HasToActivateModule());
    EXPECT_TRUE(model.ActivateModul());
    EXPECT_FALSE(model.HasToActivateModule());
}

TEST_F(BaseModel, ThePositionFieldsAreBuiltOnceAndShared)
{
    Y_Pac_Model_DorvBasis first(nullptr);
    const Y_FieldContainerDef* def = first.GetFieldContainerDefFertPos();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetKey().str(), "FERTIGUNGSPOSITION");
    EXPECT_GT(def->GetFieldCount() + def->GetContainerCount(), 0);
    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis second(&uc);
    // The same pointer comes back although this model has a use case and the first had none.
    EXPECT_EQ(second.GetFieldContainerDefFertPos(), def);
    // The server finds the definition under a name that differs from its own key.
    EXPECT_EQ(YGetFieldContainerDefServer()->GetFieldContainerDef("fertigungspositionen"), def);
}

TEST_F(BaseModel, ChoiceListsOfCountriesAndDocumentKinds)
{
    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis model(&uc);
    Y_ListItemList laender;
    // This old entry must be gone afterwards; otherwise the count below would be one too high.
    laender.AddTail(std::make_unique<Y_ListItem>("left over"));
    ASSERT_TRUE(model.GetLaenderListe(laender));
    // The extra row is the entry for all countries, placed first: 3 countries would give 4 rows.
    ASSERT_EQ(laender.GetCount(), YGetLandServer()->GetCount() + 1);
    EXPECT_EQ(laender.GetAt(0)->GetData(), Y_YidFactory::GetYidAlleEintraege());
    EXPECT_EQ(laender.GetAt(0)->GetText(0), YGetResource()->GetText("TAMV_ALLELAENDER"));
    const ILand* first = YGetLandServer()->GetAt(0);
    ASSERT_NE(first, nullptr);
    const Y_ListItem* row = laender.FindByData(first->GetId());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(1), first->GetName());   // the name moved to column 1

    Y_ListItemList arten;
    ASSERT_TRUE(model.GetBelegArtListe(arten));
    // More than one row means that at least one real kind follows the entry for all documents.
    ASSERT_GT(arten.GetCount(), 1);
    EXPECT_EQ(arten.GetAt(0)->GetKey(), Y_AtQueryDorvBelegArt::KeyAlleBelege);
    EXPECT_NE(arten.FindByKey(Y_AtVKBelegArt::KeyAuftrag), nullptr);
}

}  // namespace
