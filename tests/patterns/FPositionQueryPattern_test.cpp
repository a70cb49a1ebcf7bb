// The position query: the positions still free for an order of the chosen kind, restricted to
// chosen documents (any number of them), filtered and sorted by document number and rank, in a
// real database; saved queries of every archive version.
#include "PatternsFixture.h"
#include "Dorv/patterns/YDorvFPositionQueryPattern.h"

namespace {

using Pattern = Y_DorvFPositionQueryPattern;
using Position = Y_DorvFertigungsPosition;

// Seven positions in three documents. A position counts as free when its status is available and
// it has no order of the chosen kind, so 20, 30 and 50 are each taken for one kind and still free
// for the other two.
class FPositionQueryPatternTest : public PatternsDb {
protected:
    void SetUp() override
    {
        PatternsDb::SetUp();
        const char* ba = Y_AtVKBelegArt::KeyBetriebsAuftrag;
        // In this document the numbers and ranks run against each other: position 10 has rank 2
        // and position 20 rank 1.
        Add(1001, "BA-1", ba, "10", 2, [](Position& p) {
            p.SetArtikelNr("IV68");
            p.SetLangText("Fenster 'Eiche'");
            p.SetTTechnikKey("Holz IV68");
            p.SetWarenGruppe("GLAS");
        });
        Add(1001, "BA-1", ba, "20", 1, [this](Position& p) {
            // An empty goods group. Position 60 never sets one, and the search for positions
            // without a group has to find both.
            p.SetWarenGruppe("");
            p.SetFAuftragId(m_order);
        });
        Add(1002, "BA-2", Y_AtVKBelegArt::KeyAuftrag, "30", 1, [this](Position& p) {
            p.SetWarenGruppe("FE");
            p.SetGlasFAuftragId(m_order);
        });
        // Finished, so it is free for no kind of order and is missing from every expected result.
        Add(1002, "BA-2", Y_AtVKBelegArt::KeyAuftrag, "40", 2, [](Position& p) { p.SetFPosStatus(Y_AtDorvPositionStatus::Fertig()); });
        Add(1003, "BA_3", ba, "50", 1, [this](Position& p) {
            p.SetPosNrArch("F-1%");
            p.SetWarenGruppe("GLAS");
            p.SetSonstFAuftragId(m_order);
        });
        // Position 60 is inserted before 55 but ranks after it, so rows returned in order of
        // insertion would fail the sort test.
        Add(1003, "BA_3", ba, "60", 3, [](Position& p) { p.SetLangText("x; DROP TABLE FERTIGUNGSPOSITION --"); });
        Add(1003, "BA_3", ba, "55", 2, [](Position& p) { p.SetWarenGruppe("FE"); });
        m_errors.sink.Clear();
    }
    // The status starts as available, and the callback runs afterwards, which is how position 40
    // becomes finished.
    void Add(long long beleg, const char* nr, const char* art, const char* posNr, int rang, const std::function<void(Position&)>& more)
    {
        Insert<Position>([&](Position& p) {
            p.SetBelegId(Y_ID(beleg));
            p.SetBelegNr(nr);
            p.SetBelegArt(art);
            p.SetPosNr(posNr);
            p.SetPosRang(rang);
            p.SetStueck(1);
            p.SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
            more(p);
        });
    }
    Rows FindIn(const Pattern& p, bool inOrder = false) { return Find<Position>(p, &PosNrOf, inOrder); }

    // An order id that merely has to be set. The fixture inserts no order for it, since a position
    // is taken as soon as it holds an id.
    const Y_ID m_order = Y_ID(777);
};

TEST_F(FPositionQueryPatternTest, FreePositionsOfTheChosenKindAndFilters)
{
    // Without further criteria the query is for a main order, which leaves out 20 (already in one)
    // and 40 (finished). Description and article text search different fields: "Holz*" finds
    // position 10 by its technique key, while its long text begins with "Fenster". The order
    // number of origin is accepted but adds no condition.
    const std::vector<Case<Pattern>> cases = {
        {"main order: available, not in a main order", [](Pattern&) {}, {"10", "30", "50", "55", "60"}},
        {"glass order", [](Pattern& p) { p.SetGlasFAuftragActive(); }, {"10", "20", "50", "55", "60"}},
        {"other-goods order", [](Pattern& p) { p.SetSonstFAuftragActive(); }, {"10", "20", "30", "55", "60"}},
        {"reset returns to the main order", [](Pattern& p) { p.SetSonstFAuftragActive(); p.Reset(); }, {"10", "30", "50", "55", "60"}},
        {"document number, underscore literal", [](Pattern& p) { p.SetBelegNr("BA_*"); }, {"50", "55", "60"}},
        {"emptied document number", [](Pattern& p) { p.SetBelegNr("BA-1"); p.SetBelegNr(""); }, {"10", "30", "50", "55", "60"}},
        {"document kind", [](Pattern& p) { p.SetBelegArt("Auftrag"); }, {"30"}},
        {"all documents", [](Pattern& p) { p.GetBelegArtAlle(); }, {"10", "30", "50", "55", "60"}},
        {"goods group", [](Pattern& p) { p.SetWarenGruppe("GLAS"); }, {"10", "50"}},
        {"all goods groups, any case", [](Pattern& p) { p.SetWarenGruppe("alle"); }, {"10", "30", "50", "55", "60"}},
        {"without goods group", [](Pattern& p) { p.SetGlasFAuftragActive(); p.SetWarenGruppe("KeinEintrag"); }, {"20", "60"}},
        {"LV number with percent", [](Pattern& p) { p.SetPositionLvNr("F-1%"); }, {"50"}},
        {"percent is no wildcard", [](Pattern& p) { p.SetPositionLvNr("F-%"); }, {}},
        {"article and description", [](Pattern& p) { p.SetArtikelNr("IV*"); p.SetDescription("Holz*"); }, {"10"}},
        {"article text with quote", [](Pattern& p) { p.SetArtikelText("Fenster 'Eiche'"); }, {"10"}},
        {"article text with statement", [](Pattern& p) { p.SetArtikelText("x; DROP TABLE FERTIGUNGSPOSITION --"); }, {"60"}},
        {"position number", [](Pattern& p) { p.SetPositionNr("5*"); }, {"50", "55"}},
        {"order number of origin selects nothing", [](Pattern& p) { p.SetUrAuftragNr("A-1"); }, {"10", "30", "50", "55", "60"}},
        {"two documents", [](Pattern& p) { p.SetBelegIdListe({Y_ID(1001), Y_ID(1003)}); }, {"10", "50", "55", "60"}},
        {"restriction lifted by an empty list",
         [](Pattern& p) {
             p.SetBelegIdListe({Y_ID(1001)});
             // An empty list means no restriction. It does not mean that no document is chosen,
             // which would find nothing.
             p.SetBelegIdListe({});
         },
         {"10", "30", "50", "55", "60"}},
    };
    ExpectCases<Position>(cases, &PosNrOf, "FERTIGUNGSPOSITION");
}

TEST_F(FPositionQueryPatternTest, ThousandsOfChosenDocumentsMakeOneCondition)
{
    Y_Yid_Array ids;
    // These 5000 ids belong to no document in the fixture. The two real ones are added at the end,
    // so they would be lost if a long list were cut short.
    for (long long i = 0; i < 5000; ++i) ids.Add(Y_ID(2000000 + i));
    ids.Add(Y_ID(1002));
    ids.Add(Y_ID(1003));
    Pattern p(&m_db);
    p.SetBelegIdListe(ids);
    EXPECT_TRUE(p.IsBelegIdListeActive());
    // Position 40 also belongs to a chosen document but is finished, so four rows remain.
    EXPECT_EQ(FindIn(p), (Rows{"30", "50", "55", "60"}));

    // Reset keeps the restriction; only lifting it does away with it.
    p.Reset();
    EXPECT_TRUE(p.IsBelegIdListeActive());
    p.ResetBelegIdListe();
    EXPECT_FALSE(p.IsBelegIdListeActive());
    // With the restriction gone, the five positions free for a main order are back.
    EXPECT_EQ(FindIn(p).size(), 5u);
}

TEST_F(FPositionQueryPatternTest, SortedByDocumentNumberTheRanksStayAscending)
{
    Pattern p(&m_db);
    p.SetSortByBelegNr(false);
    EXPECT_TRUE(p.IsSortedByBelegNr());
    // The documents run downwards, BA_3 before BA-2 before BA-1, while ranks 1, 2 and 3 inside
    // BA_3 still run upwards as 50, 55, 60.
    EXPECT_EQ(FindIn(p, true), (Rows{"50", "55", "60", "30", "10"}));
    // The direction belongs to the document number alone. One direction for both columns would
    // list BA_3 backwards.
    EXPECT_TRUE(p.GetSQLStatement().EndsWith("ORDER BY FAP_BELEGNR DESC , FAP_POSRANG ASC"));
    p.SetSortByBelegNr(true);
    EXPECT_EQ(FindIn(p, true), (Rows{"10", "30", "50", "55", "60"}));

    // The pair of columns is recognised regardless of case, and also when no sorting is asked for.
    p.SetSortedColumn("fap_belegnr, fap_posrang", ISearchPattern::SORTSTATE_NONE);
    EXPECT_TRUE(p.IsSortedByBelegNr());
    // Filled beforehand to show that the call succeeds and empties the text, rather than leaving
    // it as it was.
    Y_LStringW order = "unchanged";
    EXPECT_TRUE(p.CreateOrderPart(order));
    EXPECT_TRUE(order.IsEmpty());

    // Other columns are the framework's, and checked by it.
    p.SetSortByArtikelNr(true);
    EXPECT_TRUE(p.IsSortedByArtikelNr());
    EXPECT_FALSE(p.IsSortedByBelegNr());
    EXPECT_TRUE(p.GetSQLStatement().EndsWith("ORDER BY FAP_POS_ARTNR ASC"));
    p.SetSortByPositionNr(false);
    EXPECT_EQ(FindIn(p, true), (Rows{"60", "55", "50", "30", "10"}));
    // This column pair is not the document number with its rank, so it goes to the framework's
    // check, which refuses it.
    p.SetSortedColumn("FAP_POSNR, FAB_BELEGNR", ISearchPattern::SORTSTATE_ASCENDING);
    EXPECT_EQ(FindIn(p), Rows{"<refused>"});
    EXPECT_TRUE(m_errors.sink.HasKey("YAF_ERR_SEARCHPATTERN_SORTCOLUMN"));
}

TEST_F(FPositionQueryPatternTest, AssignmentKeepsTheTaskAtHand)
{
    Pattern saved(&m_db);
    saved.SetName("Glas");
    saved.SetWarenGruppe("GLAS");
    saved.SetBelegArt("Betriebsauftrag");
    saved.SetSortByBelegNr(true);

    Pattern window(&m_db);
    // Document restriction and kind of order describe the work in progress. Assignment brings in
    // filters, name and sorting but must leave these two alone.
    window.SetBelegIdListe({Y_ID(1003)});
    window.SetGlasFAuftragActive();
    window = saved;
    EXPECT_TRUE(window.IsBelegIdListeActive());
    EXPECT_TRUE(window.IsGlasFAuftragActive());
    EXPECT_EQ(window.GetWarenGruppe(), "GLAS");
    EXPECT_EQ(window.GetName(), "Glas");
    // Of the positions free for a glass order, the restriction leaves 50, 55 and 60, and the goods
    // group then leaves 50.
    EXPECT_EQ(FindIn(window, true), Rows{"50"});

    // Copy construction differs from assignment: there is no earlier task to keep, so the copy
    // starts unrestricted and with the main order.
    const Pattern copy(window);
    EXPECT_FALSE(copy.IsBelegIdListeActive());
    EXPECT_TRUE(copy.IsFAuftragActive());
    // Position 10 returns because the restriction to document 1003 was not copied. The sort by
    // document number was, so BA-1 comes before BA_3.
    EXPECT_EQ(FindIn(copy, true), (Rows{"10", "50"}));
}

TEST_F(FPositionQueryPatternTest, BelegArtGettersFallBackToAllDocuments)
{
    Pattern p(&m_db);
    // A new pattern holds the unknown key, yet its text and IsAlleBelege both treat it as all
    // documents.
    EXPECT_EQ(p.GetBelegArtValue().Get(), IEnum::UnknownKey);
    EXPECT_EQ(p.GetBelegArt(), YGetResource()->GetText(Y_AtQueryDorvBelegArt::GetAlleBelegeKey()));
    EXPECT_TRUE(p.GetBelegArtValue().IsAlleBelege());
    p.SetBelegArt("Angebot");
    EXPECT_EQ(p.GetBelegArt(), "Angebot");
    // Despite its name this call changes the pattern: it replaces the kind set before with all
    // documents.
    p.GetBelegArtAlle();
    EXPECT_TRUE(p.GetBelegArtValue().IsAlleBelege());
}

// ---- saved queries ----

// A stored query of an older version: the framework part of p, then the version and its fields.
std::vector<std::uint8_t> OldArchive(const Pattern& p, std::uint8_t version)
{
    // Writes the fields by hand in the order the reader expects. As the format has no field names,
    // each condition below must match the versions that really contained the field.
    Y_Archive ar;
    p.ISqlSearchPattern::StoreToArchive(ar);
    // Directly behind the framework's part, where the test for version 6 overwrites it.
    ar.StoreUByte(version);
    X_String("IV68").StoreToArchive(ar);                 // ArtikelNr
    // A number that versions 1 to 3 contain and that has to be skipped, or every later field would
    // be read from the wrong place.
    if (version < 4) X_Int32(12).StoreToArchive(ar);     // dropped
    X_String("10").StoreToArchive(ar);                   // PositionNr
    if (version > 4) X_String("LV-1").StoreToArchive(ar);
    X_String("BA-1").StoreToArchive(ar);                 // BelegNr
    X_String().StoreToArchive(ar);                       // TechnikKey
    X_String("Holz*").StoreToArchive(ar);                // Description
    X_String("GLAS").StoreToArchive(ar);                 // WarenGruppe
    if (version < 2) ar.StoreBool(true);
    // Three texts found in versions 2 and 3 only. In version 3 they stand before the document kind
    // and the article text.
    if (version == 2 || version == 3)
        for (int i = 0; i < 3; ++i) ar.StoreString("alt");
    if (version >= 3) {
        ar.StoreString(Y_AtVKBelegArt::KeyBetriebsAuftrag);
        X_String("Fenster*").StoreToArchive(ar);
    }
    return ar.GetBytes();
}

TEST_F(FPositionQueryPatternTest, EveryArchiveVersionIsRead)
{
    const Pattern frame(&m_db);
    for (std::uint8_t version = 1; version <= 5; ++version) {
        // Converted to int so that the trace shows a number instead of a character.
        SCOPED_TRACE(int(version));
        Pattern p(&m_db);
        // Set beforehand to see what becomes of a field the archive lacks. Up to version 4 the
        // earlier LV number stays as it was.
        p.SetPositionLvNr("vorher");
        Y_Archive ar(OldArchive(frame, version));
        ASSERT_TRUE(p.LoadFromArchive(ar));
        // Reading to the exact end proves that no dropped field was left over and none was
        // invented.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(p.GetArtikelNr(), "IV68");
        EXPECT_EQ(p.GetBelegNr(), "BA-1");
        EXPECT_EQ(p.GetWarenGruppe(), "GLAS");
        EXPECT_EQ(p.GetPositionLvNr(), version > 4 ? "LV-1" : "vorher");
        EXPECT_EQ(p.GetArtikelText(), version >= 3 ? "Fenster*" : "");
        // Before version 3 no document kind was stored, so loading yields all documents.
        EXPECT_EQ(p.GetBelegArtValue().Get(), version >= 3 ? Y_LStringW(Y_AtVKBelegArt::KeyBetriebsAuftrag)
                                                           : Y_AtQueryDorvBelegArt::GetAlleBelegeKey());
    }
    Pattern v4(&m_db);
    Y_Archive ar4(OldArchive(frame, 4));
    ASSERT_TRUE(v4.LoadFromArchive(ar4));
    // Position 10 satisfies the whole set at once: article, number, document, technique, goods
    // group, kind and article text.
    EXPECT_EQ(FindIn(v4), Rows{"10"});
    EXPECT_TRUE(m_errors.sink.Errors().empty());

    // Version 6: reported, then read as version 5.
    std::vector<std::uint8_t> newer = OldArchive(frame, 5);
    newer[static_cast<std::size_t>(frame.ISqlSearchPattern::GetArchiveSize())] = 6;
    Y_Archive ar(newer);
    Pattern p(&m_db);
    // A newer version is reported but does not stop the loading; the fields known from version 5
    // are still taken over.
    EXPECT_TRUE(p.LoadFromArchive(ar));
    EXPECT_EQ(p.GetPositionLvNr(), "LV-1");
    EXPECT_TRUE(m_errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
}

TEST_F(FPositionQueryPatternTest, SavedQueriesKeepTheFiltersOnly)
{
    Pattern p(&m_db);
    p.SetArtikelNr("IV*");
    p.SetPositionLvNr("LV 'x'");
    p.SetArtikelText("Fenster*");
    // Order number of origin, document restriction and kind of order are set so that their absence
    // from the saved query can be checked.
    p.SetUrAuftragNr("A-1");
    p.SetBelegArt("Betriebsauftrag");
    p.SetBelegIdListe({Y_ID(1001)});
    p.SetSonstFAuftragActive();
    EXPECT_EQ(static_cast<int>(Bytes(p).size()), p.GetArchiveSize());
    {
        // The list is closed before the next one opens, so the saved query is read from the
        // database.
        Y_DorvFPositionQueryPatternListe list(&m_db);
        ASSERT_TRUE(list.SaveAt("meine", &p));
    }
    Y_DorvFPositionQueryPatternListe list(&m_db);
    const Pattern* saved = list.GetAt("Meine");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetArtikelNr(), "IV*");
    EXPECT_EQ(saved->GetPositionLvNr(), "LV 'x'");
    EXPECT_EQ(saved->GetArtikelText(), "Fenster*");
    // The kind was set by its text and comes back as the matching key.
    EXPECT_EQ(saved->GetBelegArtValue().Get(), Y_AtVKBelegArt::KeyBetriebsAuftrag);
    EXPECT_EQ(saved->GetUrAuftragNr(), "");
    EXPECT_FALSE(saved->IsBelegIdListeActive());
    // The saved query was made for an other-goods order but opens with the main order, since that
    // choice is not stored.
    EXPECT_TRUE(saved->IsFAuftragActive());

    // Copying through the archive leaves the target's own task alone.
    Pattern target(&m_db);
    target.SetGlasFAuftragActive();
    target.SetUrAuftragNr("B-2");
    // CopyFrom takes over what the archive holds, so the target's glass order and its own number
    // "B-2" stay, while the article filter arrives.
    ASSERT_TRUE(target.CopyFrom(&p));
    EXPECT_TRUE(target.IsGlasFAuftragActive());
    EXPECT_EQ(target.GetUrAuftragNr(), "B-2");
    EXPECT_EQ(target.GetArtikelNr(), "IV*");

    SetUser("bert");
    // Saved queries belong to the user who stored them, so a lookup as another user finds nothing.
    EXPECT_EQ(Y_DorvFPositionQueryPatternListe(&m_db).GetAt("meine"), nullptr);
}

}  // namespace
