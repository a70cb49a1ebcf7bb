#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "YCAS32U.h"

namespace {

Y_LovPosStatistik Sample()
{
    Y_TechnikMerkmalInfo m;
    m.SetCount(Y_TechnikMerkmalInfo::Fluegel, 2);
    m.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, "|DK#1|");
    Y_TechnikInfos infos;
    infos.SetTechnikMerkmalInfo(m);
    Y_LovPosStatistik s;
    s.SetBreite(1230);
    s.SetHoehe(1480);
    s.SetTechnikInfos(infos);
    return s;
}

}  // namespace

TEST(LovPosStatistik, ExchangeRoundTrip)
{
    Y_ExchangeItemClass item("statistik");
    ASSERT_TRUE(Sample().ToExchangeItem(&item, nullptr));
    Y_LovPosStatistik back;
    ASSERT_TRUE(back.FromExchangeItem(&item, nullptr));
    EXPECT_EQ(back.GetBreite(), X_Int32(1230));
    EXPECT_EQ(back.GetHoehe(), X_Int32(1480));
    EXPECT_EQ(back.GetTechnikInfos(), Sample().GetTechnikInfos());
}

TEST(LovPosStatistik, ReadingClearsAndRefusesForeignVersions)
{
    Y_ExchangeItemClass bare("statistik");
    bare.AddVersionEntry(1, "Y_LovPosStatistik");
    Y_LovPosStatistik s = Sample();
    ASSERT_TRUE(s.FromExchangeItem(&bare, nullptr));
    EXPECT_TRUE(s.GetBreite().IsNull());
    EXPECT_FALSE(s.GetTechnikInfos().ContainsTechnikMerkmalInfo());

    Y_ExchangeItemClass newer("statistik");
    Sample().ToExchangeItem(&newer, nullptr);
    newer.AddVersionEntry(2, "Y_LovPosStatistik");
    ErrorSinkScope scope;
    s = Sample();
    EXPECT_FALSE(s.FromExchangeItem(&newer, nullptr));
    EXPECT_TRUE(scope.sink.HasKey("YRL_ERR_EXCHANGE_VERSION"));
    EXPECT_FALSE(s.GetTechnikInfos().ContainsTechnikMerkmalInfo());
    EXPECT_FALSE(s.FromExchangeItem(nullptr, nullptr));
}
