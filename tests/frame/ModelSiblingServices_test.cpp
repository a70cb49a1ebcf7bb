// What the base model takes from sibling modules: a customer chosen in the business-partner module's
// chooser, and the fields of works-order positions from the position-table module.
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "FrameFixture.h"
#include "siblings/BusinessPartnerStandIn.h"
#include "siblings/PositionTableStandIn.h"

namespace {

using Answer = Y_BusinessPartnerStandIn::ChooserAnswer;

// Opens the builder of the works-order position fields to the tests.
class TestModel : public Y_Pac_Model_DorvBasis {
public:
    using Y_Pac_Model_DorvBasis::Y_Pac_Model_DorvBasis;
    using Y_Pac_Model_DorvBasis::CreateFieldContainerDefBaPos;
};

class ModelSiblingServices : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(m_partners.RegisterWithRegistry());
        ASSERT_TRUE(m_positionTables.RegisterWithRegistry());
        // The definition is shared for the life of the process; each case starts without it.
        YGetFieldContainerDefServer()->RemoveFieldContainerDef(Y_Pac_Model_DorvBasis::BaPosDefName);
    }

    void TearDown() override
    {
        // Removed here as well, so that a definition built by the last case doesn't reach other
        // tests of the same process.
        YGetFieldContainerDefServer()->RemoveFieldContainerDef(Y_Pac_Model_DorvBasis::BaPosDefName);
        m_partners.UnregisterFromRegistry();
        m_positionTables.UnregisterFromRegistry();
        FrameFixture::TearDown();
    }

    Y_BusinessPartnerStandIn m_partners;
    Y_PositionTableStandIn m_positionTables;
};

TEST_F(ModelSiblingServices, ChoosingACustomer)
{
    const struct {
        const char* what;
        bool withUseCase;
        Answer answer;
        const char* scripted;
        // The expected return value, which is separate from the key: a result without key returns
        // true and still leaves K-OLD in place.
        bool chosen;
        const char* keyAfter;
    } cases[] = {
        {"no use case", false, Answer::Choose, "K-10057", false, "K-OLD"},
        {"chosen", true, Answer::Choose, "K-10057", true, "K-10057"},
        {"cancelled", true, Answer::Cancel, "", false, "K-OLD"},
        {"a result without key", true, Answer::WithoutKey, "", true, "K-OLD"},
    };
    TestUseCase uc(&m_ws);
    for (const auto& c : cases) {
        m_partners.ClearShownChoosers();
        m_partners.ScriptChooser(c.answer, c.scripted);
        // Without a use case the model shows no chooser at all, although the script would have
        // answered with K-10057.
        Y_Pac_Model_DorvBasis model(c.withUseCase ? &uc : nullptr);
        Y_LStringW key("K-OLD");
        EXPECT_EQ(model.ChooseGPService(key, nullptr), c.chosen) << c.what;
        EXPECT_EQ(key.str(), c.keyAfter) << c.what;
        const auto shown = m_partners.GetShownChoosers();
        ASSERT_EQ(shown.size(), c.withUseCase ? 1u : 0u) << c.what;
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].role.str(), "KUNDE") << c.what;
        EXPECT_EQ(shown[0].choiceMode, 1) << c.what;
        // The key held so far isn't handed to the chooser, even though K-OLD is set.
        EXPECT_EQ(shown[0].keys.GetSize(), 0) << c.what;
    }
}

TEST_F(ModelSiblingServices, ThePersonPicksAmongTheCustomersOrClosesTheChooser)
{
    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis model(&uc);
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    // The choice is a row index counted from 0, so 2 picks the third of the four rows. No chooser
    // answer is scripted in this test, which sends the question to the responder.
    responder.PushChoice(2);
    Y_LStringW key;
    ASSERT_TRUE(model.ChooseGPService(key, nullptr));
    const auto questions = responder.ChoiceQuestions();
    ASSERT_EQ(questions.size(), 1u);
    // Customers only: the supplier is not offered.
    ASSERT_EQ(questions[0].rows.size(), 4u);
    EXPECT_EQ(key.str(), questions[0].rows[2][0].str());
    EXPECT_EQ(m_partners.FindPartner(key)->rolle.str(), "KUNDE");

    // A responder that has nothing to pick (the host without a person) closes it.
    Y_LStringW unchanged("K-OLD");
    // The single pushed choice was used up by the first call, so this one finds no answer and must
    // return false with the key untouched.
    EXPECT_FALSE(model.ChooseGPService(unchanged, nullptr));
    EXPECT_EQ(unchanged.str(), "K-OLD");
}

TEST_F(ModelSiblingServices, WithoutTheBusinessPartnerModuleNoChooserIsShown)
{
    ErrorSinkScope sink;
    m_partners.UnregisterFromRegistry();
    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis model(&uc);
    Y_LStringW key("K-OLD");
    EXPECT_FALSE(model.ChooseGPService(key, nullptr));
    EXPECT_EQ(key.str(), "K-OLD");
    EXPECT_TRUE(sink.sink.HasKey("YCS_ERR_SERVICE_NOT_AVAILABLE"));
    EXPECT_TRUE(m_partners.GetShownChoosers().empty());
}

TEST_F(ModelSiblingServices, TheWorksOrderPositionFieldsAreBuiltOnceAndShared)
{
    TestUseCase uc(&m_ws);
    Y_Pac_Model_DorvBasis first(&uc);
    const Y_FieldContainerDef* def = first.GetFieldContainerDefBaPos();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetKey().str(), "POSITION");
    EXPECT_NE(def->FindField("POS_MATERIAL"), nullptr);
    // The slash leads into a nested container: the field BELEG_NR is looked up below BELEG.
    EXPECT_NE(def->FindFieldByPath("BELEG/BELEG_NR"), nullptr);

    // The second model has no use case and still gets the same pointer, because the definition
    // comes from the shared server and isn't built again.
    Y_Pac_Model_DorvBasis second(nullptr);
    EXPECT_EQ(second.GetFieldContainerDefBaPos(), def);
    // The server files the definition under this name, while the definition's own key is POSITION.
    EXPECT_EQ(YGetFieldContainerDefServer()->GetFieldContainerDef("BETRIEBSAUFTRAGSPOSITIONEN"), def);
    // One fill for two models. The count relies on SetUp having removed the definition; with one
    // left over from an earlier case there would be no fill at all.
    EXPECT_EQ(m_positionTables.CountFills(), 1);
}

TEST_F(ModelSiblingServices, AFailingFillIsReportedAndStillGivesTheDefinition)
{
    TestUseCase uc(&m_ws);
    TestModel model(&uc);
    const struct {
        const char* what;
        bool moduleThere;
        const char* key;
    } cases[] = {
        {"the fill fails", true, "YCS_ERR_FIELDDEF_FAILED"},
        {"no position-table module", false, "YCS_ERR_SERVICE_NOT_AVAILABLE"},
    };
    // Stays set for both cases. In the second the module can't be reached, so the missing service
    // is reported and not the failed fill.
    m_positionTables.ScriptFillFailure(true);
    for (const auto& c : cases) {
        // Nothing registers the module again within the loop, so the case without it has to stay
        // last.
        if (!c.moduleThere) m_positionTables.UnregisterFromRegistry();
        // A new sink for each case, so the count of 1 below covers this case's error alone.
        ErrorSinkScope sink;
        // The builder is called directly, past the shared server. Each case thus builds its own
        // definition, owned by the test, and gets one with its key but no fields.
        const std::unique_ptr<Y_FieldContainerDef> def = model.CreateFieldContainerDefBaPos();
        ASSERT_NE(def, nullptr) << c.what;
        EXPECT_EQ(def->GetKey().str(), "POSITION") << c.what;
        EXPECT_EQ(def->GetFieldCount(), 0) << c.what;
        ASSERT_EQ(sink.sink.Errors().size(), 1u) << c.what;
        EXPECT_TRUE(sink.sink.HasKey(c.key)) << c.what;
    }
}

}  // namespace
