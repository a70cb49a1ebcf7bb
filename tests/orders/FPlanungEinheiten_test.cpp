// The units one piece of a position brings to a planning column, and the counting of feature lists
// with the match tokens of a column's enumeration filter.
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFPlanung.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YPacModelDorvFPlanungSplitEdit.h"

namespace {

// The counting members are the model's own; the test reaches them as a derived class would.
struct Einheiten : Y_Pac_Model_DorvFAuftragBearbeiten {
    using Y_Pac_Model_DorvFAuftragBearbeiten::GetAnzahlFromMerkmalInfo;
    using Y_Pac_Model_DorvFAuftragBearbeiten::GetPlanungsEinheiten;
};

Y_String_Array Tokens(const char* filter)
{
    Y_DorvFPlanung column;
    if (*filter) column.SetAufzaehlungFilter(filter);
    return column.GetAufzFilterListe();
}

// A construction with every count different (unit k of 2..13 counts k - 1) and the six lists.
Y_DorvFertigungsPosition Konstruktion(bool mitMerkmalen)
{
    Y_DorvFertigungsPosition p;
    p.SetPosType("konstruktion");
    p.SetStueck(3);
    if (mitMerkmalen) {
        Y_TechnikMerkmalInfo m;
        for (int c = 0; c < Y_TechnikMerkmalInfo::CountCount; ++c) m.SetCount(static_cast<Y_TechnikMerkmalInfo::Count>(c), c + 1);
        m.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, "|DK#2|D#1|");
        m.SetList(Y_TechnikMerkmalInfo::Beschlagsgrundtypen, "|A|B|C|");
        m.SetList(Y_TechnikMerkmalInfo::Sicherheitsstufen, "|RC2#3|");
        m.SetList(Y_TechnikMerkmalInfo::GlasArten, "|ISO#2|VSG#1|ESG#4|");
        m.SetList(Y_TechnikMerkmalInfo::IFluegelsystem, "|S1|");
        Y_TechnikInfos infos;
        infos.SetTechnikMerkmalInfo(m);
        p.SetFPosMerkmale(infos);
    }
    return p;
}

TEST(FPlanungEinheiten, UnitsPerPieceOfEveryPlanningUnit)
{
    const Y_DorvFertigungsPosition mit = Konstruktion(true);
    const Y_DorvFertigungsPosition ohne = Konstruktion(false);
    const struct {
        int unit;
        const char* filter;
        int expected;
        int withoutFeatures;
    } cases[] = {
        {1, "", 1, 1},            // a piece is a piece, features or not
        {14, "", 0, 0},           // accessories are not counted
        {15, "", 3, 0},           // fitting kinds: the counts 2 + 1
        {15, "DK", 2, 0},         // the entry of that name
        {16, "", 3, 0},           // a list without counts: its entries
        {16, "B", 1, 0},
        {17, "", 3, 0},
        {18, "", 7, 0},
        {18, "ISO;ESG", 6, 0},    // each term adds its entries
        {19, "", 1, 0},
        {20, "", 0, 0},           // an empty list
        {0, "", 0, 0},            // no unit of the table
        {21, "", 0, 0},
        {-1, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " filter '" + c.filter + "'");
        EXPECT_EQ(Einheiten::GetPlanungsEinheiten(mit, c.unit, Tokens(c.filter)), c.expected);
        EXPECT_EQ(Einheiten::GetPlanungsEinheiten(ohne, c.unit, Tokens(c.filter)), c.withoutFeatures);
    }
    // Units 2 to 13: frames, fields, sashes, FIB, AUFDOPP, mullions, transoms, BASIS, couplings,
    // STULP, SPRGLAS, SPRAUF, each its own count of the record.
    for (int unit = 2; unit <= 13; ++unit) {
        EXPECT_EQ(Einheiten::GetPlanungsEinheiten(mit, unit, {}), unit - 1) << unit;
        EXPECT_EQ(Einheiten::GetPlanungsEinheiten(ohne, unit, {}), 0) << unit;
    }
}

TEST(FPlanungEinheiten, FeatureListsCountWithTheirMatchTokens)
{
    const struct {
        const char* text;
        const char* filter;
        int expected;
    } cases[] = {
        // A list with counts: the counts of the entries the tokens match.
        {"|DK#2|D#1|", "", 3},
        {"|DK#2|D#1|", "D", 1},      // the name exactly: "D" is not "DK"
        {"|DK#2|D#1|", "DK", 2},
        {"|DK#2|D#1|", "*K", 2},     // names ending in K
        {"|DK#2|D#1|", "D*", 3},     // names beginning with D
        {"|DK#2|D#1|", "*K*", 2},    // names containing K
        {"|DK#2|D#1|", "X", 0},
        {"|DK#2|D#1|", "DK;D", 3},
        {"|AA#1|AAA#2|", "*A*", 8},  // overlapping occurrences count apart: 1 + 1 + 2 + 2 + 2
        {"|DK#x|D#1|", "", 1},       // a count that is no number adds nothing
        {"|DK#2|D#1", "", 2},        // nothing after the last "|"
        {"|DK|D#1|", "", 1},         // an entry without count adds nothing
        // A list without counts: its entries, or those the tokens match.
        {"|A|B|C|", "", 3},
        {"|A|B|C|", "B", 1},
        {"|A|B|C|", "*", 0},         // a bare "*" leaves an empty token, which matches nothing
        {"#|A|", "", 2},             // a "#" at the very start makes no counts
        {"", "", 0},
        {"", "A", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Einheiten::GetAnzahlFromMerkmalInfo(c.text, Tokens(c.filter)), c.expected)
            << "'" << c.text << "' filter '" << c.filter << "'";
    }
}

TEST(FPlanungEinheiten, SplitDialogModelOwnsItsValidator)
{
    Y_Pac_Model_DorvFPlanungSplitEdit model;
    EXPECT_EQ(model.ClassName().str(), "Y_Pac_Model_DorvFPlanungSplitEdit");
    EXPECT_EQ(model.LowerClassName().str(), "y_pac_model_dorvfplanungsplitedit");
    Y_LStringW why;
    EXPECT_TRUE(model.IsNewValueValid(why));   // no validator: the host decides
    model.SetValidator(std::make_unique<Y_IntegerValidator>(1, 4));
    model.SetNewValue("5");
    EXPECT_FALSE(model.IsNewValueValid(why));
    model.SetNewValue("4");
    EXPECT_TRUE(model.IsNewValueValid(why));
    model.SetValidator(std::make_unique<Y_IntegerValidator>(1, 2));   // the first one is deleted
    EXPECT_FALSE(model.IsNewValueValid(why));
}

}  // namespace
