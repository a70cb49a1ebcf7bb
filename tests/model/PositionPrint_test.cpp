/*
 * Checks what a position offers for printing and how positions are ordered in a list.
 * CreateFieldContainerDef declares the fields and nested containers, and FillFieldContainer
 * answers a key, or a container/field path, from one position. Its return value tells whether the
 * key was answered, which is separate from whether there was any text to give. The comparators are
 * static functions over IStorable pointers, so the list can take one of them as its sort function.
 */
#include <gtest/gtest.h>

#include "Dorv/model/YAtDorvTechnikPosType.h"
#include "model/PositionSample.h"

TEST(PositionPrint, Definition)
{
    Y_FieldContainerDef def("FPOSITION", 0);
    ASSERT_TRUE(Position::CreateFieldContainerDef(&def, nullptr));
    // Fields are fetched by index below, so the count is asserted first; inserting a field changes
    // both the count and the indexes.
    ASSERT_EQ(def.GetFieldCount(), 4);
    EXPECT_EQ(def.GetField(1)->GetKey(), "BELEG_ENTRY_POSNR_ARCHITEKT");
    EXPECT_EQ(def.GetField(1)->GetLabel(), "Positionsnummer_Architekt");
    EXPECT_TRUE(def.GetField(2)->GetChooser());
    EXPECT_TRUE(def.GetField(3)->GetChooser());
    ASSERT_EQ(def.GetContainerCount(), 2);
    // Nested containers are looked up by name and asserted not null before use, so their order
    // does not matter here.
    const Y_FieldContainerDef* positionen = def.FindContainer("FAP_POSITIONEN");
    ASSERT_NE(positionen, nullptr);
    ASSERT_EQ(positionen->GetFieldCount(), 13);
    EXPECT_EQ(positionen->GetField(0)->GetKind(), Y_FieldKind::Int32);
    EXPECT_EQ(positionen->FindField("FAP_POS_SORTKZ")->GetLength(), 1);
    EXPECT_EQ(positionen->FindField("FAP_POS_TTECKEY")->GetLabel(), "Technik-Schlüssel");
    ASSERT_TRUE(positionen->FindField("FAP_BELEGART")->GetChooser());
    Y_String_Array kinds;
    positionen->FindField("FAP_BELEGART")->GetChooser().Get()->GetChoices(kinds);
    EXPECT_EQ(kinds.GetSize(), 2);   // order and works order
    const Y_FieldContainerDef* merkmale = def.FindContainer("FAP_NP_POSMERKMALE");
    ASSERT_NE(merkmale, nullptr);
    EXPECT_NE(merkmale->FindField("TMI_ANZFLUEGEL"), nullptr);
}

TEST(PositionPrint, Answers)
{
    Position p(Y_ID(1), nullptr);
    Fill(p);
    Position other = p;
    other.SetPosType("Artikel");
    Position withoutInfos;
    // The expected return value and text vary independently. A position without infos answers
    // TMI_NICHTS with true and an empty text, while p, which has a feature record to search,
    // returns false for it. A name also counts only at its own level: FAP_BELEGNR fails alone but
    // works under FAP_POSITIONEN, and FAP_POSNR is the other way round.
    struct Case {
        const Position* position;
        const char* key;
        bool answered;
        Y_LStringW text;
    } cases[] = {
        {&p, "FAP_POSNR", true, "10"},
        {&p, "fap_posnr", true, "10"},
        {&p, "BELEG_ENTRY_POSNR_ARCHITEKT", true, "F-Süd-1"},
        {&p, "FAP_POSTYPE", true, Y_AtDorvTechnikPosType::Konstruktion().GetT()},
        {&other, "FAP_POSTYPE", true, "Artikel"},
        {&p, "FAP_IFPOSSTATUS", true, Y_AtDorvPositionStatus::InFremdProduktion().GetT()},
        {&p, "FAP_BELEGNR", false, ""},
        {&p, "FAP_POSITIONEN/FAP_BELEGNR", true, "BA'10023"},
        {&p, "FAP_POSITIONEN/FAP_VORGANGNR", true, "V-2027-001"},
        {&p, "FAP_POSITIONEN/FAP_BELEGART", true, Y_AtVKBelegArt::BetriebsAuftrag().GetT()},
        {&p, "FAP_POSITIONEN/FAP_POS_STK", true, "3"},
        {&p, "FAP_POSITIONEN/FAP_POS_MENGE", true, "3 Stk"},
        {&p, "FAP_POSITIONEN/FAP_POS_ARTNR_INT", true, "int-77"},
        {&p, "FAP_POSITIONEN/FAP_POS_TTECKEY", true, "Holz IV68"},
        {&p, "FAP_POSITIONEN/FAP_URAUFTRAGNR", true, "A-10023"},
        {&withoutInfos, "FAP_POSITIONEN/FAP_POS_KURZBEZ", true, ""},
        {&p, "FAP_POSITIONEN/FAP_POSNR", false, ""},
        {&p, "FAP_POSITIONEN/FAP_ID", false, ""},
        {&p, "FAP_NP_POSMERKMALE/TMI_ANZFLUEGEL", true, "2"},
        {&p, "FAP_NP_POSMERKMALE/TMI_BESCHLAGSARTEN", true, "|DK#2|"},
        {&p, "FAP_NP_POSMERKMALE/TMI_NICHTS", false, ""},
        {&withoutInfos, "FAP_NP_POSMERKMALE/TMI_ANZFLUEGEL", true, ""},
        {&withoutInfos, "FAP_NP_POSMERKMALE/TMI_NICHTS", true, ""},
        {&p, "FAP_NP_FAUFTRAG/FAX_AUFTRAGNR", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new item for each case, so an empty text after a refusal shows that no value was
        // written.
        Y_FieldContainerItem item(c.key);
        EXPECT_EQ(c.position->FillFieldContainer(c.key, item, nullptr), c.answered);
        EXPECT_EQ(item.GetValue().GetString(), c.text);
    }
}

TEST(PositionComparators, TextsIgnoreCaseAndStatusesSortByKey)
{
    using Getter = void (Position::*)(const Y_LStringW&);
    using Compare = AT_Ordnung (*)(IStorable*, IStorable*);
    // The setter fills the one field that the comparator reads, so a single loop can serve them
    // all. Texts that differ only in case are equal, umlauts included, and numbers are compared as
    // text: "10" comes before "9" because the character 1 sorts before 9.
    struct Case {
        const char* name;
        Compare compare;
        Getter set;
        const char* a;
        const char* b;
        AT_Ordnung expected;
    } cases[] = {
        {"PosNr case", &Position::CompareByPosNr, &Position::SetPosNr, "A2", "a2", AT_ORDNUNG_GLEICH},
        {"PosNr as text", &Position::CompareByPosNr, &Position::SetPosNr, "10", "9", AT_ORDNUNG_KLEINER},
        {"PosNrArch", &Position::CompareByPosNrArch, &Position::SetPosNrArch, "F-2", "f-1", AT_ORDNUNG_GROESSER},
        {"ArtNr", &Position::CompareByArtNr, &Position::SetArtikelNr, "IV68", "iv78", AT_ORDNUNG_KLEINER},
        {"ArtNrIntern", &Position::CompareByArtNrIntern, &Position::SetArtikelNrIntern, "b", "A", AT_ORDNUNG_GROESSER},
        {"BelegNr", &Position::CompareByBelegNr, &Position::SetBelegNr, "BA-1", "ba-1", AT_ORDNUNG_GLEICH},
        {"KurzBez umlaut", &Position::CompareByKurzBez, &Position::SetKurzBez, "Überlicht", "überlicht", AT_ORDNUNG_GLEICH},
        {"LangText", &Position::CompareByLangText, &Position::SetLangText, "", "a", AT_ORDNUNG_KLEINER},
        {"TTechnikKey", &Position::CompareByTTechnikKey, &Position::SetTTechnikKey, "Holz", "Alu", AT_ORDNUNG_GROESSER},
        {"UrAuftragNr", &Position::CompareByUrAuftragNr, &Position::SetUrAuftragNr, "A-1", "A-2", AT_ORDNUNG_KLEINER},
        {"Warengruppe", &Position::CompareByWarengruppe, &Position::SetWarenGruppe, "WG", "wg", AT_ORDNUNG_GLEICH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Position a, b;
        (a.*c.set)(c.a);
        (b.*c.set)(c.b);
        EXPECT_EQ(c.compare(&a, &b), c.expected);
        // Swapping the arguments must reverse the result. The negation relies on the enum values
        // for less and greater being opposite and the one for equal being zero; renumbering the
        // enum would break this line.
        EXPECT_EQ(c.compare(&b, &a), static_cast<AT_Ordnung>(-c.expected));
    }

    Position verfuegbar, fremd, fertig;
    verfuegbar.SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
    fremd.SetFPosStatus(Y_AtDorvPositionStatus::InFremdProduktion());
    fertig.SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
    EXPECT_EQ(Position::CompareByFPosStatus(&verfuegbar, &fertig), AT_ORDNUNG_KLEINER);
    EXPECT_EQ(Position::CompareByFPosStatus(&fertig, &fremd), AT_ORDNUNG_GROESSER);
    EXPECT_EQ(Position::CompareByFPosStatus(&fremd, &fremd), AT_ORDNUNG_GLEICH);

    // Sorting a list with them.
    Y_DorvFertigungsPositionListe list;
    for (const char* nr : {"9", "10", "a2", "A1"}) {
        auto p = std::make_unique<Position>();
        p->SetPosNr(nr);
        list.AddElement(std::move(p));
    }
    // Passing true gives ascending order: digits come before letters, 10 before 9 as text, and A1
    // before a2 because case is ignored and 1 sorts before 2. The expected string ends in a space
    // because the loop adds one after each number.
    list.Sort(&Position::CompareByPosNr, true);
    std::string order;
    for (int i = 0; i < list.GetAnzahl(); ++i) order += list.GetElement(i)->GetPosNr().Get().str() + " ";
    EXPECT_EQ(order, "10 9 A1 a2 ");
}
