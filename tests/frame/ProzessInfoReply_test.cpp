// The reply that carries process information to the sales-document module: the infos under
// "process_data", then the return data, and readable again on the other side.
#include "FrameFixture.h"

namespace {

// The using declaration brings both overloads of the reply builder, the one for a single info and
// the one for a map, into public reach of the test.
class ReplyUseCase : public TestUseCase {
public:
    using TestUseCase::TestUseCase;
    using Y_Uc_DorvBasis::CreateResultDataForProzessInfo;
};

std::vector<std::string> Names(const Y_ExchangeItemClass& item)
{
    std::vector<std::string> names;
    for (int i = 0; i < item.GetCount(); ++i) names.push_back(item.GetItemByIdx(i)->GetName().str());
    return names;
}

// Nests the id into an object info, that into an identity, and that into the reference the info
// carries. Info(101, 4) therefore reads back as object id 101 and GetFertig 4.
Y_YpmPosProzessInfo Info(std::int64_t id, std::int32_t stueck)
{
    Y_VeltoObjInfo objInfo;
    objInfo.SetObjId(Y_ID(id));
    Y_VeltoIdentity identity;
    identity.Fill(Y_AtVeltoIdentity::FertPos(), objInfo);
    Y_ProzessObjRef ref;
    ref.SetIdentity(identity);
    // The owner is set to the empty identity explicitly, as these infos belong to no other object.
    ref.SetOwnerIdentity(Y_VeltoIdentity::CreateEmptyIdentity());
    Y_YpmPosProzessInfo info(true);
    info.SetIdentity(ref);
    Y_ProdProgressInfo progress;
    progress.SetProcessLevelsToReady(stueck);
    info.SetProgress(progress);
    return info;
}

class ProzessInfoReply : public FrameFixture {};

TEST_F(ProzessInfoReply, OneInfoAndAMapTravelUnderProcessDataFollowedByTheReturnData)
{
    ReplyUseCase uc(&m_ws);
    Y_YpmPosProzessInfoMap map;
    // The map keys 11 and 12 differ from the object ids 101 and 102, so a lookup that confused the
    // two would fail.
    map.SetAt(Y_ID(11), Info(101, 4));
    map.SetAt(Y_ID(12), Info(102, 2));

    // Both values are run because "return" has to follow the argument while "call_return" stays
    // true.
    for (const bool returnValue : {true, false}) {
        const auto single = uc.CreateResultDataForProzessInfo(Info(101, 4), returnValue);
        const auto several = uc.CreateResultDataForProzessInfo(map, returnValue);
        for (const Y_ExchangeItemClass* reply : {single.get(), several.get()}) {
            ASSERT_NE(reply, nullptr);
            EXPECT_EQ(reply->GetName().str(), "service_data");
            // The comparison includes the order of the items, not just their presence.
            EXPECT_EQ(Names(*reply), (std::vector<std::string>{"process_data", "call_return", "return"}));
            EXPECT_TRUE(reply->GetItemValue("call_return")->GetBoolValue());
            EXPECT_EQ(reply->GetItemValue("return")->GetBoolValue(), returnValue);
        }

        Y_YpmPosProzessInfo info;
        // Reading the item back into a new object shows that the layout survives the round trip.
        ASSERT_TRUE(info.FromExchangeItem(single->GetItemClass("process_data")));
        EXPECT_TRUE(info.IsFilled());
        EXPECT_EQ(info.GetIdentity().GetIdentity().GetObjInfo().GetObjId(), Y_ID(101));
        EXPECT_EQ(info.GetProgress().GetFertig(), 4);

        Y_YpmPosProzessInfoMap infos;
        ASSERT_TRUE(infos.FromExchangeItem(several->GetItemClass("process_data")));
        ASSERT_EQ(infos.GetCount(), 2);
        ASSERT_NE(infos.Lookup(Y_ID(12)), nullptr);
        EXPECT_EQ(infos.Lookup(Y_ID(12))->GetProgress().GetFertig(), 2);
    }

    // An empty map still answers with its (empty) process data.
    const auto empty = uc.CreateResultDataForProzessInfo(Y_YpmPosProzessInfoMap(), true);
    Y_YpmPosProzessInfoMap none;
    // The entry put in beforehand has to vanish, so IsEmpty proves that reading replaces the old
    // content.
    none.SetAt(Y_ID(1), Info(1, 1));
    ASSERT_TRUE(none.FromExchangeItem(empty->GetItemClass("process_data")));
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
