/*
 * Checks that a production position survives the way from its setters through a row and back, and
 * how it reacts to rows that are damaged, null or from another table. The store tests go through a
 * real database and a workspace, while the blob tests pass rows directly between ToDataContainer
 * and FromDataContainer. Fill gives a position known values first, so a field that was read can be
 * told from one that was left over. The later tests cover picture decoding, also from several
 * threads, and the record's names, kinds, backups and visitor.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "model/PositionSample.h"
#include "support/TestSupport.h"

namespace {

// Only the position overload returns true, so a true result from Visit shows that the call was
// dispatched to the right overload and its answer passed on.
class PositionVisitor : public IDorvFertigungsEntryVisitor {
public:
    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg*) override { return false; }
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag*) override { return false; }
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* p) override { seen = p; return true; }
    // Not owned; it stays null until a position is visited, and is then compared with the address
    // of the visited record.
    const Y_DorvFertigungsPosition* seen = nullptr;
};

// Gives each test its own database file with the position table registered. StoreAndLoad is the
// usual way in, and the objects it returns belong to the workspace, so tests must not delete them.
class PositionStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(m_dir.File("positions.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Position::GetStaticDataContainerDef()));
        m_ws.SetDataBase(&m_db);
    }

    // Inserts a copy of the position and loads it back from the database.
    Position* StoreAndLoad(const Position& p)
    {
        // A raw pointer, because a successful InsertObject leaves the copy with the workspace.
        // Only when the insert fails is it still ours to delete.
        auto* copy = new Position(p);
        copy->SetWorkSpace(&m_ws);
        if (!m_ws.InsertObject(copy)) {
            delete copy;
            return nullptr;
        }
        // Without this the lookup could hand back the copy just inserted, and the test would
        // compare memory with memory instead of with the stored row. The copy is not touched after
        // this point.
        m_ws.DiscardLoadedObjects();
        // The sample carries nothing but the id, and the temporary lives until the whole
        // expression is done. A record that is not found comes out as null, since dynamic_cast
        // passes null through.
        return dynamic_cast<Position*>(m_ws.Find(std::make_unique<Position>(p.GetYid().Get()).get()));
    }

    // Members are destroyed in reverse order: the workspace goes before the database it points to,
    // and the database before the directory holding its file.
    TempDir m_dir;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
};

// The blob of one column of a row, for tampering with stored bytes.
X_Blob& BlobAt(Y_DataContainer& row, int column) { return static_cast<X_Blob&>(*row.GetAt(column)); }
// Zero-based positions in the row. They must follow the column table in
// DefinitionColumnsAndIndexes, where the picture is column 33 and these two come last; BlobAt
// casts without a check, so a wrong number would be undefined behaviour.
constexpr int ColTechnikInfo = 34, ColAdditional = 35;

// A filled position after reading its own row with the blob of one column replaced by the bytes.
Position ReadWithBlob(int column, const std::vector<std::uint8_t>& bytes)
{
    Position source(Y_ID(1), nullptr);
    Fill(source);
    Y_DataContainer row = RowOf(source);
    BlobAt(row, column).SetArchive(std::make_shared<Y_Archive>(bytes));
    // The target is filled before it reads the row. A blob that cannot be read therefore meets old
    // values, and a test notices if these are still there afterwards.
    Position p(Y_ID(1), nullptr);
    Fill(p);
    p.FromDataContainer(&row);
    return p;
}

}  // namespace

TEST(PositionTable, DefinitionColumnsAndIndexes)
{
    // The Create call hands out a new definition that the caller owns, unlike
    // GetStaticDataContainerDef, which is checked at the end to return the same object on both
    // calls.
    const std::unique_ptr<Y_DataContainerDef> def = Position::CreateStaticDataContainerDef();
    EXPECT_EQ(def->GetTableName(), "FERTIGUNGSPOSITION");
    EXPECT_EQ(def->GetVersionNumber(), 7);
    struct Col { const char* name; Y_ColumnType type; int size; };
    using T = Y_ColumnType;
    // The order is part of the check, because rows are addressed by column number. A size of 0 is
    // expected for every column that is not a string.
    const Col cols[] = {
        {"FAP_ID", T::Yid, 0}, {"FAP_MODDATE", T::Timestamp, 0}, {"FAP_MODUSER", T::Yid, 0},
        {"FAP_ID_LOVPOS", T::Yid, 0}, {"FAP_VORGANGNR", T::String, 50}, {"FAP_ID_BELEG", T::Yid, 0},
        {"FAP_BELEGNR", T::String, 50}, {"FAP_IBELEGART", T::Int, 0}, {"FAP_URAUFTRAGNR", T::String, 30},
        {"FAP_POSNR", T::String, 50}, {"FAP_POSNRARCH", T::String, 50}, {"FAP_POSTYPE", T::String, 25},
        {"FAP_POSRANG", T::Int, 0}, {"FAP_POS_STK", T::Int, 0}, {"FAP_POS_MENGE", T::String, 30},
        {"FAP_POS_ARTNR", T::String, 50}, {"FAP_POS_ARTNR_INT", T::String, 50}, {"FAP_POS_KURZBEZ", T::String, 50},
        {"FAP_POS_LANGTEXT", T::String, 255}, {"FAP_POS_SORTKZ", T::String, 12}, {"FAP_POS_WARENGRP", T::String, 20},
        {"FAP_POS_TECKEY", T::String, 100}, {"FAP_POS_TTECKEY", T::String, 100}, {"FAP_IFPOSSTATUS", T::Int, 0},
        {"FAP_FAUFTRAG_ID", T::Yid, 0}, {"FAP_FAUFTRAGNR", T::String, 50}, {"FAP_FAUFTRAGRANG", T::Int, 0},
        {"FAP_GLASFAUFTRAG_ID", T::Yid, 0}, {"FAP_GLASFAUFTRAGNR", T::String, 50}, {"FAP_GLASFAUFTRAGRANG", T::Int, 0},
        {"FAP_SONSTFAUFTRAG_ID", T::Yid, 0}, {"FAP_SONSTFAUFTRAGNR", T::String, 50}, {"FAP_SONSTFAUFTRAGRANG", T::Int, 0},
        {"FAP_PICTURE", T::Blob, 0}, {"FAP_TECHNIKINFO", T::Blob, 0}, {"FAP_ADDITIONAL", T::Blob, 0},
    };
    // Has to be fatal: the loop indexes both the definition and the array up to 35.
    ASSERT_EQ(def->GetColumnCount(), 36);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(cols[i].name);
        const Y_ColumnDef* col = def->GetColumn(i);
        EXPECT_EQ(col->GetName(), cols[i].name);
        EXPECT_EQ(col->GetType(), cols[i].type);
        EXPECT_EQ(col->GetMaxLength(), cols[i].size);
        // Only the id and the two modification columns, numbers 0 to 2, refuse null.
        EXPECT_EQ(col->AllowsNull(), i >= 3);
    }
    ASSERT_EQ(def->GetIndexCount(), 26);
    EXPECT_EQ(def->GetIndex(0)->GetName(), "INDEX_FAP_LOVPOSID_ASC");
    EXPECT_EQ(def->GetIndex(13)->GetColumn(), "FAP_POS_TECKEY");
    EXPECT_EQ(def->GetIndex(25)->GetName(), "INDEX_FAP_URAUFTRAGNR_ASC");
    EXPECT_EQ(def->GetIndex(25)->GetColumn(), "FAP_URAUFTRAGNR");
    for (int i = 0; i < 26; ++i) {
        EXPECT_FALSE(def->GetIndex(i)->IsUnique());
        EXPECT_TRUE(def->GetIndex(i)->IsAscending());
    }
    EXPECT_EQ(Position::GetStaticDataContainerDef(), Position::GetStaticDataContainerDef());
}

TEST_F(PositionStore, EveryColumnMakesTheRoundTrip)
{
    Position p(Y_YidFactory::GetNewYid(), nullptr);
    Fill(p);
    // Makes sure both blobs hold something, otherwise the comparison of their columns could pass
    // as null against null.
    ASSERT_FALSE(p.IstTechnikInfoNull());
    ASSERT_FALSE(p.IstAdditionalDataNull());
    Position* back = StoreAndLoad(p);
    ASSERT_NE(back, nullptr);
    ExpectSameRow(*back, p);   // modification data aside, which the insert filled in
    // Equal rows would also result if both sides had lost the same value, so the getters are
    // checked against the literal values from the sample. The technical key, for instance, arrives
    // as "veltoro|holz|IV68" and must come back as its three parts.
    EXPECT_EQ(back->GetBelegArt(), Y_AtVKBelegArt::KeyBetriebsAuftrag);
    EXPECT_TRUE(back->GetFPosStatus().IstInFremdProduktion());
    EXPECT_EQ(back->GetFAuftragId(), X_Id(Y_ID(7001)));
    EXPECT_EQ(back->GetGlasFAuftragNr(), X_String("GA-1"));
    EXPECT_EQ(back->GetSonstFAuftragRang(), X_Int32(3));
    EXPECT_EQ(back->GetTechnicKey(), Y_TechnikModulKey("veltoro", "holz", "IV68"));
    EXPECT_EQ(back->GetFPosMerkmale(), SampleMerkmale());
    EXPECT_EQ(back->GetBauNummern(), (Y_String_Array{"BN-1", "BN-2"}));
    EXPECT_EQ(back->GetPictureData().GetBytes(), JpegBytes(24, 16));
    ASSERT_TRUE(back->GetPicture());
    EXPECT_EQ(back->GetPicture()->GetWidth(), 24);
    EXPECT_FALSE(back->GetModUser().IsNull());
}

// A field that was never set is stored as null, not as 0, -1 or an empty text. This differs from
// SetEmpty, which puts real numbers into ranks and pieces.
TEST_F(PositionStore, NullsStayNull)
{
    Position p(Y_YidFactory::GetNewYid(), nullptr);
    Position* back = StoreAndLoad(p);
    ASSERT_NE(back, nullptr);
    ExpectSameRow(*back, p);
    Y_DataContainer row = RowOf(*back);
    // Starts at 3 because the id and the modification columns do not allow null.
    for (int i = 3; i < row.GetCount(); ++i) EXPECT_TRUE(row.GetAt(i)->IsNull()) << i;
    EXPECT_TRUE(back->IstTechnikInfoNull());
    EXPECT_TRUE(back->IstAdditionalDataNull());
    EXPECT_TRUE(back->GetTechnicKey().IsEmpty());
    EXPECT_FALSE(back->GetPicture());
}

TEST_F(PositionStore, ReloadReadsWhatAnotherWorkspaceStored)
{
    Position p(Y_YidFactory::GetNewYid(), nullptr);
    Fill(p);
    Position* mine = StoreAndLoad(p);
    ASSERT_NE(mine, nullptr);

    // A second workspace on the same database loads its own object, so the change has to reach the
    // first one by way of the stored row.
    Y_WorkSpace other(&m_db);
    auto* theirs = dynamic_cast<Position*>(other.Find(std::make_unique<Position>(p.GetYid().Get()).get()));
    ASSERT_NE(theirs, nullptr);
    theirs->SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
    theirs->SetFAuftragNr("FA-2");
    ASSERT_TRUE(other.UpdateObject(theirs));

    // Reload refreshes the object in place: the pointer stays the same, the changed columns take
    // their new values and the technical data are still readable.
    EXPECT_TRUE(mine->Reload());
    EXPECT_TRUE(mine->GetFPosStatus().IstFertig());
    EXPECT_EQ(mine->GetFAuftragNr(), X_String("FA-2"));
    EXPECT_EQ(mine->GetFPosMerkmale(), SampleMerkmale());
}

TEST_F(PositionStore, QueryBySampleSortsByTheMarkedColumn)
{
    // The insertion order 20, 3, 10 matches neither expected result, so a query that ignores the
    // sort mark cannot pass by chance.
    for (const char* nr : {"20", "3", "10"}) {
        Position p(Y_YidFactory::GetNewYid(), nullptr);
        p.SetBelegId(Y_ID(42));
        p.SetPosNr(nr);
        p.SetPosRang(std::atoi(nr));
        ASSERT_NE(StoreAndLoad(p), nullptr);
    }
    // Joins the position numbers in list order, each followed by a blank. A null list gives an
    // empty text, so a failed query shows up as a mismatch rather than a crash.
    auto texts = [](const IStorableSequenz* list) {
        std::string s;
        for (int i = 0; list && i < list->GetAnzahl(); ++i) s += dynamic_cast<Position*>(list->GetElement(i))->GetPosNr().Get().str() + " ";
        return s;
    };
    // The fields set on the sample act as the filter and the sort mark gives the order. The number
    // is text, so "10" and "20" come before "3".
    Position byNr;
    byNr.SetBelegId(Y_ID(42));
    byNr.SetSortByPosNr(true);
    EXPECT_EQ(texts(m_ws.MultiFind(&byNr, Position::GetStdFetchSize(), false).get()), "10 20 3 ");
    Position byRank;
    byRank.SetBelegId(Y_ID(42));
    // False means descending. The rank is a number, so the result is 20, 10, 3, where descending
    // text order would give 3, 20, 10.
    byRank.SetSortByPosRang(false);
    auto list = m_ws.MultiFind(&byRank, Position::GetStdFetchSize(), false);
    EXPECT_EQ(texts(list.get()), "20 10 3 ");
    EXPECT_NE(dynamic_cast<Y_DorvFertigungsPositionListe*>(list.get()), nullptr);
}

// A null column means that there is no information, so reading it must clear the held values and
// the next write must give null again. Blobs that are present but unreadable are treated
// differently, as the next test shows.
TEST(PositionBlobs, NullBlobsDropWhatWasHeld)
{
    Position p(Y_ID(1), nullptr);
    Fill(p);
    Position empty(Y_ID(1), nullptr);
    Y_DataContainer nulls = RowOf(empty);
    p.FromDataContainer(&nulls);
    EXPECT_TRUE(p.IstTechnikInfoNull());
    EXPECT_TRUE(p.IstAdditionalDataNull());
    EXPECT_TRUE(p.GetFPosMerkmale().IsEmpty());
    EXPECT_TRUE(p.GetBauNummern().IsEmpty());
    Y_DataContainer again = RowOf(p);
    EXPECT_TRUE(again.GetAt(ColTechnikInfo)->IsNull());
    EXPECT_TRUE(again.GetAt(ColAdditional)->IsNull());
}

// Damaged technical data must be reported while the remaining columns still load. A maintainer
// should note that IstTechnikInfoNull is then true although the column is not written as null: the
// unread bytes are kept for the next write.
TEST(PositionBlobs, HostileTechnicalDataIsReportedNeverFatal)
{
    Position source(Y_ID(1), nullptr);
    Fill(source);
    Y_DataContainer sourceRow = RowOf(source);
    const std::vector<std::uint8_t> good = BlobAt(sourceRow, ColTechnikInfo).GetBytes();
    // Works on a copy, so each case differs from the valid blob in a single byte. Byte 0 holds the
    // version.
    auto patched = [&](std::size_t at, std::uint8_t v) { auto b = good; b[at] = v; return b; };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* key;
        bool infosRead;
    } cases[] = {
        {"empty blob", {}, "YRL_ERR_ARCHIVE_CORRUPT", false},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "YRL_ERR_ARCHIVE_CORRUPT", false},
        {"entry count corrupt", patched(5, 0x7F), "YRL_ERR_ARCHIVE_CORRUPT", false},
        {"newer blob version", patched(0, 2), "YRL_ERR_ARCHIVE_VERSION", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case, so that an error reported by one case cannot satisfy the check
        // of the next.
        ErrorSinkScope scope;
        const Position p = ReadWithBlob(ColTechnikInfo, c.bytes);
        EXPECT_TRUE(scope.sink.HasKey(c.key));
        // The unreadable cases must not show the old values from Fill. A newer version is reported
        // too, but its content is still read.
        EXPECT_EQ(p.GetFPosMerkmale() == SampleMerkmale(), c.infosRead);
        EXPECT_EQ(p.IstTechnikInfoNull(), !c.infosRead);
        EXPECT_EQ(p.GetBauNummern(), (Y_String_Array{"BN-1", "BN-2"}));   // the rest of the row still loads
        EXPECT_EQ(p.GetPosNr(), X_String("10"));
        // What could not be read is written back as it was, not as no information.
        if (!c.infosRead) {
            Y_DataContainer again = RowOf(p);
            EXPECT_EQ(BlobAt(again, ColTechnikInfo).GetBytes(), c.bytes);
        }
    }
}

TEST(PositionBlobs, ConstructionNumberVersions)
{
    // Builds the blob by hand: a version byte, followed by the array of numbers if wanted. Version
    // 1 consists of the version byte alone.
    auto archive = [](std::uint8_t version, bool withNumbers) {
        Y_Archive ar;
        ar.StoreUByte(version);
        if (withNumbers) Y_String_Array{"BN-9"}.StoreToArchive(ar);
        return ar.GetBytes();
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reported;   // null: nothing
        Y_String_Array numbers;
    } cases[] = {
        {"version 2", archive(2, true), nullptr, {"BN-9"}},
        {"version 1 holds none", archive(1, false), nullptr, {}},
        {"version 0", archive(0, true), "YRL_ERR_ARCHIVE_VERSION", {}},
        {"version 3 read as 2", archive(3, true), "YRL_ERR_ARCHIVE_VERSION", {"BN-9"}},
        {"count beyond the data", {2, 0xFF, 0xFF, 0, 0}, "YRL_ERR_ARCHIVE_CORRUPT", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorSinkScope scope;
        // The position held BN-1 and BN-2 before the read, so the empty lists expected for
        // versions 0 and 1 and for the corrupt count also prove that the old numbers were dropped.
        const Position p = ReadWithBlob(ColAdditional, c.bytes);
        EXPECT_EQ(scope.sink.Errors().empty(), c.reported == nullptr);
        if (c.reported) {
            EXPECT_TRUE(scope.sink.HasKey(c.reported));
        }
        EXPECT_EQ(p.GetBauNummern(), c.numbers);
        // Holds for the corrupt case as well, unlike the technical data, which count as null when
        // they cannot be read.
        EXPECT_FALSE(p.IstAdditionalDataNull());
        // Written back, the numbers are a version 2 archive.
        Y_DataContainer again = RowOf(p);
        // The version byte does not depend on what was read: a blob of version 0, 1 or 3 goes back
        // as version 2.
        EXPECT_EQ(BlobAt(again, ColAdditional).GetBytes().at(0), 2);
    }
}

TEST(PositionPicture, DecodedOnDemandAndAgainWhenTheDataChange)
{
    Position p;
    EXPECT_FALSE(p.GetPicture());
    p.SetPictureData(X_Blob(JpegBytes(8, 8)));
    // Holding the reference keeps the first picture alive, so equal addresses really mean the same
    // object and not reused memory.
    const Y_PictureRef first = p.GetPicture();
    ASSERT_TRUE(first);
    EXPECT_EQ(p.GetPicture().get(), first.get());   // kept while the data stay

    p.SetPictureData(X_Blob(JpegBytes(16, 8)));
    ASSERT_TRUE(p.GetPicture());
    EXPECT_EQ(p.GetPicture()->GetWidth(), 16);

    // Bytes that are no JPEG give no picture (not the one before) and are reported once.
    p.SetPictureData(X_Blob(std::vector<std::uint8_t>{'n', 'o', 'j', 'p', 'g'}));
    {
        ErrorSinkScope scope;
        EXPECT_FALSE(p.GetPicture());
        EXPECT_TRUE(scope.sink.HasKey("YUI_ERR_PICTURE_DECODE"));
        // The second call must neither decode nor report again: a failure is remembered until the
        // data change, just like a success.
        EXPECT_FALSE(p.GetPicture());
        EXPECT_EQ(scope.sink.Errors().size(), 1u);
    }
    // A picture too large to decode is refused before any pixel memory is taken.
    std::vector<std::uint8_t> huge = JpegBytes(8, 8);
    // Looks for the baseline frame header, marker FF C0, starting behind the two bytes of the
    // start marker. The bound i + 8 keeps the last byte written below inside the vector.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // In this header, offsets 5 and 6 hold the height and 7 and 8 the width, high byte
            // first. FF DC makes both 65500, which claims more than four billion pixels for a file
            // of a few bytes.
            huge[i + 5] = huge[i + 7] = 0xFF;
            huge[i + 6] = huge[i + 8] = 0xDC;
            break;
        }
    p.SetPictureData(X_Blob(huge));
    {
        ErrorSinkScope scope;
        p.GetPicture();
        EXPECT_TRUE(scope.sink.HasKey("YUI_ERR_PICTURE_TOO_LARGE"));
    }
    p.SetPictureData(X_Blob());
    EXPECT_FALSE(p.GetPicture());

    // Reading a row marks the picture for decoding as well.
    Position q;
    q.SetPictureData(X_Blob(JpegBytes(8, 8)));
    // Decodes the 8 pixel wide picture first. If reading the row did not invalidate it, the width
    // checked at the end would still be 8 instead of 32.
    ASSERT_TRUE(q.GetPicture());
    Position other(Y_ID(2), nullptr);
    other.SetPictureData(X_Blob(JpegBytes(32, 8)));
    Y_DataContainer row = RowOf(other);
    q.FromDataContainer(&row);
    EXPECT_EQ(q.GetPicture()->GetWidth(), 32);
}

// No picture is requested before the threads start, so the first decoding itself happens under
// competition. All eight results must point to the same object.
TEST(PositionPicture, ThreadsAskingAtOnceGetOnePicture)
{
    Position p;
    p.SetPictureData(X_Blob(JpegBytes(64, 64)));
    std::vector<Y_PictureRef> seen(8);
    std::vector<std::thread> threads;
    // The vector has its full size beforehand and each thread writes only its own element, with
    // the index captured by value. The results are read only after all threads have been joined.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = p.GetPicture(); });
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(seen.front());
    for (const Y_PictureRef& picture : seen) EXPECT_EQ(picture.get(), seen.front().get());
}

TEST(RecordBase, TranslatedNamesAndTrashCan)
{
    YGetResource();
    Position position(Y_ID(1), nullptr);
    Fill(position);
    Y_DorvFertigungsAuftrag auftrag(Y_LStringW("FA-7"));
    Y_DorvFertigungsBeleg beleg(Y_LStringW("AU-1"), Y_LStringW(Y_AtVKBelegArt::KeyAuftrag));
    // The three record kinds are checked through their common interface. The object name is the
    // display name of the table, a blank and the string key; for the position that key ends in
    // "/BA'10023, 10".
    for (const IStorable* record : std::initializer_list<const IStorable*>{&position, &auftrag, &beleg}) {
        SCOPED_TRACE(record->GetTableName().str());
        const Y_LStringW table = YGetResource()->GetText(record->GetTableName());
        EXPECT_NE(table, record->GetTableName());   // each table has a display name
        EXPECT_EQ(record->GetTranslatedTableName(), table);
        EXPECT_EQ(record->GetTranslatedObjectName(), table + " " + record->GetStringKey());
        EXPECT_FALSE(record->IsInTrashCan());
    }
}

TEST(PositionRecord, ContainersOfOtherTablesAreRefused)
{
    Position p(Y_ID(1), nullptr);
    Fill(p);
    // The row carries id 9 and no position number, so finding id 1 and number "10" afterwards
    // shows that nothing was taken from it.
    Y_DataContainer row = RowOf(Position(Y_ID(9), nullptr));
    // The first name differs only in case, so the table name is compared case-sensitively.
    for (const char* table : {"fertigungsposition", "FERTIGUNGSBELEG"}) {
        row.SetTableName(table);
        EXPECT_FALSE(p.CheckDataCont(&row));
        p.FromDataContainer(&row);
        EXPECT_EQ(p.GetYid(), X_Id(Y_ID(1)));
        EXPECT_EQ(p.GetPosNr(), X_String("10"));
    }
    EXPECT_FALSE(p.CheckDataCont(nullptr));
    // Both directions must simply return when there is no container.
    p.FromDataContainer(nullptr);
    p.ToDataContainer(nullptr);
}

// Emptying resets the descriptive fields but keeps the record's identity and its links. The order
// ids therefore stay while the order number is cleared, and the picture and the technical key also
// remain.
TEST(PositionRecord, SetEmptyKeepsIdsAndReferences)
{
    Position p(Y_ID(1), nullptr);
    Fill(p);
    p.SetEmpty();
    EXPECT_EQ(p.GetYid(), X_Id(Y_ID(1)));
    EXPECT_EQ(p.GetLovPosId(), X_Id(Y_ID(5001)));
    EXPECT_EQ(p.GetBelegId(), X_Id(Y_ID(900001)));
    EXPECT_EQ(p.GetFAuftragId(), X_Id(Y_ID(7001)));
    EXPECT_EQ(p.GetGlasFAuftragId(), X_Id(Y_ID(7002)));
    EXPECT_EQ(p.GetSonstFAuftragId(), X_Id(Y_ID(7003)));
    EXPECT_TRUE(p.GetFAuftragNr().IsNull());
    // Ranks are reset to -1 and pieces to 0, not to null as in a position that was never filled.
    EXPECT_EQ(p.GetFAuftragRang(), X_Int32(-1));
    EXPECT_EQ(p.GetGlasFAuftragRang(), X_Int32(-1));
    EXPECT_EQ(p.GetPosRang(), X_Int32(-1));
    EXPECT_EQ(p.GetStueck(), X_Int32(0));
    EXPECT_TRUE(p.GetPosNr().IsNull());
    EXPECT_EQ(p.GetFPosStatusKey(), X_String("UNKNOWN"));
    EXPECT_TRUE(p.IstTechnikInfoNull());
    EXPECT_TRUE(p.IstAdditionalDataNull());
    EXPECT_FALSE(p.GetPictureData().IsNull());
    EXPECT_FALSE(p.GetTechnicKey().IsEmpty());
}

// The three kind checks exclude each other, and a type may match none of them, as
// "technikvermassungsartikel" does. The comparison is case-sensitive: "Artikel" is not recognised.
TEST(PositionRecord, KindsNamesAndBackups)
{
    struct Case {
        const char* type;
        bool artikel, konstruktion, technik;
    } cases[] = {
        {"artikel", true, false, false}, {"freier_artikel", true, false, false}, {"vermassungsartikel", true, false, false},
        {"Artikel", false, false, false}, {"technikvermassungsartikel", false, false, false},
        {"konstruktion", false, true, false}, {"technikartikel", false, false, true},
        // the same types by the keys of the type enumeration
        {"DORV_POSTYPE_KONSTRUKTION", false, true, false}, {"DORV_POSTYPE_ARTIKEL", true, false, false},
        {"DORV_POSTYPE_FREIERARTIKEL", true, false, false}, {"DORV_POSTYPE_VERMASSARTIKEL", true, false, false},
        {"DORV_POSTYPE_TECHNIKARTIKEL", false, false, true}, {"DORV_POSTYPE_TECMASSARTIKEL", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Position p;
        p.SetPosType(c.type);
        EXPECT_EQ(p.IsArtikelPosition(), c.artikel);
        EXPECT_EQ(p.IsKonstruktionsPosition(), c.konstruktion);
        EXPECT_EQ(p.IsTechnikArtikelPosition(), c.technik);
    }
    Position none;
    EXPECT_FALSE(none.IsArtikelPosition() || none.IsKonstruktionsPosition() || none.IsTechnikArtikelPosition());

    Position p(Y_ID(1), nullptr);
    Fill(p);
    // The key is made of the translated document kind, a slash, the document number, a comma with
    // a blank and the position number.
    EXPECT_EQ(p.GetStringKey(), Y_AtVKBelegArt::BetriebsAuftrag().GetT() + "/BA'10023, 10");
    p.SetBelegArt(Y_AtVKBelegArt::KeyAngebot);
    // A quotation, or no kind at all, is shown with the text for an order.
    EXPECT_EQ(p.GetBelegArtT(), Y_AtVKBelegArt::Auftrag().GetT());
    EXPECT_EQ(Position().GetBelegArtT(), Y_AtVKBelegArt::Auftrag().GetT());

    // A glass order alone does not count as a production order reference. The filled position has
    // its main order set as well.
    Position linkedToGlass;
    linkedToGlass.SetGlasFAuftragId(Y_ID(5));
    EXPECT_FALSE(linkedToGlass.HasFertAuftragRef());
    EXPECT_TRUE(p.HasFertAuftragRef());

    // Backups copy the stored data both ways; no backup, no copy.
    Position backup;
    EXPECT_TRUE(p.SaveData(&backup));
    ExpectSameRow(backup, p);
    Position changed = p;
    changed.SetPosNr("99");
    EXPECT_TRUE(changed.RejectData(&backup));
    EXPECT_EQ(changed.GetPosNr(), X_String("10"));
    EXPECT_FALSE(p.SaveData(nullptr));
    EXPECT_FALSE(p.RejectData(nullptr));
    EXPECT_FALSE(Position().Reload());

    PositionVisitor visitor;
    EXPECT_TRUE(p.Visit(&visitor));
    EXPECT_EQ(visitor.seen, &p);
    EXPECT_FALSE(p.Visit(nullptr));

    // Clone gives a new, empty record of the same type, not a copy of the values; copying is the
    // job of the copy constructor and SaveData.
    auto clone = p.Clone(nullptr);
    ASSERT_NE(dynamic_cast<Position*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<Position*>(clone.get())->GetPosNr().IsNull());
    EXPECT_EQ(p.CloneList(nullptr)->GetMinMapSize(), 25);
    EXPECT_EQ(Position::GetLockTableName(), "FERTIGUNGSPOSITION");
    EXPECT_EQ(p.LowerClassName(), "y_dorvfertigungsposition");
}
