// What the service-call processor reaches of a module besides its services: the business-partner
// chooser and the field definitions of the position tables, and how each request fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "YCS32U.h"
#include "yaf/YDynamicForeignServiceRegistry.h"

namespace {

enum class Behaviour { Works, Refuses, Throws };

// A module that answers no service; with offers it also makes choosers and fills definitions.
class PlainModule : public IForeignServiceProvider {
public:
    explicit PlainModule(Y_LStringW key) : m_key(std::move(key)) {}
    Y_LStringW GetModuleKey() const override { return m_key; }
    bool ProcessServiceCall(const Y_LStringW&, const Y_ExchangeItemClass&, Y_ExchangeContainerInfo*,
                            std::unique_ptr<Y_ExchangeItemClass>&, Y_Error&) override
    {
        return false;
    }

private:
    Y_LStringW m_key;
};

class OfferingModule : public PlainModule, public INolvChooserFactory, public IFieldContainerDefProvider {
public:
    OfferingModule(Y_LStringW key, Behaviour behaviour) : PlainModule(std::move(key)), m_behaviour(behaviour) {}

    std::unique_ptr<INolvChooser> CreateChooser(const Y_LStringW& role, Y_Error& error) override
    {
        if (!Act(role, error)) return nullptr;
        class Chooser : public INolvChooser {
            bool Choose(Y_Pac_Basis*, std::unique_ptr<Y_ExchangeItem>&, int, const Y_String_Array&) override
            {
                return false;
            }
        };
        return std::make_unique<Chooser>();
    }
    bool FillFieldContainerDef(const Y_LStringW& objectName, Y_FieldContainerDef& def, const Y_FieldContainerDefInfo&,
                               Y_Error& error) override
    {
        if (!Act(objectName, error)) return false;
        return def.AddStringField("POS_NR", 20, "Positions-Nr.") != nullptr;
    }

private:
    bool Act(const Y_LStringW& what, Y_Error& error) const
    {
        if (m_behaviour == Behaviour::Throws) throw std::runtime_error("module broke");
        if (m_behaviour == Behaviour::Refuses) error.AddTailErrKey("TEST_ERR_REFUSED", {what});
        return m_behaviour == Behaviour::Works;
    }
    Behaviour m_behaviour;
};

class ModuleOffers : public ::testing::Test {
protected:
    ~ModuleOffers() override { Y_DynamicForeignServiceRegistry::GetInstance()->RemoveAll(); }
};

TEST_F(ModuleOffers, ChoosersAndFieldDefinitionsComeFromTheModulesThatOfferThem)
{
    const struct {
        const char* what;
        int module;   // 0 none, 1 without offers, 2 offering
        Behaviour behaviour;
        const char* chooserKey;   // null: a chooser comes back
        const char* fieldKey;     // null: the definition is filled
        const char* detailKey;
    } cases[] = {
        {"works", 2, Behaviour::Works, nullptr, nullptr, nullptr},
        {"no module", 0, Behaviour::Works, "YCS_ERR_SERVICE_NOT_AVAILABLE", "YCS_ERR_SERVICE_NOT_AVAILABLE", nullptr},
        {"services only", 1, Behaviour::Works, "YCS_ERR_CHOOSER_NOT_AVAILABLE", "YCS_ERR_FIELDDEF_NOT_AVAILABLE", nullptr},
        {"refuses", 2, Behaviour::Refuses, "YCS_ERR_CHOOSER_NOT_AVAILABLE", "YCS_ERR_FIELDDEF_FAILED", "TEST_ERR_REFUSED"},
        {"throws", 2, Behaviour::Throws, "YCS_ERR_SERVICE_EXCEPTION", "YCS_ERR_SERVICE_EXCEPTION", nullptr},
    };
    auto* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    for (const auto& c : cases) {
        registry->RemoveAll();
        for (const char* key : {Y_ServiceCallProcessor::ModuleNolv, Y_ServiceCallProcessor::ModuleQTel}) {
            if (c.module == 1) registry->RegisterService(std::make_unique<PlainModule>(key));
            if (c.module == 2) registry->RegisterService(std::make_unique<OfferingModule>(key, c.behaviour));
        }
        Y_ServiceCallProcessor processor(nullptr);

        const std::unique_ptr<INolvChooser> chooser = processor.CreateNolvChooser("KUNDE");
        EXPECT_EQ(chooser == nullptr, c.chooserKey != nullptr) << c.what;
        EXPECT_TRUE(c.chooserKey ? processor.m_Error.ContainsKey(c.chooserKey) : processor.m_Error.IsEmpty()) << c.what;
        EXPECT_TRUE(!c.detailKey || processor.m_Error.ContainsKey(c.detailKey)) << c.what;

        Y_FieldContainerDef def("POSITION");
        const bool filled = processor.CreateQTelFieldContainerDef(&def, "ba_aufteilung_obj", Y_FieldContainerDefInfo());
        EXPECT_EQ(filled, c.fieldKey == nullptr) << c.what;
        EXPECT_EQ(def.GetFieldCount(), filled ? 1 : 0) << c.what;
        EXPECT_TRUE(c.fieldKey ? processor.m_Error.ContainsKey(c.fieldKey) : processor.m_Error.IsEmpty()) << c.what;
    }
    Y_ServiceCallProcessor processor(nullptr);
    EXPECT_FALSE(processor.CreateQTelFieldContainerDef(nullptr, "ba_aufteilung_obj", Y_FieldContainerDefInfo()));
}

}  // namespace
