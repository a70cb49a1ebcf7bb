/*
 * Checks four settings records that share the table DorvEinstellungen and differ in what they put
 * into its blob column. The tests first fix the table definition and the start values, then feed
 * handmade payloads through a row into FromDataContainer to pin down which layouts are read and
 * which are refused. After that the records go through a real database, written in one workspace
 * and read in another, and finally through exchange items. The helpers at the top build the sample
 * content and the rows, so tests can compare a record read back with a freshly built sample.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YDorvBaAufteilEinstellungen.h"
#include "Dorv/model/YDorvEinstellungen.h"
#include "Dorv/model/YDorvFAufteilEinstellungen.h"
#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "support/TestSupport.h"

namespace {

// Zero-based position of DVE_EINSTELLUNGBLOB, the eighth of the eight columns. The row helpers
// cast the cell at this index to X_Blob without a check, so the constant has to move along with
// the table definition.
constexpr int BlobColumn = 7;

// Builds a new but equal rule set on each call, so a test can store one and compare the result
// with another. The fields are set to recognisable values so that a value lost on the way shows up
// in the comparison.
Y_BelegAufteilungsVorschrift SampleVorschrift()
{
    Y_BelegAufteilungsVorschrift v;
    v.SetKey("STD");
    v.SetBezeichnung("Nach Warengruppe");
    v.SetNummernkreisID(Y_ID(4711));
    v.SetKeyNummernKreis("FAUFTRAG_AV");
    v.SetZaehlerReset(true);
    Y_AufteilungsRegel r;
    r.SetYid(Y_ID(11));
    r.SetKey("FE");
    // The dash, the umlaut and the apostrophe in the next line are there on purpose: a round trip
    // that damages text beyond ASCII or stumbles over a quote fails the comparison.
    r.SetBezeichnung("Fenster – Süd");
    r.SetKennung("F'1");
    v.InsertAufteilungsRegel(r);
    return v;
}

// Builds two entries whose values differ by index: id 101, key SP1 and amount 10, then id 102, key
// SP2 and amount 20. Swapped or doubled entries therefore show up in ExpectSameListe.
Y_DorvFPlanungListe SampleListe()
{
    Y_DorvFPlanungListe l;
    for (int i = 1; i <= 2; ++i) {
        auto d = std::make_unique<Y_DorvFPlanung>(Y_ID(100 + i));
        d->SetKey("SP" + Y_LStringW::FromInt(i));
        d->SetBezeichnung("Spalte ß " + Y_LStringW::FromInt(i));
        d->SetMaxFAMenge(10 * i);
        // The list takes over the entry; d is null from here on.
        l.AddTail(std::move(d));
    }
    return l;
}

// Runs the write path of a record without a database, which lets the blob tests look at or replace
// single cells.
Y_DataContainer RowOf(const Y_DorvStammdaten& r)
{
    Y_DataContainer row;
    r.ToDataContainer(&row);
    return row;
}

// A row whose blob holds the given bytes.
Y_DataContainer RowWithBlob(const Y_DorvStammdaten& r, const Y_Archive& ar)
{
    Y_DataContainer row = RowOf(r);
    // The cell gets its own archive built from the bytes of ar, so a test can go on appending to
    // ar and make a second row from it. The columns in front of the blob stay as r wrote them.
    static_cast<X_Blob*>(row.GetAt(BlobColumn))->SetArchive(std::make_shared<Y_Archive>(ar.GetBytes()));
    return row;
}

// Writes the record anew and returns the first payload byte, which holds the layout version. After
// a read it therefore tells which version the next save would use, not which one was read. A null
// or contentless blob gives 0.
std::uint8_t StoredVersion(const Y_DorvStammdaten& r)
{
    Y_DataContainer row = RowOf(r);
    const auto* blob = static_cast<const X_Blob*>(row.GetAt(BlobColumn));
    // The whole null-or-empty test is the condition of the ?: operator, so the first byte is
    // touched only when there is one.
    return blob->IsNull() || blob->GetBytes().empty() ? 0 : blob->GetBytes()[0];
}

// Compares two lists entry by entry and in order. Ids are compared on request, because the
// database test expects them to be kept while the exchange test makes no statement about them.
void ExpectSameListe(const Y_DorvFPlanungListe& a, const Y_DorvFPlanungListe& b, bool sameIds)
{
    // Stops the loop from asking b for entries it doesn't have. A failed ASSERT leaves just this
    // helper; the calling test runs on.
    ASSERT_EQ(a.Anzahl(), b.Anzahl());
    for (int i = 0; i < a.Anzahl(); ++i) {
        EXPECT_EQ(a.GetElementByIdx(i)->GetKey(), b.GetElementByIdx(i)->GetKey());
        EXPECT_EQ(a.GetElementByIdx(i)->GetBezeichnung(), b.GetElementByIdx(i)->GetBezeichnung());
        EXPECT_EQ(a.GetElementByIdx(i)->GetMaxFAMenge(), b.GetElementByIdx(i)->GetMaxFAMenge());
        if (sameIds) {
            EXPECT_EQ(a.GetElementByIdx(i)->GetYid(), b.GetElementByIdx(i)->GetYid());
        }
    }
}

}  // namespace

// Pins the table layout that stored data depends on: names, types, lengths, nullability and the
// position of each column.
TEST(StammdatenTable, DefinitionOfTheSettingsTable)
{
    const Y_DataContainerDef* def = Y_DorvStammdaten::GetStaticDataContainerDef();
    ASSERT_NE(def, nullptr);
    // A second call must give the same object, so callers may compare definitions by pointer.
    EXPECT_EQ(def, Y_DorvStammdaten::GetStaticDataContainerDef());
    EXPECT_EQ(def->GetTableName(), "DorvEinstellungen");
    EXPECT_EQ(def->GetVersionNumber(), 1);
    EXPECT_EQ(def->GetIndexCount(), 0);
    // Equals the length of DVE_KEY in the table below; the two have to be changed together.
    EXPECT_EQ(Y_DorvStammdaten::GetKeyLength(), 20);
    struct Col { const char* name; Y_ColumnType type; int size; bool null; };
    using T = Y_ColumnType;
    // The order counts, since the loop compares by index. Columns without a length of their own
    // are expected to report 0.
    const Col cols[] = {
        {"DVE_ID", T::Yid, 0, false},         {"DVE_MODDATE", T::Timestamp, 0, false}, {"DVE_MODUSER", T::Yid, 0, false},
        {"DVE_CLASSNAME", T::String, 20, true}, {"DVE_KEY", T::String, 20, true},      {"DVE_BEZEICHNUNG", T::String, 50, true},
        {"DVE_DONOTCARE", T::Int, 0, true},   {"DVE_EINSTELLUNGBLOB", T::Blob, 0, true},
    };
    // Has to be fatal, because the loop below runs to a fixed 8 and would otherwise ask for
    // columns that are not there.
    ASSERT_EQ(def->GetColumnCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cols[i].name);
        EXPECT_EQ(def->GetColumn(i)->GetName(), cols[i].name);
        EXPECT_EQ(def->GetColumn(i)->GetType(), cols[i].type);
        EXPECT_EQ(def->GetColumn(i)->GetMaxLength(), cols[i].size);
        EXPECT_EQ(def->GetColumn(i)->AllowsNull(), cols[i].null);
    }
}

// Fixes ids, class names, keys and labels as literals. Rows already stored carry these values, so
// a changed constant must fail here rather than make old rows unreadable.
TEST(Stammdaten, TheFourRecordsWithTheirNamesKeysAndStartValues)
{
    Y_DorvEinstellungen e(Y_DorvEinstellungen::GetBasicYid(), nullptr);
    Y_DorvFAufteilEinstellungen fa(Y_DorvFAufteilEinstellungen::GetBasicYid(), nullptr);
    Y_DorvFPlanungEinstellungen fp(Y_DorvFPlanungEinstellungen::GetBasicYid(), nullptr);
    Y_DorvBaAufteilEinstellungen ba(Y_DorvBaAufteilEinstellungen::GetBasicYid(), nullptr);
    e.SetzeDorvEinstellungenStartWerte();
    fa.SetzeFAufteilEinstellungenStartWerte();
    fp.SetzeFPlanungEinstellungenStartWerte();
    ba.SetzeStartWerte();
    // Two names are kept apart: className is the C++ class, classNameKey is what a row stores and
    // CreateObject understands. They are equal just for the general settings; planning, for
    // example, has Y_DorvFPlanungEinstellungen against Y_DorvFPlanung. The pointer r does not own
    // the record, which lives on the stack above.
    struct Case {
        const Y_DorvStammdaten* r;
        std::int64_t id;
        const char* className;
        const char* classNameKey;
        const char* key;
        const char* bezeichnung;
    };
    const Case cases[] = {
        {&e, 32900, "Y_DorvEinstellungen", "Y_DorvEinstellungen", "STD", "DorvEinstellungen"},
        {&fa, 32911, "Y_DorvFAufteilEinstellungen", "Y_DorvFAufteilungen", "FAT", "Fertigungsaufteilungen"},
        {&fp, 32912, "Y_DorvFPlanungEinstellungen", "Y_DorvFPlanung", "FPL", "Fertigungsplanung"},
        {&ba, 32913, "Y_DorvBaAufteilEinstellungen", "Y_DorvBaAufteilungen", "BAAT", "Betriebsauftragsaufteilungen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.r->GetYid().Get().GetValue(), c.id);
        EXPECT_EQ(c.r->ClassName(), c.className);
        EXPECT_EQ(c.r->LowerClassName(), Y_LStringW(c.className).ToLower());
        EXPECT_EQ(c.r->GetClassNameW(), c.classNameKey);
        EXPECT_EQ(c.r->GetItemKey(), c.key);
        EXPECT_EQ(c.r->GetKey(), c.key);
        EXPECT_EQ(c.r->GetLangBezeichnung(), c.bezeichnung);
        EXPECT_FALSE(c.r->IstModulDoNotCare());
        // Start values already count as content, even where the rule set or the list is still
        // without entries.
        EXPECT_FALSE(c.r->IsEmpty());
        // The class-name key of a row makes the right record class.
        std::unique_ptr<IStorable> made = Y_DorvStammdaten().CreateObject(nullptr, c.classNameKey);
        // Ends the test before the null pointer is used in the next line.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), c.className);
    }
    EXPECT_EQ(e.GetTreeAnzKwAC(), 1);
    EXPECT_EQ(e.GetTreeAnzKwBC(), 1);
    EXPECT_TRUE(e.GetExtFertigungPfad().IsEmpty());
    EXPECT_EQ(fp.GetFPlanungListe()->Anzahl(), 0);
    EXPECT_EQ(fa.GetFAufteilungsVorschrift().GetCountRegeln(), 0);

    // A new record is empty until something fills it.
    EXPECT_TRUE(Y_DorvEinstellungen(Y_ID(32900), nullptr).IsEmpty());

    // Opened after the loop, so the count of exactly one text below belongs to the single
    // CreateObject call that follows.
    ErrorSinkScope errors;
    // The C++ class name is not a valid key here, because planning rows are marked Y_DorvFPlanung.
    // An unknown key gives null and one message that names it.
    EXPECT_EQ(Y_DorvStammdaten().CreateObject(nullptr, "Y_DorvFPlanungEinstellungen"), nullptr);
    ASSERT_EQ(errors.sink.Texts().size(), 1u);
    EXPECT_EQ(errors.sink.Texts()[0], "CreateObject: unbekannter Objekttyp Y_DorvFPlanungEinstellungen");
}

TEST(Stammdaten, RestartHintOnlyForTheWeekCounts)
{
    Y_DorvEinstellungen a(Y_ID(32900), nullptr), b(Y_ID(32900), nullptr);
    a.SetzeDorvEinstellungenStartWerte();
    b.SetzeDorvEinstellungenStartWerte();
    b.SetExtFertigungPfad("/srv/in");
    // The records differ in the path alone, which needs no restart.
    EXPECT_FALSE(a.HasToShowRestartHint(&b));
    // With nothing to compare against, the answer is no hint rather than an error.
    EXPECT_FALSE(a.HasToShowRestartHint(nullptr));
    b.SetTreeAnzKwBC(4);
    EXPECT_TRUE(a.HasToShowRestartHint(&b));
    // Sets the first count back to its start value, so that the second one, 0 against 1, is the
    // sole reason for the next hint.
    b.SetTreeAnzKwBC(1);
    b.SetTreeAnzKwAC(0);
    EXPECT_TRUE(a.HasToShowRestartHint(&b));
}

// ---- blobs ----

TEST(StammdatenBlob, OlderPayloadsAreReadInTheirLayout)
{
    // The first payload byte selects the layout that is used to read the rest. Older layouts are
    // built by hand here, because the records themselves write the current version.
    Y_DorvEinstellungen e(Y_ID(32900), nullptr);
    e.SetzeDorvEinstellungenStartWerte();
    {
        // Version 1 holds the path only.
        Y_Archive ar;
        ar.StoreUByte(1);
        X_String("/srv/alt").StoreToArchive(ar);
        Y_DataContainer row = RowWithBlob(e, ar);
        Y_DorvEinstellungen back;
        back.FromDataContainer(&row);
        EXPECT_EQ(back.GetExtFertigungPfad(), "/srv/alt");
        EXPECT_EQ(back.GetTreeAnzKwAC(), 1);
        EXPECT_EQ(back.GetTreeAnzKwBC(), 1);
        // A record read from version 1 is written as version 2, so saving it once moves the row to
        // the newer layout.
        EXPECT_EQ(StoredVersion(back), 2);

        // Bytes after the payload are not read as week counts either: the payload is refused.
        ar.StoreInt32(7);
        // The payload is now version byte, path and eight surplus bytes. Read leniently it would
        // yield the counts 7 and 8, as version 2 does; the version 1 reader must insist on
        // reaching the end instead.
        ar.StoreInt32(8);
        Y_DataContainer longer = RowWithBlob(e, ar);
        ErrorSinkScope errors;
        Y_DorvEinstellungen refused;
        refused.FromDataContainer(&longer);
        EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));
        // The path in front of the surplus bytes was readable, yet it is not kept: a payload is
        // taken as a whole or not at all.
        EXPECT_NE(refused.GetExtFertigungPfad(), "/srv/alt");
        EXPECT_EQ(refused.GetTreeAnzKwAC(), 1);
    }
    {
        // The older production-split layout kept number range and reset flag in front of the rules.
        Y_BelegAufteilungsVorschrift v = SampleVorschrift();
        // The rule set's own number range and reset flag are blanked, so the 815 and the true
        // expected below can come only from the two values stored in front of it.
        v.SetNummernkreisID(Y_ID());
        v.SetZaehlerReset(false);
        Y_Archive ar;
        ar.StoreUByte(1);
        ar.StoreId(Y_ID(815));
        ar.StoreBool(true);
        // The finished payload is version byte, id, flag, then the rule set in its own format. The
        // order of these calls is the layout under test.
        v.StoreToArchive(ar);
        Y_DorvFAufteilEinstellungen fa(Y_ID(32911), nullptr);
        Y_DataContainer row = RowWithBlob(fa, ar);
        Y_DorvFAufteilEinstellungen back;
        back.FromDataContainer(&row);
        // The row was made from a record that never got start values, so it is the payload that
        // makes the record non-empty.
        EXPECT_FALSE(back.IsEmpty());
        EXPECT_EQ(back.GetFAufteilungsVorschrift().GetNummernkreisID(), Y_ID(815));
        EXPECT_TRUE(back.GetFAufteilungsVorschrift().GetZaehlerReset());
        EXPECT_EQ(back.GetFAufteilungsVorschrift().GetCountRegeln(), 1);
        EXPECT_EQ(StoredVersion(back), 2);
    }
}

// A payload this build cannot read is reported and refused, never read in another layout.
TEST(StammdatenBlob, UnreadablePayloadsAreRefused)
{
    // Puts a complete body of the general settings behind the given version byte. With version 3
    // the rest would parse cleanly as version 2, so nothing but the version check can refuse it.
    // The path and the counts 5 and 6 differ from the start values and would show if they were
    // taken.
    const auto versionOnly = [](std::uint8_t v) {
        Y_Archive ar;
        ar.StoreUByte(v);
        X_String("/srv/neu").StoreToArchive(ar);
        ar.StoreInt32(5);
        ar.StoreInt32(6);
        return ar;
    };
    Y_Archive shortGeneral;
    // Version 2 is known, so this payload passes the version check and must fail as corrupt when
    // the data runs out.
    shortGeneral.StoreUByte(2);
    X_String("/srv/kurz").StoreToArchive(shortGeneral);
    shortGeneral.StoreInt32(5);   // the second week count is missing

    Y_Archive planungInnerVersion;   // the column list's own version is unknown
    // The outer version is valid and the count of 0 would be fine too, which leaves the inner
    // version 9 as the one thing to refuse.
    planungInnerVersion.StoreUByte(1);
    planungInnerVersion.StoreUByte(9);
    planungInnerVersion.StoreInt32(0);

    Y_Archive planungNegativeCount;   // the column list's count is below zero
    // Both version bytes are valid, so the reader gets as far as the count and has to check it
    // before using it.
    planungNegativeCount.StoreUByte(1);
    planungNegativeCount.StoreUByte(1);
    planungNegativeCount.StoreInt32(-3);

    // A case owns its record, which makes the struct movable but not copyable; the loop below
    // therefore takes the cases by reference.
    struct Case {
        const char* what;
        std::unique_ptr<Y_DorvStammdaten> record;
        Y_Archive blob;
        const char* key;
    };
    Case cases[] = {
        {"general settings of a newer version", std::make_unique<Y_DorvEinstellungen>(), versionOnly(3),
         "YRL_ERR_ARCHIVE_VERSION"},
        {"general settings cut short", std::make_unique<Y_DorvEinstellungen>(), shortGeneral, "YRL_ERR_ARCHIVE_CORRUPT"},
        {"production split of a newer version", std::make_unique<Y_DorvFAufteilEinstellungen>(), versionOnly(3),
         "YRL_ERR_ARCHIVE_VERSION"},
        {"production split of version 0", std::make_unique<Y_DorvFAufteilEinstellungen>(), versionOnly(0),
         "YRL_ERR_ARCHIVE_VERSION"},
        {"works-order split of version 2", std::make_unique<Y_DorvBaAufteilEinstellungen>(), versionOnly(2),
         "YRL_ERR_ARCHIVE_VERSION"},
        {"planning of version 2", std::make_unique<Y_DorvFPlanungEinstellungen>(), versionOnly(2),
         "YRL_ERR_ARCHIVE_VERSION"},
        {"planning list of an unknown version", std::make_unique<Y_DorvFPlanungEinstellungen>(), planungInnerVersion,
         "YRL_ERR_ARCHIVE_VERSION"},
        {"planning list with a negative count", std::make_unique<Y_DorvFPlanungEinstellungen>(), planungNegativeCount,
         "YRL_ERR_ARCHIVE_CORRUPT"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A record built without arguments has a null id, which DVE_ID does not allow.
        c.record->SetYid(Y_ID(1));
        Y_DataContainer row = RowWithBlob(*c.record, c.blob);
        // Clone gives a target of the same class without a switch over the four types. It is owned
        // by back; record is merely a typed view of it.
        std::unique_ptr<IStorable> back = c.record->Clone(nullptr);
        auto* record = static_cast<Y_DorvStammdaten*>(back.get());
        // Renewed for each case, so a key reported by an earlier case can't satisfy the check of a
        // later one.
        ErrorSinkScope errors;
        record->FromDataContainer(&row);
        EXPECT_TRUE(errors.sink.HasKey(c.key));
        // The classes react differently to a refused payload: the general settings have usable
        // start values to return to, while the others become empty.
        if (auto* e = dynamic_cast<Y_DorvEinstellungen*>(record)) {
            // The general settings fall back to their start values.
            EXPECT_TRUE(e->GetExtFertigungPfad().IsEmpty());
            EXPECT_EQ(e->GetTreeAnzKwAC(), 1);
            EXPECT_EQ(e->GetTreeAnzKwBC(), 1);
        } else {
            EXPECT_TRUE(record->IsEmpty());
        }
        if (auto* fp = dynamic_cast<Y_DorvFPlanungEinstellungen*>(record)) {
            EXPECT_EQ(fp->GetFPlanungListe()->Anzahl(), 0);
        }
        // The common base covers both split classes, production and works order, in one check.
        if (auto* s = dynamic_cast<Y_DorvAufteilEinstellungenBasis*>(record)) {
            EXPECT_EQ(s->GetVorschrift().GetCountRegeln(), 0);
        }
    }
}

TEST(StammdatenBlob, EmptyAndContentlessBlobs)
{
    // A blob without content gives the general settings their start values.
    Y_DorvEinstellungen e(Y_ID(32900), nullptr);
    // The archive has no bytes, not even a version, which is a different case from the NULL blob
    // further down. It is not reported as damaged but treated as a record that was never filled
    // in.
    Y_DataContainer row = RowWithBlob(e, Y_Archive());
    Y_DorvEinstellungen back;
    // The 9 proves that reading resets the count; without it, a 1 left from construction would
    // pass as well.
    back.SetTreeAnzKwAC(9);
    back.FromDataContainer(&row);
    EXPECT_EQ(back.GetItemKey(), "STD");
    EXPECT_EQ(back.GetTreeAnzKwAC(), 1);
    EXPECT_FALSE(back.IsEmpty());

    // A split record with a NULL blob stays empty and writes NULL again.
    Y_DorvBaAufteilEinstellungen ba(Y_ID(32913), nullptr);
    // Nothing was ever put into ba, and an empty record writes NULL instead of a payload.
    Y_DataContainer nullRow = RowOf(ba);
    EXPECT_TRUE(nullRow.GetAt(BlobColumn)->IsNull());
    Y_DorvBaAufteilEinstellungen baBack;
    baBack.FromDataContainer(&nullRow);
    EXPECT_TRUE(baBack.IsEmpty());
    EXPECT_TRUE(RowOf(baBack).GetAt(BlobColumn)->IsNull());

    // A row of another table is ignored.
    Y_DataContainer foreign = RowOf(ba);
    // Differs from the real name in case alone, so the comparison of table names is exact. The row
    // carries id 32913; the null id checked below shows that not even the first column was read.
    foreign.SetTableName("DORVEINSTELLUNGEN");
    Y_DorvBaAufteilEinstellungen untouched;
    untouched.FromDataContainer(&foreign);
    EXPECT_TRUE(untouched.GetYid().IsNull());
}

// ---- the table ----

class StammdatenDb : public ::testing::Test {
protected:
    // The workspace comes last, since it works on the opened database. If an ASSERT fails here,
    // GoogleTest skips the test body, so the tests can use m_ws without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvStammdaten::GetStaticDataContainerDef()));
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
    }
    // Stores one record in a transaction of its own, with an empty lock list. While r still owns
    // the record, a return with false deletes it; after the commit r gives it up without deleting
    // it, so the caller must not expect the object back in either case.
    bool Insert(std::unique_ptr<Y_DorvStammdaten> r)
    {
        Y_DataStore store;
        // The store gets the bare pointer, so r has to stay alive until the commit is through.
        store.Insert(r.get());
        if (!m_ws->BeginTransaction(Y_LockList())) return false;
        if (!m_ws->Store(store)) {
            m_ws->RollbackTransaction();
            return false;
        }
        if (!m_ws->CommitTransaction()) return false;
        r.release();
        return true;
    }
    // Searches with a prototype that has just its id set. The result is null when nothing is found
    // and also when the row turns out to be of another class than R. Callers use the pointer while
    // ws exists and don't delete it.
    template <class R>
    R* Load(Y_WorkSpace& ws, Y_ID id)
    {
        R prototype;
        prototype.SetYid(id);
        return dynamic_cast<R*>(ws.Find(&prototype));
    }

    // Destruction runs backwards: first the workspace, which points to the database, then the
    // database, whose file lies in the directory, then the directory. Keep this order of
    // declaration.
    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;
};

TEST_F(StammdatenDb, EachRecordRoundTripsThroughTheTable)
{
    auto e = std::make_unique<Y_DorvEinstellungen>(Y_DorvEinstellungen::GetBasicYid(), m_ws.get());
    e->SetzeDorvEinstellungenStartWerte();
    e->SetExtFertigungPfad("/srv/fertigung/Süd'1");
    e->SetTreeAnzKwAC(3);
    e->SetTreeAnzKwBC(2);
    e->SetModulDoNotCare(true);
    auto fa = std::make_unique<Y_DorvFAufteilEinstellungen>(Y_DorvFAufteilEinstellungen::GetBasicYid(), m_ws.get());
    fa->SetzeFAufteilEinstellungenStartWerte();
    fa->SetFAufteilungsVorschrift(SampleVorschrift());
    auto fp = std::make_unique<Y_DorvFPlanungEinstellungen>(Y_DorvFPlanungEinstellungen::GetBasicYid(), m_ws.get());
    fp->SetzeFPlanungEinstellungenStartWerte();
    // Kept as a local, because fp is gone after Insert and the list is needed again for the
    // comparison.
    const Y_DorvFPlanungListe liste = SampleListe();
    fp->SetFPlanungListe(&liste);
    auto ba = std::make_unique<Y_DorvBaAufteilEinstellungen>(Y_DorvBaAufteilEinstellungen::GetBasicYid(), m_ws.get());
    ba->SetzeStartWerte();
    ba->SetAufteilungsVorschrift(SampleVorschrift());
    ASSERT_TRUE(Insert(std::move(e)));
    ASSERT_TRUE(Insert(std::move(fa)));
    ASSERT_TRUE(Insert(std::move(fp)));
    ASSERT_TRUE(Insert(std::move(ba)));

    // A fresh workspace has none of the objects written above, so the values have to come from the
    // table.
    Y_WorkSpace other(&m_db);
    const auto* eBack = Load<Y_DorvEinstellungen>(other, Y_ID(32900));
    ASSERT_NE(eBack, nullptr);
    EXPECT_EQ(eBack->GetExtFertigungPfad(), "/srv/fertigung/Süd'1");
    EXPECT_EQ(eBack->GetTreeAnzKwAC(), 3);
    EXPECT_EQ(eBack->GetTreeAnzKwBC(), 2);
    EXPECT_TRUE(eBack->IstModulDoNotCare());
    EXPECT_EQ(eBack->GetClassNameW(), "Y_DorvEinstellungen");
    EXPECT_EQ(eBack->GetItemKey(), "STD");
    const auto* faBack = Load<Y_DorvFAufteilEinstellungen>(other, Y_ID(32911));
    ASSERT_NE(faBack, nullptr);
    EXPECT_EQ(faBack->GetFAufteilungsVorschrift(), SampleVorschrift());
    const auto* fpBack = Load<Y_DorvFPlanungEinstellungen>(other, Y_ID(32912));
    ASSERT_NE(fpBack, nullptr);
    // Here the ids 101 and 102 must survive too, as they are part of the stored list.
    ExpectSameListe(*fpBack->GetFPlanungListe(), liste, true);
    const auto* baBack = Load<Y_DorvBaAufteilEinstellungen>(other, Y_ID(32913));
    ASSERT_NE(baBack, nullptr);
    EXPECT_EQ(baBack->GetAufteilungsVorschrift(), SampleVorschrift());
    EXPECT_EQ(baBack->GetItemKey(), "BAAT");

    // Every row comes back as its own record class, in the list of all settings ...
    Y_WorkSpace third(&m_db);
    Y_DorvStammdatenListe all(&third);
    std::unique_ptr<IStorableSequenz> rows = third.MultiFind(all.GetPrototype(), 10, false);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetAnzahl(), 4);
    const char* classes[] = {"Y_DorvEinstellungen", "Y_DorvFAufteilEinstellungen", "Y_DorvFPlanungEinstellungen",
                             "Y_DorvBaAufteilEinstellungen"};
    // The expected order is that of the ids, 32900 to 32913, which is also the order of insertion.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows->GetElement(i)->ClassName(), classes[i]);
    // ... and the list of one class holds its own rows only.
    Y_DorvFPlanungEinstellungenListe planung(&third);
    std::unique_ptr<IStorableSequenz> own = third.MultiFind(planung.GetPrototype(), 10, false);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetAnzahl(), 1);
    // The search hands back a list of the prototype's own kind, so its typed GetElement can be
    // used after the cast.
    auto* typed = dynamic_cast<Y_DorvFPlanungEinstellungenListe*>(own.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(typed->GetElement(0), nullptr);
}

TEST_F(StammdatenDb, EmptyRecordStoresNoPayload)
{
    auto ba = std::make_unique<Y_DorvBaAufteilEinstellungen>(Y_DorvBaAufteilEinstellungen::GetBasicYid(), m_ws.get());
    ba->SetzeStartWerte();
    // Removes the content but not the identifying columns: the row is written with key BAAT and
    // without a payload, and both must still be true after reading.
    ba->SetEmpty();
    ASSERT_TRUE(Insert(std::move(ba)));
    Y_WorkSpace other(&m_db);
    const auto* back = Load<Y_DorvBaAufteilEinstellungen>(other, Y_ID(32913));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEmpty());
    EXPECT_EQ(back->GetItemKey(), "BAAT");
}

// ---- exchange items ----

TEST(StammdatenExchange, EachRecordRoundTripsThroughItsItem)
{
    Y_DorvEinstellungen e(Y_ID(32900), nullptr);
    e.SetzeDorvEinstellungenStartWerte();
    e.SetExtFertigungPfad("/srv/in");
    e.SetTreeAnzKwAC(4);
    e.SetTreeAnzKwBC(2);
    e.SetModulDoNotCare(true);
    Y_ExchangeItemClass item("einstellungen");
    ASSERT_TRUE(e.ToExchangeItem(&item, nullptr));
    // Starts with another id than the source, so that an id taken from the item would be noticed.
    Y_DorvEinstellungen eBack(Y_ID(5), nullptr);
    ASSERT_TRUE(eBack.FromExchangeItem(&item, nullptr));
    EXPECT_EQ(eBack.GetYid().Get(), Y_ID(5));   // an item never moves a record's id
    EXPECT_EQ(eBack.GetExtFertigungPfad(), "/srv/in");
    EXPECT_EQ(eBack.GetTreeAnzKwAC(), 4);
    EXPECT_EQ(eBack.GetTreeAnzKwBC(), 2);
    EXPECT_TRUE(eBack.IstModulDoNotCare());

    Y_DorvBaAufteilEinstellungen ba(Y_ID(32913), nullptr);
    ba.SetzeStartWerte();
    ba.SetAufteilungsVorschrift(SampleVorschrift());
    Y_ExchangeItemClass baItem("ba");
    ASSERT_TRUE(ba.ToExchangeItem(&baItem, nullptr));
    // The version is filed under the lower-case class name, the form LowerClassName returns.
    EXPECT_EQ(baItem.GetVersion("y_dorvbaaufteileinstellungen"), 1);
    // SetzeStartWerte is not called on the target, so the values checked below don't stem from
    // start values set by the test.
    Y_DorvBaAufteilEinstellungen baBack;
    ASSERT_TRUE(baBack.FromExchangeItem(&baItem, nullptr));
    EXPECT_EQ(baBack.GetAufteilungsVorschrift(), SampleVorschrift());
    EXPECT_EQ(baBack.GetItemKey(), "BAAT");
    EXPECT_EQ(baBack.GetClassNameW(), "Y_DorvBaAufteilungen");
    EXPECT_FALSE(baBack.IsEmpty());

    Y_DorvFAufteilEinstellungen fa(Y_ID(32911), nullptr);
    fa.SetzeFAufteilEinstellungenStartWerte();
    fa.SetFAufteilungsVorschrift(SampleVorschrift());
    Y_ExchangeItemClass faItem("fa");
    ASSERT_TRUE(fa.ToExchangeItem(&faItem, nullptr));
    Y_DorvFAufteilEinstellungen faBack;
    ASSERT_TRUE(faBack.FromExchangeItem(&faItem, nullptr));
    EXPECT_EQ(faBack.GetFAufteilungsVorschrift(), SampleVorschrift());
    EXPECT_EQ(faBack.GetItemKey(), "FAT");

    Y_DorvFPlanungEinstellungen fp(Y_ID(32912), nullptr);
    fp.SetzeFPlanungEinstellungenStartWerte();
    const Y_DorvFPlanungListe liste = SampleListe();
    fp.SetFPlanungListe(&liste);
    Y_ExchangeItemClass fpItem("fp");
    ASSERT_TRUE(fp.ToExchangeItem(&fpItem, nullptr));
    Y_DorvFPlanungEinstellungen fpBack;
    ASSERT_TRUE(fpBack.FromExchangeItem(&fpItem, nullptr));
    // Ids are left out here; key, label and amount must match.
    ExpectSameListe(*fpBack.GetFPlanungListe(), liste, false);
    EXPECT_EQ(fpBack.GetItemKey(), "FPL");
}

TEST(StammdatenExchange, GeneralItemTakesWhatIsPresent)
{
    // Holds a key, a NULL flag and one of the two week counts; label, path and the other count are
    // absent.
    Y_ExchangeItemClass item("einstellungen");
    item.AddVersionEntry(1);
    item.AddStringValue("einstellungen_key", "EIGEN");
    item.AddValue("donotcare", X_Bool());   // NULL
    item.AddInt32Value("einstellungen_tree_anz_kw_bc", 3);
    Y_DorvEinstellungen e(Y_ID(32900), nullptr);
    // Values that must not survive: the absent count goes from 7 back to its start value 1, not to
    // the old 7, and the NULL flag turns true into false. An item thus describes the whole record,
    // with start values filling its gaps.
    e.SetTreeAnzKwAC(7);
    e.SetModulDoNotCare(true);
    ASSERT_TRUE(e.FromExchangeItem(&item, nullptr));
    EXPECT_EQ(e.GetItemKey(), "EIGEN");
    EXPECT_EQ(e.GetLangBezeichnung(), "DorvEinstellungen");
    EXPECT_EQ(e.GetTreeAnzKwAC(), 1);
    EXPECT_EQ(e.GetTreeAnzKwBC(), 3);
    EXPECT_FALSE(e.IstModulDoNotCare());
}

TEST(StammdatenExchange, RefusedItemsLeaveTheRecord)
{
    Y_DorvFAufteilEinstellungen fa(Y_ID(32911), nullptr);
    fa.SetzeFAufteilEinstellungenStartWerte();
    fa.SetFAufteilungsVorschrift(SampleVorschrift());
    // A full copy taken before the first attempt; the lambda compares against it after each
    // refusal.
    const Y_DorvFAufteilEinstellungen before = fa;
    const auto unchanged = [&] {
        EXPECT_EQ(fa.GetFAufteilungsVorschrift(), before.GetFAufteilungsVorschrift());
        EXPECT_EQ(fa.GetItemKey(), "FAT");
    };

    // A newer item version.
    Y_ExchangeItemClass newer("fa");
    // Starts from an item fa wrote itself, so its content is acceptable and the version added next
    // is the reason for the refusal.
    ASSERT_TRUE(fa.ToExchangeItem(&newer, nullptr));
    newer.AddVersionEntry(2);
    newer.AddStringValue("einstellungen_key", "NEU");
    {
        ErrorSinkScope errors;
        EXPECT_FALSE(fa.FromExchangeItem(&newer, nullptr));
        EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_EXCHANGE_VERSION"));
        unchanged();
    }
    // A rule set of a foreign shape: neither the texts nor the rules are taken.
    Y_ExchangeItemClass broken("fa");
    broken.AddVersionEntry(1);
    // This text is valid and comes before the broken rules. If it were taken at once, the key
    // would read NEU after the refusal, so reading has to finish its checks before it changes the
    // record.
    broken.AddStringValue("einstellungen_key", "NEU");
    broken.AddStringValue("aufteilungsregeln", "keine Folge");
    {
        ErrorSinkScope errors;
        EXPECT_FALSE(fa.FromExchangeItem(&broken, nullptr));
        unchanged();
    }
    // No class node.
    Y_ExchangeItemSequence sequence("fa");
    // A sequence is no class node, and both directions must refuse it, as must reading from a null
    // item.
    ErrorSinkScope errors;
    EXPECT_FALSE(fa.FromExchangeItem(&sequence, nullptr));
    EXPECT_FALSE(fa.ToExchangeItem(&sequence, nullptr));
    EXPECT_FALSE(Y_DorvEinstellungen().FromExchangeItem(nullptr, nullptr));
    const std::vector<Y_LStringW> texts = errors.sink.Texts();
    // Number and order of the messages are left open; what counts is that both texts occur.
    EXPECT_NE(std::find(texts.begin(), texts.end(), Y_LStringW("ExchangeSequence invalid!")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), Y_LStringW("ExchangeClass invalid!")), texts.end());
    unchanged();
}
