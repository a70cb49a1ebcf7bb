/*
 * Tests a set of splitting rules: its binary archive, its exchange form, editing by rule id, and
 * the splitting of positions into groups. One sample set feeds the archive and exchange tests,
 * which write it, read it back and compare, then damage the written form and expect a refusal.
 * Readers must be all or nothing: after a failure the target is as it was before, and the reason
 * has gone to the error handler, where a temporary sink catches it. The last test applies single
 * rules to a small pool of records.
 */
#include <gtest/gtest.h>

#include "YCAS32U.h"
#include "platform/yaf/TestFieldRecord.h"

namespace {

using Op = Y_QueryOperator;

// Builds a rule from a key and derives its texts: "GLAS" gives "Regel GLAS" and the two-character
// mark "GL". The entries are added under EXPECT_TRUE so that a refused one shows up here and not
// as a puzzling result later.
Y_AufteilungsRegel MakeRegel(std::int64_t id, const char* key, std::vector<Y_QueryEntry> filter,
                             std::vector<Y_SortEntry> grouping, std::vector<Y_SortEntry> sorting)
{
    Y_AufteilungsRegel r;
    r.SetYid(Y_ID(id));
    r.SetKey(key);
    r.SetBezeichnung(Y_LStringW("Regel ") + key);
    r.SetKennung(Y_LStringW(key).Left(2));
    for (const Y_QueryEntry& e : filter) EXPECT_TRUE(r.GetFilterQueryObjectForChange().AddEntry(e));
    for (const Y_SortEntry& e : grouping) EXPECT_TRUE(r.GetGruppierungSortObjectForChange().AddEntry(e.fieldKey, e.ascending));
    for (const Y_SortEntry& e : sorting) EXPECT_TRUE(r.GetSortObjectForChange().AddEntry(e.fieldKey, e.ascending));
    return r;
}

// A set with several rules that uses every part of the archive: all kinds of conditions, texts with
// characters outside ASCII, an empty rule, a number range.
Y_BelegAufteilungsVorschrift SampleSet()
{
    // The damage tests depend on these values: the byte offsets there are summed from the lengths
    // of the texts, and the ids 11, 12 and 13 and the order of the rules are used directly. A
    // change here must be carried over.
    Y_BelegAufteilungsVorschrift v;
    v.SetKey("STD");
    v.SetBezeichnung("Fenster und Türen");
    v.SetNummernkreisID(Y_ID(4711));
    v.SetKeyNummernKreis("NK_FAUF");
    v.SetZaehlerReset(true);
    EXPECT_TRUE(v.InsertAufteilungsRegel(MakeRegel(11, "GLAS", {{"ART", Op::Equal, {"Glas"}}, {"BREITE", Op::Between, {"100", "2000"}}},
                                                   {{"FARBE", true}}, {{"POS", false}})));
    EXPECT_TRUE(v.InsertAufteilungsRegel(MakeRegel(12, "TÜR", {{"ART", Op::InList, {"Tür", "Tor"}}, {"NOTIZ", Op::IsNull}}, {}, {{"POS", true}})));
    EXPECT_TRUE(v.InsertAufteilungsRegel(MakeRegel(13, "REST", {}, {}, {})));
    return v;
}

Y_Archive Store(const Y_BelegAufteilungsVorschrift& v)
{
    // ArchiveSize serves as the initial size; the round trip test checks that it equals what is
    // written.
    Y_Archive ar(v.ArchiveSize());
    EXPECT_TRUE(v.StoreToArchive(ar));
    return ar;
}

// Catches reported errors for as long as it lives. The order of the members matters: rec must
// exist before old is initialised, because that step installs rec as the sink. The destructor puts
// the former sink back while rec still exists.
struct RecordingSink {
    Y_RecordingErrorHandler rec;
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&rec);
    ~RecordingSink() { YGetActiveErrorHandler()->SetSink(old); }
};

TEST(BelegAufteilungsVorschrift, ArchiveRoundTrip)
{
    const Y_BelegAufteilungsVorschrift v = SampleSet();
    Y_Archive ar = Store(v);
    EXPECT_EQ(ar.GetSize(), v.ArchiveSize());
    Y_BelegAufteilungsVorschrift back;
    // Moves the read position back to the start; after storing, it stands at the end.
    ar.Reset();
    ASSERT_TRUE(back.LoadFromArchive(ar));
    // Shows that the reader consumes exactly what the writer wrote, which matters when more data
    // follows in the same archive.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_TRUE(back == v);
    EXPECT_TRUE(back.HasNummernKreis());
    // Equality alone would miss a value that is both lost and not compared, so one list with
    // umlauts is checked directly.
    EXPECT_EQ(back.GetRegelAt(1)->GetFilterQueryObject().GetEntry(0)->GetValues(), (std::vector<Y_LStringW>{"Tür", "Tor"}));
}

TEST(BelegAufteilungsVorschrift, TruncatedArchiveFailsAtEveryCut)
{
    const Y_BelegAufteilungsVorschrift v = SampleSet();
    const std::vector<std::uint8_t> bytes = Store(v).GetBytes();
    RecordingSink sink;
    // Runs from the empty archive up to one byte short of the full one, so that a read can break
    // off inside any field.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        Y_Archive ar(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        Y_BelegAufteilungsVorschrift target = SampleSet();
        // Makes the target differ from the archived set, so that even a partly applied load would
        // show in the comparison below.
        target.SetKey("UNTOUCHED");
        const Y_BelegAufteilungsVorschrift before = target;
        // Without this, an error from an earlier cut would satisfy the check for the current one.
        sink.rec.Clear();
        EXPECT_FALSE(target.LoadFromArchive(ar)) << "cut " << cut;
        EXPECT_TRUE(target == before) << "cut " << cut;
        EXPECT_TRUE(sink.rec.HasKey("YRL_ERR_ARCHIVE_CORRUPT")) << "cut " << cut;
    }
}

// Damaged archives: each byte patch must be refused with the set unchanged, never read as garbage.
TEST(BelegAufteilungsVorschrift, CorruptOrForeignArchivesAreRefused)
{
    const Y_BelegAufteilungsVorschrift v = SampleSet();
    const std::vector<std::uint8_t> good = Store(v).GetBytes();
    // Offsets inside the archive: the set's header, then the first rule.
    const std::size_t setHeader = 1 + 4 + 3 + 4 + 18 + 8 + 4 + 7 + 1;   // up to the rule count
    // The terms above are the set's version byte, then texts with a 4-byte length each, the 8-byte
    // number range id and the reset flag. "Fenster und Türen" counts 18 because "ü" takes two
    // bytes. They add up to 50, and the 4-byte rule count follows, so the first rule starts at 54.
    const std::size_t firstRule = setHeader + 4;
    // Version byte, 8-byte id, then the three texts "GLAS", "Regel GLAS" and "GL", each with its
    // length: 37 bytes, so the filter starts at 91.
    const std::size_t firstFilter = firstRule + 1 + 8 + 4 + 4 + 4 + 10 + 4 + 2;
    // Guards the sums above: if the layout or the sample texts change, the test stops here instead
    // of patching some other byte.
    ASSERT_EQ(good[firstFilter], 1);   // the filter's version byte

    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        const char* key;
    };
    // The count patch hits the highest of its four bytes, turning 3 into 0x7f000003, far more
    // rules than the archive can hold. The operator lies behind the first field key, hence the 3
    // for the length of "ART".
    const Case cases[] = {
        {"set of a later version", 0, 2, "YRL_ERR_ARCHIVE_VERSION"},
        {"set of version 0", 0, 0, "YRL_ERR_ARCHIVE_VERSION"},
        {"rule of a later version", firstRule, 9, "YRL_ERR_ARCHIVE_VERSION"},
        {"filter of a later version", firstFilter, 2, "YRL_ERR_ARCHIVE_VERSION"},
        {"rule count beyond the archive", setHeader + 3, 0x7f, "YRL_ERR_ARCHIVE_CORRUPT"},
        {"operator that does not exist", firstFilter + 1 + 4 + 4 + 4 + 3, 99, "YRL_ERR_ARCHIVE_CORRUPT"},
    };
    RecordingSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage is done to a fresh copy, so a case has exactly one wrong byte.
        std::vector<std::uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        Y_Archive ar(bytes);
        Y_BelegAufteilungsVorschrift target;
        sink.rec.Clear();
        EXPECT_FALSE(target.LoadFromArchive(ar));
        // The target started out empty and must still equal a newly built set.
        EXPECT_TRUE(target == Y_BelegAufteilungsVorschrift());
        EXPECT_TRUE(sink.rec.HasKey(c.key));
    }

    // Two rules with one id cannot be told apart by the editor: refused.
    std::vector<std::uint8_t> bytes = good;
    // Patch the third rule's id (13) to 11: its id follows the rule's version byte.
    std::size_t third = bytes.size() - static_cast<std::size_t>(v.GetRegelAt(2)->ArchiveSize());
    // The rules come last in the archive, so the size of the third one counted from the end gives
    // its start. The id is stored low byte first, which is why 13 is found in its first byte and
    // one patched byte is enough.
    ASSERT_EQ(bytes[third + 1], 13);
    bytes[third + 1] = 11;
    Y_Archive patched(bytes);
    Y_BelegAufteilungsVorschrift target;
    sink.rec.Clear();
    EXPECT_FALSE(target.LoadFromArchive(patched));
    EXPECT_TRUE(sink.rec.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));
}

TEST(BelegAufteilungsVorschrift, ExchangeRoundTripBesideTheOwnersValues)
{
    const Y_BelegAufteilungsVorschrift v = SampleSet();
    Y_ExchangeItemClass item("settings");
    item.AddVersionEntry(1);
    // Belongs to the owner of the item, not to the set; it must survive both the writing and the
    // reading of the set beside it.
    item.AddStringValue("einstellungen_key", "FAT");
    ASSERT_TRUE(v.ToExchangeItem(&item));
    // The set writes its version under a name of its own, so the owner's entry keeps its value.
    EXPECT_EQ(item.GetVersion(), 1);

    // Through the XML form, as a settings file travels.
    Y_LStringW xml;
    Y_Error err;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(item, xml, err));
    std::unique_ptr<Y_ExchangeItem> loaded = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err);
    ASSERT_TRUE(loaded);
    Y_BelegAufteilungsVorschrift back;
    ASSERT_TRUE(back.FromExchangeItem(loaded.get()));
    EXPECT_TRUE(back == v);
    EXPECT_EQ(loaded->GetExchangeItemClass()->GetItemValue("einstellungen_key")->GetStringValue(), "FAT");
}

TEST(BelegAufteilungsVorschrift, ExchangeReaderIsAllOrNothing)
{
    RecordingSink sink;
    // Returns a new, intact item on each call, because the damage functions change the item they
    // are given.
    auto written = [] {
        auto item = std::make_unique<Y_ExchangeItemClass>("service_data");
        EXPECT_TRUE(SampleSet().ToExchangeItem(item.get()));
        return item;
    };
    struct Case {
        const char* what;
        std::function<void(Y_ExchangeItemClass&)> damage;
        const char* key;
    };
    const Case cases[] = {
        {"a later version", [](Y_ExchangeItemClass& i) { i.AddVersionEntry(2, "y_belegaufteilungsvorschrift"); },
         "YRL_ERR_EXCHANGE_VERSION"},
        {"no rule list", [](Y_ExchangeItemClass& i) { i.RemoveItem("aufteilungsregeln"); }, "YCAS_ERR_AUFTEILUNG_EXCHANGE"},
        {"a rule that is no class", [](Y_ExchangeItemClass& i) {
             // Adds a plain value under the name of a rule, where the reader needs a class.
             i.GetItemSequence("aufteilungsregeln")->AddItem(std::make_unique<Y_ExchangeValue>("aufteilungsregel", "x"));
         }, "YCAS_ERR_AUFTEILUNG_EXCHANGE"},
        {"a rule without filter", [](Y_ExchangeItemClass& i) {
             // Index 2 is the rule "REST", whose filter has no conditions. The filter item must be
             // there all the same: a missing one is an error, not an empty filter.
             i.GetItemSequence("aufteilungsregeln")->GetItemClassByIdx(2)->RemoveItem("filter");
         }, "YCAS_ERR_AUFTEILUNG_EXCHANGE"},
        {"two rules with one id", [](Y_ExchangeItemClass& i) {
             // Gives the second rule the id 11 of the first in place of its own 12. The old item
             // is removed before the new one is added.
             auto* r = i.GetItemSequence("aufteilungsregeln")->GetItemClassByIdx(1);
             r->RemoveItem("regel_id");
             r->AddYidValue("regel_id", Y_ID(11));
         }, "YCAS_ERR_AUFTEILUNG_EXCHANGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = written();
        c.damage(*item);
        Y_BelegAufteilungsVorschrift target;
        target.SetKey("UNTOUCHED");
        sink.rec.Clear();
        EXPECT_FALSE(target.FromExchangeItem(item.get()));
        EXPECT_EQ(target.GetKey(), "UNTOUCHED");
        // The target had no rules before, so a count above zero would mean that rules read before
        // the fault had been kept.
        EXPECT_EQ(target.GetCountRegeln(), 0);
        EXPECT_TRUE(sink.rec.HasKey(c.key));
    }

    // A rule written by hand without id gets one of its own.
    auto item = written();
    // A missing id is accepted, unlike a duplicate one.
    auto* rule = item->GetItemSequence("aufteilungsregeln")->GetItemClassByIdx(0);
    rule->RemoveItem("regel_id");
    Y_BelegAufteilungsVorschrift target;
    ASSERT_TRUE(target.FromExchangeItem(item.get()));
    EXPECT_TRUE(target.GetRegelAt(0)->GetYid().IsValid());
    // The new id must not collide with that of a neighbour, here the second rule.
    EXPECT_NE(target.GetRegelAt(0)->GetYid(), Y_ID(12));
}

TEST(BelegAufteilungsVorschrift, RulesAreEditedByTheirId)
{
    Y_BelegAufteilungsVorschrift v = SampleSet();
    // Inserted without an id, it gets one from the set. The caller's object is not the place to
    // look for it, so the id is read from the stored rule at index 3.
    Y_AufteilungsRegel fresh;
    fresh.SetKey("NEU");
    ASSERT_TRUE(v.InsertAufteilungsRegel(fresh));
    const Y_ID id = v.GetRegelAt(3)->GetYid();
    EXPECT_TRUE(id.IsValid());
    EXPECT_FALSE(v.InsertAufteilungsRegel(*v.GetRegelAt(0)));   // id taken

    // Works on a copy; the set changes only when the copy is handed back, and the id decides which
    // rule it replaces.
    Y_AufteilungsRegel changed = *v.GetAufteilungsRegel(id);
    changed.SetBezeichnung("geändert");
    EXPECT_TRUE(v.UpdateAufteilungsRegel(changed));
    EXPECT_EQ(v.GetRegelAt(3)->GetBezeichnung(), "geändert");
    // No rule has this id, and an update does not insert one.
    changed.SetYid(Y_ID(999));
    EXPECT_FALSE(v.UpdateAufteilungsRegel(changed));

    EXPECT_TRUE(v.SwapElements(0, 3));
    EXPECT_EQ(v.GetRegelAt(0)->GetKey(), "NEU");
    // With four rules the valid indexes are 0 to 3, so 4 and -1 are refused.
    EXPECT_FALSE(v.SwapElements(3, 4));
    EXPECT_FALSE(v.SwapElements(-1, 0));

    // The rule now stands at index 0 after the swap, but its id still finds it. A second delete
    // finds nothing and returns false.
    EXPECT_TRUE(v.DeleteAufteilungsRegel(id));
    EXPECT_FALSE(v.DeleteAufteilungsRegel(id));
    EXPECT_EQ(v.GetAufteilungsRegel(id), nullptr);
    EXPECT_EQ(v.GetCountRegeln(), 3);
}

// Applying rules to a pool of positions: filter, group, sort.
TEST(AufteilungsRegel, SplitsThePoolIntoSortedGroups)
{
    TestFieldRecord p1{"P1", {{"ART", "Fenster"}, {"GRUPPE", "A"}, {"POS", 1}}};
    TestFieldRecord p2{"P2", {{"ART", "Tür"}, {"GRUPPE", "B"}, {"POS", 2}}};
    TestFieldRecord p3{"P3", {{"ART", "Fenster"}, {"GRUPPE", "A"}, {"POS", 3}}};
    // The group value is null, not missing: the field exists, so the rule can decide on it.
    TestFieldRecord p4{"P4", {{"ART", "Fenster"}, {"GRUPPE", std::monostate{}}, {"POS", 4}}};
    struct Case {
        const char* what;
        Y_AufteilungsRegel regel;
        std::vector<const char*> groups;
        const char* rest;
    };
    // Positions with a null group form an order of their own that comes first, so grouping gives
    // P4, then P1 and P3, then P2. Without sorting they keep the order of the pool, while POS
    // descending turns the middle group into P3, P1. The filter value "fenster" matches "Fenster",
    // so text is compared without case.
    const Case cases[] = {
        {"an empty filter takes everything into one order", MakeRegel(1, "ALL", {}, {}, {}), {"P1,P2,P3,P4"}, ""},
        {"grouping A, B, A makes two orders, the first with both A", MakeRegel(1, "G", {}, {{"GRUPPE", true}}, {}),
         {"P4", "P1,P3", "P2"}, ""},
        {"each group is sorted", MakeRegel(1, "GS", {}, {{"GRUPPE", true}}, {{"POS", false}}), {"P4", "P3,P1", "P2"}, ""},
        {"the filter takes its positions, the rest keep their order",
         MakeRegel(1, "F", {{"ART", Op::Equal, {"fenster"}}, {"GRUPPE", Op::IsNotNull}}, {}, {{"POS", false}}), {"P3,P1"},
         "P2,P4"},
        {"nothing matched makes no order", MakeRegel(1, "N", {{"ART", Op::Equal, {"Tor"}}}, {{"GRUPPE", true}}, {}), {},
         "P1,P2,P3,P4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because Aufteilen takes the matched positions out of the pool
        // and leaves the rest in it.
        std::vector<TestFieldRecord*> pool{&p1, &p2, &p3, &p4};
        std::vector<std::vector<TestFieldRecord*>> groups;
        ASSERT_TRUE(c.regel.Aufteilen(pool, groups, nullptr));
        std::vector<std::string> names;
        for (const auto& g : groups) names.push_back(TestRecordNames(g));
        EXPECT_EQ(names, std::vector<std::string>(c.groups.begin(), c.groups.end()));
        EXPECT_EQ(TestRecordNames(pool), c.rest);
    }

    // A filter that cannot decide a position leaves the pool as it was.
    std::vector<TestFieldRecord*> pool{&p1, &p2};
    std::vector<std::vector<TestFieldRecord*>> groups;
    Y_Error err;
    // The records have no field FARBE, so the condition is neither true nor false. That is an
    // error and not a mismatch, which would have returned true with no groups.
    EXPECT_FALSE(MakeRegel(1, "X", {{"FARBE", Op::Equal, {"weiss"}}}, {}, {}).Aufteilen(pool, groups, nullptr, &err));
    EXPECT_EQ(TestRecordNames(pool), "P1,P2");
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_QUERY_FIELD"));
}

}  // namespace
