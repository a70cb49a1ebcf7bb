/*
 * Exercises the UTF-8 text class, whose positions and lengths count characters while its stored
 * form counts bytes. Literals go in as UTF-8, and results are compared with whole texts, counts or
 * signs. The tests build their own strings and share nothing, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "YRL32U.h"

TEST(LStringW, LengthsAndCutsCountCodePoints)
{
    const Y_LStringW s("Größe Fenster ÄÖÜ €");
    EXPECT_EQ(s.GetLength(), 19);
    EXPECT_EQ(s.Left(5), Y_LStringW("Größe"));
    EXPECT_EQ(s.Right(1), Y_LStringW("€"));
    // "Größe" and "Fenster" with a blank after each fill 0 to 13, so Ä stands at 14.
    EXPECT_EQ(s.Mid(14, 3), Y_LStringW("ÄÖÜ"));
    EXPECT_EQ(s.Find("Fenster"), 6);
    EXPECT_EQ(s.GetAt(2), U'ö');
    // Cutting never splits a character, whatever the count.
    for (int n = 0; n <= s.GetLength() + 2; ++n) {
        const Y_LStringW cut = s.Left(n);
        EXPECT_EQ(Y_LStringW::Encode(Y_LStringW::Decode(cut.str())), cut.str());
    }
}

TEST(LStringW, CaseInsensitiveCompareFoldsUmlauts)
{
    EXPECT_EQ(Y_LStringW("Y_Uc_DorvFAuftragAuswaehlen").CompareNoCase("y_uc_dorvfauftragauswaehlen"), 0);
    EXPECT_EQ(Y_LStringW("ÄRGER").CompareNoCase("ärger"), 0);
    EXPECT_LT(Y_LStringW("abc").CompareNoCase("ABD"), 0);
    // ASCII runs and other characters mixed, in both orders.
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Fenster Größe", "FENSTER GRÖSSE", 1}, {"FENSTER GRÖßE", "fenster größe", 0}, {"abcz", "ABCä", -1},
        {"ABCÄ", "abcz", 1},  {"abc", "ABCä", -1}, {"", "a", -1}, {"Ä", "", 1}, {"Äb", "äB", 0},
    };
    // ß stays one character and sorts after s, so "Größe" comes after "GRÖSSE" instead of matching
    // it.
    for (const auto& c : cases) {
        const int r = Y_LStringW(c.a).CompareNoCase(c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Y_LStringW(c.b).CompareNoCase(c.a) == 0, c.sign == 0) << c.b << " / " << c.a;
    }
    EXPECT_NE(Y_LStringW("abc").Compare("ABC"), 0);
    EXPECT_EQ(Y_LStringW("straße").ToUpper(), Y_LStringW("STRAßE"));
}

TEST(LStringW, TrimSplitReplaceAndNumbers)
{
    Y_LStringW t("  a;b;;c \t");
    t.Trim();
    EXPECT_EQ(t, Y_LStringW("a;b;;c"));
    auto parts = t.Split(U';');
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_TRUE(parts[2].IsEmpty());
    EXPECT_EQ(t.Replace(";", "|"), 3);
    long long v = 0;
    EXPECT_TRUE(Y_LStringW(" 42 ").ToInt64(v));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(Y_LStringW("4x2").ToInt64(v));
    for (const char* bad : {"+-5", "--5", "+", "", " ", "9223372036854775808"}) {
        // The 7 must survive a failed parse; the last input is one above the largest signed 64-bit
        // value.
        v = 7;
        EXPECT_FALSE(Y_LStringW(bad).ToInt64(v)) << bad;
        EXPECT_EQ(v, 7) << bad;
    }
    EXPECT_TRUE(Y_LStringW("+5").ToInt64(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Y_LStringW("99999999999").ToInt(-1), -1);
}

TEST(LStringW, MalformedBytesCountAsOneCharacterEach)
{
    // The literal is split because the b would otherwise be read as part of the hex escape.
    const Y_LStringW bad(std::string("a\xC3" "b\xFF", 4));
    EXPECT_EQ(bad.GetLength(), 4);
    EXPECT_EQ(bad.Left(2).ByteLength(), 2u);
}
