/*
 * Builds sample orders and planning rows and compares two of them field by field, so that a test
 * can store or copy an object and check what comes back. Fill gives an order its values and
 * ExpectSameStoredFields reads them from both sides through the getters. SampleRows and
 * ExpectSameRows do the same for the planning rows, which the order comparison leaves out. A field
 * added to the order needs a line in both order helpers, or its loss goes unnoticed.
 */
#pragma once
// A production order with every field set, shared by the order tests.
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFertigungsAuftrag.h"

using Auftrag = Y_DorvFertigungsAuftrag;

// Every field set: non-ASCII texts, a quote, both addresses with a known country.
inline void Fill(Auftrag& a)
{
    // The id of the order is not touched here, and the comparison below does not look at it
    // either. A test that cares about the id sets and checks it itself.
    a.SetFAuftragArt(Y_AtFAuftragArt::GlasFertigung());
    // The quote would end the text early in an SQL statement that pasted the value in without
    // escaping it.
    a.SetFAuftragNr("FA'2027-0042");
    a.SetBezeichnung("Fenster Süd – Erdgeschoß");
    a.SetErfassungsDatum(Y_Date(2027, 2, 1));
    a.SetErfasser("jürgen");
    a.SetFAuftragStatus(Y_AtDorvAuftragStatus::Fertig());
    a.SetFAuftragStatusDatum(Y_Date(2027, 2, 3));
    a.SetFAuftragStatusUser("anna");
    a.SetDruckStatus(Y_AtDorvAuftragDruckStatus::Gedruckt());
    a.SetDruckStatusDatum(Y_Date(2027, 2, 4));
    a.SetDruckStatusUser("otto");
    a.SetBelegGPIdentNr("K-000815");
    // A reference into the order: the setters below change the order's own address, and nothing is
    // handed back afterwards.
    Y_Anschrift& b = a.GetBelegAnschriftForChange();
    b.SetAnrede("Herr");
    b.SetVorname("Jürgen");
    b.SetName("Müller-Lüdenscheidt");
    b.SetZusatz("c/o Bau");
    b.SetZusatz2("Halle 3");
    b.SetStrasse("Hauptstraße 1");
    // The leading zero is lost if the postcode is ever handled as a number: 01234 would come back
    // as 1234.
    b.SetPlzStrasse("01234");
    b.SetPostfach("PF 12");
    b.SetPlzPostfach("01299");
    b.SetOrt("Görlitz");
    a.SetBelegISOLand("DE");
    a.SetBelegTelefon1("+49 1");
    a.SetBelegTelText1("Büro");
    a.SetBelegTelefon2("+49 2");
    a.SetBelegTelText2("Mobil");
    a.SetBelegEMail("j@example.org");
    a.SetBelegEMailText("privat");
    // Each part of this address differs from the document address above, so a mix-up of the two
    // shows in the comparison.
    Y_Anschrift& l = a.GetLieferAnschriftForChange();
    l.SetAnrede("Frau");
    l.SetVorname("Änne");
    l.SetName("Baustelle");
    l.SetZusatz("Tor 2");
    // Empty texts belong to the sample too: they have to come back as empty, also beside parts
    // that are filled.
    l.SetZusatz2("");
    l.SetStrasse("Ring 5");
    l.SetPlzStrasse("1010");
    l.SetPostfach("");
    l.SetPlzPostfach("");
    l.SetOrt("Wien");
    a.SetLieferISOLand("AT");
    a.SetLieferTelefon1("+43 1");
    a.SetLieferTelText1("Polier");
    a.SetLieferTelefon2("");
    a.SetLieferTelText2("");
    a.SetLieferEMail("bau@example.org");
    a.SetLieferEMailText("");
    // No two dates in this sample are the same, so a date read from the wrong column cannot pass
    // by chance.
    a.SetLieferDatum(Y_Date(2027, 3, 1));
    a.SetLieferText("vormittags");
    a.SetGlasLieferDatum(Y_Date(2027, 2, 20));
    a.SetGlasLieferText("Glas ü");
    a.SetRolladenLieferDatum(Y_Date(2027, 2, 21));
    a.SetRolladenLieferText("Rolladen");
    a.SetFertigungsBeginn(Y_Date(2027, 2, 10));
    a.SetFertigungsText("Halle 2");
    a.SetMontageBeginn(Y_Date(2027, 3, 2));
    a.SetMontageText("Montage ß");
    a.SetIncludedModulKeys(Y_String_Set{});
    Y_String_Set modules;
    modules.Add("veltoro");
    modules.Add("veltoro3d");
    a.SetIncludedModulKeys(modules);
}

// Every field of the order that the table stores (the planning rows aside).
inline void ExpectSameStoredFields(const Auftrag& a, const Auftrag& b)
{
    // The checks are EXPECT and not ASSERT, so one run reports all differing fields instead of
    // stopping at the first.
    EXPECT_EQ(a.GetFAuftragArtKey(), b.GetFAuftragArtKey());
    EXPECT_EQ(a.GetFAuftragNr(), b.GetFAuftragNr());
    EXPECT_EQ(a.GetBezeichnung(), b.GetBezeichnung());
    EXPECT_EQ(a.GetErfassungsDatum(), b.GetErfassungsDatum());
    EXPECT_EQ(a.GetErfasser(), b.GetErfasser());
    EXPECT_EQ(a.GetFAuftragStatusKey(), b.GetFAuftragStatusKey());
    EXPECT_EQ(a.GetFAuftragStatusDatum(), b.GetFAuftragStatusDatum());
    EXPECT_EQ(a.GetFAuftragStatusUser(), b.GetFAuftragStatusUser());
    EXPECT_EQ(a.GetDruckStatusKey(), b.GetDruckStatusKey());
    EXPECT_EQ(a.GetDruckStatusDatum(), b.GetDruckStatusDatum());
    EXPECT_EQ(a.GetDruckStatusUser(), b.GetDruckStatusUser());
    EXPECT_EQ(a.GetBelegGPIdentNr(), b.GetBelegGPIdentNr());
    // The address parts the table keeps (the letter salutation is none of them).
    for (auto get : {&Y_AnschriftBase::GetAnrede, &Y_AnschriftBase::GetVorname, &Y_AnschriftBase::GetName,
                     &Y_AnschriftBase::GetZusatz, &Y_AnschriftBase::GetZusatz2, &Y_AnschriftBase::GetStrasse,
                     &Y_AnschriftBase::GetPlzStrasse, &Y_AnschriftBase::GetPostfach, &Y_AnschriftBase::GetPlzPostfach,
                     &Y_AnschriftBase::GetOrt}) {
        // Calls the same getter on both orders, once for each address. The message of a failure
        // names only the pointer get, so the printed values have to tell which part differs.
        EXPECT_EQ((a.GetBelegAnschrift().*get)(), (b.GetBelegAnschrift().*get)());
        EXPECT_EQ((a.GetLieferAnschrift().*get)(), (b.GetLieferAnschrift().*get)());
    }
    // Fill sets only the ISO code of each country. The id and the country name are compared as
    // well, so they have to agree on both sides without having been set by hand.
    EXPECT_EQ(a.GetBelegAnschrift().GetLandId(), b.GetBelegAnschrift().GetLandId());
    EXPECT_EQ(a.GetLieferAnschrift().GetLandId(), b.GetLieferAnschrift().GetLandId());
    EXPECT_EQ(a.GetBelegISOLand(), b.GetBelegISOLand());
    EXPECT_EQ(a.GetLieferISOLand(), b.GetLieferISOLand());
    EXPECT_EQ(a.GetBelegLand(), b.GetBelegLand());
    EXPECT_EQ(a.GetLieferLand(), b.GetLieferLand());
    // A braced list in a range-for needs elements of one type, so only getters with the same
    // signature can join this loop. The dates have a loop of their own below.
    for (auto get : {&Auftrag::GetBelegTelefon1, &Auftrag::GetBelegTelText1, &Auftrag::GetBelegTelefon2,
                     &Auftrag::GetBelegTelText2, &Auftrag::GetBelegEMail, &Auftrag::GetBelegEMailText,
                     &Auftrag::GetLieferTelefon1, &Auftrag::GetLieferTelText1, &Auftrag::GetLieferTelefon2,
                     &Auftrag::GetLieferTelText2, &Auftrag::GetLieferEMail, &Auftrag::GetLieferEMailText,
                     &Auftrag::GetLieferText, &Auftrag::GetGlasLieferText, &Auftrag::GetRolladenLieferText,
                     &Auftrag::GetFertigungsText, &Auftrag::GetMontageText})
        EXPECT_EQ((a.*get)(), (b.*get)());
    for (auto get : {&Auftrag::GetLieferDatum, &Auftrag::GetGlasLieferDatum, &Auftrag::GetRolladenLieferDatum,
                     &Auftrag::GetFertigungsBeginn, &Auftrag::GetMontageBeginn})
        EXPECT_EQ((a.*get)(), (b.*get)());
    EXPECT_EQ(a.GetTechnikModule(), b.GetTechnikModule());
}

// A planning row list of count rows, the second split off the first.
inline Y_DorvFPlanungHelperRowListe SampleRows(int count)
{
    // For count 3 the rows have ids 1000 to 1002, positions 5000 to 5002 and piece counts 1 to 3.
    // A count of 0 gives an empty list.
    Y_DorvFPlanungHelperRowListe rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<Y_DorvFPlanungHelper_Row>();
        // The row gets its values by loading them from an archive. The values must be stored in
        // exactly the order and width in which LoadFromArchive reads them, so a change there has
        // to be followed here.
        Y_Archive ar;
        ar.StoreUByte(0);
        ar.StoreId(Y_ID(1000 + i));
        ar.StoreId(Y_ID(5000 + i));
        ar.StoreInt32(i + 1);
        // Row 1 names row 0 (id 1000) as its parent, and row 0 names row 1 (id 1001) as its child.
        // With count 1 there is no second row, so the only row gets no child and no link leads
        // nowhere.
        ar.StoreId(i == 1 ? Y_ID(1000) : Y_YidFactory::GetYidKeinenEintrag());
        ar.StoreId(i == 0 && count > 1 ? Y_ID(1001) : Y_YidFactory::GetYidKeinenEintrag());
        // The same archive is first written and then read, so Reset has to stand between the last
        // store and the load.
        ar.Reset();
        row->LoadFromArchive(ar, nullptr);
        // The list takes over the row; row is empty after the move.
        rows.AddTail(std::move(row));
    }
    return rows;
}

// The order of the rows counts, as row i is compared with row i. Different lengths end the helper
// before a row is read past the shorter list, but the calling test runs on, because ASSERT leaves
// only the function it stands in.
inline void ExpectSameRows(const Y_DorvFPlanungHelperRowListe& a, const Y_DorvFPlanungHelperRowListe& b)
{
    ASSERT_EQ(a.Anzahl(), b.Anzahl());
    for (int i = 0; i < a.Anzahl(); ++i) {
        SCOPED_TRACE(i);
        const auto* x = a.GetElementByIdx(i);
        const auto* y = b.GetElementByIdx(i);
        EXPECT_EQ(x->GetYid(), y->GetYid());
        EXPECT_EQ(x->GetIdFPosition(), y->GetIdFPosition());
        EXPECT_EQ(x->GetFPAnzahl(), y->GetFPAnzahl());
        EXPECT_EQ(x->GetIdSplitParent(), y->GetIdSplitParent());
        EXPECT_EQ(x->GetIdSplitChild(), y->GetIdSplitChild());
    }
}
