#include <gtest/gtest.h>

#include "YCS32U.h"

namespace {
Y_Anschrift Sample()
{
    Y_Anschrift a;
    a.SetAnrede("Frau");
    a.SetVorname("Jürgen");
    a.SetName("O'Neill & Söhne");
    a.SetZusatz("Hinterhaus");
    a.SetStrasse("Hauptstraße 5");
    a.SetPlzStrasse("01234");
    a.SetPostfach("12 34");
    a.SetPlzPostfach("01200");
    a.SetOrt("Görlitz");
    a.SetBriefanrede("Sehr geehrte Frau");
    a.SetLandByIsoCode("DE");
    return a;
}
}  // namespace

TEST(Anschrift, ExchangeRoundTripKeepsEveryPartAndTheCountry)
{
    const Y_Anschrift a = Sample();
    Y_ExchangeItemClass item("beleganschrift");
    ASSERT_TRUE(a.ToExchangeItem(&item));
    EXPECT_EQ(item.GetItemValue("plz")->GetStringValue(), "01234");
    EXPECT_EQ(item.GetItemValue("land_iso")->GetStringValue(), "DE");

    Y_Anschrift b;
    b.SetOrt("alt");
    ASSERT_TRUE(b.FromExchangeItem(&item));
    EXPECT_TRUE(a == b);
    ASSERT_NE(b.GetLand(), nullptr);
    EXPECT_EQ(b.GetLand()->GetName(), "Deutschland");
    EXPECT_EQ(b.GetIsoLand(), "DE");
}

TEST(Anschrift, ReaderTakesOnlyPresentValuesAndRefusesWrongTypes)
{
    Y_Anschrift a = Sample();
    Y_ExchangeItemClass partial;
    partial.AddStringValue("ort", "Zittau");
    partial.AddStringValue("land_iso", "QQ");   // unknown: no country
    ASSERT_TRUE(a.FromExchangeItem(&partial));
    EXPECT_EQ(a.GetOrt().Get(), "Zittau");
    EXPECT_EQ(a.GetName().Get(), "O'Neill & Söhne");
    EXPECT_TRUE(a.GetLandId().IsNull());

    Y_Anschrift before = Sample();
    Y_Anschrift c = before;
    Y_ExchangeItemClass wrong;
    wrong.AddStringValue("ort", "Bautzen");
    wrong.AddInt32Value("name", 5);
    EXPECT_FALSE(c.FromExchangeItem(&wrong));
    EXPECT_TRUE(c == before);   // refused items change nothing
    EXPECT_FALSE(c.FromExchangeItem(nullptr));

    Y_ExchangeItemClass newer;
    newer.AddVersionEntry(2, "y_anschrift");
    EXPECT_FALSE(c.FromExchangeItem(&newer));
}

TEST(Anschrift, ClearLeavesEmptyTextsAndNoCountry)
{
    Y_Anschrift a = Sample();
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(a.GetName().IsNull());
    EXPECT_TRUE(a.GetName().Get().IsEmpty());
    EXPECT_EQ(a.GetLand(), nullptr);
}

TEST(Anschrift, PrintFieldsAnswerEveryDeclaredKey)
{
    Y_FieldContainerDef def("ANSCHRIFT");
    ASSERT_TRUE(Y_Anschrift::CreateFieldContainerDef(&def));
    const Y_Anschrift a = Sample();
    Y_String_Array paths;
    def.GetFieldPaths(paths);
    EXPECT_EQ(paths.GetSize(), 13);
    for (const Y_LStringW& p : paths) {
        Y_FieldContainerItem item(p);
        EXPECT_TRUE(a.FillFieldContainer(p, item)) << p.str();
    }
    Y_FieldContainerItem land("land");
    ASSERT_TRUE(a.FillFieldContainer("land", land));
    EXPECT_EQ(land.GetValue().GetString(), "Deutschland");
    Y_FieldContainerItem unknown("TELEFON");
    EXPECT_FALSE(a.FillFieldContainer("TELEFON", unknown));
}
