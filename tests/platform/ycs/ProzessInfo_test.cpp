// Process information and its exchange form: what one module writes, another reads back.
#include <gtest/gtest.h>

#include <functional>

#include "YCS32U.h"
#include "support/TestSupport.h"

namespace {

// Builds an identity whose kind, id, type and number come from the caller while the rest is fixed
// filler: a label that repeats the number, one additional item and one version guid. Tests can
// therefore tell two identities apart by id or number alone. The additional item and the "ü" in it
// travel through every round trip, so they also count when written trees are compared.
Y_VeltoIdentity Identity(const Y_AtVeltoIdentity& kind, std::int64_t id, const char* typ, const char* nr)
{
    Y_VeltoObjInfo info;
    info.SetObjId(Y_ID(id));
    info.SetTyp(typ);
    info.SetNr(nr);
    info.SetBezeichnung(Y_LStringW("Bezeichnung ") + nr);
    auto extra = std::make_unique<Y_ExchangeItemClass>("extra");
    extra->AddStringValue("tour", "Tour Süd 1");
    // The info takes over ownership here and extra is null afterwards, so its values have to be
    // added before this line.
    info.AddAdditionalData(std::move(extra));
    Y_VeltoIdentity identity;
    identity.SetKind(kind);
    identity.SetObjInfo(info);
    Y_Guid version;
    // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which a
    // function with a result can't do.
    EXPECT_TRUE(version.FromString("0f8fad5b-d9cb-469f-a165-70867728950e"));
    identity.SetVersionIdent(version);
    return identity;
}

Y_ProzessObjRef Ref(const Y_VeltoIdentity& identity, const Y_VeltoIdentity& owner)
{
    Y_ProzessObjRef ref;
    ref.SetIdentity(identity);
    ref.SetOwnerIdentity(owner);
    return ref;
}

// A document in production: 3 pieces open, 2 in production, 5 finished, in two orders.
Y_YpmPosProzessInfo BelegInfo()
{
    // The flag passed here is what IsFilled reports after reading back. PositionInfo leaves it out
    // and reads back as not filled.
    Y_YpmPosProzessInfo info(true);
    info.SetIdentity(Ref(Identity(Y_AtVeltoIdentity::Beleg(), 4711, "Y_DorvFertigungsBeleg", "A-2024-1001"),
                         Y_VeltoIdentity::CreateEmptyIdentity()));
    Y_ProdProgressInfo progress;
    // The order is open, in production, finished. The three numbers differ, so a swap of two
    // levels on the way would show up in the round trip.
    progress.SetProcessLevels(3, 2, 5);
    info.SetProgress(progress);
    // Both orders carry the same id 900 and differ only in their number. The refs are thus a plain
    // list in order of adding: nothing is merged by id, and index 1 is FA-0002.
    for (const char* nr : {"FA-0001", "FA-0002"})
        info.AddRef(Ref(Identity(Y_AtVeltoIdentity::Fertigung(), 900, "Y_DorvFertigungsAuftrag", nr),
                        Y_VeltoIdentity::CreateEmptyIdentity()));
    return info;
}

// A position whose order was deleted: its owner is missing; no progress.
Y_YpmPosProzessInfo PositionInfo(std::int64_t id)
{
    Y_YpmPosProzessInfo info;
    info.SetIdentity(Ref(Identity(Y_AtVeltoIdentity::FertPos(), id, "Y_DorvFertigungsPosition", "1"),
                         Y_VeltoIdentity::CreateMissingIdentity()));
    return info;
}

// Serves a single info as well as the map, as both offer ToExchangeItem. The root name is the same
// for all, so the results of two calls can be compared with Equals. A failed write marks the test
// as failed, but the item is still returned.
template <class T>
std::unique_ptr<Y_ExchangeItemClass> Written(const T& value)
{
    auto item = std::make_unique<Y_ExchangeItemClass>("process_data");
    EXPECT_TRUE(value.ToExchangeItem(item.get()));
    return item;
}

TEST(ProzessInfo, OneInfoReadsBackAsWritten)
{
    const auto written = Written(BelegInfo());
    Y_YpmPosProzessInfo read;
    // ASSERT stops the test here, since the checks below would say nothing about an info that was
    // not read.
    ASSERT_TRUE(read.FromExchangeItem(written.get()));
    EXPECT_TRUE(read.IsFilled());
    EXPECT_EQ(read.GetIdentity().GetIdentity().GetKind(), Y_AtVeltoIdentity::Beleg());
    EXPECT_EQ(read.GetIdentity().GetIdentity().GetObjInfo().GetNr().str(), "A-2024-1001");
    EXPECT_EQ(read.GetIdentity().GetIdentity().GetObjInfo().GetObjId(), Y_ID(4711));
    EXPECT_TRUE(read.GetIdentity().GetOwnerIdentity().IsEmpty());
    ASSERT_TRUE(read.HasProgress());
    EXPECT_EQ(read.GetProgress().GetOffen(), 3);
    EXPECT_EQ(read.GetProgress().GetInArbeit(), 2);
    EXPECT_EQ(read.GetProgress().GetFertig(), 5);
    // The count has to be certain before GetRef(1) is dereferenced below.
    ASSERT_EQ(read.GetRefCount(), 2);
    EXPECT_EQ(read.GetRef(1)->GetIdentity().GetObjInfo().GetNr().str(), "FA-0002");
    // Nothing is lost on the way: the read info writes the same tree again.
    EXPECT_TRUE(Written(read)->Equals(*written));

    Y_YpmPosProzessInfo position;
    // The written tree is a temporary that lives until the end of this statement, so the raw
    // pointer is valid for the whole read.
    ASSERT_TRUE(position.FromExchangeItem(Written(PositionInfo(31)).get()));
    EXPECT_FALSE(position.IsFilled());
    EXPECT_FALSE(position.HasProgress());
    // An empty owner and a missing one are two different states. Both must survive the exchange,
    // and a missing owner must not read back as an empty one.
    EXPECT_TRUE(position.GetIdentity().GetOwnerIdentity().IsMissing());
    EXPECT_FALSE(position.GetIdentity().GetOwnerIdentity().IsEmpty());
}

TEST(ProzessInfo, TheMapKeepsTheInfosByPositionInIdOrder)
{
    Y_YpmPosProzessInfoMap map;
    map.SetAt(Y_ID(20), PositionInfo(20));
    map.SetAt(Y_ID(10), BelegInfo());
    // The key stays 20 while the object id in the info is 21. The lookup after reading finds 21
    // under key 20, which shows that the second info took the place of the first.
    map.SetAt(Y_ID(20), PositionInfo(21));   // replaces
    const auto written = Written(map);
    const Y_ExchangeItemSequence* infos = written->GetItemSequence("infos");
    ASSERT_NE(infos, nullptr);
    ASSERT_EQ(infos->GetCount(), 2);
    // Position 20 was set first, yet 10 is written first: the order follows the ids and not the
    // calls of SetAt.
    EXPECT_EQ(infos->GetItemClassByIdx(0)->GetItemValue("posid")->GetYidValue(), Y_ID(10));

    Y_YpmPosProzessInfoMap read;
    ASSERT_TRUE(read.FromExchangeItem(written.get()));
    ASSERT_EQ(read.GetCount(), 2);
    ASSERT_NE(read.Lookup(Y_ID(20)), nullptr);
    EXPECT_EQ(read.Lookup(Y_ID(20))->GetIdentity().GetIdentity().GetObjInfo().GetObjId(), Y_ID(21));
    EXPECT_EQ(read.Lookup(Y_ID(30)), nullptr);
    EXPECT_TRUE(Written(read)->Equals(*written));
}

// Each case writes a valid tree, damages one spot and expects reading to fail. The target holds
// other data beforehand, so a reader that fills it step by step and gives up halfway would be
// noticed.
TEST(ProzessInfo, AForeignShapeIsRefusedAndLeavesTheTargetAsItWas)
{
    ErrorSinkScope sink;   // a missing version is reported
    using Change = std::function<void(Y_ExchangeItemClass&)>;
    // Makes a change that swaps an entry for one of the same name but another type. The old entry
    // is removed first, so the name occurs once. Name and add are captured by copy because the
    // returned function outlives this call.
    auto replace = [](const char* name, auto add) {
        return [name, add](Y_ExchangeItemClass& item) {
            item.RemoveItem(name);
            add(item, name);
        };
    };
    const struct {
        const char* what;
        Change change;
    } infoCases[] = {
        {"filled as text", replace("filled", [](auto& i, auto n) { i.AddStringValue(n, "ja"); })},
        {"no filled", [](Y_ExchangeItemClass& i) { i.RemoveItem("filled"); }},
        {"no identity", [](Y_ExchangeItemClass& i) { i.RemoveItem("identity"); }},
        {"refs as value", replace("refs", [](auto& i, auto n) { i.AddInt32Value(n, 2); })},
        {"a ref that is a value", [](Y_ExchangeItemClass& i) { i.GetItemSequence("refs")->AddItem(std::make_unique<Y_ExchangeValue>("ref", 1)); }},
        {"a level as text", [](Y_ExchangeItemClass& i) {
             // The text "3" spells the very number that was there and is still refused: a level
             // has to be stored as a number, and reading does not convert.
             Y_ExchangeItemClass* p = i.GetItemClass("progress");
             p->RemoveItem("offen");
             p->AddStringValue("offen", "3");
         }},
        {"a kind as number", [](Y_ExchangeItemClass& i) {
             // The name is nested twice: the outer identity is the object reference, which also
             // holds the owner, and the inner one is the object's own identity with kind and
             // version.
             Y_ExchangeItemClass* id = i.GetItemClass("identity")->GetItemClass("identity");
             id->RemoveItem("kind");
             id->AddInt32Value("kind", 1);
         }},
        {"a broken guid", [](Y_ExchangeItemClass& i) {
             Y_ExchangeItemClass* id = i.GetItemClass("identity")->GetItemClass("identity");
             id->RemoveItem("version_ident");
             id->AddStringValue("version_ident", "not-a-guid");
         }},
    };
    for (const auto& c : infoCases) {
        // A fresh tree for each case, so that the damage of one case does not carry over into the
        // next.
        auto item = Written(BelegInfo());
        c.change(*item);
        // The target has object id 5 and the tree 4711, so an identity taken over in spite of the
        // failure would show.
        Y_YpmPosProzessInfo target = PositionInfo(5);
        EXPECT_FALSE(target.FromExchangeItem(item.get())) << c.what;
        EXPECT_EQ(target.GetIdentity().GetIdentity().GetObjInfo().GetObjId(), Y_ID(5)) << c.what;
    }

    Y_YpmPosProzessInfoMap two;
    two.SetAt(Y_ID(1), PositionInfo(1));
    two.SetAt(Y_ID(2), PositionInfo(2));
    const struct {
        const char* what;
        Change change;
    } mapCases[] = {
        {"a repeated position", [](Y_ExchangeItemClass& i) {
             // Infos are written in id order, so index 1 is position 2. With its id changed to 1
             // the list names position 1 twice. SetAt would replace the earlier info, but reading
             // refuses the whole map.
             Y_ExchangeItemClass* second = i.GetItemSequence("infos")->GetItemClassByIdx(1);
             second->RemoveItem("posid");
             second->AddYidValue("posid", Y_ID(1));
         }},
        {"no position id", [](Y_ExchangeItemClass& i) { i.GetItemSequence("infos")->GetItemClassByIdx(0)->RemoveItem("posid"); }},
        {"no infos", [](Y_ExchangeItemClass& i) { i.RemoveItem("infos"); }},
    };
    for (const auto& c : mapCases) {
        auto item = Written(two);
        c.change(*item);
        Y_YpmPosProzessInfoMap target;
        // Position 9 does not occur in the tree, which holds 1 and 2. A count still at 1 means
        // that nothing was added to the target.
        target.SetAt(Y_ID(9), PositionInfo(9));
        EXPECT_FALSE(target.FromExchangeItem(item.get())) << c.what;
        EXPECT_EQ(target.GetCount(), 1) << c.what;
    }
    // Without its version entry a map is not taken for one.
    Y_ExchangeItemClass unversioned("process_data");
    // The list is there, though empty, so the refusal can't come from missing infos as in the case
    // above.
    unversioned.AddSequence("infos");
    Y_YpmPosProzessInfoMap target;
    EXPECT_FALSE(target.FromExchangeItem(&unversioned));
}

}  // namespace
