/*
 * Covers planning definitions, lists of them, and the planning rows built for production
 * positions. Definitions and lists are sent through the binary archive and the named exchange form
 * and compared afterwards, with old, newer and truncated archives as special cases.
 * FillDefinition, Stored and ExpectSameContent carry the definition tests: fill, store, load,
 * compare. The row tests follow the same path with sample rows and also check lookup, insertion
 * and the handing over of rows between owners. The loaders differ in how they treat a newer
 * version or a broken archive, and the tests pin down these differences.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFPlanungHelper.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "model/AuftragSample.h"
#include "support/TestSupport.h"

namespace {

const Y_RGBA_Value Black(0, 0, 0, 255);

// A definition with every field changed from its defaults.
void FillDefinition(Y_DorvFPlanung& d)
{
    // The four quantities 40, 3, 10 and 7 and the three colours all differ, so two fields swapped
    // in a copy or an archive would be noticed. The umlaut and dash in the name, the apostrophe in
    // the filter value and the alpha of 128 check that text and transparency survive as well.
    d.SetKey("RAHMEN");
    d.SetBezeichnung("Rahmen je Tag – ü");
    d.GetFilterForChange().AddEntry(Y_QueryEntry("FAP_POS_WARENGRP", Y_QueryOperator::Equal, {"FE'1"}));
    d.SetPlanungsEinheit(Y_AtFPlanungsEinheiten::StueckRahmen().GetT());
    d.SetAufzaehlungFilter("DK;*Kipp*");
    d.SetMaxFAMenge(40);
    d.SetMaxTEMenge(3);
    d.SetTeilMenge(10);
    d.SetMaxHIMenge(7);
    d.SetRGB_FarbeFAMenge(Y_RGBA_Value(255, 0, 0));
    d.SetRGB_FarbeTEMenge(Y_RGBA_Value(0, 255, 0, 128));
    d.SetRGB_FarbeHIMenge(Y_RGBA_Value(0, 0, 255));
}

// The id is left out on purpose: CopyData and the exchange form keep or assign another id, so
// callers compare it separately. The token list is compared apart from the filter text because it
// is stored data of its own and can be empty while the text is set.
void ExpectSameContent(const Y_DorvFPlanung& a, const Y_DorvFPlanung& b)
{
    EXPECT_EQ(a.GetKey(), b.GetKey());
    EXPECT_EQ(a.GetBezeichnung(), b.GetBezeichnung());
    EXPECT_TRUE(a.GetFilter() == b.GetFilter());
    EXPECT_EQ(a.GetPEinheitBDKey(), b.GetPEinheitBDKey());
    EXPECT_EQ(a.GetAufzaehlungFilter(), b.GetAufzaehlungFilter());
    EXPECT_EQ(a.GetAufzFilterListe(), b.GetAufzFilterListe());
    EXPECT_EQ(a.GetMaxFAMenge(), b.GetMaxFAMenge());
    EXPECT_EQ(a.GetMaxTEMenge(), b.GetMaxTEMenge());
    EXPECT_EQ(a.GetTeilMenge(), b.GetTeilMenge());
    EXPECT_EQ(a.GetMaxHIMenge(), b.GetMaxHIMenge());
    EXPECT_EQ(a.GetRGB_FarbeFAMenge(), b.GetRGB_FarbeFAMenge());
    EXPECT_EQ(a.GetRGB_FarbeTEMenge(), b.GetRGB_FarbeTEMenge());
    EXPECT_EQ(a.GetRGB_FarbeHIMenge(), b.GetRGB_FarbeHIMenge());
}

Y_Archive Stored(const Y_DorvFPlanung& d)
{
    Y_Archive ar;
    d.StoreToArchive(ar, nullptr);
    // Puts the archive back to its start so that the caller can load from it at once; the content
    // stays.
    ar.Reset();
    return ar;
}

}  // namespace

TEST(FPlanung, NewDefinitionAndSetEmptyKeepIdAndColours)
{
    Y_DorvFPlanung d(Y_ID(7));
    EXPECT_EQ(d.GetYid(), Y_ID(7));
    EXPECT_EQ(d.GetRGB_FarbeFAMenge(), Black);
    EXPECT_EQ(d.GetPEinheitBDKey(), 1);
    EXPECT_TRUE(d.GetKey().IsEmpty());
    EXPECT_TRUE(d.GetAufzFilterListe().IsEmpty());
    EXPECT_EQ(d.GetMaxFAMenge() + d.GetMaxTEMenge() + d.GetTeilMenge() + d.GetMaxHIMenge(), 0);

    // Filling first makes the effect of SetEmpty visible: MaxHIMenge falls from 7 to 0 and the
    // unit returns to its default 1, while id and colours are kept.
    FillDefinition(d);
    d.SetEmpty();
    EXPECT_EQ(d.GetYid(), Y_ID(7));
    EXPECT_EQ(d.GetRGB_FarbeFAMenge(), Y_RGBA_Value(255, 0, 0));   // colours stay
    EXPECT_EQ(d.GetPEinheitBDKey(), 1);
    EXPECT_EQ(d.GetFilter().GetEntryCount(), 0);
    EXPECT_TRUE(d.GetAufzaehlungFilter().IsEmpty());
    EXPECT_TRUE(d.GetAufzFilterListe().IsEmpty());
    EXPECT_EQ(d.GetMaxHIMenge(), 0);

    Y_String_Array units{"schon da"};
    EXPECT_TRUE(d.GetPlanungsEinheitenListe(units));
    // One entry was there before and 20 units are appended, hence 21; a caller that wants just the
    // units has to pass an empty array.
    EXPECT_EQ(units.GetSize(), 21);   // appended to what the list held
    EXPECT_EQ(units.GetAt(0), "schon da");
}

TEST(FPlanung, EnumerationFilterTokens)
{
    // A filter is cut at semicolons, and each part becomes a token with | in front for a match at
    // the start and # behind for a match at the end. An asterisk on a side drops the mark there:
    // "DK*" gives "|DK", "*Kipp" gives "Kipp#" and "*DK*" gives plain "DK". An empty part in the
    // middle yields "|#", but a semicolon at the very end adds no token.
    struct Case {
        const char* filter;
        std::vector<const char*> tokens;
    };
    const Case cases[] = {
        {"DK", {"|DK#"}},
        {"DK;Kipp;Dreh", {"|DK#", "|Kipp#", "|Dreh#"}},
        {"*DK*", {"DK"}},
        {"DK*;*Kipp", {"|DK", "Kipp#"}},
        {"DK;;Kipp", {"|DK#", "|#", "|Kipp#"}},
        {"DK;Kipp;", {"|DK#", "|Kipp#"}},
        {";DK;Kipp", {"|;DK;Kipp#"}},   // no cut before the first character
        {"Grün Ä", {"|Grün Ä#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Y_DorvFPlanung d;
        // The first filter leaves two tokens behind, so an implementation that appended would fail
        // the size check for every row.
        d.SetAufzaehlungFilter("alt;er");   // replaced as a whole
        d.SetAufzaehlungFilter(c.filter);
        ASSERT_EQ(d.GetAufzFilterListe().GetSize(), static_cast<int>(c.tokens.size()));
        for (std::size_t i = 0; i < c.tokens.size(); ++i) EXPECT_EQ(d.GetAufzFilterListe().GetAt(int(i)), c.tokens[i]);
    }
    Y_DorvFPlanung d;
    d.SetAufzaehlungFilter("DK");
    d.SetAufzaehlungFilter("");   // an empty filter leaves the tokens
    EXPECT_EQ(d.GetAufzFilterListe().GetSize(), 1);
}

TEST(FPlanung, CopyDataAndCreateCopy)
{
    Y_DorvFPlanung source(Y_ID(1));
    FillDefinition(source);
    Y_DorvFPlanung target(Y_ID(2));
    target.CopyData(&source);
    EXPECT_EQ(target.GetYid(), Y_ID(2));
    ExpectSameContent(source, target);
    // A null source is ignored: the target keeps the content copied just before.
    target.CopyData(nullptr);
    ExpectSameContent(source, target);

    // Unlike CopyData, CreateCopy takes over the id too, so source and copy cannot be told apart
    // by it.
    const std::unique_ptr<Y_DorvFPlanung> copy = source.CreateCopy();
    EXPECT_EQ(copy->GetYid(), Y_ID(1));
    ExpectSameContent(source, *copy);
}

TEST(FPlanung, ArchiveRoundTripAndVersions)
{
    Y_DorvFPlanung d(Y_ID(99));
    FillDefinition(d);
    Y_Archive ar = Stored(d);
    // ArchiveSize has to predict exactly the number of bytes StoreToArchive writes, and the first
    // of these is the layout version, currently 2.
    EXPECT_EQ(ar.GetSize(), d.ArchiveSize(nullptr));
    EXPECT_EQ(ar.GetBytes()[0], 2);
    Y_DorvFPlanung back;
    ErrorSinkScope errors;
    ASSERT_TRUE(back.LoadFromArchive(ar, nullptr));
    EXPECT_EQ(back.GetYid(), Y_ID(99));
    ExpectSameContent(d, back);
    EXPECT_TRUE(errors.sink.Errors().empty());

    // Version 1 has no tokens: they come out empty although the filter is set.
    Y_Archive v1;
    // The old layout is written by hand, field by field, since StoreToArchive writes the current
    // one. The order matters: version, id, key, name, query, unit, filter text, four quantities,
    // three colours. The last quantity is 4, which is what GetMaxHIMenge must return below.
    v1.StoreUByte(1);
    v1.StoreId(Y_ID(5));
    v1.StoreString("K");
    v1.StoreString("B");
    Y_QueryObject().StoreToArchive(v1, nullptr);
    v1.StoreInt32(2);
    v1.StoreString("DK;Kipp");
    for (int q : {1, 2, 3, 4}) v1.StoreInt32(q);
    for (int c = 0; c < 3; ++c) Y_RGBA_Value(1, 2, 3).StoreToArchive(v1);
    // Both versions are read in the same old layout; the difference is that 0 is reported as an
    // error and 1 is not.
    for (std::uint8_t version : {std::uint8_t(1), std::uint8_t(0)}) {
        SCOPED_TRACE(int(version));
        std::vector<std::uint8_t> bytes = v1.GetBytes();
        bytes[0] = version;
        Y_Archive in(bytes);
        Y_DorvFPlanung old;
        // Leaves a token in the object, so the empty list below proves that loading an old archive
        // clears tokens and does not just skip them.
        old.SetAufzaehlungFilter("X");
        errors.sink.Clear();
        ASSERT_TRUE(old.LoadFromArchive(in, nullptr));
        EXPECT_EQ(old.GetAufzaehlungFilter(), "DK;Kipp");
        EXPECT_TRUE(old.GetAufzFilterListe().IsEmpty());
        EXPECT_EQ(old.GetPEinheitBDKey(), 2);
        EXPECT_EQ(old.GetMaxHIMenge(), 4);
        EXPECT_EQ(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"), version == 0);
    }

    // A newer version is reported and read in the current layout.
    std::vector<std::uint8_t> bytes = Stored(d).GetBytes();
    // The first byte is the version, so changing it alone makes the archive look newer while the
    // rest still fits layout 2.
    bytes[0] = 3;
    Y_Archive v3(bytes);
    Y_DorvFPlanung newer;
    errors.sink.Clear();
    ASSERT_TRUE(newer.LoadFromArchive(v3, nullptr));
    EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
    ExpectSameContent(d, newer);

    // Cut anywhere, the load fails, is reported and changes nothing.
    const std::vector<std::uint8_t> whole = Stored(d).GetBytes();
    // Runs from an empty archive to one that lacks just its last byte. A load therefore has to
    // read everything before it changes the target, or the late cuts would leave a key behind.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        Y_Archive shortAr(std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(cut)));
        Y_DorvFPlanung target(Y_ID(3));
        errors.sink.Clear();
        EXPECT_FALSE(target.LoadFromArchive(shortAr, nullptr)) << cut;
        EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT")) << cut;
        EXPECT_EQ(target.GetYid(), Y_ID(3));
        EXPECT_TRUE(target.GetKey().IsEmpty());
    }
}

TEST(FPlanungListe, ArchiveFindSwapAndCopy)
{
    Y_DorvFPlanungListe empty;
    Y_Archive ar;
    empty.StoreToArchive(ar, nullptr);
    // The version byte 1 is followed by a count of four bytes, here zero, which makes the 5 bytes
    // ArchiveSize reports.
    EXPECT_EQ(ar.GetBytes(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(empty.ArchiveSize(nullptr), 5);

    Y_DorvFPlanungListe list;
    for (const char* key : {"A", "B", "C"}) {
        std::unique_ptr<Y_DorvFPlanung> d = list.CreateFPlanung();
        EXPECT_TRUE(d->GetYid().IsValid());
        d->SetKey(key);
        // The list takes ownership; from here on the definitions are reached through its elements.
        list.AddTail(std::move(d));
    }
    EXPECT_EQ(list.Anzahl(), 3);
    // The odd start value shows that pFindKey writes the position in both outcomes: the index on a
    // hit and -1 on a miss.
    Y_ListPos pos = 7;
    EXPECT_EQ(list.pFindKey(list.GetElementByIdx(1)->GetYid(), pos), list.GetElementByIdx(1));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(list.pFindKey(Y_ID(424242), pos), nullptr);
    EXPECT_EQ(pos, -1);

    const Y_ID first = list.GetElementByIdx(0)->GetYid();
    list.SwapElements(0, 1);
    EXPECT_EQ(list.GetElementByIdx(0)->GetKey(), "B");
    // The id travels with the element, so the former first definition is now found at index 1.
    EXPECT_EQ(list.GetElementByIdx(1)->GetYid(), first);

    const std::unique_ptr<Y_DorvFPlanungListe> copy = list.CreateCopy();
    ASSERT_EQ(copy->Anzahl(), 3);
    EXPECT_EQ(copy->GetElementByIdx(1)->GetYid(), first);
    // The ids are equal but the objects are not: the copy owns its own definitions, and changing
    // one list leaves the other alone.
    EXPECT_NE(copy->GetElementByIdx(1), list.GetElementByIdx(1));

    Y_Archive stored;
    list.StoreToArchive(stored, nullptr);
    EXPECT_EQ(stored.GetSize(), list.ArchiveSize(nullptr));
    std::vector<std::uint8_t> bytes = stored.GetBytes();
    bytes[0] = 2;   // reported, then read
    Y_Archive in(bytes);
    Y_DorvFPlanungListe back;
    // Puts one definition into the target; the count of 3 after loading shows that old elements
    // are dropped and not kept in front.
    back.AddTail(back.CreateFPlanung());   // replaced
    ErrorSinkScope errors;
    ASSERT_TRUE(back.LoadFromArchive(in, nullptr));
    EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
    ASSERT_EQ(back.Anzahl(), 3);
    EXPECT_EQ(back.GetElementByIdx(2)->GetKey(), "C");
    EXPECT_EQ(back.GetElementByIdx(1)->GetYid(), first);
}

TEST(FPlanungListe, ExchangeFormCarriesContentNotIds)
{
    Y_DorvFPlanungListe list;
    auto d = list.CreateFPlanung();
    FillDefinition(*d);
    const Y_ID id = d->GetYid();
    list.AddTail(std::move(d));
    list.AddTail(list.CreateFPlanung());

    Y_ExchangeItemClass item("einstellung");
    ASSERT_TRUE(list.ToExchangeItem(&item, nullptr));
    // The list does not fill the item directly but adds a sequence under this name, with one
    // "fplanung" class for each definition.
    const Y_ExchangeItemSequence* seq = item.GetItemSequence("fplanungliste");
    ASSERT_NE(seq, nullptr);
    ASSERT_EQ(seq->GetCount(), 2);
    const Y_ExchangeItemClass* first = seq->GetItemClassByIdx(0);
    EXPECT_EQ(first->GetName(), "fplanung");
    EXPECT_EQ(first->GetVersion(), 1);
    const char* const keys[] = {"key", "bezeichnung", "filter", "einheiten", "aufzfilter",
                                "famenge", "temenge", "teilmenge", "himenge", "farben"};
    // The version is not among the ten items, and neither is the id. Names and order are checked
    // one by one because another program may read this form.
    ASSERT_EQ(first->GetCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first->GetItemByIdx(i)->GetName(), keys[i]);

    // Read back from a copy of the item: new ids, same content.
    const std::unique_ptr<Y_ExchangeItem> copy = item.Clone();
    // Reading goes through the base type Y_ExchangeItem, so FromExchangeItem has to find out for
    // itself whether it was given a class.
    Y_DorvFPlanungListe back;
    ASSERT_TRUE(back.FromExchangeItem(copy.get(), nullptr));
    ASSERT_EQ(back.Anzahl(), 2);
    EXPECT_NE(back.GetElementByIdx(0)->GetYid(), id);
    ExpectSameContent(*list.GetElementByIdx(0), *back.GetElementByIdx(0));

    // A missing unit reads as pieces per position; a missing quantity stays as it was.
    Y_ExchangeItemClass sparse("fplanung");
    sparse.AddVersionEntry(1);
    sparse.AddStringValue("key", "K");
    Y_DorvFPlanung target;
    // Unit and quantity start away from their defaults, so the test can tell a reset from a value
    // left alone: the unit goes back to 1, the quantity stays 12.
    target.SetPlanungsEinheit(Y_AtFPlanungsEinheiten::StueckFIB().GetT());
    target.SetMaxFAMenge(12);
    ASSERT_TRUE(target.FromExchangeItem(&sparse, nullptr));
    EXPECT_EQ(target.GetPEinheitBDKey(), 1);
    EXPECT_EQ(target.GetMaxFAMenge(), 12);

    ErrorSinkScope errors;
    // An item without the sequence is a valid empty list: the call succeeds and removes the two
    // definitions held so far. The calls after it are refused because of a wrong item type or a
    // null pointer.
    Y_ExchangeItemClass none("leer");
    EXPECT_TRUE(back.FromExchangeItem(&none, nullptr));
    EXPECT_EQ(back.Anzahl(), 0);
    Y_ExchangeItemSequence notAClass("x");
    EXPECT_FALSE(back.FromExchangeItem(&notAClass, nullptr));
    EXPECT_FALSE(back.ToExchangeItem(&notAClass, nullptr));
    EXPECT_FALSE(back.FromExchangeItem(nullptr, nullptr));
    Y_ExchangeItemClass bad("einstellung");
    // The entry has the right name but is a plain value, not a class, and that makes the whole
    // list fail.
    bad.AddSequence("fplanungliste")->AddItem(std::make_unique<Y_ExchangeValue>("fplanung", 1));
    EXPECT_FALSE(back.FromExchangeItem(&bad, nullptr));
    Y_ExchangeItemClass v2("fplanung");
    // A newer version is refused here, whereas the archive of a definition reports it and reads
    // on.
    v2.AddVersionEntry(2);
    EXPECT_FALSE(target.FromExchangeItem(&v2, nullptr));
}

// ---- planning rows ----

TEST(FPlanungRow, BuiltForPositionCopiedAndCells)
{
    Y_DorvFertigungsPosition pos(Y_ID(77), static_cast<IWorkSpace*>(nullptr));
    Y_DorvFPlanungHelper_Row row(&pos, 4);
    EXPECT_TRUE(row.GetYid().IsValid());
    EXPECT_EQ(row.GetIdFPosition(), Y_ID(77));
    EXPECT_EQ(row.GetFPAnzahl(), 4);
    EXPECT_EQ(row.GetFPosition(), &pos);
    EXPECT_FALSE(row.HasSplitParent());
    EXPECT_FALSE(row.HasSplitChild());
    row.SetIdSplitChild(Y_ID(12));
    EXPECT_TRUE(row.HasSplitChild());

    EXPECT_EQ(row.GetPlanungCol(0), nullptr);
    Y_DorvFPlanungHelper_Col* col = row.AddNewPlanungCol();
    // The pointer col was taken before this second column was added and must stay valid, as the
    // comparison with GetPlanungCol(0) shows.
    row.AddNewPlanungCol()->SetKonfliktHIMenge(true);
    EXPECT_EQ(row.GetAnzahlCol(), 2);
    EXPECT_EQ(row.GetPlanungCol(0), col);
    EXPECT_EQ(col->GetAnzahlEinheiten() + col->GetAnzahlFenster() + col->GetFPAnzahlJeStueck(), 0);
    EXPECT_FALSE(col->HasKonfliktFAMenge() || col->HasKonfliktTEMenge() || col->HasKonfliktHIMenge());
    // Indexes outside the range give null instead of failing; with two columns, 2 is the first one
    // past the end.
    EXPECT_EQ(row.GetPlanungCol(-1), nullptr);
    EXPECT_EQ(row.GetPlanungCol(2), nullptr);
    EXPECT_TRUE(row.GetPlanungCol(1)->HasKonfliktHIMenge());

    // The copy keeps row id, split link and piece count, but not the position pointer or the
    // columns. Its owner has to attach a position and build the columns again.
    const std::unique_ptr<Y_DorvFPlanungHelper_Row> copy = row.CreateCopy();
    EXPECT_EQ(copy->GetYid(), row.GetYid());
    EXPECT_EQ(copy->GetIdSplitChild(), Y_ID(12));
    EXPECT_EQ(copy->GetFPAnzahl(), 4);
    EXPECT_EQ(copy->GetFPosition(), nullptr);
    EXPECT_EQ(copy->GetAnzahlCol(), 0);

    // Attaching a position takes its id; a null position changes nothing.
    Y_DorvFertigungsPosition other(Y_ID(78), static_cast<IWorkSpace*>(nullptr));
    copy->SetFPosition(&other);
    EXPECT_EQ(copy->GetIdFPosition(), Y_ID(78));
    copy->SetFPosition(nullptr);
    EXPECT_EQ(copy->GetFPosition(), &other);
    // Without a position the row has no valid position id, so callers must test the id before
    // looking it up.
    const Y_DorvFPlanungHelper_Row orphan(nullptr, 2);
    EXPECT_FALSE(orphan.GetIdFPosition().IsValid());

    const Y_DorvFPlanungHelper_Item item(3, 2);
    EXPECT_EQ(item.GetRowIdx(), 3);
    EXPECT_FALSE(item.GetKonflikt_Marker());
    EXPECT_EQ(Y_DorvFPlanungHelper_Item().GetRowIdx(), -1);
}

TEST(FPlanungRowListe, ArchiveRoundTripAndListOperations)
{
    Y_DorvFPlanungHelperRowListe empty;
    Y_Archive ar;
    empty.StoreToArchive(ar, nullptr);
    // This list writes version 0, unlike the list of definitions, which starts with 1.
    EXPECT_EQ(ar.GetBytes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));

    Y_DorvFPlanungHelperRowListe rows = SampleRows(3);
    // Gives a row a column before storing. Columns are not archived: the size still matches
    // GetArchiveSize, and the loaded row has none.
    rows.GetElementByIdx(0)->AddNewPlanungCol();
    Y_Archive stored;
    rows.StoreToArchive(stored, nullptr);
    EXPECT_EQ(stored.GetSize(), rows.GetArchiveSize(nullptr));
    // Both version numbers are accepted without a report and read in the same layout.
    for (std::uint8_t version : {std::uint8_t(0), std::uint8_t(1)}) {
        std::vector<std::uint8_t> bytes = stored.GetBytes();
        bytes[0] = version;
        Y_Archive in(bytes);
        Y_DorvFPlanungHelperRowListe back = SampleRows(1);
        ErrorSinkScope errors;
        ASSERT_TRUE(back.LoadFromArchive(in, nullptr));
        EXPECT_TRUE(errors.sink.Errors().empty());
        ExpectSameRows(rows, back);
        EXPECT_EQ(back.GetElementByIdx(0)->GetAnzahlCol(), 0);
        EXPECT_TRUE(back.GetElementByIdx(1)->HasSplitParent());
        EXPECT_TRUE(back.GetElementByIdx(0)->HasSplitChild());
    }

    // Lookup by row id: the earlier of two equal ids.
    rows.AddTail(rows.GetElementByIdx(0)->CreateCopy());
    EXPECT_EQ(rows.GetElementByYid(Y_ID(1000)), rows.GetElementByIdx(0));
    EXPECT_EQ(rows.GetElementByKid(Y_ID(1002)), rows.GetElementByIdx(2));
    EXPECT_EQ(rows.GetElementByYid(Y_ID(1)), nullptr);
    // The row leaves the list alive and the caller owns it. It is the copy with id 1000 added at
    // the end, so three rows remain.
    std::unique_ptr<Y_DorvFPlanungHelper_Row> taken = rows.ExtractAliveAt(3);
    ASSERT_NE(taken, nullptr);
    rows.InsertBefore(0, std::move(taken));
    // After the insertion in front, index 3 is the row with id 1002. Its copy goes behind index 0,
    // giving five rows with 1002 at index 1; removing that brings the original 1000 back to index
    // 1.
    rows.InsertAfter(0, rows.GetElementByIdx(3)->CreateCopy());
    EXPECT_EQ(rows.Anzahl(), 5);
    EXPECT_EQ(rows.GetElementByIdx(1)->GetYid(), Y_ID(1002));
    rows.RemoveAt(1);
    EXPECT_EQ(rows.GetElementByIdx(1)->GetYid(), Y_ID(1000));
}

TEST(FPlanungRowListe, DamagedOrNewerArchiveLeavesAnEmptyUsableList)
{
    Y_DorvFPlanungHelperRowListe rows = SampleRows(3);
    Y_Archive stored;
    rows.StoreToArchive(stored, nullptr);
    const std::vector<std::uint8_t> whole = stored.GetBytes();
    ErrorSinkScope errors;

    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        Y_Archive shortAr(std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(cut)));
        // The target starts with two rows, and a failed load empties it. That differs from a
        // single definition, which keeps its old content.
        Y_DorvFPlanungHelperRowListe back = SampleRows(2);
        errors.sink.Clear();
        EXPECT_FALSE(back.LoadFromArchive(shortAr, nullptr)) << cut;
        EXPECT_EQ(back.Anzahl(), 0) << cut;
        EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT")) << cut;
    }

    std::vector<std::uint8_t> newer = whole;
    newer[0] = 2;
    Y_Archive in(newer);
    errors.sink.Clear();
    // The list held three rows before this call: a version above 1 is refused and still clears
    // them, whereas the list of definitions reads on.
    EXPECT_FALSE(rows.LoadFromArchive(in, nullptr));
    EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
    EXPECT_EQ(rows.Anzahl(), 0);
    rows.AddTail(std::make_unique<Y_DorvFPlanungHelper_Row>());   // still usable
    EXPECT_EQ(rows.Anzahl(), 1);

    // A count larger than the rows that follow is refused before anything is read.
    Y_Archive huge;
    huge.StoreUByte(0);
    // This is the largest count 32 bits with sign can hold; reserving memory for it before
    // comparing it with the bytes left would be very costly.
    huge.StoreInt32(0x7fffffff);
    huge.Reset();
    EXPECT_FALSE(rows.LoadFromArchive(huge, nullptr));
    EXPECT_EQ(rows.Anzahl(), 0);

    // A single row of a newer version is reported and read in the known layout.
    std::vector<std::uint8_t> rowBytes(whole.begin() + 5, whole.begin() + 5 + Y_DorvFPlanungHelper_Row::StoredSize);
    // The row has a version byte of its own, apart from that of the list, and 1 is already newer
    // than the row knows.
    rowBytes[0] = 1;
    Y_Archive rowAr(rowBytes);
    Y_DorvFPlanungHelper_Row row;
    errors.sink.Clear();
    EXPECT_TRUE(row.LoadFromArchive(rowAr, nullptr));
    EXPECT_TRUE(errors.sink.HasKey("YRL_ERR_ARCHIVE_VERSION"));
    EXPECT_EQ(row.GetYid(), Y_ID(1000));
}
