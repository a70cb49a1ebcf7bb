// Split runs: positions of several documents over orders by the rules of the production rule set.
#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"
#include "FAuftragNeuAnlegenFixture.h"

#include <algorithm>

namespace {

class Split : public FAuftragNeuAnlegenFixture {
protected:
    // A document whose positions are constructions of the own module with the given short texts.
    std::vector<Y_ID> AddDocument(const char* belegNr, std::vector<const char*> texts)
    {
        Ypm_Beleg beleg;
        beleg.belegNr = belegNr;
        beleg.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        beleg.bezeichnung = "Test";
        beleg.gpNummer = "K-1";
        beleg.anschrift.name = "Kunde";
        std::vector<Ypm_Position> positionen;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Ypm_Position p;
            p.posNummer = Y_LStringW::FromInt(static_cast<int>(i) + 1);
            p.posType = "DORV_POSTYPE_KONSTRUKTION";
            p.stueck = 1;
            p.nummer = "E-1";
            p.kurzBez = texts[i];
            p.technikKey = "veltoro|FENSTER|KUNSTSTOFF";
            p.breite = 1000;
            p.hoehe = 1200;
            positionen.push_back(p);
        }
        Y_Error error;
        EXPECT_TRUE(m_sales->AddBeleg(beleg, positionen, error)) << error.ToText().c_str();
        return TakeOver(beleg.belegArt, beleg.belegNr);
    }

    Y_AufteilungsRegel Regel(const char* key, const char* like, bool group)
    {
        Y_AufteilungsRegel regel;
        regel.SetKey(key);
        regel.SetKennung(key);
        regel.GetFilterQueryObjectForChange().AddEntry(
            Y_QueryEntry("FAP_POSITIONEN/FAP_POS_KURZBEZ", Y_QueryOperator::Like, {like}));
        if (group) regel.GetGruppierungSortObjectForChange().AddEntry("FAP_POSITIONEN/FAP_BELEGNR");
        regel.GetSortObjectForChange().AddEntry("FAP_POSNR", false);
        return regel;
    }

    std::string OrderOf(const Y_ID& position)
    {
        const Y_DorvFertigungsPosition* p = StoredPosition(position);
        return p && p->HasFertAuftragRef() ? p->GetFAuftragNr().Get().str() + "#" + std::to_string(p->GetFAuftragRang().Get())
                                           : "free";
    }
};

TEST_F(Split, TwoRulesGiveTheOrdersRanksAndNumbersTheyImply)
{
    const std::vector<Y_ID> d1 = AddDocument("T1", {"Fenster A", "Tür A", "Fenster B", "Rollladen"});
    const std::vector<Y_ID> d2 = AddDocument("T2", {"Fenster C", "Tür B"});

    Y_NummernkreisDaten range;
    range.key = "SPLIT";
    range.bezeichnung = "Aufteilung";
    range.dokumentArt = Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung;
    range.format = "SP{N:4}";
    range.zaehler = 50;
    Y_ID rangeId;
    ASSERT_TRUE(YGetNummernkreisServer()->CreateNummernkreis(range, rangeId));

    auto* settings = UseCase<Y_Uc_FAufteilEinstellungen>();
    ASSERT_NE(settings, nullptr);
    Y_Pac_Model_FAufteilEinstellungen* model = settings->GetModel();
    ASSERT_TRUE(model->InsertAufteilungsRegel(Regel("FENSTER", "Fenster*", true)));
    ASSERT_TRUE(model->InsertAufteilungsRegel(Regel("TUEREN", "Tür*", false)));
    model->SetNummernkreisID(rangeId);
    model->SetZaehlerReset(true);
    ASSERT_TRUE(model->SaveBelegAufteilEinstellungen());

    Y_Yid_Array ids;
    for (const auto* d : {&d1, &d2})
        for (const Y_ID& id : *d) ids.Add(id);
    ErrorSinkScope steps;
    EXPECT_TRUE(m_uc->StartFertigungsAufteilung(ids));
    EXPECT_EQ(m_uc->GetAufteilungNrListe().GetSize(), 3);

    // Counter reset once per run: the first order takes the lowest number, the others follow.
    EXPECT_EQ(OrderOf(d1[2]), "SP0001#1");   // sorted by position number, descending
    EXPECT_EQ(OrderOf(d1[0]), "SP0001#2");
    EXPECT_EQ(OrderOf(d2[0]), "SP0002#1");
    // Equal sort keys keep the documents' order.
    EXPECT_EQ(OrderOf(d1[1]), "SP0003#1");
    EXPECT_EQ(OrderOf(d2[1]), "SP0003#2");
    EXPECT_EQ(OrderOf(d1[3]), "free");   // no rule took it

    // Each new order is told with its positions in their ranks, and what no rule took at the end.
    const std::vector<Y_LStringW> told = steps.sink.ProgressTexts();
    const auto at = std::find(told.begin(), told.end(), Y_LStringW("Production order SP0001 created with the positions:"));
    ASSERT_LE(at + 3, told.end());
    EXPECT_EQ(at[1], Y_LStringW("Auftrag T1, position 3"));
    EXPECT_EQ(at[2], Y_LStringW("Auftrag T1, position 1"));
    EXPECT_EQ(told.back(), Y_LStringW("Auftrag T1, position 4"));
}

TEST_F(Split, WithoutRulesOrQualifyingPositionsNothingIsMadeAndTheRunFails)
{
    ErrorSinkScope errors;
    const std::vector<Y_ID> d1 = AddDocument("T1", {"Fenster A"});
    Y_Yid_Array ids;
    ids.Add(d1[0]);
    EXPECT_FALSE(m_uc->StartFertigungsAufteilung(ids));
    EXPECT_TRUE(errors.sink.HasKey("DORV_FAUFTEILUNG_NO_AUFTEILUNG"));
    EXPECT_FALSE(m_uc->StartFertigungsAufteilung(Y_Yid_Array()));
    EXPECT_EQ(OrderOf(d1[0]), "free");

    // Without a regional scheme of the client nothing can be compared: the run does not begin.
    YGetMandantenServer()->SetMandant(std::make_unique<Y_Mandant>("1", "Ohne Schema", ""));
    errors.sink.Clear();
    EXPECT_FALSE(m_uc->StartFertigungsAufteilung(ids));
    EXPECT_TRUE(errors.sink.HasKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY"));
    YGetMandantenServer()->SetMandant(Y_UC_Mandanten::CreateStandardMandant());
}

}  // namespace
