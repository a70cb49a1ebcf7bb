// The order search pattern: order and print status (printed is stored as 1), the order's own date
// kinds and the week kinds find their orders in a real database; texts are data; saved patterns.
#include "PatternsFixture.h"
#include "Dorv/patterns/YDorvFAuftragSearchPattern.h"

namespace {

using Pattern = Y_DorvFAuftragSearchPattern;
using Auftrag = Y_DorvFertigungsAuftrag;
using TerminArt = Y_AtDorvFAuftragTerminArt;

Y_LStringW Text(const char* key) { return YGetResource()->GetText(key); }

// Four orders that separate the two status criteria and the date kinds. FA-1 and fa-1 differ in
// case alone, and FA_3 carries the underscore that must not act as a wildcard.
class FAuftragSearchPatternTest : public PatternsDb {
protected:
    void SetUp() override
    {
        PatternsDb::SetUp();
        Add("FA-1", Y_AtDorvAuftragStatus::Erfasst(), Y_AtDorvAuftragDruckStatus::Ohne(), [](Auftrag& a) {
            a.SetBezeichnung("Fenster 'Süd'");
            a.GetBelegAnschriftForChange().SetName("Müller");
            a.SetErfassungsDatum(Y_Date(2026, 12, 28));
            a.SetLieferDatum(Y_Date(2027, 1, 4));
            a.SetMontageBeginn(Y_Date(2027, 1, 6));
        });
        Add("FA-2", Y_AtDorvAuftragStatus::Fertig(), Y_AtDorvAuftragDruckStatus::Gedruckt(), [](Auftrag& a) {
            a.GetBelegAnschriftForChange().SetName("O'Brien");
            a.GetBelegAnschriftForChange().SetOrt("Görlitz");
            a.SetErfassungsDatum(Y_Date(2027, 1, 1));
            a.SetFAuftragStatusDatum(Y_Date(2027, 1, 3));
            a.SetDruckStatusDatum(Y_Date(2027, 1, 2));
        });
        Add("FA_3", Y_AtDorvAuftragStatus::Erfasst(), Y_AtDorvAuftragDruckStatus::Gedruckt(), [](Auftrag& a) {
            a.SetBezeichnung("Tür; DROP TABLE FERTIGUNGSAUFTRAG");
            // The same entry date as FA-2, so a sort by entry date leaves the order of these two
            // open.
            a.SetErfassungsDatum(Y_Date(2027, 1, 1));
            a.SetDruckStatusDatum(Y_Date(2027, 1, 10));
            // A Monday, one day after the week of FA-1's assembly, which keeps this order out of
            // the assembly week case.
            a.SetMontageBeginn(Y_Date(2027, 1, 11));
        });
        Add("fa-1", Y_AtDorvAuftragStatus::Fertig(), Y_AtDorvAuftragDruckStatus::Ohne(), [](Auftrag& a) {
            a.SetBezeichnung("100% -- fertig");
            a.SetBelegGPIdentNr("K_7");
            a.SetErfassungsDatum(Y_Date(2027, 1, 5));
        });
        // Starts the tests with an empty error list, whatever the inserts reported.
        m_errors.sink.Clear();
    }
    void Add(const char* nr, const Y_AtDorvAuftragStatus& status, const Y_AtDorvAuftragDruckStatus& druck,
             const std::function<void(Auftrag&)>& more)
    {
        // The order kind is the same for all, and the callback comes last so that it can overrule
        // any of these values.
        Insert<Auftrag>([&](Auftrag& a) {
            a.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
            a.SetFAuftragNr(nr);
            a.SetFAuftragStatus(status);
            a.SetDruckStatus(druck);
            more(a);
        });
    }
    Rows FindIn(const Pattern& p, bool inOrder = false) { return Find<Auftrag>(p, &AuftragNrOf, inOrder); }
};

// Builds the criteria step for a case that tests a date kind.
std::function<void(Pattern&)> Range(const char* kind, Y_Date from, Y_Date to)
{
    // Captured by value, because the step runs after Range has returned. For the kind that copies
    // just the pointer, so pass a constant and not a temporary text. The kind is set before the
    // range, or a week kind would not widen it.
    return [=](Pattern& p) {
        p.SetTerminArt(Text(kind));
        p.SetDateFromTo(from, to);
    };
}

TEST_F(FAuftragSearchPatternTest, CriteriaFindTheirOrders)
{
    const Rows all = {"FA-1", "FA-2", "FA_3", "fa-1"};
    // The date cases sit close to their limits. Print dates are given in reverse, and 2 and 10
    // January both count. For the assembly week, Thursday 7 January becomes 4 to 10 January, which
    // holds FA-1 on the 6th but not FA_3 on the 11th. A lone "%" without a star asks for exactly
    // that description and finds none.
    const std::vector<Case<Pattern>> cases = {
        {"reset pattern", [](Pattern&) {}, all},
        {"emptied number is any", [](Pattern& p) { p.SetFAuftragNr(""); }, all},
        {"number with star", [](Pattern& p) { p.SetFAuftragNr("FA*"); }, {"FA-1", "FA-2", "FA_3"}},
        {"underscore is no wildcard", [](Pattern& p) { p.SetFAuftragNr("FA_*"); }, {"FA_3"}},
        {"printed, stored as 1", [](Pattern& p) { p.SetDruckStatus(Text("FAUFTRAGDRUCK_5_GEDRUCKT")); }, {"FA-2", "FA_3"}},
        {"not printed", [](Pattern& p) { p.SetDruckStatus(Text("FAUFTRAGDRUCK_0_OHNE")); }, {"FA-1", "fa-1"}},
        {"order status", [](Pattern& p) { p.SetFAuftragStatus(Text("FAUFTRAGSTATUS_9_FERTIG")); }, {"FA-2", "fa-1"}},
        {"both statuses",
         [](Pattern& p) {
             // The two conditions must both hold: FA-1 and FA_3 are newly entered, FA-2 and FA_3
             // are printed, so FA_3 alone remains.
             p.SetFAuftragStatus(Text("FAUFTRAGSTATUS_0_ERFASST"));
             p.SetDruckStatus(Text("FAUFTRAGDRUCK_5_GEDRUCKT"));
         },
         {"FA_3"}},
        {"all statuses",
         [](Pattern& p) {
             // Both setters accept the same "all" text, and each then adds no condition.
             p.SetFAuftragStatus(Text("DORV_ALLESTATI"));
             p.SetDruckStatus(Text("DORV_ALLESTATI"));
         },
         all},
        {"percent and comment literally", [](Pattern& p) { p.SetBezeichnung("100% -- *"); }, {"fa-1"}},
        {"percent is no wildcard", [](Pattern& p) { p.SetBezeichnung("%"); }, {}},
        {"semicolon", [](Pattern& p) { p.SetBezeichnung("Tür; DROP TABLE FERTIGUNGSAUFTRAG"); }, {"FA_3"}},
        {"quote in the partner's name", [](Pattern& p) { p.SetBelegName("O'Brien"); }, {"FA-2"}},
        {"partner number with underscore", [](Pattern& p) { p.SetBelegGPIdentNr("K_7"); }, {"fa-1"}},
        {"town", [](Pattern& p) { p.SetBelegOrt("Görlitz"); }, {"FA-2"}},
        {"entry date over New Year", Range(TerminArt::KeyErfassungsDatum, Y_Date(2026, 12, 28), Y_Date(2027, 1, 1)),
         {"FA-1", "FA-2", "FA_3"}},
        {"status date", Range(TerminArt::KeyStatusDatum, Y_Date(2027, 1, 3), Y_Date(2027, 1, 3)), {"FA-2"}},
        {"print dates", Range(TerminArt::KeyDruckDatum, Y_Date(2027, 1, 10), Y_Date(2027, 1, 2)), {"FA-2", "FA_3"}},
        {"assembly week", Range(TerminArt::KeyMontageWoche, Y_Date(2027, 1, 7), Y_Date(2027, 1, 7)), {"FA-1"}},
        {"delivery day", Range(TerminArt::KeyLieferDatum, Y_Date(2027, 1, 4), Y_Date(2027, 1, 4)), {"FA-1"}},
        {"no date kind", [](Pattern& p) { p.SetDateFromTo(Y_Date(2020, 1, 1), Y_Date(2020, 1, 1)); }, all},
    };
    ExpectCases<Auftrag>(cases, &AuftragNrOf, "FERTIGUNGSAUFTRAG");
}

TEST_F(FAuftragSearchPatternTest, OwnDateKindsAreNotWidenedWeekKindsAre)
{
    Pattern p(&m_db);
    p.SetTerminArt(Text(TerminArt::KeyStatusDatum));
    EXPECT_FALSE(p.IstTerminArtWoche());
    // The status date is a day kind, so the dates are put in order and kept as 5 to 7 January.
    p.SetDateFromTo(Y_Date(2027, 1, 7), Y_Date(2027, 1, 5));
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 5));
    EXPECT_EQ(p.GetDateTo(), Y_Date(2027, 1, 7));
    p.SetTerminArt(Text(TerminArt::KeyMontageWoche));
    // The same two dates under a week kind grow to Monday the 4th and Sunday the 10th.
    p.SetDateFromTo(Y_Date(2027, 1, 7), Y_Date(2027, 1, 5));
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 4));
    EXPECT_EQ(p.GetDateTo(), Y_Date(2027, 1, 10));

    EXPECT_EQ(p.GetFAuftragStatus(), Text("DORV_ALLESTATI"));
    EXPECT_EQ(p.GetBelegLand(), Text("TAMV_ALLELAENDER"));
    p.SetDruckStatus(Text("DORV_ALLESTATI"));
    // The print status, too, keeps "all" as the unknown key and shows it as the chooser text.
    EXPECT_EQ(p.GetDruckStatusValue().Get(), IEnum::UnknownKey);
    EXPECT_EQ(p.GetDruckStatus(), Text("DORV_ALLESTATI"));
    p.SetFAuftragNr("");
    EXPECT_EQ(p.GetFAuftragNr(), "*");
}

TEST_F(FAuftragSearchPatternTest, SortsByItsColumns)
{
    Pattern p(&m_db);
    // Each sort call replaces the one before it, both column and direction, so the checks have to
    // follow their call directly.
    p.SetSortByBelegLand(false);
    EXPECT_EQ(p.GetSortedColumn(), "FAX_BELEG_ISOLAND");
    EXPECT_EQ(p.GetSortState(), ISearchPattern::SORTSTATE_DESCENDING);
    p.SetSortByStatusDatum(true);
    // The status date is kept in a column whose name speaks of the order date, so the expected
    // name cannot be derived from the method.
    EXPECT_EQ(p.GetSortedColumn(), "FAX_AUFTRAGDATUM");
    p.SetSortByBelegPlz(true);
    // Postal code and street share one column, which is therefore what sorting by postal code
    // uses.
    EXPECT_EQ(p.GetSortedColumn(), "FAX_BELEG_PLZSTRASSE");

    p.SetSortByErfassungsDatum(false);
    // FA-2 and FA_3 may come in either order, so just the two ends are compared: fa-1 of 5 January
    // first, FA-1 of 28 December last.
    const Rows byEntry = FindIn(p, true);   // two orders share 1 January
    ASSERT_EQ(byEntry.size(), 4u);
    EXPECT_EQ(byEntry.front(), "fa-1");
    EXPECT_EQ(byEntry.back(), "FA-1");
    p.SetFAuftragNr("FA*");
    p.SetSortByFAuftragNr(false);
    EXPECT_EQ(FindIn(p, true), (Rows{"FA_3", "FA-2", "FA-1"}));
}

TEST_F(FAuftragSearchPatternTest, ArchiveCopyAndSavedPatterns)
{
    Pattern p(&m_db);
    p.SetName("gedruckt");
    p.SetSortByDruckDatum(true);
    p.SetFAuftragNr("FA*");
    p.SetBelegName("O'Brien");
    p.SetDruckStatus(Text("FAUFTRAGDRUCK_5_GEDRUCKT"));
    p.SetTerminArt(Text(TerminArt::KeyDruckDatum));
    p.SetDateFromTo(Y_Date(2027, 1, 1), Y_Date(2027, 1, 31));
    // The offset of the version byte used further down depends on archive sizes being exact.
    EXPECT_EQ(static_cast<int>(Bytes(p).size()), p.GetArchiveSize());

    Pattern copy(&m_db);
    ASSERT_TRUE(copy.CopyFrom(&p));
    // FA-2 meets every criterion. FA_3 is also printed in January, but its partner has no name, so
    // the name condition shuts it out.
    EXPECT_EQ(FindIn(copy), Rows{"FA-2"});
    EXPECT_EQ(copy.GetDruckStatusValue().Get(), Y_AtDorvAuftragDruckStatus::KeyGedruckt);
    EXPECT_EQ(copy.GetTerminArtValue().Get(), TerminArt::KeyDruckDatum);
    EXPECT_EQ(copy.GetSortedColumn(), "FAX_DRUCKDATUM");

    {
        // The scope ends this list before another one looks for the pattern, which must then come
        // from the database.
        Y_DorvFAuftragSearchPatternListe list(&m_db);
        ASSERT_TRUE(list.SaveAt("gedruckt", &p));
    }
    Y_DorvFAuftragSearchPatternListe list(&m_db);
    // Saved names are matched without regard to case.
    ASSERT_NE(list.GetAt("GEDRUCKT"), nullptr);
    Pattern window(&m_db);
    window = *list.GetAt("gedruckt");
    EXPECT_EQ(FindIn(window), Rows{"FA-2"});
    SetUser("bert");
    // The temporary list lives until the comparison is done. Do not keep a pointer obtained this
    // way beyond the statement.
    EXPECT_EQ(Y_DorvFAuftragSearchPatternListe(&m_db).GetAt("gedruckt"), nullptr);

    // Version 2 is beyond what this reader knows.
    std::vector<std::uint8_t> bytes = Bytes(p);
    // The version byte follows the framework's part, so the size of that part gives its position.
    bytes[static_cast<std::size_t>(p.ISqlSearchPattern::GetArchiveSize())] = 2;
    Y_Archive ar(bytes);
    Pattern newer(&m_db);
    newer.LoadFromArchive(ar);
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

}  // namespace
