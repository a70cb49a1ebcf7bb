/*
 * Covers the order as a stored object: its table definition, its setters and derived values,
 * copies and backups, and the round trip through a real database. Data passes through a row of 64
 * columns addressed by position, the last of which holds the planning rows as a blob behind a
 * version byte. Much of the care goes into that blob, because a plan that cannot be read must
 * survive a later save unchanged. Copies, backups and exact restores are checked against each
 * other, including what they leave out, such as the selection of positions.
 */
#include <gtest/gtest.h>

#include "model/AuftragSample.h"
#include "support/TestSupport.h"

namespace {

// The order's blob bytes as a row carries them.
std::vector<std::uint8_t> DetailsOf(const Auftrag& a)
{
    Y_DataContainer row;
    a.ToDataContainer(&row);
    // Column 63 is FAX_DETAILS. The cast is unchecked, so the column must hold a blob. The bytes
    // are copied into the result before the row goes away.
    return static_cast<const X_Blob*>(row.GetAt(63))->GetBytes();
}

// An order read from a row whose planning blob holds the given bytes.
void LoadWithDetails(Auftrag& target, const Auftrag& source, const std::vector<std::uint8_t>& bytes)
{
    Y_DataContainer row;
    source.ToDataContainer(&row);
    // The table name has to be carried over, because an order ignores a row that belongs to
    // another table.
    Y_DataContainer changed(row.GetTableName());
    // Columns are found by position, so 0 to 62 are copied in order and the replaced blob follows
    // as number 63.
    for (int i = 0; i < 63; ++i) changed.Add(*row.GetAt(i));
    changed.Add(X_Blob(bytes));
    target.FromDataContainer(&changed);
}

class FertigungsAuftragDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs on a
        // half-opened database. The table must be registered before orders are stored.
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Auftrag::GetStaticDataContainerDef()));
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
    }
    bool Insert(Auftrag* a)
    {
        Y_DataStore store;
        store.Insert(a);
        // The chain stops at the first failure, so a failed Store is not followed by a commit.
        return m_ws->BeginTransaction({}) && m_ws->Store(store) && m_ws->CommitTransaction();
    }
    // The order as a fresh workspace reads it.
    Auftrag* ReadBack(const Y_ID& id, Y_WorkSpace& other)
    {
        // The prototype needs no more than the id to search by. If nothing is found, or the object
        // is of another type, the cast gives null.
        const Auftrag prototype(id);
        return dynamic_cast<Auftrag*>(other.Find(&prototype));
    }
    // Members are destroyed in reverse order: the workspace goes before the database it points to,
    // and the database before the directory that holds its file. Keep this order of declaration.
    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;
};

}  // namespace

TEST(FertigungsAuftragTable, DefinitionColumnsAndIndexes)
{
    const std::unique_ptr<Y_DataContainerDef> def = Auftrag::CreateStaticDataContainerDef();
    EXPECT_EQ(def->GetTableName(), "FERTIGUNGSAUFTRAG");
    EXPECT_EQ(def->GetVersionNumber(), 8);
    // The positions run from 0 to 63 and are used directly elsewhere, so inserting a column would
    // shift the ones after it.
    ASSERT_EQ(def->GetColumnCount(), 64);
    EXPECT_EQ(def->GetPrimaryKeyIndex(), 0);
    using T = Y_ColumnType;
    // Spot checks across the table: kind, size and nullability of the columns that differ.
    struct Col { int no; const char* name; T type; int size; bool null; };
    // Size 0 stands for kinds without a length and is not compared. Nullable here are dates that
    // may be missing, the module mask, the planning number and the blob; texts are stored empty
    // instead of null.
    const Col cols[] = {
        {1, "FAX_MODDATE", T::Timestamp, 0, false}, {3, "FAX_IAUFTRAGART", T::Int, 0, false},
        {4, "FAX_AUFTRAGNR", T::String, 50, false}, {6, "FAX_ERFDATUM", T::Date, 0, false},
        {7, "FAX_ERFASSER", T::String, 10, false},  {9, "FAX_AUFTRAGDATUM", T::Date, 0, true},
        {11, "FAX_IDRUCKSTATUS", T::Int, 0, false}, {12, "FAX_DRUCKDATUM", T::Date, 0, true},
        {14, "FAX_BELEG_GPIDENTNR", T::String, 30, false}, {21, "FAX_BELEG_PLZSTRASSE", T::String, 20, false},
        {24, "FAX_BELEG_ORT", T::String, 50, false}, {25, "FAX_BELEG_ISOLAND", T::String, 3, false},
        {26, "FAX_BELEG_LAND", T::String, 20, false}, {32, "FAX_BELEG_EMAILTEXT", T::String, 50, false},
        {33, "FAX_LIEFER_ANREDE", T::String, 50, false}, {50, "FAX_LIEFER_EMAILTEXT", T::String, 50, false},
        {51, "FAX_LIEFERDATUM", T::Date, 0, true}, {60, "FAX_MONTAGETEXT", T::String, 50, false},
        {61, "FAX_TECHNIKMODULE", T::Int, 0, true}, {62, "FAX_FPLANUNG", T::Int, 0, true},
        {63, "FAX_DETAILS", T::Blob, 0, true},
    };
    for (const Col& c : cols) {
        SCOPED_TRACE(c.name);
        const Y_ColumnDef* col = def->GetColumn(c.no);
        EXPECT_EQ(col->GetName(), c.name);
        EXPECT_EQ(col->GetType(), c.type);
        if (c.type == T::String) {
            EXPECT_EQ(col->GetMaxLength(), c.size);
        }
        EXPECT_EQ(col->AllowsNull(), c.null);
    }
    ASSERT_EQ(def->GetIndexCount(), 26);
    EXPECT_EQ(def->GetIndex(14)->GetName(), "FAX_IDX_ON_GPLAND");
    // Despite its name, this index lies on the ISO code and not on the column with the country
    // name.
    EXPECT_EQ(def->GetIndex(14)->GetColumn(), "FAX_BELEG_ISOLAND");
    EXPECT_EQ(def->GetIndex(25)->GetColumn(), "FAX_FPLANUNG");
    const Y_DataContainerDef* cached = Auftrag::GetStaticDataContainerDef();
    // Asking twice must give the same object: the definition is built once and shared, unlike the
    // fresh one made above.
    EXPECT_EQ(Auftrag::GetStaticDataContainerDef(), cached);
    EXPECT_EQ(Auftrag::GetStdFetchSize(), 400);
    EXPECT_EQ(Y_DorvFertigungsAuftragListe().GetMinMapSize(), 500);
}

TEST(FertigungsAuftrag, ConstructorsSetEmptyAndKinds)
{
    const Auftrag sample;
    // The default constructor leaves the kind null, while the one with an id sets UNKNOWN. Neither
    // state counts as one of the three kinds.
    EXPECT_TRUE(sample.GetFAuftragArtKey().IsNull());
    const Auftrag fresh(Y_ID(5), static_cast<IWorkSpace*>(nullptr));
    EXPECT_EQ(fresh.GetFAuftragArtKey().Get(), "UNKNOWN");
    EXPECT_EQ(fresh.GetFAuftragStatusKey().Get(), "UNKNOWN");
    EXPECT_EQ(fresh.GetDruckStatusKey().Get(), "UNKNOWN");
    for (const Auftrag* a : {&sample, &fresh}) EXPECT_FALSE(a->IsFAuftrag() || a->IsGlasFAuftrag() || a->IsSonstFAuftrag());
    EXPECT_EQ(Auftrag(Y_LStringW("FA-1")).GetFAuftragNr(), "FA-1");

    struct KindCase { Y_AtFAuftragArt art; bool av, glas, sonst; };
    // Each kind must answer yes to its own question and no to the other two.
    for (const KindCase& c : {KindCase{Y_AtFAuftragArt::AVFertigung(), true, false, false},
                              KindCase{Y_AtFAuftragArt::GlasFertigung(), false, true, false},
                              KindCase{Y_AtFAuftragArt::SonstigeFertigung(), false, false, true}}) {
        Auftrag a;
        a.SetFAuftragArt(c.art);
        EXPECT_EQ(a.IsFAuftrag(), c.av);
        EXPECT_EQ(a.IsGlasFAuftrag(), c.glas);
        EXPECT_EQ(a.IsSonstFAuftrag(), c.sonst);
    }

    Auftrag a(Y_ID(9), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    Y_DorvFPlanungHelperRowListe rows = SampleRows(2);
    a.SetFPlanungListe(&rows);
    a.SetPositionsSelectionList({Y_ID(1), Y_ID(2)});
    // SetEmpty clears the contents but keeps the identity of the object, so the id and the
    // selected positions remain.
    a.SetEmpty();
    EXPECT_EQ(a.GetYid(), X_Id(Y_ID(9)));
    EXPECT_EQ(a.GetPositionsSelectionList().GetSize(), 2);   // kept
    EXPECT_EQ(a.GetFAuftragArtKey().Get(), "UNKNOWN");
    EXPECT_TRUE(a.GetFAuftragNr().IsEmpty());
    EXPECT_TRUE(a.GetBelegAnschrift().IsEmpty());
    EXPECT_TRUE(a.GetBelegLand().IsEmpty());
    EXPECT_TRUE(a.IsLieferDatumNull());
    EXPECT_TRUE(a.GetTechnikModule().IsNull());
    EXPECT_EQ(a.GetFPlanungListe()->Anzahl(), 0);
    // The blob state goes back to null together with the rows; otherwise the emptied order would
    // look as if it still had a stored plan.
    EXPECT_TRUE(a.IstDetailsNull());
}

TEST(FertigungsAuftrag, DescriptionIsCutByCharacters)
{
    // The two umlauts take two bytes each in UTF-8, so a limit counted in bytes would wrongly
    // shorten this text.
    const Y_LStringW fifty = Y_LStringW(std::string(48, 'x')) + "äö";   // 50 characters, 52 bytes
    struct Case { Y_LStringW given, stored; };
    // Both long cases have 51 characters. The third keeps 47 x and adds three dots; the fourth
    // keeps 46 x and one ß, so the cut falls between characters and not inside one. The result has
    // 50 characters each time.
    const Case cases[] = {
        {"kurz", "kurz"},
        {fifty, fifty},
        {fifty + "ü", Y_LStringW(std::string(47, 'x')) + "..."},
        {Y_LStringW(std::string(46, 'x')) + "ßßßßß", Y_LStringW(std::string(46, 'x')) + "ß..."},
    };
    for (const Case& c : cases) {
        Auftrag a;
        a.SetBezeichnung(c.given);
        EXPECT_EQ(a.GetBezeichnung(), c.stored) << c.given.str();
        EXPECT_LE(a.GetBezeichnung().GetLength(), 50);
    }
}

TEST(FertigungsAuftrag, ModuleMask)
{
    struct Case { std::vector<const char*> keys; int mask; bool y2d, mirl, ro; };
    // The bits are 1 for 2D, 2 for Mirl and 4 for Ro, so veltoro and veltoro3d give 1 + 4 = 5.
    // Keys match without regard to case, and the unknown key fremd adds nothing: 1 + 2 + 4 = 7.
    const Case cases[] = {
        {{"veltoro", "veltoro3d"}, 5, true, false, true},
        {{}, 0, false, false, false},
        {{"VELTOMIRL"}, 2, false, true, false},
        {{"veltoro", "veltomirl", "veltoro3d", "fremd"}, 7, true, true, true},
    };
    for (const Case& c : cases) {
        Y_String_Set keys;
        for (const char* k : c.keys) keys.Add(k);
        Auftrag a;
        a.SetIncludedModulKeys(keys);
        // An empty set gives the mask 0, which means no module. That differs from a mask that was
        // not set, checked below.
        EXPECT_EQ(a.GetTechnikModule().Get(), c.mask);
        EXPECT_EQ(a.IncludesModul_Y2D(), c.y2d) << c.mask;
        EXPECT_EQ(a.IncludesModul_Y3D_Mirl(), c.mirl) << c.mask;
        EXPECT_EQ(a.IncludesModul_Y3D_Ro(), c.ro) << c.mask;
    }
    const Auftrag unset;   // null: the 2D module alone
    EXPECT_TRUE(unset.IncludesModul_Y2D());
    EXPECT_FALSE(unset.IncludesModul_Y3D_Mirl() || unset.IncludesModul_Y3D_Ro());
}

TEST(FertigungsAuftrag, PlanningRowsAndSelection)
{
    Auftrag a;
    Y_DorvFPlanungHelperRowListe none;
    // An empty list is accepted but counts as no plan: the number is 0 and the blob stays null.
    EXPECT_TRUE(a.SetFPlanungListe(&none));
    EXPECT_EQ(a.GetFPlanung().Get(), 0);
    EXPECT_TRUE(a.IstDetailsNull());
    EXPECT_FALSE(a.HasFPlanungListe());

    Y_DorvFPlanungHelperRowListe rows = SampleRows(2);
    // A column is added to the caller's row to show that columns are not taken over; the stored
    // row has none.
    rows.GetElementByIdx(0)->AddNewPlanungCol();
    EXPECT_TRUE(a.SetFPlanungListe(&rows));
    EXPECT_TRUE(a.HasFPlanungListe());
    EXPECT_FALSE(a.IstDetailsNull());
    ExpectSameRows(rows, *a.GetFPlanungListe());
    EXPECT_EQ(a.GetFPlanungListe()->GetElementByIdx(0)->GetAnzahlCol(), 0);
    rows.GetElementByIdx(0)->SetFPAnzahl(99);   // the caller's list stays his
    EXPECT_EQ(a.GetFPlanungListe()->GetElementByIdx(0)->GetFPAnzahl(), 1);
    // The argument is the order's own list. Clearing the target before copying would destroy the
    // source.
    EXPECT_TRUE(a.SetFPlanungListe(a.GetFPlanungListe()));   // its own rows: kept
    EXPECT_EQ(a.GetFPlanungListe()->Anzahl(), 2);
    // Null is refused and leaves the two rows in place; ResetFPlanungListe is the call that
    // removes them.
    EXPECT_FALSE(a.SetFPlanungListe(nullptr));
    EXPECT_EQ(a.GetFPlanungListe()->Anzahl(), 2);
    a.ResetFPlanungListe();
    EXPECT_FALSE(a.HasFPlanungListe());
    EXPECT_TRUE(a.IstDetailsNull());

    a.AddPositionsSelectionList({Y_ID(3), Y_ID(1)});
    // Adding appends at the end and keeps duplicates, so id 3 appears twice; setting replaces the
    // whole list.
    a.AddPositionsSelectionList({Y_ID(3)});
    EXPECT_EQ(a.GetPositionsSelectionList(), (Y_Yid_Array{Y_ID(3), Y_ID(1), Y_ID(3)}));
    a.SetPositionsSelectionList({Y_ID(8)});
    EXPECT_EQ(a.GetPositionsSelectionList(), (Y_Yid_Array{Y_ID(8)}));
    a.ResetPositionsSelectionList();
    EXPECT_TRUE(a.GetPositionsSelectionList().IsEmpty());
}

TEST(FertigungsAuftrag, CountriesAreLookedUpFromTheIsoCode)
{
    Auftrag a;
    a.SetBelegISOLand("AT");
    EXPECT_EQ(a.GetBelegLand(), "Österreich");
    ASSERT_NE(a.GetBelegAnschrift().GetLand(), nullptr);
    // An unknown code clears the name and the country id, so no trace of Austria may remain.
    a.SetBelegISOLand("QQ");
    EXPECT_TRUE(a.GetBelegLand().IsEmpty());
    EXPECT_TRUE(a.GetBelegAnschrift().GetLandId().IsNull());
    a.SetIdLieferLand(Y_ID(276));
    EXPECT_EQ(a.GetLieferISOLand(), "DE");
    // Starting from an unknown id, the code turns empty but the id is kept. The two ways of
    // setting a country differ in this.
    a.SetIdLieferLand(Y_ID(999999));
    EXPECT_TRUE(a.GetLieferISOLand().IsEmpty());
    EXPECT_EQ(a.GetLieferAnschrift().GetLandId().Get(), Y_ID(999999));
}

TEST(FertigungsAuftrag, WorkingCopy)
{
    Auftrag source(Y_ID(41), static_cast<IWorkSpace*>(nullptr));
    Fill(source);
    Y_DorvFPlanungHelperRowListe rows = SampleRows(2);
    source.SetFPlanungListe(&rows);
    source.SetPositionsSelectionList({Y_ID(1)});
    // Selection and changing user are set on the source so that their absence in the copy proves
    // something.
    source.SetModUser(Y_ID(5));

    Auftrag copy;
    ASSERT_TRUE(copy.FillFertigungsAuftragKopie(&source));
    EXPECT_EQ(copy.GetYid(), source.GetYid());
    ExpectSameStoredFields(source, copy);
    ExpectSameRows(*source.GetFPlanungListe(), *copy.GetFPlanungListe());
    // Different addresses show that the rows were copied and not shared, so edits to the working
    // copy cannot reach the source.
    EXPECT_NE(copy.GetFPlanungListe()->GetElementByIdx(0), source.GetFPlanungListe()->GetElementByIdx(0));
    EXPECT_TRUE(copy.HasFPlanungListe());
    EXPECT_TRUE(copy.GetPositionsSelectionList().IsEmpty());
    EXPECT_TRUE(copy.GetModUser().IsNull());
    EXPECT_FALSE(copy.FillFertigungsAuftragKopie(nullptr));
    // Copying an order onto itself succeeds and must not lose the rows on the way.
    EXPECT_TRUE(copy.FillFertigungsAuftragKopie(&copy));
    EXPECT_EQ(copy.GetFPlanungListe()->Anzahl(), 2);
}

TEST(FertigungsAuftrag, PlanningBlobFraming)
{
    Auftrag a(Y_ID(3), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    Y_DataContainer row;
    a.ToDataContainer(&row);
    ASSERT_EQ(row.GetCount(), 64);
    // Without a plan the blob column is null, not a blob with a version byte and no rows.
    EXPECT_TRUE(row.GetAt(63)->IsNull());
    EXPECT_EQ(row.GetAt(3)->ToString(), "1");    // glass
    EXPECT_EQ(row.GetAt(11)->ToString(), "1");   // printed

    Y_DorvFPlanungHelperRowListe rows = SampleRows(2);
    a.SetFPlanungListe(&rows);
    const std::vector<std::uint8_t> bytes = DetailsOf(a);
    // The extra byte is the version in front of the archived rows; its current value is 2.
    ASSERT_EQ(static_cast<int>(bytes.size()), rows.GetArchiveSize(nullptr) + 1);
    EXPECT_EQ(bytes[0], 2);

    ErrorSinkScope errors;
    Auftrag back;
    LoadWithDetails(back, a, bytes);
    // The unchanged bytes are read first, so that the failures provoked below can be put down to
    // the altered ones.
    ExpectSameRows(rows, *back.GetFPlanungListe());
    EXPECT_FALSE(back.IstDetailsNull());
    EXPECT_TRUE(errors.sink.Errors().empty());

    // Older framings carry no rows; a newer one is reported and not guessed at.
    for (std::uint8_t version : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(3)}) {
        SCOPED_TRACE(int(version));
        std::vector<std::uint8_t> framed = bytes;
        // Just the version byte is changed; the rows behind it stay intact, so the framing alone
        // decides whether they are read.
        framed[0] = version;
        Auftrag other;
        errors.sink.Clear();
        LoadWithDetails(other, a, framed);
        EXPECT_EQ(other.GetFPlanungListe()->Anzahl(), 0);
        // The column did hold a blob, so it does not count as null although no rows came out of
        // it.
        EXPECT_FALSE(other.IstDetailsNull());
        EXPECT_EQ(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"), version == 3);
        // A plan this build cannot read is written back as it was read, also through a working copy.
        EXPECT_EQ(other.HasUnreadDetails(), version == 3);
        if (version == 3) {
            EXPECT_EQ(DetailsOf(other), framed);
            Auftrag copy;
            // SaveData has to pass on the unread bytes as well, or saving through a copy would
            // wipe out the plan.
            ASSERT_TRUE(other.SaveData(&copy));
            EXPECT_EQ(DetailsOf(copy), framed);
        }
    }
    // Empty and truncated blobs are reported, leave no rows, and are not overwritten by an empty plan.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(8), bytes.size() - 1}) {
        const std::vector<std::uint8_t> cutBytes(bytes.begin(), bytes.begin() + long(cut));
        Auftrag other;
        errors.sink.Clear();
        LoadWithDetails(other, a, cutBytes);
        EXPECT_EQ(other.GetFPlanungListe()->Anzahl(), 0) << cut;
        EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT")) << cut;
        // An unrelated change is made first, because the order must still write back the damaged
        // bytes exactly as they were.
        other.SetBezeichnung("another change");
        EXPECT_EQ(DetailsOf(other), cutBytes) << cut;
        // A plan set anew replaces them.
        other.SetFPlanungListe(&rows);
        // Setting a plan drops the unread bytes, and the same rows give the same bytes as at the
        // start.
        EXPECT_EQ(DetailsOf(other), bytes) << cut;
    }
}

TEST(FertigungsAuftrag, RejectRestoresEverythingAlsoAnEmptyPlan)
{
    Auftrag a(Y_ID(3), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    a.SetPositionsSelectionList({Y_ID(4)});
    Auftrag backup;
    // The backup is taken while the order has no plan, so rejecting has to remove the rows added
    // later and not just put values back.
    ASSERT_TRUE(a.SaveData(&backup));

    // A second copy serves as the yardstick, independent of the backup that is handed to
    // RejectData.
    Auftrag before;
    before.FillFertigungsAuftragKopie(&a);
    a.SetFAuftragNr("anders");
    a.SetBelegISOLand("AT");
    a.GetLieferAnschriftForChange().SetOrt("Linz");
    a.SetLieferDatumNull();
    Y_DorvFPlanungHelperRowListe rows = SampleRows(2);
    a.SetFPlanungListe(&rows);   // edited rows, not in the backup
    a.SetPositionsSelectionList({Y_ID(5)});
    ASSERT_TRUE(a.RejectData(&backup));
    ExpectSameStoredFields(before, a);
    // The country name follows from the code, so restoring the code must bring the name back too.
    EXPECT_EQ(a.GetBelegLand(), "Deutschland");
    EXPECT_EQ(a.GetFPlanungListe()->Anzahl(), 0);
    EXPECT_TRUE(a.IstDetailsNull());
    EXPECT_FALSE(a.HasFPlanungListe());
    EXPECT_EQ(a.GetPositionsSelectionList(), (Y_Yid_Array{Y_ID(5)}));   // not part of the row

    EXPECT_FALSE(a.SaveData(nullptr));
    EXPECT_FALSE(a.RejectData(nullptr));
    // A row of another table and null pointers are passed over without effect, which the unchanged
    // order number confirms.
    Y_DataContainer foreign("FERTIGUNGSBELEG");
    a.FromDataContainer(&foreign);
    a.FromDataContainer(nullptr);
    a.ToDataContainer(nullptr);
    EXPECT_EQ(a.GetFAuftragNr(), before.GetFAuftragNr());
    EXPECT_FALSE(a.Visit(nullptr));
}

TEST_F(FertigungsAuftragDb, ExactRoundTripThroughTheTable)
{
    // The text has 45 + 7 = 52 characters. Stored are 45 a, two umlauts and three dots, which
    // makes 50 and fills the column exactly.
    const Y_LStringW longText = Y_LStringW(std::string(45, 'a')) + "ÄÖÜäöüß";   // 52 characters
    auto* a = new Auftrag(Y_YidFactory::GetNewYid(), m_ws.get());
    Fill(*a);
    a->SetBezeichnung(longText);
    Y_DorvFPlanungHelperRowListe rows = SampleRows(3);
    a->SetFPlanungListe(&rows);
    ASSERT_TRUE(Insert(a));

    // The second order sets kind, status, print status and entry date, whose columns do not allow
    // null where the definition is checked above. The optional values stay empty to show that null
    // survives the table.
    auto* nulls = new Auftrag(Y_YidFactory::GetNewYid(), m_ws.get());
    nulls->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    nulls->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
    nulls->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
    nulls->SetFAuftragNr("FA-2");
    nulls->SetErfassungsDatum(Y_Date(2027, 1, 2));
    ASSERT_TRUE(Insert(nulls));

    // A second workspace makes the orders come from the table and not from the objects just
    // inserted.
    Y_WorkSpace other(&m_db);
    Auftrag* back = ReadBack(a->GetYid().Get(), other);
    ASSERT_NE(back, nullptr);
    ExpectSameStoredFields(*a, *back);
    EXPECT_EQ(back->GetBezeichnung(), Y_LStringW(std::string(45, 'a')) + "ÄÖ...");
    ExpectSameRows(rows, *back->GetFPlanungListe());
    EXPECT_TRUE(back->HasFPlanungListe());
    EXPECT_FALSE(back->GetModUser().IsNull());
    EXPECT_FALSE(back->GetTimestamp().IsNull());
    EXPECT_EQ(back->GetBelegLand(), "Deutschland");
    EXPECT_EQ(back->GetLieferLand(), "Österreich");
    Y_DataContainer stored, reread;
    a->ToDataContainer(&stored);
    back->ToDataContainer(&reread);
    // Comparing whole rows also covers columns without a check of their own, among them the change
    // date and the blob.
    for (int i = 0; i < 64; ++i) EXPECT_TRUE(stored.GetAt(i)->Equals(*reread.GetAt(i))) << i;

    Auftrag* backNulls = ReadBack(nulls->GetYid().Get(), other);
    ASSERT_NE(backNulls, nullptr);
    ExpectSameStoredFields(*nulls, *backNulls);
    EXPECT_TRUE(backNulls->IsLieferDatumNull());
    EXPECT_TRUE(backNulls->GetTechnikModule().IsNull());
    EXPECT_TRUE(backNulls->IstDetailsNull());
    EXPECT_FALSE(backNulls->HasFPlanungListe());
    // A status date left out comes back as an invalid date and not as some default day.
    EXPECT_TRUE(backNulls->GetFAuftragStatusDatum().IsValid() == false);

    // The list of the table's orders, sorted by number descending.
    Auftrag prototype(static_cast<IWorkSpace*>(&other));
    // False asks for descending order. FA-2 comes first because the hyphen (45) ranks above the
    // apostrophe (39) in FA'2027-0042.
    prototype.SetSortByAuftragNr(false);
    std::unique_ptr<IStorableSequenz> all = other.MultiFind(&prototype, Auftrag::GetStdFetchSize(), false);
    auto* list = dynamic_cast<Y_DorvFertigungsAuftragListe*>(all.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetAnzahl(), 2);
    EXPECT_EQ(list->GetElement(0)->GetFAuftragNr(), "FA-2");
    // With two elements, index 5 is out of range and yields null.
    EXPECT_EQ(list->GetElement(5), nullptr);
}
