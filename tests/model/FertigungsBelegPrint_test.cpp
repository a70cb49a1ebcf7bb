/*
 * Checks what a document offers to printing and to sorting. The field definition and the answers
 * have to agree, so the first test takes the paths the definition declares and asks a filled
 * document for each of them. The second pins values and refusals for single paths. The third runs
 * the comparators from a table, each in both directions, and ends with unset, foreign and null
 * operands.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/BelegSample.h"

namespace {

// Asks the document for one key path. The text comes back empty both for a refused key and for a
// field that is merely empty, so a caller who needs the difference passes answered.
Y_LStringW Answer(const Beleg& b, const Y_LStringW& key, bool* answered = nullptr)
{
    Y_FieldContainerItem item(key);
    const bool ok = b.FillFieldContainer(key, item, nullptr);
    if (answered) *answered = ok;
    return item.GetValue().GetString();
}

}  // namespace

// The order counts as well as the names, since fields and containers are compared by position.
TEST(FertigungsBelegPrint, DefinitionDeclaresTheFieldsInOrder)
{
    Y_FieldContainerDef def("FBELEG", 0);
    ASSERT_TRUE(Beleg::CreateFieldContainerDef(&def, nullptr));
    EXPECT_FALSE(Beleg::CreateFieldContainerDef(nullptr, nullptr));

    // The shutter keys begin with FAX although the table's columns begin with FAB. The next test
    // checks that FAB_ROLLADENLIEFERTEXT gets no answer here.
    const char* const top[] = {"FAB_BELEGART", "FAB_BELEGNR", "FAB_LIEFERTEXT", "FAB_GLASLIEFERTEXT",
                               "FAX_ROLLADENLIEFERTEXT", "FAB_FERTIGUNGTEXT", "FAB_MONTAGETEXT", "FAB_TOUR"};
    // Asserted, so the loop below cannot index past the declared fields.
    ASSERT_EQ(def.GetFieldCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(def.GetField(i)->GetKey(), top[i]);
    const char* const containers[] = {"FAB_NP_FBELEG", "FAB_LIEFERDATUM", "FAB_GLASLIEFERDATUM",
                                      "FAX_ROLLADENLIEFERDATUM", "FAB_FERTIGUNGBEGINN", "FAB_MONTAGEBEGINN"};
    ASSERT_EQ(def.GetContainerCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(def.GetContainer(i)->GetKey(), containers[i]);

    const Y_FieldContainerDef* beleg = def.FindContainer("FAB_NP_FBELEG");
    ASSERT_EQ(beleg->GetFieldCount(), 11);
    EXPECT_EQ(beleg->GetField(7)->GetKey(), "FAB_GPSTRASSE");
    EXPECT_EQ(beleg->GetField(7)->GetLabel(), "Straße");
    EXPECT_EQ(beleg->GetField(10)->GetLength(), 20);
    EXPECT_EQ(def.FindField("FAB_BELEGART")->GetLength(), 30);
    EXPECT_EQ(def.FindField("FAB_BELEGART")->GetLabel(), "Belegart");
    // Kind and status are picked from fixed choices and so carry a chooser; the document number is
    // free text and has none.
    EXPECT_TRUE(static_cast<bool>(def.FindField("FAB_BELEGART")->GetChooser()));
    EXPECT_TRUE(static_cast<bool>(beleg->FindField("FAB_FBELEGSTATUS")->GetChooser()));
    EXPECT_FALSE(static_cast<bool>(def.FindField("FAB_BELEGNR")->GetChooser()));
    Y_String_Array statuses;
    ASSERT_TRUE(beleg->FindField("FAB_FBELEGSTATUS")->GetChooser().Get()->GetChoices(statuses));
    EXPECT_EQ(statuses.GetSize(), 4);
    // A slash separates container and field, the same form in which the document is asked for
    // values.
    EXPECT_NE(def.FindFieldByPath("FAX_ROLLADENLIEFERDATUM/DATUM"), nullptr);

    // Every declared field is answered.
    Beleg b(Y_ID(1), false);
    Fill(b);
    Y_String_Array paths;
    // The paths come from the definition itself, so a field that is added there but not answered
    // by FillFieldContainer fails without a change to this test.
    def.GetFieldPaths(paths);
    for (const Y_LStringW& p : paths) {
        bool answered = false;
        Answer(b, p, &answered);
        EXPECT_TRUE(answered) << p.str();
    }
}

TEST(FertigungsBelegPrint, ValuesByKeyPath)
{
    Beleg b(Y_ID(2), false);
    Fill(b);
    // Makes the two countries differ: the address now says DE, yet FAB_GPLAND must still print the
    // document's own Österreich.
    b.GetAnschriftForChange().SetLandByIsoCode("DE");   // the address's country is not the document's
    b.SetGlasLieferDatum(Y_Date());
    struct Case {
        const char* key;
        Y_LStringW value;
        bool answered;
    };
    // Keys match regardless of case, but the path has to be complete and correct. FAB_GPORT
    // without its container, FAB_TOUR below a container it is not part of, and a container named
    // alone are refused. Dates are answered through parts such as DATUM, ISO and WOCHENTAG; a part
    // that is not declared, such as UHRZEIT, is refused.
    const Case cases[] = {
        {"FAB_BELEGNR", "BA'10023", true},
        {"fab_belegnr", "BA'10023", true},
        {"FAB_BELEGART", Y_AtVKBelegArt::BetriebsAuftrag().GetT(), true},
        {"FAB_NP_FBELEG/FAB_GPORT", "Görlitz", true},
        {"FAB_NP_FBELEG/FAB_GPLAND", "Österreich", true},
        {"FAB_NP_FBELEG/FAB_GPPLZ", "01234", true},
        {"FAB_NP_FBELEG/FAB_FBELEGSTATUS", Y_AtDorvBelegStatus::TeilFertig().GetT(), true},
        {"FAB_NP_FBELEG/FAB_URAUFTRAGNR", "A-10023", true},
        {"FAX_ROLLADENLIEFERTEXT", "Rolladen", true},
        {"FAX_ROLLADENLIEFERDATUM/DATUM", "21.02.2027", true},
        {"FAB_LIEFERDATUM/ISO", "2027-03-01", true},
        {"FAB_MONTAGEBEGINN/WOCHENTAG", "Dienstag", true},
        {"FAB_GLASLIEFERDATUM/DATUM", "", true},   // null date: an empty date answers
        {"FAB_TOUR", "Tour Nord", true},
        {"FAB_GPORT", "", false},
        {"FAB_ROLLADENLIEFERTEXT", "", false},
        {"FAB_NP_FBELEG/FAB_TOUR", "", false},
        {"FAB_NP_FBELEG", "", false},
        {"FAB_LIEFERDATUM/UHRZEIT", "", false},
        {"FAB_NP_FAUFTRAG/FAB_GPORT", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        bool answered = false;
        const Y_LStringW value = Answer(b, c.key, &answered);
        // Compared together with the value, because an empty text alone would not tell the null
        // glass date from a refused key.
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(value, c.value);
    }
    // An offer prints with the text of an order; only a works order has a text of its own here.
    b.SetBelegArt(Y_AtVKBelegArt::KeyAngebot);
    EXPECT_EQ(Answer(b, "FAB_BELEGART"), Y_AtVKBelegArt::Auftrag().GetT());
}

// Covers each comparator with a setter for the one field it looks at, so the rest of the two
// documents stays equal and cannot influence the result.
TEST(FertigungsBelegPrint, Comparators)
{
    using Setter = std::function<void(Beleg&, const char*)>;
    using Cmp = AT_Ordnung (*)(IStorable*, IStorable*);
    // Lets the table hold dates as text like the other values. The date setters capture this
    // lambda by reference, so it has to live as long as the table.
    auto date = [](const char* iso) {
        Y_Date d;
        Y_Date::Parse(iso, d);
        return d;
    };
    // The setter puts a and b into two documents; expected is the result for a against b, and the
    // opposite direction is derived from it.
    struct Case {
        const char* name;
        Cmp cmp;
        Setter set;
        const char* a;
        const char* b;
        AT_Ordnung expected;
    };
    // Numbers and postcodes compare as text: 10-1 comes before 9-1 because 1 is less than 9, and
    // 01 before 1 because 0 is less than 1. Case is ignored, umlauts included, so B sorts after a,
    // although by character code the capital (66) would come before the small letter (97).
    const std::vector<Case> cases = {
        {"number as text", &Beleg::CompareByBelegNr, [](Beleg& d, const char* v) { d.SetBelegNr(v); }, "10-1", "9-1",
         AT_ORDNUNG_KLEINER},
        {"number ignores case", &Beleg::CompareByBelegNr, [](Beleg& d, const char* v) { d.SetBelegNr(v); }, "ab-1",
         "AB-1", AT_ORDNUNG_GLEICH},
        {"status order", &Beleg::CompareByBelegStatus, [](Beleg& d, const char* v) { d.SetFBelegStatus(Y_LStringW(v)); },
         "DORV_0_VERFUEGBAR", "DORV_9_FERTIG", AT_ORDNUNG_KLEINER},
        {"same status", &Beleg::CompareByBelegStatus, [](Beleg& d, const char* v) { d.SetFBelegStatus(Y_LStringW(v)); },
         "DORV_7_TEILFERTIG", "DORV_7_TEILFERTIG", AT_ORDNUNG_GLEICH},
        {"description", &Beleg::CompareByBezeichnung, [](Beleg& d, const char* v) { d.SetBezeichnung(v); }, "Tür",
         "Fenster", AT_ORDNUNG_GROESSER},
        {"partner", &Beleg::CompareByGPIdentNr, [](Beleg& d, const char* v) { d.SetGPIdentNr(v); }, "K1", "K2",
         AT_ORDNUNG_KLEINER},
        {"country", &Beleg::CompareByLand, [](Beleg& d, const char* v) { d.SetLand(v); }, "ÖSTERREICH", "österreich",
         AT_ORDNUNG_GLEICH},
        {"tour", &Beleg::CompareByTour, [](Beleg& d, const char* v) { d.SetTour(v); }, "", "A", AT_ORDNUNG_KLEINER},
        {"first name", &Beleg::CompareByVorname,
         [](Beleg& d, const char* v) { d.GetAnschriftForChange().SetVorname(Y_LStringW(v)); }, "B", "a",
         AT_ORDNUNG_GROESSER},
        {"name", &Beleg::CompareByName, [](Beleg& d, const char* v) { d.GetAnschriftForChange().SetName(Y_LStringW(v)); },
         "Maier", "Meier", AT_ORDNUNG_KLEINER},
        {"street", &Beleg::CompareByStrasse,
         [](Beleg& d, const char* v) { d.GetAnschriftForChange().SetStrasse(Y_LStringW(v)); }, "A", "A",
         AT_ORDNUNG_GLEICH},
        {"postcode", &Beleg::CompareByPlz,
         [](Beleg& d, const char* v) { d.GetAnschriftForChange().SetPlzStrasse(Y_LStringW(v)); }, "01", "1",
         AT_ORDNUNG_KLEINER},
        {"town", &Beleg::CompareByOrt, [](Beleg& d, const char* v) { d.GetAnschriftForChange().SetOrt(Y_LStringW(v)); },
         "Ulm", "Bonn", AT_ORDNUNG_GROESSER},
        {"delivery", &Beleg::CompareByLieferDatum, [&](Beleg& d, const char* v) { d.SetLieferDatum(date(v)); },
         "2027-01-10", "2027-01-09", AT_ORDNUNG_GROESSER},
        {"delivery text", &Beleg::CompareByLieferText, [](Beleg& d, const char* v) { d.SetLieferText(v); }, "a", "b",
         AT_ORDNUNG_KLEINER},
        {"glass", &Beleg::CompareByGlasLieferDatum, [&](Beleg& d, const char* v) { d.SetGlasLieferDatum(date(v)); },
         "2026-12-31", "2027-01-01", AT_ORDNUNG_KLEINER},
        {"glass text", &Beleg::CompareByGlasLieferText, [](Beleg& d, const char* v) { d.SetGlasLieferText(v); }, "x",
         "X", AT_ORDNUNG_GLEICH},
        {"shutter", &Beleg::CompareByRolladenLieferDatum,
         [&](Beleg& d, const char* v) { d.SetRolladenLieferDatum(date(v)); }, "2027-05-05", "2027-05-05",
         AT_ORDNUNG_GLEICH},
        {"shutter text", &Beleg::CompareByRolladenLieferText, [](Beleg& d, const char* v) { d.SetRolladenLieferText(v); },
         "b", "a", AT_ORDNUNG_GROESSER},
        {"production", &Beleg::CompareByFertigungsBeginn, [&](Beleg& d, const char* v) { d.SetFertigungsBeginn(date(v)); },
         "2027-02-01", "2027-01-31", AT_ORDNUNG_GROESSER},
        {"production text", &Beleg::CompareByFertigungsText, [](Beleg& d, const char* v) { d.SetFertigungsText(v); },
         "a", "a", AT_ORDNUNG_GLEICH},
        {"assembly", &Beleg::CompareByMontageBeginn, [&](Beleg& d, const char* v) { d.SetMontageBeginn(date(v)); },
         "2027-03-01", "2027-03-02", AT_ORDNUNG_KLEINER},
        {"assembly text", &Beleg::CompareByMontageText, [](Beleg& d, const char* v) { d.SetMontageText(v); }, "Z", "a",
         AT_ORDNUNG_GROESSER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New documents for each case, so no value from an earlier comparator is left in them.
        Beleg a, b;
        c.set(a, c.a);
        c.set(b, c.b);
        EXPECT_EQ(c.cmp(&a, &b), c.expected);
        // Swapping the operands must turn the result round. The negation relies on smaller and
        // greater being opposite numbers and equal being zero; the cast is needed because the
        // minus yields an int.
        EXPECT_EQ(c.cmp(&b, &a), static_cast<AT_Ordnung>(-c.expected));
    }

    // An unset date sorts before every date; a foreign element or null counts as an empty document.
    Beleg dated, undated;
    dated.SetLieferDatum(Y_Date(2027, 1, 1));
    // A null date is not treated as equal to a set one, so undated documents gather at the start
    // of an ascending list.
    EXPECT_EQ(Beleg::CompareByLieferDatum(&undated, &dated), AT_ORDNUNG_KLEINER);
    OtherRecord other;
    Beleg numbered;
    numbered.SetBelegNr("1");
    // The foreign record counts as a document without a number, and an empty text sorts before
    // "1".
    EXPECT_EQ(Beleg::CompareByBelegNr(&other, &numbered), AT_ORDNUNG_KLEINER);
    EXPECT_EQ(Beleg::CompareByBelegNr(&numbered, nullptr), AT_ORDNUNG_GROESSER);
    // A foreign record and a document without a number tie, so neither has a fixed place before
    // the other.
    EXPECT_EQ(Beleg::CompareByBelegNr(&other, &undated), AT_ORDNUNG_GLEICH);
}
