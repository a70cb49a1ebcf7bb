/*
 * Runs the two rules that move a production order between the open status KeyErfasst and the
 * finished status KeyFertig: one reacts to a changed print status, the other to a close or
 * reactivate command. The tests build an order in memory with Order, hand it to a const rule made
 * for one order kind, and compare the returned flag with the status, date and user the order holds
 * afterwards. A rule that fires dates the order with the current day, which is why the fixture
 * fixes the clock.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YFAuftragStatusControler.h"

namespace {

using Status = Y_AtDorvAuftragStatus;
using Druck = Y_AtDorvAuftragDruckStatus;
using Art = Y_AtFAuftragArt;

class FAuftragStatus : public ::testing::Test {
protected:
    // The fixed day equals Today below; otherwise the expected date would depend on the day of the
    // run. TearDown has to undo it, since the clock is set through static calls and would stay
    // fixed for later tests.
    void SetUp() override { Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2027, 3, 4), 9, 30, 0)); }
    void TearDown() override { Y_RuntimeClock::ResetToSystemClock(); }

    // The order starts with an earlier date and a user name, so a new date shows that a rule fired
    // and the unchanged name shows that the rule leaves the user alone.
    static Y_DorvFertigungsAuftrag Order(const char* art, const char* status, const char* druck)
    {
        Y_DorvFertigungsAuftrag a(Y_ID(1), nullptr);
        a.SetFAuftragArt(Art(Y_LStringW(art)));
        a.SetFAuftragStatus(Status(Y_LStringW(status)));
        a.SetDruckStatus(Druck(Y_LStringW(druck)));
        a.SetFAuftragStatusDatum(Y_Date(2027, 1, 2));
        a.SetFAuftragStatusUser("erfasser");
        return a;
    }
};

const Y_Date Before(2027, 1, 2);
const Y_Date Today(2027, 3, 4);

}  // namespace

TEST_F(FAuftragStatus, PrintStatusFinishesAndReopensOnlyAVOrders)
{
    struct Case {
        const char* what;
        const char* art;
        const char* status;
        const char* druckVorher;
        const char* druckNachher;
        bool fires;
        const char* statusAfter;
    };
    const char* E = Status::KeyErfasst;
    const char* F = Status::KeyFertig;
    const char* O = Druck::KeyOhne;
    const char* G = Druck::KeyGedruckt;
    const Case cases[] = {
        {"first print finishes", Art::KeyAVFertigung, E, O, G, true, F},
        {"printing again changes nothing", Art::KeyAVFertigung, F, G, G, false, F},
        {"printing an open order again changes nothing", Art::KeyAVFertigung, E, G, G, false, E},
        {"reset reopens", Art::KeyAVFertigung, F, G, O, true, E},
        {"reset of an open order changes nothing", Art::KeyAVFertigung, E, G, O, false, E},
        {"glass orders are untouched", Art::KeyGlasFertigung, E, O, G, false, E},
        {"other orders are untouched", Art::KeySonstigeFertigung, F, G, O, false, F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rule and order share the kind here, so the glass row stays open for want of a trigger,
        // not because the kinds differ.
        const Y_FAuftragStatusControler_ByDruckStatus rule(c.art);
        // The order already carries the new print status and the old one is passed as argument: in
        // the first row the order holds KeyGedruckt, KeyOhne goes in, and the open order becomes
        // finished.
        Y_DorvFertigungsAuftrag a = Order(c.art, c.status, c.druckNachher);
        EXPECT_EQ(rule.CheckFAuftragStatusChange(a, c.druckVorher), c.fires);
        EXPECT_EQ(a.GetFAuftragStatusKey().Get(), c.statusAfter);
        EXPECT_EQ(a.GetFAuftragStatusDatum(), c.fires ? Today : Before);
        EXPECT_EQ(a.GetFAuftragStatusUser(), "erfasser");
        EXPECT_EQ(a.GetDruckStatusKey().Get(), c.druckNachher);
    }
}

TEST_F(FAuftragStatus, CloseAndReactivateByHand)
{
    using FS = Y_BelegStatusTrigger;
    struct Case {
        const char* what;
        const char* art;
        const char* status;
        FS::AT_FunctionState function;
        bool fires;
        const char* statusAfter;
    };
    const char* E = Status::KeyErfasst;
    const char* F = Status::KeyFertig;
    const Case cases[] = {
        {"closing an open order", Art::KeyAVFertigung, E, FS::FS_ABSCHLIESSEN, true, F},
        {"closing a finished order", Art::KeyAVFertigung, F, FS::FS_ABSCHLIESSEN, false, F},
        {"reactivating a finished order", Art::KeyAVFertigung, F, FS::FS_REAKTIVIEREN, true, E},
        {"reactivating an open order", Art::KeyAVFertigung, E, FS::FS_REAKTIVIEREN, false, E},
        {"closing a glass order", Art::KeyGlasFertigung, E, FS::FS_ABSCHLIESSEN, false, E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Y_FAuftragStatusControler_ByFunction rule(c.art);
        Y_DorvFertigungsAuftrag a = Order(c.art, c.status, Druck::KeyOhne);
        EXPECT_EQ(rule.CheckFAuftragStatusChange(a, c.function), c.fires);
        EXPECT_EQ(a.GetFAuftragStatusKey().Get(), c.statusAfter);
        EXPECT_EQ(a.GetFAuftragStatusDatum(), c.fires ? Today : Before);
        EXPECT_EQ(a.GetFAuftragStatusUser(), "erfasser");
    }
}

// A rule made for one kind does not fire for an order of another kind, and only the AV kind has triggers.
TEST_F(FAuftragStatus, TriggersBelongToTheKindTheRuleWasMadeFor)
{
    EXPECT_EQ(Y_FAuftragStatusControler_ByDruckStatus(Art::KeyAVFertigung).GetTriggerListe().GetCount(), 2);
    EXPECT_EQ(Y_FAuftragStatusControler_ByFunction(Art::KeyAVFertigung).GetTriggerListe().GetCount(), 2);
    EXPECT_TRUE(Y_FAuftragStatusControler_ByFunction(Art::KeyGlasFertigung).GetTriggerListe().IsEmpty());

    const Y_FAuftragStatusControler_ByDruckStatus rule(Art::KeyAVFertigung);
    Y_DorvFertigungsAuftrag glas = Order(Art::KeyGlasFertigung, Status::KeyErfasst, Druck::KeyGedruckt);
    // Open, printed now and not before is the state that finishes an AV order in the first table;
    // here the order's kind holds the rule back.
    EXPECT_FALSE(rule.CheckFAuftragStatusChange(glas, Druck::KeyOhne));
    EXPECT_EQ(glas.GetFAuftragStatusKey().Get(), Status::KeyErfasst);
}
