// The service-data creators: the common items and the order's feedback data for capacity planning.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/services/YFertigungsRueckMeldungDatenErsteller.h"
#include "YCS32U.h"
#include "support/TestSupport.h"

namespace {

using Ersteller = Y_FertigungsRueckMeldungDatenErsteller;

// A caller's thread that asks for an abort from the given question on (0: at once).
class AbortingThread : public IWorkerThread {
public:
    explicit AbortingThread(int abortFrom) : m_abortFrom(abortFrom) {}
    // Compares the number of earlier questions, then counts this one. With abortFrom 1 the first
    // question sees 0 >= 1 and goes on, the second sees 1 >= 1 and aborts; with 0 the first one
    // already aborts.
    bool IsCancelled() const override { return m_asks++ >= m_abortFrom; }
    void RequestCancel() override {}
    void SetProgress(int) override {}
    void SetProgressText(const Y_LStringW&) override {}

private:
    int m_abortFrom;
    // Mutable because IsCancelled is const in the interface but has to count its calls.
    mutable int m_asks = 0;
};

// Gives the names in index order, so that a single comparison covers presence, number and sequence
// of the items.
std::vector<Y_LStringW> Names(const Y_ExchangeItemList& item)
{
    std::vector<Y_LStringW> names;
    for (int i = 0; i < item.GetCount(); ++i) names.push_back(item.GetItemByIdx(i)->GetName());
    return names;
}

// True needs an item that exists and holds null; a missing item gives false. A test expecting true
// thus also proves that the item was written.
bool IsNullValue(const Y_ExchangeItemClass& item, const char* name)
{
    const Y_ExchangeValue* v = item.GetItemValue(name);
    return v && v->IsNull();
}

// The print date is set for a printed order alone, so an unprinted one leaves it unset and the
// written druckdatum is expected to be null. The other fields are the same in both variants.
Y_DorvFertigungsAuftrag MakeOrder(bool printed)
{
    Y_DorvFertigungsAuftrag order(Y_ID(4711), nullptr);
    order.SetFAuftragNr("F0000042");
    order.SetBezeichnung("Fenster Haus Berger");
    order.SetBelegGPIdentNr("K-10020");
    order.SetFertigungsBeginn(Y_Date(2025, 3, 3));
    order.SetFertigungsText("Frühschicht");
    order.SetErfassungsDatum(Y_Date(2025, 2, 1));
    order.SetDruckStatus(printed ? Y_AtDorvAuftragDruckStatus::Gedruckt() : Y_AtDorvAuftragDruckStatus::Ohne());
    if (printed) order.SetDruckStatusDatum(Y_Date(2025, 2, 10));
    return order;
}

// Runs the creator on three orders and checks names, sequence and values. The middle case starts
// with a target that already holds an order number.
TEST(RueckMeldungDatenErsteller, WritesTheOrdersHeadDataBehindWhatTheTargetHolds)
{
    const std::vector<Y_LStringW> head = {"belegid",         "gp_nr",       "fertigungsnummer", "bezeichnung",
                                          "fertigungsbeginn", "druckstatus", "druckdatum",       "erfassungsdatum"};
    struct Case {
        const char* name;
        bool presetNumber;   // the caller named the order already (a deletion)
        bool printed;
    };
    for (const Case& c : {Case{"printed", false, true}, Case{"number given", true, true},
                          Case{"never printed", false, false}}) {
        SCOPED_TRACE(c.name);
        const Y_DorvFertigungsAuftrag order = MakeOrder(c.printed);
        Y_ExchangeItemClass target("service_data");
        std::vector<Y_LStringW> expected;
        if (c.presetNumber) {
            target.AddStringValue("fertigungsnummer", "F-OWN");
            // The given number keeps its place at the front and is left out of the head names
            // below. The expected list is then fertigungsnummer, belegid, gp_nr, bezeichnung and
            // so on, still eight names without a duplicate.
            expected.push_back("fertigungsnummer");
        }
        for (const Y_LStringW& name : head)
            if (!(c.presetNumber && name == "fertigungsnummer")) expected.push_back(name);

        Ersteller ersteller(&target, nullptr);
        ASSERT_TRUE(ersteller.CreateServiceData(&order));
        EXPECT_EQ(Names(target), expected);
        EXPECT_TRUE(ersteller.GetError().IsEmpty());

        EXPECT_EQ(target.GetItemValue("belegid")->GetYidValue(), Y_ID(4711));
        EXPECT_EQ(target.GetItemValue("gp_nr")->GetStringValue(), "K-10020");
        // An existing number wins over the order's own: F-OWN stays although the order is
        // F0000042.
        EXPECT_EQ(target.GetItemValue("fertigungsnummer")->GetStringValue(), c.presetNumber ? "F-OWN" : "F0000042");
        const Y_ExchangeItemClass* beginn = target.GetItemClass("fertigungsbeginn");
        ASSERT_NE(beginn, nullptr);
        EXPECT_EQ(Names(*beginn), (std::vector<Y_LStringW>{"start_datum", "termin_bemerkung"}));
        EXPECT_EQ(beginn->GetItemValue("start_datum")->GetDateValue(), Y_Date(2025, 3, 3));
        EXPECT_EQ(beginn->GetItemValue("termin_bemerkung")->GetStringValue(), "Frühschicht");
        EXPECT_EQ(target.GetItemValue("druckstatus")->GetStringValue(), order.GetDruckStatus().GetT());
        // The line above compares two texts that could both be empty and still match; this makes
        // sure a status text was really written.
        EXPECT_FALSE(target.GetItemValue("druckstatus")->GetStringValue().IsEmpty());
        EXPECT_EQ(IsNullValue(target, "druckdatum"), !c.printed);
        EXPECT_EQ(target.GetItemValue("erfassungsdatum")->GetDateValue(), Y_Date(2025, 2, 1));
    }
}

// No field of the order is set here. The production start is written as an item with a null start
// date instead of being left out, so a reader can rely on finding it.
TEST(RueckMeldungDatenErsteller, AnOrderWithoutProductionStartStillGetsTheItem)
{
    Y_DorvFertigungsAuftrag order(Y_ID(1), nullptr);
    Y_ExchangeItemClass target("service_data");
    Ersteller ersteller(&target, nullptr);
    ASSERT_TRUE(ersteller.CreateServiceData(&order));
    const Y_ExchangeItemClass* beginn = target.GetItemClass("fertigungsbeginn");
    ASSERT_NE(beginn, nullptr);
    EXPECT_TRUE(IsNullValue(*beginn, "start_datum"));
    EXPECT_FALSE(beginn->HasItem("end_datum"));
}

// Covers what the constructor alone does, with a target passed in and without one.
TEST(RueckMeldungDatenErsteller, TheVersionEntryIsThereBeforeAnyVisit)
{
    Y_ExchangeItemClass target("service_data");
    Ersteller given(&target, nullptr);
    // The entry is keyed by the class name in lower case. It does not count as an item, which is
    // why the target below still reports empty.
    EXPECT_EQ(target.GetVersion("y_fertigungsrueckmeldungdatenersteller"), 1);
    EXPECT_EQ(target.GetVersionEntries().size(), 1u);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_FALSE(given.OwnsTarget());

    // Without a target the creator makes one named service_data and owns it.
    Ersteller own(nullptr);
    ASSERT_NE(own.GetTarget(), nullptr);
    EXPECT_TRUE(own.OwnsTarget());
    EXPECT_EQ(own.GetTarget()->GetName(), "service_data");
    EXPECT_EQ(own.GetTarget()->GetVersion(own.LowerClassName()), 1);
    // Hands the ownership to the caller; the creator has no target afterwards, as the null check
    // below shows.
    const std::unique_ptr<Y_ExchangeItemClass> taken = own.TakeTarget();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(own.GetTarget(), nullptr);
}

// Checks three effects of a run separately: the return value, the change to the target and the log
// file. They don't go together, because an abort can come after the data has been written.
TEST(RueckMeldungDatenErsteller, RunFailsWithoutOrderTargetOrWhenTheCallerStops)
{
    TempDir logDir;
    ISystemSettings* sys = YGetSettings()->GetSystemSetting();
    sys->SetValue(Y_YAFModulHelper::KeyXmlDataLogDirectory, logDir.Path().string());
    // Makes a new iterator on each call, since a directory iterator can be walked just once, and
    // counts the entries present at that moment.
    const auto logFiles = [&] {
        const auto it = std::filesystem::directory_iterator(logDir.Path());
        return static_cast<int>(std::distance(begin(it), end(it)));
    };
    const Y_DorvFertigungsAuftrag order = MakeOrder(true);

    struct Case {
        const char* name;
        int abortFrom;         // -1: no thread
        bool withOrder;
        bool ok;
        bool written;          // the head data went into the target
        int logged;
    };
    // The thread is asked once before the data is written and once after. An abort at question 0
    // leaves the target alone; at question 1 the head data is already in it, yet the run fails and
    // logs nothing. A log file is expected just for the successful runs.
    for (const Case& c : {Case{"no thread", -1, true, true, true, 1}, Case{"thread goes on", 99, true, true, true, 1},
                          Case{"abort before", 0, true, false, false, 0}, Case{"abort after", 1, true, false, true, 0},
                          Case{"no order", -1, false, false, false, 0}}) {
        SCOPED_TRACE(c.name);
        const int before = logFiles();
        AbortingThread thread(c.abortFrom);
        Y_ExchangeItemClass target("service_data");
        target.AddStringValue("fertigungsnummer", "F0000042");
        // For -1 a null thread is passed, because the object built above would answer its first
        // question with an abort (0 >= -1).
        Ersteller ersteller(&target, c.abortFrom < 0 ? nullptr : &thread);
        // Copied after the creator is built, since its constructor puts a version entry into the
        // target. The comparison below then concerns what CreateServiceData itself changes.
        const Y_ExchangeItemClass untouched = target;
        EXPECT_EQ(ersteller.CreateServiceData(c.withOrder ? &order : nullptr), c.ok);
        EXPECT_EQ(!target.Equals(untouched), c.written);
        // The directory is shared by all cases and fills up, so the difference counts, not the
        // total.
        EXPECT_EQ(logFiles() - before, c.logged);
    }
    sys->SetValue(Y_YAFModulHelper::KeyXmlDataLogDirectory, "");

    // With a null item pointer in this two-argument form the creator has no target, unlike the
    // one-argument form above, which makes its own. Writing an order then fails.
    Ersteller noTarget(static_cast<Y_ExchangeItemClass*>(nullptr), nullptr);
    EXPECT_FALSE(noTarget.CreateServiceData(&order));
    EXPECT_FALSE(noTarget.VisitFertigungsAuftrag(&order));
    // These two visits succeed even with a null argument and no target, so they are no sign that
    // anything was written.
    EXPECT_TRUE(noTarget.VisitFertigungsBeleg(nullptr));
    EXPECT_TRUE(noTarget.VisitFertigungsPosition(nullptr));
}

// Writes two addresses into one target, first without a country and then with one, and finally
// tries targets that cannot hold them.
TEST(ServiceDatenErsteller, AddressItemWithAndWithoutCountry)
{
    // The creator's own target plays no part here: the items go into the one passed to each call.
    const Ersteller ersteller(nullptr);
    Y_Anschrift anschrift;
    anschrift.SetName("Berger");
    anschrift.SetPlzStrasse("80331");
    anschrift.SetOrt("München");
    const std::vector<Y_LStringW> parts = {"anrede", "vorname",     "name",  "zusatz",      "zusatz2",
                                           "strasse", "postfach",   "plz",   "plzpostfach", "ort",
                                           "briefanrede", "land_key", "land_iso", "land", "kontakte"};

    Y_ExchangeItemClass target("service_data");
    auto kontakte = std::make_unique<Y_ExchangeItemSequence>("kontakte");
    kontakte->AddItem(std::make_unique<Y_ExchangeValue>("telefon", "089 1234"));
    // The contacts are moved in, so kontakte is null from here on and the sequence must be read
    // through the address item.
    ASSERT_TRUE(ersteller.CreateAnschriftItem(anschrift, "beleganschrift", std::move(kontakte), &target));
    const Y_ExchangeItemClass* item = target.GetItemClass("beleganschrift");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Names(*item), parts);
    // Without a country the three items are still written, as null, so the list of parts is the
    // same for both kinds of address.
    for (const char* key : {"land_key", "land_iso", "land"}) EXPECT_TRUE(IsNullValue(*item, key)) << key;
    EXPECT_EQ(item->GetItemValue("plz")->GetStringValue(), "80331");
    EXPECT_EQ(item->GetItemSequence("kontakte")->GetCount(), 1);

    ASSERT_TRUE(anschrift.SetLandByIsoCode("AT"));
    ASSERT_TRUE(ersteller.CreateAnschriftItem(anschrift, "lieferanschrift", std::make_unique<Y_ExchangeItemSequence>("kontakte"),
                                              &target));
    item = target.GetItemClass("lieferanschrift");
    ASSERT_NE(item, nullptr);
    const ILand* land = anschrift.GetLand();
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(item->GetItemValue("land_key")->GetStringValue(), land->GetKey());
    EXPECT_EQ(item->GetItemValue("land_iso")->GetStringValue(), "AT");
    EXPECT_EQ(item->GetItemValue("land")->GetStringValue(), land->GetName());

    // Only a class item can take the address.
    Y_ExchangeItemSequence sequence("liste");
    EXPECT_FALSE(ersteller.CreateAnschriftItem(anschrift, "a", nullptr, &sequence));
    EXPECT_FALSE(ersteller.CreateAnschriftItem(anschrift, "a", nullptr, nullptr));
    EXPECT_TRUE(sequence.IsEmpty());
    // The two failed calls used other targets, so this one still holds beleganschrift and
    // lieferanschrift.
    EXPECT_EQ(target.GetCount(), 2);
}

// A record without a date counts as success with nothing written, so true does not mean that the
// item exists. Failure is kept for a target that cannot take the item.
TEST(ServiceDatenErsteller, DateItemOnlyForARecordWithADate)
{
    const Ersteller ersteller(nullptr);
    Y_ExchangeItemClass target("service_data");
    EXPECT_TRUE(ersteller.CreateTerminItem(Y_Termin(), "liefertermin", &target));
    EXPECT_TRUE(ersteller.CreateTerminItem(Y_Termin(Y_Date()), "liefertermin", &target));
    EXPECT_TRUE(target.IsEmpty());

    Y_Termin termin(Y_Date(2025, 3, 14));
    termin.SetBemerkung("KW 11");
    ASSERT_TRUE(ersteller.CreateTerminItem(termin, "liefertermin", &target));
    const Y_ExchangeItemClass* item = target.GetItemClass("liefertermin");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Names(*item), (std::vector<Y_LStringW>{"start_datum", "end_datum", "termin_bemerkung"}));
    // The record was made from one date, which serves as start and end alike: 14 March 2025 is
    // expected here too.
    EXPECT_EQ(item->GetItemValue("end_datum")->GetDateValue(), Y_Date(2025, 3, 14));
    EXPECT_EQ(item->GetItemValue("termin_bemerkung")->GetStringValue(), "KW 11");

    Y_ExchangeValue value("v");
    // The record has a date this time, so the call has something to write and fails on the plain
    // value as target.
    EXPECT_FALSE(ersteller.CreateTerminItem(termin, "liefertermin", &value));
}

}  // namespace
