/*
 * Tests the document as a stored record, from its table definition through the mapping to a row up
 * to inserts and lookups in a real database. The first tests work in memory and pin column
 * positions, constructors, clearing, backup, visiting and the descriptions handed to other
 * modules. The database tests insert through one workspace and mostly read through another, so the
 * values have to come from the file. Throughout, null and empty text are kept apart, since some
 * columns refuse null.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "model/BelegSample.h"
#include "support/TestSupport.h"

namespace {

// Records which document it was given and how often it was called. The answer can be switched,
// which shows that Visit passes on the visitor's result; a call to one of the other two methods
// would show in the count and return false.
class CountingVisitor : public IDorvFertigungsEntryVisitor {
public:
    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* b) override { seen = b; ++calls; return answer; }
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag*) override { ++calls; return false; }
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition*) override { ++calls; return false; }
    const Y_DorvFertigungsBeleg* seen = nullptr;
    int calls = 0;
    bool answer = true;
};

}  // namespace

// Column order is part of the contract: other tests here address row values by position, such as 6
// for the number, 7 for the kind and 10 for the status.
TEST(FertigungsBelegTable, DefinitionColumnsAndIndexes)
{
    // The created definition belongs to the caller, in contrast to the shared one fetched at the
    // end of the test.
    const std::unique_ptr<Y_DataContainerDef> def = Beleg::CreateStaticDataContainerDef();
    EXPECT_EQ(def->GetTableName(), "FERTIGUNGSBELEG");
    EXPECT_TRUE(def->GetSecondText().IsEmpty());
    EXPECT_EQ(def->GetVersionNumber(), 6);

    // The size is compared for text columns only and is 0 for the others; null tells whether the
    // column accepts null.
    struct Col { const char* name; Y_ColumnType type; int size; bool null; };
    using T = Y_ColumnType;
    // The five texts beside the dates refuse null while the dates accept it. Clearing a document
    // therefore has to leave empty texts but null dates, or the insert would fail.
    const Col cols[] = {
        {"FAB_ID", T::Yid, 0, false}, {"FAB_MODDATE", T::Timestamp, 0, false}, {"FAB_MODUSER", T::Yid, 0, false},
        {"FAB_ID_LOVBELEG", T::Yid, 0, true}, {"FAB_VORGANGNR", T::String, 50, true}, {"FAB_ID_BELEG", T::Yid, 0, true},
        {"FAB_BELEGNR", T::String, 50, true}, {"FAB_IBELEGART", T::Int, 0, true}, {"FAB_URAUFTRAGNR", T::String, 30, true},
        {"FAB_BEZEICHNUNG", T::String, 50, true}, {"FAB_IFBELEGSTATUS", T::Int, 0, true},
        {"FAB_GPIDENTNR", T::String, 30, true}, {"FAB_VORNAME", T::String, 50, true}, {"FAB_NAME", T::String, 50, true},
        {"FAB_STRASSE", T::String, 50, true}, {"FAB_PLZ", T::String, 20, true}, {"FAB_ORT", T::String, 50, true},
        {"FAB_LAND", T::String, 20, true}, {"FAB_LIEFERDATUM", T::Date, 0, true}, {"FAB_LIEFERTEXT", T::String, 50, false},
        {"FAB_GLASLIEFERDATUM", T::Date, 0, true}, {"FAB_GLASLIEFERTEXT", T::String, 50, false},
        {"FAB_ROLLADENLIEFERDATUM", T::Date, 0, true}, {"FAB_ROLLADENLIEFERTEXT", T::String, 50, false},
        {"FAB_FERTIGUNGBEGINN", T::Date, 0, true}, {"FAB_FERTIGUNGTEXT", T::String, 50, false},
        {"FAB_MONTAGEBEGINN", T::Date, 0, true}, {"FAB_MONTAGETEXT", T::String, 50, false},
        {"FAB_TOUR", T::String, 100, true},
    };
    // Has to match the length of the table above, as the loop reads both by the same index.
    ASSERT_EQ(def->GetColumnCount(), 29);
    for (int i = 0; i < 29; ++i) {
        const Col& c = cols[i];
        const Y_ColumnDef* col = def->GetColumn(i);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(col->GetName(), c.name);
        EXPECT_EQ(col->GetType(), c.type);
        if (c.type == T::String) {
            EXPECT_EQ(col->GetMaxLength(), c.size);
        }
        EXPECT_EQ(col->AllowsNull(), c.null);
    }
    EXPECT_EQ(def->GetPrimaryKeyIndex(), 0);

    // Each index covers one column and none is unique, so the table itself does not stop two
    // documents from sharing a number or a sales id.
    const char* const indexes[][2] = {
        {"INDEX_FAB_LOVBELEGID_ASC", "FAB_ID_LOVBELEG"}, {"INDEX_FAB_VORGANGNR_ASC", "FAB_VORGANGNR"},
        {"INDEX_FAB_BELEGID_ASC", "FAB_ID_BELEG"}, {"INDEX_FAB_BELEGNR_ASC", "FAB_BELEGNR"},
        {"INDEX_FAB_IBELEGART_ASC", "FAB_IBELEGART"}, {"INDEX_FAB_BEZEICHNUNG_ASC", "FAB_BEZEICHNUNG"},
        {"INDEX_FAB_IFSTATUS_ASC", "FAB_IFBELEGSTATUS"}, {"INDEX_FAB_GPIDENTNR_ASC", "FAB_GPIDENTNR"},
        {"INDEX_FAB_VORNAME_ASC", "FAB_VORNAME"}, {"INDEX_FAB_NAME_ASC", "FAB_NAME"},
        {"INDEX_FAB_STRASSE_ASC", "FAB_STRASSE"}, {"INDEX_FAB_PLZ_ASC", "FAB_PLZ"}, {"INDEX_FAB_ORT_ASC", "FAB_ORT"},
        {"INDEX_FAB_LAND_ASC", "FAB_LAND"}, {"INDEX_FAB_LIEFERTERMIN", "FAB_LIEFERDATUM"},
        {"INDEX_FAB_LIEFERTEEXT", "FAB_LIEFERTEXT"}, {"INDEX_FAB_GLASLIEFERTERMIN", "FAB_GLASLIEFERDATUM"},
        {"INDEX_FAB_GLASLIEFERTEEXT", "FAB_GLASLIEFERTEXT"}, {"INDEX_FAB_ROLLADENLIEFERTERMIN", "FAB_ROLLADENLIEFERDATUM"},
        {"INDEX_FAB_ROLLADENLIEFERTEEXT", "FAB_ROLLADENLIEFERTEXT"}, {"INDEX_FAB_FERTIGUNGBEGINN", "FAB_FERTIGUNGBEGINN"},
        {"INDEX_FAB_FERTIGUNGTEXT", "FAB_FERTIGUNGTEXT"}, {"INDEX_FAB_MONTAGEBEGINN", "FAB_MONTAGEBEGINN"},
        {"INDEX_FAB_MONTAGETEXT", "FAB_MONTAGETEXT"}, {"INDEX_FAB_URAUFTRAGNR_ASC", "FAB_URAUFTRAGNR"},
        {"INDEX_FAB_TOUR_ASC", "FAB_TOUR"},
    };
    ASSERT_EQ(def->GetIndexCount(), 26);
    for (int i = 0; i < 26; ++i) {
        const Y_IndexDef* idx = def->GetIndex(i);
        EXPECT_EQ(idx->GetName(), indexes[i][0]);
        EXPECT_EQ(idx->GetColumn(), indexes[i][1]);
        EXPECT_FALSE(idx->IsUnique());
        EXPECT_TRUE(idx->IsAscending());
    }

    // Repeated calls hand out the same object, so callers may keep the pointer but must not delete
    // it.
    const Y_DataContainerDef* cached = Beleg::GetStaticDataContainerDef();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Beleg::GetStaticDataContainerDef(), cached);
    EXPECT_EQ(cached->GetColumnCount(), 29);
}

// The flag after the id decides which id is meant: true fills the sales document's id, false the
// document's own. The other id stays null.
TEST(FertigungsBeleg, ConstructorsSetOnlyWhatTheySay)
{
    const Beleg bySales(Y_ID(77), true);
    EXPECT_EQ(bySales.GetBelegId(), X_Id(Y_ID(77)));
    EXPECT_TRUE(bySales.GetYid().IsNull());
    const Beleg byOwn(Y_ID(77), false);
    EXPECT_EQ(byOwn.GetYid(), X_Id(Y_ID(77)));
    EXPECT_TRUE(byOwn.GetBelegId().IsNull());
    const Beleg byNr("B-1", Y_AtVKBelegArt::KeyAuftrag);
    EXPECT_EQ(byNr.GetBelegNr().Get(), "B-1");
    EXPECT_EQ(byNr.GetBelegArt().Get(), Y_AtVKBelegArt::KeyAuftrag);

    // Taking a workspace, even a null one, makes a new document with status UNKNOWN. The three
    // constructors above leave the status null instead, which suits their use as search samples
    // carrying only a key.
    const Beleg fresh(Y_ID(5), static_cast<IWorkSpace*>(nullptr));
    EXPECT_EQ(fresh.GetFBelegStatus().Get(), "UNKNOWN");
    EXPECT_EQ(fresh.GetYid(), X_Id(Y_ID(5)));
    for (const Beleg* b : {&bySales, &byOwn, &byNr}) EXPECT_TRUE(b->GetFBelegStatusKey().IsNull());
    Y_DataContainer row;
    bySales.ToDataContainer(&row);
    // A status without a key reaches the row as null and not as some default number.
    EXPECT_TRUE(row.GetAt(10)->IsNull());   // FAB_IFBELEGSTATUS
    EXPECT_EQ(Beleg::GetStdFetchSize(), 400);
    EXPECT_EQ(Beleg::GetLockTableName(), "FERTIGUNGSBELEG");
    EXPECT_EQ(Y_DorvFertigungsBelegListe().GetMinMapSize(), 500);
}

// Clearing keeps the three ids, so the object still stands for the same record, and resets the
// other fields to their empty form.
TEST(FertigungsBeleg, SetEmptyKeepsIdsAndClearsTheRest)
{
    Beleg b(Y_ID(12), false);
    Fill(b);
    b.SetSortByBelegNr(true);
    b.SetEmpty();
    EXPECT_EQ(b.GetYid(), X_Id(Y_ID(12)));
    EXPECT_EQ(b.GetBelegId(), X_Id(Y_ID(900001)));
    EXPECT_EQ(b.GetLovBelegId(), X_Id(Y_ID(4711)));
    EXPECT_TRUE(b.IsLieferDatumNull() && b.IsGlasLieferDatumNull() && b.IsRolladenLieferDatumNull() &&
                b.IsFertigungsDatumNull() && b.IsMontageBeginnNull());
    // Texts must come out empty and not null, unlike the dates above, which have no empty value
    // other than null.
    for (const X_String& text : {b.GetBelegNr(), b.GetBezeichnung(), b.GetLieferText(), b.GetMontageText(), b.GetTour(),
                                 b.GetLand(), b.GetAnschrift().GetName()}) {
        EXPECT_FALSE(text.IsNull());
        EXPECT_TRUE(text.Get().IsEmpty());
    }
    EXPECT_EQ(b.GetFBelegStatus().Get(), "UNKNOWN");
    Y_DataContainer row;
    b.ToDataContainer(&row);
    EXPECT_TRUE(row.GetContextAt(6) && row.GetContextAt(6)->IsSortColumn());   // the sort mark stays
}

// Writes a document to a row and reads it back, then checks the sort mark and the cases in which
// nothing may be read.
TEST(FertigungsBeleg, DataContainerMappingAndSortContext)
{
    Beleg b(Y_ID(31), false);
    Fill(b);
    Y_DataContainer row;
    b.ToDataContainer(&row);
    EXPECT_EQ(row.GetTableName(), "FERTIGUNGSBELEG");
    ASSERT_EQ(row.GetCount(), 29);
    // Kind and status are stored as numbers, 30 and 7 here, while the document and its exchange
    // item use text keys.
    EXPECT_EQ(row.GetAt(7)->ToString(), "30");   // works order
    EXPECT_EQ(row.GetAt(10)->ToString(), "7");   // partly finished
    EXPECT_EQ(row.GetAt(17)->ToString(), "Österreich");
    // The number column has its context even when no sorting is wanted; only the flag in it
    // changes.
    ASSERT_NE(row.GetContextAt(6), nullptr);
    EXPECT_FALSE(row.GetContextAt(6)->IsSortColumn());

    Beleg back;
    back.FromDataContainer(&row);
    ExpectSameStoredFields(b, back);

    // The mark sits on the document and shows in rows written afterwards, so each setting needs a
    // row of its own.
    b.SetSortByBelegNr(true);
    Y_DataContainer sorted;
    b.ToDataContainer(&sorted);
    ASSERT_NE(sorted.GetContextAt(6), nullptr);
    EXPECT_TRUE(sorted.GetContextAt(6)->IsSortColumn());
    EXPECT_TRUE(sorted.GetContextAt(6)->IsAscending());
    b.SetSortByBelegNr(false);
    Y_DataContainer plain;
    b.ToDataContainer(&plain);
    EXPECT_FALSE(plain.GetContextAt(6)->IsSortColumn());

    // A kind key without database key writes null.
    Beleg odd;
    odd.SetBelegArt("KEINE_ART");
    Y_DataContainer oddRow;
    odd.ToDataContainer(&oddRow);
    EXPECT_TRUE(oddRow.GetAt(7)->IsNull());

    Beleg untouched;
    untouched.SetBelegNr("bleibt");
    // The table name is compared with its case, so a row under the lower-case name is ignored. The
    // number and the null sales id checked below show that nothing was taken from it.
    row.SetTableName("fertigungsbeleg");   // another table, however close
    untouched.FromDataContainer(&row);
    untouched.FromDataContainer(nullptr);
    // A null target is ignored, just like the null source one line above.
    b.ToDataContainer(nullptr);
    EXPECT_EQ(untouched.GetBelegNr().Get(), "bleibt");
    EXPECT_TRUE(untouched.GetBelegId().IsNull());
}

TEST(FertigungsBeleg, BackupCloneVisitAndStringKey)
{
    Beleg b(Y_ID(40), false);
    Fill(b);
    Beleg backup;
    // Saving copies the document into the backup, and rejecting copies the backup over the
    // document. Description and status are changed in between, so both have to come back.
    ASSERT_TRUE(b.SaveData(&backup));
    b.SetBezeichnung("geändert");
    b.SetFBelegStatus_Fertig();
    ASSERT_TRUE(b.RejectData(&backup));
    EXPECT_EQ(b.GetBezeichnung().Get(), "Fenster Süd – Erdgeschoß");
    EXPECT_TRUE(b.GetFBelegStatus().IstTeilFertig());
    EXPECT_FALSE(b.SaveData(nullptr));
    EXPECT_FALSE(b.RejectData(nullptr));

    // Clone makes a new, empty document of the same type and not a copy, as the null number shows.
    // To duplicate the contents, use SaveData or the copy constructor.
    std::unique_ptr<IStorable> clone = b.Clone(nullptr);
    ASSERT_NE(dynamic_cast<Beleg*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<Beleg*>(clone.get())->GetBelegNr().IsNull());
    EXPECT_NE(dynamic_cast<Y_DorvFertigungsBelegListe*>(b.CloneList(nullptr).get()), nullptr);
    // The class name passed in does not matter; a document always creates a document.
    EXPECT_NE(dynamic_cast<Beleg*>(b.CreateObject(nullptr, "Irgendwas").get()), nullptr);
    EXPECT_FALSE(b.Reload());   // no workspace

    CountingVisitor v;
    EXPECT_TRUE(b.Visit(&v));
    EXPECT_EQ(v.seen, &b);
    // With the answer switched, Visit has to return false although the call itself went through.
    v.answer = false;
    EXPECT_FALSE(b.Visit(&v));
    EXPECT_EQ(v.calls, 2);
    // A null visitor gives false instead of a crash.
    EXPECT_FALSE(b.Visit(nullptr));

    const Y_LStringW works = Y_AtVKBelegArt::BetriebsAuftrag().GetT();
    const Y_LStringW order = Y_AtVKBelegArt::Auftrag().GetT();
    // The key joins the kind's display text, not its internal key, with a slash and the number.
    EXPECT_EQ(b.GetStringKey(), works + "/BA'10023");
    // Order, invoice and a key nobody knows all display as an order; the works order is the one
    // kind tested with a text of its own.
    for (const char* kind : {Y_AtVKBelegArt::KeyAuftrag, Y_AtVKBelegArt::KeyRechnung, "FREMD"}) {
        b.SetBelegArt(kind);
        EXPECT_EQ(b.GetBelegArtT(), order) << kind;
    }
    EXPECT_EQ(Beleg().GetStringKey(), order + "/");

    Y_DorvFertigungsBelegListe list;
    // The list accepts foreign records, but GetElement returns null for them, as it does for an
    // index past the end. A null therefore does not mean that the list is finished: the document
    // at index 1 follows one.
    list.AddElement(std::make_unique<OtherRecord>());
    list.AddElement(std::make_unique<Beleg>(Y_ID(3), false));
    EXPECT_EQ(list.GetElement(0), nullptr);
    ASSERT_NE(list.GetElement(1), nullptr);
    EXPECT_EQ(list.GetElement(2), nullptr);
    EXPECT_EQ(list.GetElement(1)->GetYid(), X_Id(Y_ID(3)));
}

// The argument controls the extras: 0 gives the plain description, 1 adds the address as an
// exchange item.
TEST(FertigungsBeleg, ObjectInfoAndIdentity)
{
    Beleg b(Y_ID(50), false);
    Fill(b);
    Y_VeltoObjInfo plain;
    ASSERT_TRUE(b.GetObjInfo(plain, 0));
    EXPECT_EQ(plain.GetObjId(), Y_ID(50));
    // The type is the internal kind key, unlike the display text used in the string key.
    EXPECT_EQ(plain.GetTyp(), Y_AtVKBelegArt::KeyBetriebsAuftrag);
    EXPECT_EQ(plain.GetNr(), "BA'10023");
    EXPECT_EQ(plain.GetBezeichnung(), "Fenster Süd – Erdgeschoß");
    EXPECT_EQ(plain.GetAdditionalDataCount(), 0);

    std::unique_ptr<Y_VeltoObjInfo> withAddress = b.CreateObjInfo(1);
    ASSERT_EQ(withAddress->GetAdditionalDataCount(), 1);
    const Y_ExchangeItemClass* address = withAddress->GetAdditionalData(0);
    EXPECT_EQ(address->GetName(), "anschrift");
    EXPECT_EQ(address->GetItemValue("ort")->GetStringValue(), "Görlitz");

    // An identity wraps the object description and adds version and client identification, which
    // come from the system settings and not from the document.
    std::unique_ptr<Y_VeltoIdentity> identity = b.CreateVeltoIdentity(0);
    EXPECT_TRUE(identity->GetKind().IstFertigung());
    EXPECT_EQ(identity->GetObjInfo().GetNr(), "BA'10023");
    ISystemSettings* system = YGetSettings()->GetSystemSetting();
    EXPECT_EQ(identity->GetVersionIdent(), system->GetVersionIdent());
    EXPECT_EQ(identity->GetMandatorIdent(), system->GetMandatorIdent());
}

// ---- persistence against a real database ----

class FertigungsBelegDb : public ::testing::Test {
protected:
    // The database must be open before the table is registered, and the workspace comes last
    // because it works on both. If an assertion fails here, the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Beleg::GetStaticDataContainerDef()));
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
    }
    // Inserts in one transaction; the workspace takes the document over.
    bool Insert(std::unique_ptr<Beleg> b)
    {
        // The store gets only a plain pointer; until the commit has succeeded the document still
        // belongs to b, so each early return frees it.
        Y_DataStore store;
        store.Insert(b.get());
        if (!m_ws->BeginTransaction(Y_LockList())) return false;
        if (!m_ws->Store(store)) {
            // Ends the transaction that was begun above, so a failed store does not leave it open
            // for later calls.
            m_ws->RollbackTransaction();
            return false;
        }
        if (!m_ws->CommitTransaction()) return false;
        // From the commit on the workspace owns the document. Letting go earlier would leak it on
        // failure, and not letting go would delete it twice.
        b.release();
        return true;
    }

    // The order matters, as members are destroyed from last to first: the workspace goes before
    // the database it points to, and the database before the directory holding its file.
    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;
};

TEST_F(FertigungsBelegDb, RoundTripOfEveryColumnAndEachLookup)
{
    auto b = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), m_ws.get());
    Fill(*b);
    // A copy is needed because Insert takes the original away and b is null afterwards.
    const Beleg expected = *b;
    ASSERT_TRUE(Insert(std::move(b)));

    // A second workspace reads the row from the file, not from the first one's objects.
    Y_WorkSpace other(&m_db);
    // A sample with nothing but the own id set is enough to find the row.
    const Beleg own(expected.GetYid().Get(), false);
    const Beleg* byId = dynamic_cast<const Beleg*>(other.Find(&own));
    ASSERT_NE(byId, nullptr);
    ExpectSameStoredFields(expected, *byId);
    EXPECT_FALSE(byId->GetModUser().IsNull());
    EXPECT_FALSE(byId->GetTimestamp().IsNull());

    // Another fresh workspace, so the lookup by sales id cannot be served by an object loaded for
    // the lookup before.
    Y_WorkSpace third(&m_db);
    const Beleg sales(Y_ID(900001), true);
    const Beleg* bySales = dynamic_cast<const Beleg*>(third.Find(&sales));
    ASSERT_NE(bySales, nullptr);
    EXPECT_EQ(bySales->GetYid(), expected.GetYid());
    const Beleg byNumber("BA'10023", Y_AtVKBelegArt::KeyBetriebsAuftrag);
    // The same pointer is expected, not just equal contents: within one workspace a row has one
    // object, whichever key finds it.
    EXPECT_EQ(third.Find(&byNumber), bySales);
    // The number alone does not identify a document; with another kind the same number finds
    // nothing.
    const Beleg wrongKind("BA'10023", Y_AtVKBelegArt::KeyAuftrag);
    EXPECT_EQ(third.Find(&wrongKind), nullptr);
}

// A document holding only its id must be accepted by the table, so the columns that refuse null
// have to get a value, such as the empty text for assembly.
TEST_F(FertigungsBelegDb, ClearedDocumentInsertsAndNullsComeBackNull)
{
    auto b = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), m_ws.get());
    // Read before the move, since b no longer points to the document after the insert.
    const Y_ID id = b->GetYid().Get();
    ASSERT_TRUE(Insert(std::move(b)));

    Y_WorkSpace other(&m_db);
    const Beleg sample(id, false);
    const Beleg* back = dynamic_cast<const Beleg*>(other.Find(&sample));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetLieferDatum().IsNull());
    EXPECT_TRUE(back->GetBelegId().IsNull());
    EXPECT_TRUE(back->GetLovBelegId().IsNull());
    EXPECT_FALSE(back->GetMontageText().IsNull());
    EXPECT_TRUE(back->GetMontageText().Get().IsEmpty());
    EXPECT_TRUE(back->GetBelegArt().IsNull());        // no database key for a cleared kind
    EXPECT_TRUE(back->GetFBelegStatusKey().IsNull());  // nor for "UNKNOWN"
}

TEST_F(FertigungsBelegDb, ListLoadsDocumentsSortedByNumber)
{
    // Inserted in an order that differs from the sorted one, so the result cannot come out right
    // by chance.
    for (const char* nr : {"9-100", "10-200", "B-7"}) {
        auto b = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), m_ws.get());
        b->SetBelegNr(nr);
        b->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        ASSERT_TRUE(Insert(std::move(b)));
    }
    // Only the kind is set on the search document; its unset number does not narrow the search, so
    // all three documents are found.
    Beleg prototype(static_cast<IWorkSpace*>(nullptr));
    prototype.SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
    std::unique_ptr<IStorableSequenz> found = m_ws->MultiFind(&prototype, Beleg::GetStdFetchSize(), false);
    auto* list = dynamic_cast<Y_DorvFertigungsBelegListe*>(found.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetAnzahl(), 3);
    list->Sort(&Beleg::CompareByBelegNr, true);
    // Sorted as text and not by value: 1 comes before 9 and digits before letters, which puts
    // 10-200 ahead of 9-100 and B-7 last.
    EXPECT_EQ(list->GetElement(0)->GetBelegNr().Get(), "10-200");
    EXPECT_EQ(list->GetElement(1)->GetBelegNr().Get(), "9-100");
    EXPECT_EQ(list->GetElement(2)->GetBelegNr().Get(), "B-7");
    // A document loaded through a workspace can be read again, whereas Reload returns false for
    // one that has none.
    ASSERT_TRUE(list->GetElement(0)->Reload());
}
