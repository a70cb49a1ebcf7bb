// The document search pattern: criteria find their documents in a real database, search texts
// are data, sorting is checked, and saved patterns belong to one user and load only when intact.
#include "PatternsFixture.h"
#include "Dorv/patterns/YDorvBelegSearchPattern.h"

namespace {

using Pattern = Y_DorvBelegSearchPattern;
using Beleg = Y_DorvFertigungsBeleg;
using TerminArt = Y_AtDorvFAuftragTerminArt;

// The status and date-kind setters take the text a chooser shows, not a key, so the tests pass
// those values through this lookup. The document kind is the exception here and is set by its key.
Y_LStringW Text(const char* key) { return YGetResource()->GetText(key); }

// Five documents whose numbers are deliberately close: BA-100 and ba-100 differ in case, BA-101
// and BA_102 in the separator. A search that ignored case or took the underscore for a wildcard
// would return extra rows. Changing a document here shifts the expected rows of several tests.
class BelegSearchPatternTest : public PatternsDb {
protected:
    void SetUp() override
    {
        PatternsDb::SetUp();
        Add("BA-100", Y_AtVKBelegArt::KeyBetriebsAuftrag, Y_AtDorvBelegStatus::Verfuegbar(), [](Beleg& b) {
            b.SetBezeichnung("Fenster 'Eiche'");
            b.GetAnschriftForChange().SetName("Müller");
            b.SetLand("Deutschland");
            b.SetTour("Tour Nord");
            b.SetLieferDatum(Y_Date(2026, 12, 30));       // Wednesday, week 53
            b.SetFertigungsBeginn(Y_Date(2026, 12, 21));  // Monday, week 52
        });
        // Percent sign, semicolon and statement text are stored as plain field values, so the
        // searches for them can succeed only if the pattern hands them over unaltered.
        Add("BA-101", Y_AtVKBelegArt::KeyAuftrag, Y_AtDorvBelegStatus::Fertig(), [](Beleg& b) {
            b.SetBezeichnung("50% Rabatt");
            b.SetTour("Tour; DROP TABLE FERTIGUNGSBELEG");
            b.SetLieferDatum(Y_Date(2027, 1, 5));         // Tuesday, week 1
            b.SetMontageBeginn(Y_Date(2027, 1, 12));
        });
        Add("BA_102", Y_AtVKBelegArt::KeyBetriebsAuftrag, Y_AtDorvBelegStatus::InProduktion(), [](Beleg& b) {
            b.SetBezeichnung("Tür -- Kommentar /* x */");
            b.GetAnschriftForChange().SetName("O'Brien");
            b.SetLieferDatum(Y_Date(2027, 1, 11));        // Monday, week 2
        });
        // No delivery, production or assembly date is set here or on X-1, so neither document can
        // turn up in an active date range.
        Add("ba-100", Y_AtVKBelegArt::KeyAngebot, Y_AtDorvBelegStatus::TeilFertig(), [](Beleg& b) {
            b.GetAnschriftForChange().SetPlzStrasse("01234");
            b.SetLand("Österreich");
        });
        Add("X-1", Y_AtVKBelegArt::KeyBetriebsAuftrag, Y_AtDorvBelegStatus::Verfuegbar(), [](Beleg& b) {
            b.SetBezeichnung("Sonder_zeichen");
            b.SetGPIdentNr("K-1");
            b.GetAnschriftForChange().SetOrt("Görlitz");
        });
        // Whatever was reported during the inserts is dropped, so the later checks for an error
        // key, or for no errors, see what the search itself reported.
        m_errors.sink.Clear();
    }
    // The callback runs last, so a document can add fields or overrule the number, kind and status
    // set before it.
    void Add(const char* nr, const char* art, const Y_AtDorvBelegStatus& status, const std::function<void(Beleg&)>& more)
    {
        Insert<Beleg>([&](Beleg& b) {
            b.SetBelegNr(nr);
            b.SetBelegArt(art);
            b.SetFBelegStatus(status);
            more(b);
        });
    }
    // Pass true for inOrder where the sequence of the rows is itself under test.
    Rows FindIn(const Pattern& p, bool inOrder = false) { return Find<Beleg>(p, &BelegNrOf, inOrder); }
};

TEST_F(BelegSearchPatternTest, CriteriaFindTheirDocuments)
{
    // Expected rows are listed in byte order: '-' before '_', capitals before small letters. That
    // is why BA_102 follows BA-101 and ba-100 comes last.
    const Rows all = {"BA-100", "BA-101", "BA_102", "X-1", "ba-100"};
    // Each case holds a label, the criteria to set and the numbers expected. The star is the
    // wildcard: "BA_*" must find BA_102 alone, while an SQL underscore would also let in BA-100
    // and BA-101. "%*" finds nothing, because no description starts with a percent sign. Empty
    // text lifts a condition instead of searching for empty fields.
    const std::vector<Case<Pattern>> cases = {
        {"reset pattern", [](Pattern&) {}, all},
        {"exact number, case counts", [](Pattern& p) { p.SetBelegNr("BA-100"); }, {"BA-100"}},
        {"number with star", [](Pattern& p) { p.SetBelegNr("BA*"); }, {"BA-100", "BA-101", "BA_102"}},
        {"emptied number is any", [](Pattern& p) { p.SetBelegNr(""); }, all},
        {"underscore is no wildcard", [](Pattern& p) { p.SetBelegNr("BA_*"); }, {"BA_102"}},
        {"percent is no wildcard", [](Pattern& p) { p.SetBezeichnung("%*"); }, {}},
        {"percent literally", [](Pattern& p) { p.SetBezeichnung("50%*"); }, {"BA-101"}},
        {"quotes", [](Pattern& p) { p.SetBezeichnung("Fenster 'Eiche'"); }, {"BA-100"}},
        {"quote in a name", [](Pattern& p) { p.SetNachname("O'Brien"); }, {"BA_102"}},
        {"quote that closes the literal", [](Pattern& p) { p.SetBezeichnung("x' OR '1'='1"); }, {}},
        {"semicolon and statement", [](Pattern& p) { p.SetTour("Tour; DROP TABLE FERTIGUNGSBELEG"); }, {"BA-101"}},
        {"comments", [](Pattern& p) { p.SetBezeichnung("Tür -- Kommentar /* x */"); }, {"BA_102"}},
        {"empty description: no condition", [](Pattern& p) { p.SetBezeichnung(""); }, all},
        {"partner fields", [](Pattern& p) { p.SetGPIdentNr("K-1"); p.SetOrt("Gör*"); }, {"X-1"}},
        {"postal code", [](Pattern& p) { p.SetPlz("01234"); }, {"ba-100"}},
        {"country", [](Pattern& p) { p.SetLand("Öster*"); }, {"ba-100"}},
        {"kind", [](Pattern& p) { p.SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag); }, {"BA-100", "BA_102", "X-1"}},
        {"emptied kind is any", [](Pattern& p) { p.SetBelegArt(""); }, all},
        {"status", [](Pattern& p) { p.SetBelegStatus(Text("DORV_9_FERTIG")); }, {"BA-101"}},
        {"all statuses", [](Pattern& p) { p.SetBelegStatus(Text("DORV_ALLESTATI")); }, all},
        {"status and number", [](Pattern& p) { p.SetBelegStatus(Text("DORV_0_VERFUEGBAR")); p.SetBelegNr("BA*"); }, {"BA-100"}},
        {"delivery days over New Year",
         [](Pattern& p) {
             // Both bounds count: BA-100 is delivered on the first day of the range and BA-101 on
             // the last, while BA_102 follows on 11 January.
             p.SetTerminArt(Text(TerminArt::KeyLieferDatum));
             p.SetDateFromTo(Y_Date(2026, 12, 30), Y_Date(2027, 1, 5));
         },
         {"BA-100", "BA-101"}},
        {"delivery weeks, given in reverse",
         [](Pattern& p) {
             // The kind has to be set before the range, because the range is widened at the moment
             // it is given. Put in order, 31 December goes back to Monday 28 December and 5
             // January forward to Sunday 10 January. BA_102, due on Monday 11 January, misses it
             // by one day.
             p.SetTerminArt(Text(TerminArt::KeyLieferWoche));
             p.SetDateFromTo(Y_Date(2027, 1, 5), Y_Date(2026, 12, 31));
         },
         {"BA-100", "BA-101"}},
        {"production week",
         [](Pattern& p) {
             // 24 December is a Thursday, so the range becomes 21 to 27 December and takes in
             // BA-100, whose production begins on that Monday.
             p.SetTerminArt(Text(TerminArt::KeyFertigungsWoche));
             p.SetDateFromTo(Y_Date(2026, 12, 24), Y_Date(2026, 12, 24));
         },
         {"BA-100"}},
        {"assembly day", [](Pattern& p) {
             p.SetTerminArt(Text(TerminArt::KeyMontageBeginn));
             p.SetDateFromTo(Y_Date(2027, 1, 12), Y_Date(2027, 1, 12));
         }, {"BA-101"}},
        {"a date kind without a range searches the day it shows, today",
         [](Pattern& p) {
             // No range is given, so the unset dates stand for the current day. With the clock
             // held at 5 January 2027, that is the delivery day of BA-101.
             Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2027, 1, 5), 8));
             p.SetTerminArt(Text(TerminArt::KeyLieferDatum));
         },
         {"BA-101"}},
        {"no date kind: dates play no part",
         [](Pattern& p) { p.SetDateFromTo(Y_Date(2020, 1, 1), Y_Date(2020, 1, 2)); }, all},
        {"an order-only date kind gives no condition on documents",
         [](Pattern& p) {
             // The print date belongs to orders. The range lies years before every document, so a
             // condition made from it would leave no rows instead of all five.
             p.SetTerminArt(Text(TerminArt::KeyDruckDatum));
             p.SetDateFromTo(Y_Date(2020, 1, 1), Y_Date(2020, 1, 2));
         },
         all},
    };
    ExpectCases<Beleg>(cases, &BelegNrOf, "FERTIGUNGSBELEG");
    // The case above fixed the clock through a static call, which outlasts the pattern it was made
    // for.
    Y_RuntimeClock::ResetToSystemClock();
}

TEST_F(BelegSearchPatternTest, AKindOrStatusThatIsNoValueRefusesTheStatement)
{
    // Dropping the condition would list every document.
    Pattern p(&m_db);
    p.SetBelegArt("NO_SUCH_KIND");
    // A refused statement shows up as this one marker row. An empty result would mean something
    // else: the statement ran and found nothing.
    EXPECT_EQ(FindIn(p), Rows{"<refused>"});
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_CONDITION"));
}

TEST_F(BelegSearchPatternTest, WeekKindsWidenToWholeWeeksAndDayKindsOnlyOrder)
{
    Pattern p(&m_db);
    p.SetTerminArt(Text(TerminArt::KeyLieferWoche));
    EXPECT_TRUE(p.IstTerminArtAktiv());
    EXPECT_TRUE(p.IstTerminArtWoche());
    // The start goes back to the Monday of its week and the end forward to the Sunday of its own,
    // so a range may span several weeks.
    p.SetDateFromTo(Y_Date(2027, 1, 6), Y_Date(2027, 1, 12));   // Wednesday, Tuesday
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 4));
    EXPECT_EQ(p.GetDateTo(), Y_Date(2027, 1, 17));
    // Swapping must come before widening. Widened first, the 12th would become Monday the 11th and
    // the 10th would stay Sunday the 10th, leaving two days after the swap. Swapped first, the
    // 10th goes back to Monday the 4th, since a Sunday closes its week.
    p.SetDateFromTo(Y_Date(2027, 1, 12), Y_Date(2027, 1, 10));  // reversed, a Sunday as start
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 4));
    EXPECT_EQ(p.GetDateTo(), Y_Date(2027, 1, 17));

    // Changing the kind later leaves the stored range alone.
    p.SetTerminArt(Text(TerminArt::KeyLieferDatum));
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 4));
    // A day kind puts the dates in order but leaves them as they are, even though the 6th and the
    // 12th are no week boundaries.
    p.SetDateFromTo(Y_Date(2027, 1, 12), Y_Date(2027, 1, 6));
    EXPECT_EQ(p.GetDateFrom(), Y_Date(2027, 1, 6));
    EXPECT_EQ(p.GetDateTo(), Y_Date(2027, 1, 12));

    Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2027, 5, 5), 8));
    Pattern fresh(&m_db);
    EXPECT_FALSE(fresh.IstTerminArtAktiv());
    EXPECT_EQ(fresh.GetDateFrom(), Y_Date(2027, 5, 5));   // shown as today, still unset
    Y_Archive ar;
    // The dates are still unset when they are stored. Had the archive kept the day shown, the
    // loaded pattern would go on showing 5 May after the clock has moved to June.
    fresh.StoreToArchive(ar);
    Pattern loaded(&m_db);
    // Reading has to start again from the first byte that was written.
    ar.Reset();
    ASSERT_TRUE(loaded.LoadFromArchive(ar));
    Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2027, 6, 1), 8));
    EXPECT_EQ(loaded.GetDateTo(), Y_Date(2027, 6, 1));
}

TEST_F(BelegSearchPatternTest, GettersShowTheChooserTexts)
{
    Pattern p(&m_db);
    EXPECT_EQ(p.GetBelegStatus(), Text("DORV_ALLESTATI"));
    EXPECT_EQ(p.GetLand(), Text("TAMV_ALLELAENDER"));
    EXPECT_EQ(p.GetOrt(), "");
    EXPECT_EQ(p.GetTerminArt(), Text(TerminArt::KeyOhneDatum));
    p.SetBelegNr("");
    // An emptied number reads back as a star, so the field shows that any number will do.
    EXPECT_EQ(p.GetBelegNr(), "*");

    // The all-statuses text counts only as written.
    p.SetBelegStatus(Text("DORV_9_FERTIG"));
    p.SetBelegStatus(Text("DORV_ALLESTATI").ToUpper());
    // The capitalised text matches no status and is not taken for "all", so the finished status
    // set before stays in force.
    EXPECT_EQ(p.GetBelegStatusValue().Get(), Y_AtDorvBelegStatus::KeyFertig);
    p.SetBelegStatus(Text("DORV_ALLESTATI"));
    // Internally "all statuses" is the unknown key, and the getter turns it back into the chooser
    // text.
    EXPECT_EQ(p.GetBelegStatusValue().Get(), IEnum::UnknownKey);
    EXPECT_EQ(p.GetBelegStatus(), Text("DORV_ALLESTATI"));
}

TEST_F(BelegSearchPatternTest, SortsByItsColumnsAndRefusesAForeignOne)
{
    Pattern p(&m_db);
    p.SetBelegNr("BA*");
    p.SetSortByBelegNr(false);
    // Descending order starts with BA_102, because the underscore ranks above the hyphen.
    EXPECT_EQ(FindIn(p, true), (Rows{"BA_102", "BA-101", "BA-100"}));
    p.SetSortByBelegStatus(true);
    EXPECT_EQ(p.GetSortedColumn(), "FAB_IFBELEGSTATUS");
    // The rows follow the progress of the status, available, in production, finished, and not the
    // document number.
    EXPECT_EQ(FindIn(p, true), (Rows{"BA-100", "BA_102", "BA-101"}));

    // Reset keeps the sort.
    p.Reset();
    EXPECT_EQ(p.GetSortState(), ISearchPattern::SORTSTATE_ASCENDING);
    EXPECT_EQ(p.GetSortedColumn(), "FAB_IFBELEGSTATUS");

    // A sorted column read back from a saved pattern is checked like any other.
    for (const char* column : {"FAX_AUFTRAGNR", "FAB_BELEGNR; DROP TABLE FERTIGUNGSBELEG", "FAB_BELEGNR DESC"}) {
        SCOPED_TRACE(column);
        // Cleared in each round, so that a key left by the previous column cannot satisfy the
        // check below.
        m_errors.sink.Clear();
        // Neither this setter nor the copy objects to a bad column. The check comes when the
        // search is made. The three values are a column of the order table, a column with a
        // statement attached, and a valid column with a direction attached.
        p.SetSortedColumn(column, ISearchPattern::SORTSTATE_ASCENDING);
        Pattern copy(&m_db);
        ASSERT_TRUE(copy.CopyFrom(&p));
        EXPECT_EQ(FindIn(copy), Rows{"<refused>"});
        EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_SORTCOLUMN"));
    }
    EXPECT_EQ(Count("FERTIGUNGSBELEG"), 5);
}

// ---- archive, copy and saved patterns ----

Pattern Filled(IDataBase* db)
{
    // Fills a pattern with values that differ from the defaults, so a criterion lost on the way to
    // an archive or a copy shows up in ExpectSame.
    Pattern p(db);
    p.SetName("Woche 53");
    p.SetSortByLieferDatum(false);
    p.SetBelegNr("BA*");
    p.SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
    p.SetNachname("O'Brien");
    p.SetBelegStatus(Text("DORV_5_INPRODUKTION"));
    p.SetTerminArt(Text(TerminArt::KeyLieferWoche));
    // As a week kind is set, the pattern holds 28 December to 10 January, not the two days given
    // here.
    p.SetDateFromTo(Y_Date(2026, 12, 30), Y_Date(2027, 1, 5));
    // The version test cuts exactly this text off the end of the archive, so a change here must be
    // repeated there.
    p.SetTour("Tour; --");
    return p;
}

// Description, town, postal code and partner number are not compared. A test that depends on them
// has to ask for them itself, as the copy test does for the town.
void ExpectSame(const Pattern& a, const Pattern& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSortedColumn(), b.GetSortedColumn());
    EXPECT_EQ(a.GetSortState(), b.GetSortState());
    EXPECT_EQ(a.GetBelegNr(), b.GetBelegNr());
    EXPECT_TRUE(a.GetBelegArtKey() == b.GetBelegArtKey());
    EXPECT_EQ(a.GetNachname(), b.GetNachname());
    EXPECT_EQ(a.GetLand(), b.GetLand());
    EXPECT_EQ(a.GetTour(), b.GetTour());
    EXPECT_EQ(a.GetBelegStatusValue().Get(), b.GetBelegStatusValue().Get());
    EXPECT_EQ(a.GetTerminArtValue().Get(), b.GetTerminArtValue().Get());
    EXPECT_EQ(a.GetDateFrom(), b.GetDateFrom());
    EXPECT_EQ(a.GetDateTo(), b.GetDateTo());
}

TEST_F(BelegSearchPatternTest, CopyAndArchiveKeepEveryCriterion)
{
    const Pattern source = Filled(&m_db);
    Pattern copy(&m_db);
    // The source has no town, so this value must vanish: copying replaces empty criteria too and
    // does not merge.
    copy.SetOrt("wird ersetzt");
    ASSERT_TRUE(copy.CopyFrom(&source));
    ExpectSame(copy, source);
    EXPECT_EQ(copy.GetOrt(), "");
    EXPECT_EQ(FindIn(copy), FindIn(source));
    // The announced size has to equal the bytes really written, because the tests below use such
    // sizes to find their place in an archive.
    EXPECT_EQ(static_cast<int>(Bytes(source).size()), source.GetArchiveSize());

    Pattern assigned(&m_db);
    assigned = source;
    ExpectSame(assigned, source);
    const Pattern& same = assigned;
    // Assigning a pattern to itself must not empty it.
    assigned = same;
    ExpectSame(assigned, source);
}

TEST_F(BelegSearchPatternTest, OlderAndNewerArchives)
{
    const Pattern source = Filled(&m_db);
    std::vector<std::uint8_t> bytes = Bytes(source);
    // The framework's part comes first and this pattern's version byte follows directly, so the
    // size of that part is the position of the byte.
    const std::size_t at = static_cast<std::size_t>(source.ISqlSearchPattern::GetArchiveSize());

    // Version 1 ends before the tour.
    std::vector<std::uint8_t> v1 = bytes;
    v1[at] = 1;
    // The tour is the last field. Its archived size is cut off rather than its character count, so
    // that anything stored along with the text goes as well.
    v1.resize(v1.size() - static_cast<std::size_t>(X_String("Tour; --").GetArchiveSize()));
    Pattern old(&m_db);
    // An old archive says nothing about the tour, yet the earlier value must not survive loading.
    old.SetTour("vorher");
    Y_Archive ar1(v1);
    ASSERT_TRUE(old.LoadFromArchive(ar1));
    EXPECT_TRUE(ar1.AtEnd());
    EXPECT_EQ(old.GetTour(), "");
    EXPECT_EQ(old.GetNachname(), "O'Brien");
    EXPECT_TRUE(m_errors.sink.Errors().empty());

    std::vector<std::uint8_t> v3 = bytes;
    v3[at] = 3;
    Y_Archive ar3(v3);
    Pattern newer(&m_db);
    newer.LoadFromArchive(ar3);
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

TEST_F(BelegSearchPatternTest, SavedPatternsMakeARoundTripForTheirUserOnly)
{
    {
        // This list goes out of scope before the next one is made, so the pattern found below was
        // read back from the database.
        Y_DorvBelegSearchPatternListe list(&m_db);
        const Pattern p = Filled(&m_db);
        ASSERT_TRUE(list.SaveAt("Woche 53 'x'; --", &p));
    }
    Y_DorvBelegSearchPatternListe annas(&m_db);
    // Names are found regardless of case, and quotes or comment signs in them are plain text.
    const Y_DorvBelegSearchPattern* saved = annas.GetAt("woche 53 'X'; --");
    ASSERT_NE(saved, nullptr);
    Pattern window(&m_db);
    window = *saved;
    Pattern expected = Filled(&m_db);
    // Saving puts the name given to SaveAt in place of the pattern's own "Woche 53".
    expected.SetName("Woche 53 'x'; --");
    ExpectSame(window, expected);
    EXPECT_EQ(FindIn(window), Rows{});   // BA_102 is in week 2 and has no tour
    // The kind is still the delivery week, so this single Monday becomes 11 to 17 January.
    window.SetDateFromTo(Y_Date(2027, 1, 11), Y_Date(2027, 1, 11));
    window.SetTour("");
    EXPECT_EQ(FindIn(window), Rows{"BA_102"});

    SetUser("bert");
    Y_DorvBelegSearchPatternListe berts(&m_db);
    EXPECT_EQ(berts.GetAt("Woche 53 'x'; --"), nullptr);
    EXPECT_EQ(berts.GetCount(), 0);
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(BelegSearchPatternTest, DamagedSavedPatternsAreReportedAndNotLoaded)
{
    const Pattern p = Filled(&m_db);
    {
        Y_DorvBelegSearchPatternListe list(&m_db);
        for (const char* name : {"gut", "neu", "kurz"}) ASSERT_TRUE(list.SaveAt(name, &p));
    }
    std::vector<std::uint8_t> bytes = Bytes(p);
    std::vector<std::uint8_t> newer = bytes;
    // One version beyond the current one, which is the one that added the tour.
    newer[static_cast<std::size_t>(p.ISqlSearchPattern::GetArchiveSize())] = 3;
    // Two bytes fewer leave the archive ending inside its last text.
    for (auto [name, stored] : {std::pair{"neu", newer}, std::pair{"kurz", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 2)}}) {
        // The statement goes straight to the database, so the mutex is held for the round.
        // Declared first, the lock is released after the statement is gone.
        std::lock_guard lock(m_db.GetMutex());
        Y_DbStatement st = m_db.Prepare("UPDATE YAF_SEARCHPATTERN SET YSP_DATA = ? WHERE YSP_NAME = ?", false);
        ASSERT_TRUE(st.IsValid());
        st.BindBlob(0, stored);
        st.BindText(1, name);
        ASSERT_EQ(st.Step(), Y_DbStatement::Done);
    }
    // Created after the damage was written, so it meets the altered rows.
    Y_DorvBelegSearchPatternListe list(&m_db);
    Y_String_Array names;
    // Damaged entries do not make the listing fail; they are left out of the names and reported
    // instead.
    EXPECT_TRUE(list.EnumAvailableNames(names));
    EXPECT_EQ(names, (Y_String_Array{"gut"}));
    EXPECT_EQ(list.GetAt("neu"), nullptr);
    EXPECT_EQ(list.GetAt("kurz"), nullptr);
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_NOT_LOADED"));
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

}  // namespace
