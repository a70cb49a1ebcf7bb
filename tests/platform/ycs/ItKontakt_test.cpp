#include <gtest/gtest.h>

#include "YCS32U.h"
#include "support/TestSupport.h"

TEST(ItKontakt, ExchangeRoundTripAndRefusals)
{
    Y_ItKontakt k;
    EXPECT_TRUE(k.SetVerbindungsArt(Y_AtVerbindungsArt::KeyEMailLiefer));
    k.SetRang(2);
    k.SetWert("bau'<x>@example.org");
    k.SetKommentar("");
    Y_ExchangeItemClass item("itkontakt");
    ASSERT_TRUE(k.ToExchangeItem(&item));
    EXPECT_EQ(item.GetVersion(), 1);

    Y_Error err;
    Y_LStringW xml;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(item, xml, err));
    const std::unique_ptr<Y_ExchangeItem> parsed = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err);
    ASSERT_NE(parsed, nullptr);
    Y_ItKontakt back;
    back.SetWert("alt");
    ASSERT_TRUE(back.FromExchangeItem(parsed->GetExchangeItemClass()));
    EXPECT_TRUE(back == k);
    EXPECT_TRUE(back.GetVerbindungsArt() == Y_AtVerbindungsArt::EMail_Liefer());

    // A value of another kind is refused; an unknown kind is kept but answered false.
    Y_ExchangeItemClass wrong("itkontakt");
    wrong.AddVersionEntry(1);
    wrong.AddStringValue("rang", "zwei");
    EXPECT_FALSE(back.FromExchangeItem(&wrong));
    EXPECT_TRUE(back.GetWert().IsNull());
    Y_ExchangeItemClass newer("itkontakt");
    newer.AddVersionEntry(2);
    ErrorSinkScope errors;
    EXPECT_FALSE(back.FromExchangeItem(&newer));
    EXPECT_FALSE(back.FromExchangeItem(nullptr));
    EXPECT_FALSE(k.ToExchangeItem(nullptr));
    Y_Error unknown;
    EXPECT_FALSE(k.SetVerbindungsArt("TELEGRAMM", &unknown));
    EXPECT_EQ(k.GetVerbindungsArtKey().Get(), "TELEGRAMM");
    EXPECT_FALSE(unknown.IsEmpty());
}
