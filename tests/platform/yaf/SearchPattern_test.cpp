// Search patterns: the statement the framework assembles finds the right rows of a real database,
// search texts are data and never SQL, sorted columns are checked, and saved patterns belong to one
// user and load only when they are intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "YCS32U.h"
#include "SearchPatternTestPattern.h"
#include "support/TestSupport.h"

namespace {

// Gives each test its own database file with the seven rows below, a workspace on it and the user
// anna. Errors are collected in m_errors, so a test can look for a key or insist that none was
// raised. Helpers run a pattern and return record numbers, which keeps the tests free of record
// handling.
class SearchPatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousUser = Y_CurrentUser::Get();
        SetUser("anna");
        ASSERT_TRUE(m_db.Open(m_dir.File("search.db")));
        m_def = Y_SpTestRecord::CreateDef();
        ASSERT_TRUE(m_db.RegisterDataContainerDef(m_def.get()));
        m_ws.SetDataBase(&m_db);
        // The rows hold what a search text could be mistaken for: quotes, a statement, comment
        // marks and the characters % _ ? [ ]. AB-1 has an empty text and no day, a-100 a null text
        // and a lower-case letter that must not match A*.
        Insert("A-100", X_String("Fenster 'Eiche'"), 0, Y_Date(2026, 12, 28));
        Insert("A-101", X_String("50% Rabatt"), 5, Y_Date(2026, 12, 31));
        Insert("A_102", X_String("Tür; DROP TABLE SPTEST"), 5, Y_Date(2027, 1, 3));
        Insert("B-200", X_String("-- Kommentar /* x */"), 9, Y_Date(2027, 1, 4));
        Insert("AB-1", X_String(""), 9, Y_Date());
        Insert("a-100", X_String(), 0, Y_Date(2027, 1, 10));
        Insert("A?1[x]", X_String("Sonder_zeichen"), 7, Y_Date(2027, 2, 1));
        m_errors.sink.Clear();
    }
    void TearDown() override { Y_CurrentUser::Set(m_previousUser); }

    static void SetUser(const Y_LStringW& login)
    {
        Y_CurrentUser u;
        u.login = login;
        u.kuerzel = login.Left(10);
        Y_CurrentUser::Set(u);
    }
    void Insert(const Y_LStringW& nr, const X_String& text, int status, const Y_Date& day)
    {
        auto* r = new Y_SpTestRecord(&m_ws);
        r->SetYid(Y_YidFactory::GetNewYid());
        r->nr = nr;
        r->text = text;
        r->status = status;
        if (day.IsValid()) r->day = day;
        ASSERT_TRUE(m_ws.InsertObject(r));
        // Ids are kept in the order of insertion, so m_ids[0] belongs to A-100 and m_ids[3] to
        // B-200.
        m_ids.Add(r->GetYid().Get());
    }
    // The numbers of the records the pattern finds, in the order found.
    static std::vector<std::string> Numbers(const IStorableSequenz& found)
    {
        std::vector<std::string> nrs;
        for (int i = 0; i < found.GetAnzahl(); ++i) nrs.push_back(static_cast<Y_SpTestRecord*>(found.GetElement(i))->nr.Get().str());
        return nrs;
    }
    // A refused search comes back as one marker entry and so differs from a search without hits.
    // The numbers are sorted because a pattern without a sorted column promises no order; the sort
    // goes by character code, which is why expected lists read A?1[x], AB-1, A_102, with ? before
    // B before _.
    std::vector<std::string> Find(const Y_SpTestPattern& p)
    {
        auto found = p.FindObjects(&m_ws);
        if (!found) return {"<refused>"};
        std::vector<std::string> nrs = Numbers(*found);
        std::sort(nrs.begin(), nrs.end());
        return nrs;
    }
    // Returns -1 when the count cannot be read, so a missing table also fails the comparison with
    // 7.
    long long RowCount()
    {
        auto rows = m_ws.DynamicSQLFind("SELECT COUNT(*) AS N FROM SPTEST", 1);
        X_Int64 n;
        if (!rows || !rows->GetElement(0)->GetInt64("N", n)) return -1;
        return n.Get();
    }

    ErrorSinkScope m_errors;
    Y_CurrentUser m_previousUser;
    // Stands before m_db so that the database object is destroyed first and its directory after
    // it.
    TempDir m_dir;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
    std::unique_ptr<Y_DataContainerDef> m_def;
    Y_Yid_Array m_ids;
};

using Rows = std::vector<std::string>;

TEST_F(SearchPatternTest, CriteriaFindTheirRows)
{
    struct Case {
        const char* what;
        std::function<void(Y_SpTestPattern&)> set;
        Rows rows;
    };
    // The star is the wildcard here. A_* therefore finds A_102 and not A-100, and %* finds nothing
    // because no text starts with a percent sign. A star alone must add no restriction: a pattern
    // comparison would lose a-100, whose text is null. Both ends of the day range count, so 31
    // December to 3 January finds A-101 and A_102, while AB-1 without a day is in no range.
    const std::vector<Case> cases = {
        {"no criteria", [](Y_SpTestPattern&) {}, {"A-100", "A-101", "A?1[x]", "AB-1", "A_102", "B-200", "a-100"}},
        {"exact number, case counts", [](Y_SpTestPattern& p) { p.nr = "A-100"; }, {"A-100"}},
        {"star at the end", [](Y_SpTestPattern& p) { p.nr = "A*"; }, {"A-100", "A-101", "A?1[x]", "AB-1", "A_102"}},
        {"star at the start", [](Y_SpTestPattern& p) { p.nr = "*1"; }, {"A-101", "AB-1"}},
        {"star alone", [](Y_SpTestPattern& p) { p.nr = "*"; }, {"A-100", "A-101", "A?1[x]", "AB-1", "A_102", "B-200", "a-100"}},
        {"star alone keeps missing values", [](Y_SpTestPattern& p) { p.text = "*"; }, {"A-100", "A-101", "A?1[x]", "AB-1", "A_102", "B-200", "a-100"}},
        {"stars alone", [](Y_SpTestPattern& p) { p.text = "**"; }, {"A-100", "A-101", "A?1[x]", "AB-1", "A_102", "B-200", "a-100"}},
        {"underscore is no wildcard", [](Y_SpTestPattern& p) { p.nr = "A_*"; }, {"A_102"}},
        {"percent is no wildcard", [](Y_SpTestPattern& p) { p.text = "%*"; }, {}},
        {"percent matched literally", [](Y_SpTestPattern& p) { p.text = "50%*"; }, {"A-101"}},
        {"question mark and bracket literal", [](Y_SpTestPattern& p) { p.nr = "A?1[*"; }, {"A?1[x]"}},
        {"question mark exact", [](Y_SpTestPattern& p) { p.nr = "A?1[x]"; }, {"A?1[x]"}},
        {"quotes", [](Y_SpTestPattern& p) { p.text = "Fenster 'Eiche'"; }, {"A-100"}},
        {"quote with star", [](Y_SpTestPattern& p) { p.text = "*'Eiche'"; }, {"A-100"}},
        {"semicolon and statement", [](Y_SpTestPattern& p) { p.text = "Tür; DROP TABLE SPTEST"; }, {"A_102"}},
        {"comments", [](Y_SpTestPattern& p) { p.text = "-- Kommentar /* x */"; }, {"B-200"}},
        {"quote that closes the literal", [](Y_SpTestPattern& p) { p.text = "x' OR '1'='1"; }, {}},
        {"empty text: empty or missing", [](Y_SpTestPattern& p) { p.text = ""; }, {"AB-1", "a-100"}},
        {"status", [](Y_SpTestPattern& p) { p.status = 5; }, {"A-101", "A_102"}},
        {"status and number", [](Y_SpTestPattern& p) { p.status = 5; p.nr = "A-1*"; }, {"A-101"}},
        {"day range over New Year", [](Y_SpTestPattern& p) { p.from = Y_Date(2026, 12, 31); p.to = Y_Date(2027, 1, 3); }, {"A-101", "A_102"}},
        {"open end", [](Y_SpTestPattern& p) { p.from = Y_Date(2027, 1, 4); }, {"A?1[x]", "B-200", "a-100"}},
        {"open start", [](Y_SpTestPattern& p) { p.to = Y_Date(2026, 12, 28); }, {"A-100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Y_SpTestPattern p(&m_db);
        c.set(p);
        EXPECT_EQ(Find(p), c.rows);
        // The free-query form gives the same number of rows.
        auto rows = p.FindRows(&m_ws);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->GetAnzahl(), static_cast<int>(c.rows.size()));
    }
    EXPECT_EQ(RowCount(), 7);
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(SearchPatternTest, IdListHoldsForAnyNumberOfIds)
{
    Y_SpTestPattern p(&m_db);
    Y_Yid_Array two = {m_ids[0], m_ids[3]};
    p.idList = ISqlSearchPattern::CreateWhereIdList("SPT_ID", two);
    EXPECT_EQ(Find(p), (Rows{"A-100", "B-200"}));

    // Thousands of ids, most of them unknown: one condition all the same.
    Y_Yid_Array many = m_ids;
    // Adds unknown ids until there are 5000, of which seven are real. With status 9 on top only
    // AB-1 and B-200 remain, so the id condition is joined to the others with AND.
    for (int i = 0; many.GetSize() < 5000; ++i) many.Add(Y_ID(900000000 + i));
    p.idList = ISqlSearchPattern::CreateWhereIdList("SPT_ID", many);
    p.status = 9;
    EXPECT_EQ(Find(p), (Rows{"AB-1", "B-200"}));

    // No text is built for an empty list, nor for a column argument that is more than a column
    // name.
    EXPECT_TRUE(ISqlSearchPattern::CreateWhereIdList("SPT_ID", Y_Yid_Array()).IsEmpty());
    EXPECT_TRUE(ISqlSearchPattern::CreateWhereIdList("SPT_ID) OR (1=1", two).IsEmpty());
}

TEST_F(SearchPatternTest, SortedColumnsOrderTheRowsAndUnknownOnesAreRefused)
{
    Y_SpTestPattern p(&m_db);
    p.nr = "A*";
    p.SetSortedColumn("SPT_NR", ISearchPattern::SORTSTATE_ASCENDING);
    auto found = p.FindObjects(&m_ws);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), (Rows{"A-100", "A-101", "A?1[x]", "AB-1", "A_102"}));

    // DESC has to apply to each listed column: status runs 9, 7, 5, 5, 0, and within 5 A_102
    // precedes A-101 because _ sorts above the hyphen. If it held for the last column only, A-100
    // with status 0 would come first. Column names ignore case.
    p.SetSortedColumn("spt_status, SPT_NR", ISearchPattern::SORTSTATE_DESCENDING);
    found = p.FindObjects(&m_ws);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), (Rows{"AB-1", "A?1[x]", "A_102", "A-101", "A-100"}));
    EXPECT_EQ(p.GetSortedColumn(), "spt_status, SPT_NR");

    // No sort state: the column text plays no part.
    p.SetSortedColumn("anything at all", ISearchPattern::SORTSTATE_NONE);
    EXPECT_NE(p.FindObjects(&m_ws), nullptr);

    // Refused are an unknown name, a column that this table lacks, anything added to a name and
    // the empty part after a trailing comma. The statement must then be empty, not merely
    // unsorted.
    for (const char* column : {"NO_SUCH_COLUMN", "SPT_NR; DROP TABLE SPTEST", "SPT_NR DESC", "(SELECT 1)", "SPT_NR,",
                               "FAB_BELEGNR", "SPT_NR, SPT_NR--"}) {
        SCOPED_TRACE(column);
        m_errors.sink.Clear();
        p.SetSortedColumn(column, ISearchPattern::SORTSTATE_ASCENDING);
        EXPECT_TRUE(p.GetSQLStatement().IsEmpty());
        EXPECT_EQ(p.FindObjects(&m_ws), nullptr);
        EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_SORTCOLUMN"));
    }
    EXPECT_EQ(RowCount(), 7);
}

TEST_F(SearchPatternTest, AConditionThatCannotBeBuiltRefusesTheStatement)
{
    // Dropping it would find more rows than the user asked for.
    Y_SpTestPattern p(&m_db);
    p.nr = "A-100";
    p.brokenColumn = true;
    EXPECT_EQ(p.FindObjects(&m_ws), nullptr);
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_CONDITION"));
}

TEST_F(SearchPatternTest, StatementIsAssembledFromTheParts)
{
    Y_SpTestPattern p(&m_db);
    p.status = 5;
    p.nr = "A*";
    p.SetSortedColumn("SPT_NR", ISearchPattern::SORTSTATE_DESCENDING);
    // Conditions follow the order of the columns, not of the assignments: SPT_NR comes first
    // although status was set first. The star turns the comparison into GLOB, and the sort state
    // becomes DESC.
    EXPECT_EQ(p.GetSQLStatement(),
              "SELECT SPT_ID, SPT_MODUSER, SPT_MODDATE, SPT_NR, SPT_TEXT, SPT_STATUS, SPT_DAY FROM SPTEST"
              " WHERE (SPT_NR GLOB 'A*') AND (SPT_STATUS = '5') ORDER BY SPT_NR DESC");
}

// ---- archive form ----

Y_SpTestPattern FilledPattern(IDataBase* db)
{
    // The sample mixes set and null criteria, a quote in the name and two sorted columns, so that
    // a lost or shifted field shows up when it is read back.
    Y_SpTestPattern p(db);
    p.SetName("Eiche's");
    p.SetSortedColumn("SPT_NR, SPT_DAY", ISearchPattern::SORTSTATE_DESCENDING);
    p.nr = "A*";
    p.status = 5;
    p.from = Y_Date(2026, 12, 28);   // to stays null
    return p;
}

void ExpectSameCriteria(const Y_SpTestPattern& a, const Y_SpTestPattern& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSortedColumn(), b.GetSortedColumn());
    EXPECT_EQ(a.GetSortState(), b.GetSortState());
    EXPECT_TRUE(a.nr == b.nr);
    EXPECT_TRUE(a.text == b.text);
    EXPECT_TRUE(a.status == b.status);
    EXPECT_TRUE(a.from == b.from);
    EXPECT_TRUE(a.to == b.to);
}

TEST_F(SearchPatternTest, CopyThroughTheArchiveKeepsEveryFieldAndNulls)
{
    Y_SpTestPattern source = FilledPattern(&m_db);
    source.text = "";   // empty, not null
    Y_SpTestPattern copy(&m_db);
    // The source has no to date, so this value must be replaced by null. A copy that skipped null
    // fields would leave it standing.
    copy.to = Y_Date(2000, 1, 1);
    ASSERT_TRUE(copy.CopyFrom(&source));
    ExpectSameCriteria(copy, source);
    EXPECT_TRUE(copy.text.Get().IsEmpty() && !copy.text.IsNull());
    EXPECT_TRUE(copy.to.IsNull());

    Y_Archive ar;
    source.StoreToArchive(ar);
    EXPECT_EQ(ar.GetSize(), source.GetArchiveSize());
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(SearchPatternTest, ShortOrDamagedFrameworkPartFailsCleanly)
{
    const Y_SpTestPattern source = FilledPattern(&m_db);
    Y_Archive full;
    source.StoreToArchive(full);
    const std::vector<std::uint8_t>& bytes = full.GetBytes();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        Y_Archive ar(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        Y_SpTestPattern p(&m_db);
        const bool ok = p.LoadFromArchive(ar);
        // A cut may show in the return value or in the failed flag of the archive; whoever loads
        // has to look at both.
        EXPECT_TRUE(!ok || ar.HasFailed());
    }
    // A sort state that is no state, and a length beyond the archive.
    const std::size_t frameworkPart = static_cast<std::size_t>(source.ISqlSearchPattern::GetArchiveSize());
    // Byte frameworkPart - 1 is the last one of the framework part and holds the sort state. Byte
    // 1 follows the version byte and belongs to the length of a text, which 0xFF makes larger than
    // the archive.
    for (std::size_t at : {frameworkPart - 1, std::size_t(1)}) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] = 0xFF;
        Y_Archive ar(damaged);
        Y_SpTestPattern p(&m_db);
        p.SetName("kept");
        m_errors.sink.Clear();
        // The qualified call runs the framework part alone, without the override in
        // Y_SpTestPattern. After a failure the old name must still be there, so values may be
        // taken over only once they have been read and checked.
        EXPECT_FALSE(p.ISqlSearchPattern::LoadFromArchive(ar));
        EXPECT_EQ(p.GetName(), "kept");
        EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));
    }
}

// ---- saved patterns ----

void OverwriteStored(Y_DataBase& db, const Y_LStringW& name, const std::vector<std::uint8_t>& bytes)
{
    // Writes bytes past the list straight into the table to plant a damaged pattern. The row is
    // found by name alone, without the user, so the name must occur once; the check on one changed
    // row enforces that. The lock is held from preparing the statement to reading the change
    // count, so that the count belongs to this update.
    std::lock_guard lock(db.GetMutex());
    Y_DbStatement st = db.Prepare("UPDATE YAF_SEARCHPATTERN SET YSP_DATA = ? WHERE YSP_NAME = ?", false);
    ASSERT_TRUE(st.IsValid());
    st.BindBlob(0, bytes);
    st.BindText(1, name.str());
    ASSERT_EQ(st.Step(), Y_DbStatement::Done);
    ASSERT_EQ(db.GetChanges(), 1);
}

std::vector<std::uint8_t> StoredBytes(const ISearchPattern& p)
{
    Y_Archive ar;
    p.StoreToArchive(ar);
    return ar.GetBytes();
}

TEST_F(SearchPatternTest, SavedPatternMakesARoundTripForItsUserOnly)
{
    const Y_LStringW name = "Meine Suche 'A%'; --";
    {
        Y_SpTestPatternListe list(&m_db);
        Y_SpTestPattern p = FilledPattern(&m_db);
        ASSERT_TRUE(list.SaveAt(name, &p));
        Y_SpTestPattern other(&m_db);
        other.nr = "B*";
        ASSERT_TRUE(list.SaveAt("Zweite", &other));
    }
    // A new list reads the patterns from the database; names ignore case.
    Y_SpTestPatternListe annas(&m_db);
    auto* loaded = dynamic_cast<Y_SpTestPattern*>(annas.GetAt("meine suche 'a%'; --"));
    ASSERT_NE(loaded, nullptr);
    Y_SpTestPattern expected = FilledPattern(&m_db);
    // The loaded pattern carries the name it was saved under, neither Eiche's from the sample nor
    // the lower-case spelling used to look it up.
    expected.SetName(name);
    ExpectSameCriteria(*loaded, expected);
    // Number A*, status 5 and a start on 28 December leave A-101 and A_102; A-100 has status 0.
    EXPECT_EQ(Find(*loaded), (Rows{"A-101", "A_102"}));
    Y_String_Array names;
    EXPECT_TRUE(annas.EnumAvailableNames(names));
    EXPECT_EQ(names, (Y_String_Array{name, "Zweite"}));

    // Another user sees none of them, and what he saves under the same name is his own.
    SetUser("bert");
    Y_SpTestPatternListe berts(&m_db);
    EXPECT_EQ(berts.GetAt(name), nullptr);
    EXPECT_EQ(berts.GetCount(), 0);
    Y_SpTestPattern his(&m_db);
    his.status = 9;
    ASSERT_TRUE(berts.SaveAt(name, &his));

    SetUser("anna");
    Y_SpTestPatternListe again(&m_db);
    loaded = dynamic_cast<Y_SpTestPattern*>(again.GetAt(name));
    ASSERT_NE(loaded, nullptr);
    // Status 5 is anna's value. Finding 9 here would mean that bert's save under the same name had
    // replaced hers.
    EXPECT_TRUE(loaded->status == X_Int32(5));

    // Saving under a known name replaces; removing is lasting.
    his.nr = "C*";
    // ZWEITE meets the stored Zweite, so the count stays at 2, and the new spelling becomes the
    // stored name, as the last list shows.
    ASSERT_TRUE(again.SaveAt("ZWEITE", &his));
    EXPECT_EQ(again.GetCount(), 2);
    ASSERT_TRUE(again.RemoveAt(name));
    EXPECT_FALSE(again.RemoveAt(name));
    Y_SpTestPatternListe last(&m_db);
    EXPECT_TRUE(last.EnumAvailableNames(names));
    EXPECT_EQ(names, (Y_String_Array{"ZWEITE"}));
    EXPECT_TRUE(dynamic_cast<Y_SpTestPattern*>(last.GetAt("zweite"))->nr == X_String("C*"));
    EXPECT_TRUE(m_errors.sink.Errors().empty());
}

TEST_F(SearchPatternTest, SavingNeedsANameAPatternOfTheListsClassAndAUser)
{
    // Derives from the right class and still must be refused: the list creates Y_SpTestPattern
    // objects through CreatePattern, so the class has to match exactly and not just be compatible.
    class Y_OtherPattern : public Y_SpTestPattern {
        Y_DECLARE_CLASSNAME(Y_OtherPattern)
    public:
        using Y_SpTestPattern::Y_SpTestPattern;
    };
    Y_SpTestPatternListe list(&m_db);
    Y_SpTestPattern p(&m_db);
    Y_OtherPattern other(&m_db);
    EXPECT_FALSE(list.SaveAt("  ", &p));
    EXPECT_FALSE(list.SaveAt("x", nullptr));
    EXPECT_FALSE(list.SaveAt("x", &other));
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_CLASS"));
    EXPECT_FALSE(list.SaveAt(Y_LStringW(std::string(81, 'n')), &p));   // longer than a name may be

    SetUser("");
    Y_SpTestPatternListe nobodys(&m_db);
    EXPECT_FALSE(nobodys.SaveAt("x", &p));
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_NO_USER"));
    SetUser("anna");
    EXPECT_EQ(Y_SpTestPatternListe(&m_db).GetCount(), 0);
}

TEST_F(SearchPatternTest, DamagedSavedPatternsAreReportedAndNotLoaded)
{
    Y_SpTestPattern p = FilledPattern(&m_db);
    {
        Y_SpTestPatternListe list(&m_db);
        for (const char* name : {"gut", "neu", "alt", "kurz", "lang", "rahmen"}) ASSERT_TRUE(list.SaveAt(name, &p));
    }
    std::vector<std::uint8_t> bytes = StoredBytes(p);
    const std::size_t ownVersion = static_cast<std::size_t>(p.ISqlSearchPattern::GetArchiveSize());
    std::vector<std::uint8_t> newer = bytes, older = bytes, longer = bytes, frame = bytes;
    // The pattern's own version byte comes directly after the framework part. Version is 1, so 2
    // stands for a newer form and 0 for an older one.
    newer[ownVersion] = 2;
    older[ownVersion] = 0;
    // One byte too many must be noticed as well, so loading has to check that the archive was used
    // up.
    longer.push_back(0);
    frame[0] = 9;   // the framework part's version
    OverwriteStored(m_db, "neu", newer);
    OverwriteStored(m_db, "alt", older);
    OverwriteStored(m_db, "kurz", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3));
    OverwriteStored(m_db, "lang", longer);
    OverwriteStored(m_db, "rahmen", frame);

    Y_SpTestPatternListe list(&m_db);
    Y_String_Array names;
    EXPECT_TRUE(list.EnumAvailableNames(names));
    EXPECT_EQ(names, (Y_String_Array{"gut"}));
    EXPECT_EQ(list.GetAt("neu"), nullptr);
    int notLoaded = 0;
    for (const Y_Error& e : m_errors.sink.Errors())
        if (e.ContainsKey("YAF_ERR_SEARCHPATTERN_NOT_LOADED")) ++notLoaded;
    EXPECT_EQ(notLoaded, 5);
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));

    // Saving a sound pattern under the name again makes it loadable.
    ASSERT_TRUE(list.SaveAt("neu", &p));
    EXPECT_NE(Y_SpTestPatternListe(&m_db).GetAt("neu"), nullptr);
}

TEST_F(SearchPatternTest, ListArchiveCarriesItsPatterns)
{
    Y_SpTestPatternListe list(&m_db);
    Y_SpTestPattern p = FilledPattern(&m_db);
    ASSERT_TRUE(list.SaveAt("eins", &p));
    ASSERT_TRUE(list.SaveAt("zwei", &p));
    Y_Archive ar;
    ASSERT_TRUE(list.StoreToArchive(ar));
    EXPECT_EQ(ar.GetSize(), list.GetArchiveSize());

    // bert has no saved patterns, so the two found in his list can come from the archive alone.
    SetUser("bert");
    Y_SpTestPatternListe copy(&m_db);
    ar.Reset();
    ASSERT_TRUE(copy.LoadFromArchive(ar));
    EXPECT_EQ(copy.GetCount(), 2);
    ASSERT_NE(copy.GetAt("zwei"), nullptr);
    EXPECT_EQ(copy.GetAt("zwei")->GetName(), "zwei");

    // One byte short, so the failure comes when nearly everything has been read. The list may
    // therefore replace its contents only after the last pattern is complete.
    Y_Archive cut(std::vector<std::uint8_t>(ar.GetBytes().begin(), ar.GetBytes().end() - 1));
    EXPECT_FALSE(copy.LoadFromArchive(cut));
    EXPECT_EQ(copy.GetCount(), 2);   // left as it was
}

// ---- the document-kind filter ----

TEST(QueryDorvBelegArtTest, AllDocumentsIsAValueWithoutDatabaseKey)
{
    Y_AtQueryDorvBelegArt all = Y_AtQueryDorvBelegArt::AlleBelege();
    EXPECT_TRUE(all.IsAlleBelege());
    EXPECT_TRUE(all.IsListed());
    EXPECT_EQ(all.Get(), Y_AtQueryDorvBelegArt::GetAlleBelegeKey());
    EXPECT_TRUE(all.GetDBKey().IsNull());
    EXPECT_EQ(all.GetT(), "Alle Belege");

    Y_String_Array keys;
    ASSERT_TRUE(all.GetEnumValues(keys));
    EXPECT_EQ(keys.GetSize(), 7);
    EXPECT_EQ(keys.GetAt(0), Y_AtQueryDorvBelegArt::GetAlleBelegeKey());

    Y_AtQueryDorvBelegArt kind(Y_LStringW(Y_AtVKBelegArt::KeyBetriebsAuftrag));
    EXPECT_FALSE(kind.IsAlleBelege());
    EXPECT_EQ(kind.GetDBKey().Get(), 30);
    EXPECT_EQ(kind.GetPictureID(), 2);

    // By display text, as a chooser sets it; a text that is no value's leaves the value.
    EXPECT_TRUE(kind.SetT("Rechnung"));
    EXPECT_EQ(kind.Get(), Y_AtVKBelegArt::KeyRechnung);
    Y_Error error;
    // Display texts are compared with case, unlike the keys in the trigger and field tests:
    // RECHNUNG is no match for Rechnung, and the earlier value stays.
    EXPECT_FALSE(kind.SetT("RECHNUNG", &error));
    EXPECT_EQ(kind.Get(), Y_AtVKBelegArt::KeyRechnung);
    EXPECT_TRUE(error.ContainsKey("YAF_ERR_ENUM_UNKNOWN_TEXT"));
    EXPECT_TRUE(kind.SetT("Alle Belege"));
    EXPECT_TRUE(kind.IsAlleBelege());

    // An unknown key has a null database key too, so a null there does not by itself mean all
    // documents; IsAlleBelege tells the two apart.
    kind.Set(IEnum::UnknownKey);
    EXPECT_FALSE(kind.IsAlleBelege());
    EXPECT_TRUE(kind.GetDBKey().IsNull());
}

}  // namespace
