/*
 * Checks that a list of status triggers answers a probe with the right follow-up status. A probe
 * is itself a trigger object with an empty result; HasBelegStatusChanged compares it with the
 * stored rules and, on a match, puts the rule's result into the probe. The first test runs a table
 * of probes against the rules of FillOrderTriggers, the second covers mixed trigger types, a null
 * trigger and an empty list.
 */
#include <gtest/gtest.h>

#include "YAF32U.h"

namespace {

using Trigger = Y_BelegStatusTrigger;

// The list an order kind with print and close rules would build.
void FillOrderTriggers(Y_BelegStatusTriggerListe& list)
{
    // The arguments are kind, current status, print state before, print state after and resulting
    // status. Going from OHNE to GEDRUCKT in ERFASST gives FERTIG; the next rule is the exact
    // reverse.
    list.AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByStatus>("ART_AV", "ERFASST", "OHNE", "GEDRUCKT", "FERTIG"));
    list.AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByStatus>("ART_AV", "FERTIG", "GEDRUCKT", "OHNE", "ERFASST"));
    list.AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByFunction>("ART_AV", "ERFASST", Trigger::FS_ABSCHLIESSEN, "FERTIG"));
    list.AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByFunction>("ART_AV", "FERTIG", Trigger::FS_REAKTIVIEREN, "ERFASST"));
}

TEST(BelegStatusTrigger, FiresOnlyForTheKindStatusAndEventItNames)
{
    struct Case {
        const char* what;
        std::unique_ptr<Trigger> probe;
        const char* result;   // null: no trigger fires
    };
    auto byStatus = [](const char* art, const char* status, const char* before, const char* after) {
        return std::make_unique<Y_BelegStatusTrigger_ByStatus>(art, status, before, after, "");
    };
    auto byFunction = [](const char* art, const char* status, Trigger::AT_FunctionState f) {
        return std::make_unique<Y_BelegStatusTrigger_ByFunction>(art, status, f, "");
    };
    Case cases[] = {
        {"first print finishes", byStatus("ART_AV", "ERFASST", "OHNE", "GEDRUCKT"), "FERTIG"},
        {"taking the print back reopens", byStatus("ART_AV", "FERTIG", "GEDRUCKT", "OHNE"), "ERFASST"},
        {"printing again", byStatus("ART_AV", "FERTIG", "GEDRUCKT", "GEDRUCKT"), nullptr},
        {"print of an order already finished", byStatus("ART_AV", "FERTIG", "OHNE", "GEDRUCKT"), nullptr},
        {"another kind", byStatus("ART_GLAS", "ERFASST", "OHNE", "GEDRUCKT"), nullptr},
        {"keys ignore letter case", byStatus("art_av", "erfasst", "Ohne", "Gedruckt"), "FERTIG"},
        {"closing", byFunction("ART_AV", "ERFASST", Trigger::FS_ABSCHLIESSEN), "FERTIG"},
        {"closing a finished order", byFunction("ART_AV", "FERTIG", Trigger::FS_ABSCHLIESSEN), nullptr},
        {"reactivating", byFunction("ART_AV", "FERTIG", Trigger::FS_REAKTIVIEREN), "ERFASST"},
        {"reactivating an open order", byFunction("ART_AV", "ERFASST", Trigger::FS_REAKTIVIEREN), nullptr},
        {"closing another kind", byFunction("ART_GLAS", "ERFASST", Trigger::FS_ABSCHLIESSEN), nullptr},
    };
    Y_BelegStatusTriggerListe list;
    FillOrderTriggers(list);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marker shows whether the list wrote a result: after a miss the probe must still hold
        // UNCHANGED, so a search may not clear the result on its way.
        c.probe->SetResultStatus("UNCHANGED");
        EXPECT_EQ(list.HasBelegStatusChanged(*c.probe), c.result != nullptr);
        EXPECT_EQ(c.probe->GetResultStatus(), c.result ? c.result : "UNCHANGED");
    }
}

// A function trigger never answers a print event, even when the statuses line up.
TEST(BelegStatusTrigger, KindsOfTriggerDoNotMix)
{
    // Kind ART_AV and status ERFASST agree between rule and probe here, so nothing but the type of
    // event can keep the rule from firing.
    Y_BelegStatusTriggerListe list;
    list.AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByFunction>("ART_AV", "ERFASST", Trigger::FS_ABSCHLIESSEN, "FERTIG"));
    Y_BelegStatusTrigger_ByStatus probe("ART_AV", "ERFASST", "OHNE", "GEDRUCKT", "");
    EXPECT_FALSE(list.HasBelegStatusChanged(probe));
    // A refused null must not take a place in the list, hence the count of 1.
    EXPECT_FALSE(list.AddTrigger(nullptr));
    EXPECT_EQ(list.GetCount(), 1);

    Y_BelegStatusTriggerListe empty;
    Y_BelegStatusTrigger_ByFunction close("ART_AV", "ERFASST", Trigger::FS_ABSCHLIESSEN, "");
    EXPECT_FALSE(empty.HasBelegStatusChanged(close));
}

}  // namespace
