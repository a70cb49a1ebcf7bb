/*
 * Fills a document with sample values and compares two documents field by field, for tests that
 * store, load or copy one. Fill and ExpectSameStoredFields are overloads beside those for the
 * order, so a test can include both headers and the argument type picks the right one. OtherRecord
 * stands apart from them: it is a storable object of another class without any data.
 */
#pragma once
// A production document with every field set, shared by the document tests.
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFertigungsBeleg.h"

using Beleg = Y_DorvFertigungsBeleg;

// A document with every field set, non-ASCII texts and a quote included.
inline void Fill(Beleg& b)
{
    // The object's own id is not set here, yet the comparison below checks it. Two documents
    // filled separately are therefore equal only if they were created with the same id.
    b.SetLovBelegId(Y_ID(4711));
    b.SetVorgangNr("V-2027-001");
    // A different value from the other ids, so a mix-up shows. Tests that need several documents
    // overwrite it after Fill.
    b.SetBelegId(Y_ID(900001));
    b.SetBelegNr("BA'10023");
    b.SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
    b.SetUrAuftragNr("A-10023");
    b.SetBezeichnung("Fenster Süd – Erdgeschoß");
    b.SetFBelegStatus(Y_AtDorvBelegStatus::TeilFertig());
    b.SetGPIdentNr("K-000815");
    b.SetLand("Österreich");
    b.SetLieferDatum(Y_Date(2027, 3, 1));
    b.SetLieferText("vormittags");
    b.SetGlasLieferDatum(Y_Date(2027, 2, 20));
    b.SetGlasLieferText("Glas ü");
    b.SetRolladenLieferDatum(Y_Date(2027, 2, 21));
    b.SetRolladenLieferText("Rolladen");
    b.SetFertigungsBeginn(Y_Date(2027, 2, 10));
    b.SetFertigungsText("Halle 2");
    b.SetMontageBeginn(Y_Date(2027, 3, 2));
    b.SetMontageText("Montage ß");
    b.SetTour("Tour Nord");
    // Only these five address parts are set, and the same five are compared below. Another part
    // needs a line in both places.
    Y_Anschrift& a = b.GetAnschriftForChange();
    a.SetVorname("Jürgen");
    a.SetName("Müller-Lüdenscheidt");
    a.SetStrasse("Hauptstraße 1");
    a.SetPlzStrasse("01234");
    a.SetOrt("Görlitz");
}

// Every stored field of two documents.
inline void ExpectSameStoredFields(const Beleg& a, const Beleg& b)
{
    // This is the id of the stored object itself, not the document id from Fill, which is checked
    // further down.
    EXPECT_EQ(a.GetYid(), b.GetYid());
    EXPECT_EQ(a.GetLovBelegId(), b.GetLovBelegId());
    EXPECT_EQ(a.GetVorgangNr(), b.GetVorgangNr());
    EXPECT_EQ(a.GetBelegId(), b.GetBelegId());
    EXPECT_EQ(a.GetBelegNr(), b.GetBelegNr());
    EXPECT_EQ(a.GetBelegArt(), b.GetBelegArt());
    EXPECT_EQ(a.GetUrAuftragNr(), b.GetUrAuftragNr());
    EXPECT_EQ(a.GetBezeichnung(), b.GetBezeichnung());
    EXPECT_EQ(a.GetFBelegStatusKey(), b.GetFBelegStatusKey());
    EXPECT_EQ(a.GetGPIdentNr(), b.GetGPIdentNr());
    EXPECT_EQ(a.GetLand(), b.GetLand());
    EXPECT_EQ(a.GetLieferDatum(), b.GetLieferDatum());
    EXPECT_EQ(a.GetLieferText(), b.GetLieferText());
    EXPECT_EQ(a.GetGlasLieferDatum(), b.GetGlasLieferDatum());
    EXPECT_EQ(a.GetGlasLieferText(), b.GetGlasLieferText());
    EXPECT_EQ(a.GetRolladenLieferDatum(), b.GetRolladenLieferDatum());
    EXPECT_EQ(a.GetRolladenLieferText(), b.GetRolladenLieferText());
    EXPECT_EQ(a.GetFertigungsBeginn(), b.GetFertigungsBeginn());
    EXPECT_EQ(a.GetFertigungsText(), b.GetFertigungsText());
    EXPECT_EQ(a.GetMontageBeginn(), b.GetMontageBeginn());
    EXPECT_EQ(a.GetMontageText(), b.GetMontageText());
    EXPECT_EQ(a.GetTour(), b.GetTour());
    EXPECT_EQ(a.GetAnschrift().GetVorname(), b.GetAnschrift().GetVorname());
    EXPECT_EQ(a.GetAnschrift().GetName(), b.GetAnschrift().GetName());
    EXPECT_EQ(a.GetAnschrift().GetStrasse(), b.GetAnschrift().GetStrasse());
    EXPECT_EQ(a.GetAnschrift().GetPlzStrasse(), b.GetAnschrift().GetPlzStrasse());
    EXPECT_EQ(a.GetAnschrift().GetOrt(), b.GetAnschrift().GetOrt());
}


// A record of another table, for lists and comparators that meet a foreign element.
class OtherRecord : public IStorable {
    Y_DECLARE_CLASSNAME(OtherRecord)
public:
    Y_LStringW GetTableName() const override { return "OTHER"; }
    // Writing and reading leave the container alone, since the record has nothing to keep.
    void ToDataContainer(Y_DataContainer*) const override {}
    void FromDataContainer(Y_DataContainer*) override {}
    // A new record is a full copy because there is no state to carry over. The workspace is not
    // used.
    std::unique_ptr<IStorable> Clone(IWorkSpace*) const override { return std::make_unique<OtherRecord>(); }
};
