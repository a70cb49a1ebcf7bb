#pragma once
// An order, its document and three positions for the report tests: one with a picture and two
// construction numbers, one without picture, one whose long text is empty.
#include <gtest/gtest.h>

#include <memory>

#include "Dorv/frame/YDorvReporter.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "model/PositionSample.h"

inline void FillSampleAuftrag(Y_DorvFertigungsAuftrag& a, const Y_LStringW& bezeichnung = "Fenster Süd")
{
    a.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    a.SetFAuftragNr("FA-0042");
    a.SetBezeichnung(bezeichnung);
    a.SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
    a.SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
    a.GetBelegAnschriftForChange().SetName("Müller");
    a.GetBelegAnschriftForChange().SetOrt("Görlitz");
    a.SetFertigungsBeginn(Y_Date(2027, 3, 1));
    a.SetFertigungsText("KW 9");
    a.SetLieferDatum(Y_Date(2027, 3, 15));
    a.SetLieferText("vormittags");
    a.SetMontageBeginnNull();
    a.SetGlasLieferDatumNull();
    a.SetRolladenLieferDatumNull();
}

inline void FillSampleBeleg(Y_DorvFertigungsBeleg& b, const Y_LStringW& belegNr = "BA-10023")
{
    b.SetBelegId(Y_ID(900001));
    b.SetBelegNr(belegNr);
    b.SetBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag);
    b.SetBezeichnung("Neubau Süd");
    b.GetAnschriftForChange().SetName("Müller");
    b.GetAnschriftForChange().SetOrt("Görlitz");
    b.SetFertigungsBeginn(Y_Date(2027, 3, 1));
    b.SetFertigungsText("KW 9");
}

// Positions of the document; the list owns them.
inline std::unique_ptr<Y_DorvFertigungsPositionListe> SamplePositionen(const Y_LStringW& belegNr = "BA-10023")
{
    auto list = std::make_unique<Y_DorvFertigungsPositionListe>();
    Y_Error error;
    // 1: picture, construction numbers BN-1 and BN-2, long text in two parts, in an order.
    auto p1 = std::make_unique<Y_DorvFertigungsPosition>(Y_ID(8001));
    EXPECT_TRUE(p1->InitFromExchangeData(IncomingItem().get(), 1, error)) << error.ToText().str();
    p1->SetBelegNr(belegNr);
    p1->SetLangText("Fenster 2-flg.|Wärmeschutzglas");
    p1->SetFAuftragNr("FA-0042");
    // 2: no picture, text in the short description only, finished.
    auto p2 = std::make_unique<Y_DorvFertigungsPosition>(Y_ID(8002));
    p2->SetBelegNr(belegNr);
    p2->SetPosNr("20");
    p2->SetPosNrArch("T-1");
    p2->SetStueck(2);
    p2->SetArtikelNr("TU-200");
    p2->SetKurzBez("Haustür");
    p2->SetLangText("||");
    p2->SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
    p2->SetFAuftragNr("FA-0042");
    // 3: available and in no order yet.
    auto p3 = std::make_unique<Y_DorvFertigungsPosition>(Y_ID(8003));
    p3->SetBelegNr(belegNr);
    p3->SetPosNr("30");
    p3->SetArtikelNr("RO-300");
    p3->SetKurzBez("Rollladen");
    p3->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
    list->AddElement(std::move(p1));
    list->AddElement(std::move(p2));
    list->AddElement(std::move(p3));
    return list;
}
