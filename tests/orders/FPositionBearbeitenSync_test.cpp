// A document's positions brought in line with the sales-document module: the stand-in's document
// data are taken over, then taken over again after the document changed there.
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include <map>

#include "frame/FrameFixture.h"

namespace {

using Uc = Y_Uc_DorvFPositionBearbeiten;

class FPositionSync : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the use case server and m_sales used below
        // belong to the frame.
        FrameFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use m_uc
        // without checking it again.
        ASSERT_NE(m_uc, nullptr);
        m_beleg.belegNr = "AU-100";
        m_beleg.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        m_positionen = {Position("1", "Fenster"), Position("2", "Tür"), Position("3", "Rollladen")};
        Y_Error error;
        ASSERT_TRUE(m_sales->AddBeleg(m_beleg, m_positionen, error)) << error.ToText().c_str();
    }

    // Each call generates a new id, so two calls with the same number and text give two different
    // sales positions. To mean the same position again, copy the existing object.
    static Ypm_Position Position(const char* nr, const char* text)
    {
        Ypm_Position p;
        p.id = Y_YidFactory::GetNewYid();
        p.posNummer = nr;
        p.posNrArchitekt = nr;
        p.posType = "DORV_POSTYPE_ARTIKEL";
        p.menge = "1";
        p.nummer = "ART-1";
        p.kurzBez = text;
        return p;
    }

    // Kind and number are taken from m_beleg, whatever the item contains, so this suits items of
    // that document only. The returned document id is checked only after a success.
    bool Sync(const Y_ExchangeItemClass& item)
    {
        Y_ID belegId;
        const bool ok = m_uc->BearbeiteFPositionenFromYPM(&item, m_beleg.belegArt, m_beleg.belegNr, belegId);
        if (ok) {
            EXPECT_EQ(belegId, m_beleg.id);
        }
        return ok;
    }
    // With true the document data carry the positions list, with false they come without it. The
    // temporary item lives until the call has returned.
    bool Sync() { return Sync(*m_sales->CreateBelegData(m_beleg, true)); }

    // The stored positions of the document by sales position id, read by a workspace of its own.
    std::map<Y_ID, Y_DorvFertigungsPosition> Stored()
    {
        Y_WorkSpace fresh(&m_db);
        Y_DorvFertigungsPosition prototype;
        // The fields filled in the prototype are the search condition: here the number and the
        // kind of the document.
        prototype.SetBelegNr(m_beleg.belegNr);
        prototype.SetBelegArt(m_beleg.belegArt);
        std::map<Y_ID, Y_DorvFertigungsPosition> out;
        auto list = fresh.MultiFind(&prototype, 100, true);
        // A missing list ends the loop at once and gives an empty map.
        for (int i = 0; list && i < list->GetAnzahl(); ++i) {
            const auto* p = dynamic_cast<const Y_DorvFertigungsPosition*>(list->GetElement(i));
            // The position is copied because the found object belongs to the local workspace.
            // Since emplace keeps the first entry for an id, two rows with the same sales position
            // id would count as one here.
            if (p) out.emplace(p->GetLovPosId().Get(), *p);
        }
        return out;
    }

    Uc* m_uc = nullptr;
    Ypm_Beleg m_beleg;
    std::vector<Ypm_Position> m_positionen;
};

TEST_F(FPositionSync, TakingOverCreatesThenRefreshesAddsAndRemoves)
{
    ASSERT_TRUE(Sync());
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // Ranks count from 0 in list order, so the third position has rank 2.
    EXPECT_EQ(stored.at(m_positionen[2].id).GetPosRang().Get(), 2);
    EXPECT_EQ(stored.at(m_positionen[0].id).GetBelegId().Get(), m_beleg.id);
    // The position's own id differs from its sales position id. It is remembered to tell a
    // refreshed row from one that was deleted and made anew.
    const Y_ID ownIdOfFirst = stored.at(m_positionen[0].id).GetYid().Get();

    // Changed there: the first renamed, the second gone, a new one in front.
    std::vector<Ypm_Position> changed = {Position("0", "Haustür"), m_positionen[0], m_positionen[2]};
    // changed[1] is a copy of the first position and keeps its sales id, so the sync has to
    // recognise it although its text and place differ.
    changed[1].kurzBez = "Fenster groß";
    Y_Error error;
    ASSERT_TRUE(m_sales->ReplacePositionen(m_beleg.id, changed, error)) << error.ToText().c_str();
    ASSERT_TRUE(Sync());
    stored = Stored();
    // Three positions, less the one removed, plus the new one, make three again; the size alone
    // would not show the exchange.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.count(m_positionen[1].id), 0u);
    EXPECT_EQ(stored.at(changed[0].id).GetKurzBez().Get(), Y_LStringW("Haustür"));
    EXPECT_EQ(stored.at(changed[1].id).GetKurzBez().Get(), Y_LStringW("Fenster groß"));
    // The new position in front takes rank 0, which moves this one from 0 to 1.
    EXPECT_EQ(stored.at(changed[1].id).GetPosRang().Get(), 1);
    EXPECT_EQ(stored.at(changed[1].id).GetYid().Get(), ownIdOfFirst);   // refreshed, not replaced
    // The locks taken for the update must be given back by the time the call returns.
    EXPECT_EQ(m_uc->GetCurrentLockList().GetCount(), 0);
}

TEST_F(FPositionSync, AnEmptyListRemovesEveryPositionAndElementsWithoutIdCountAsAbsent)
{
    // The first sync stores three positions, so that there is something to remove.
    ASSERT_TRUE(Sync());
    auto item = m_sales->CreateBelegData(m_beleg, true);
    Y_ExchangeItemSequence* list = item->GetItemSequence("positionsliste");
    ASSERT_NE(list, nullptr);
    // The first element loses its id: its stored position goes, nothing new is made of it.
    list->GetItemClassByIdx(0)->GetItemValue("lovposid")->SetNull();
    ASSERT_TRUE(Sync(*item));
    auto stored = Stored();
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.count(m_positionen[0].id), 0u);

    auto empty = m_sales->CreateBelegData(m_beleg, false);
    // The list has to be there and be empty. Data without any list are refused and would leave the
    // stored positions alone.
    empty->AddSequence("positionsliste");
    ASSERT_TRUE(Sync(*empty));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(FPositionSync, AnItemWithoutListOrWithABadPositionChangesNothing)
{
    // The sink collects the reported errors so that the test can look at their keys.
    ErrorSinkScope sink;
    Y_ID belegId;
    auto noList = m_sales->CreateBelegData(m_beleg, false);
    EXPECT_FALSE(m_uc->BearbeiteFPositionenFromYPM(noList.get(), m_beleg.belegArt, m_beleg.belegNr, belegId));
    // This has to be fatal, since back() on an empty list of errors is undefined.
    ASSERT_FALSE(sink.sink.Errors().empty());
    EXPECT_TRUE(sink.sink.Errors().back().ContainsKey("YAF_ERR_MISSING_XITEM"));

    auto bad = m_sales->CreateBelegData(m_beleg, true);
    Y_ExchangeItemClass* second = bad->GetItemSequence("positionsliste")->GetItemClassByIdx(1);
    // Only the second of three elements is spoiled. That nothing is stored afterwards shows that
    // the good first and third are not taken over on their own.
    second->GetItemValue("posnummer")->SetNull();
    EXPECT_FALSE(Sync(*bad));
    EXPECT_TRUE(sink.sink.Errors().back().ContainsKey("DORV_ERR_UPDATE_FPOSITION"));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(FPositionSync, ASalesPositionNamedTwiceBecomesOnePosition)
{
    auto item = m_sales->CreateBelegData(m_beleg, true);
    Y_ExchangeItemSequence* list = item->GetItemSequence("positionsliste");
    ASSERT_NE(list, nullptr);
    // The list now names the sales ids first, first, third: three elements, but two different
    // positions.
    list->GetItemClassByIdx(1)->GetItemValue("lovposid")->SetValue(X_Id(m_positionen[0].id));
    ASSERT_TRUE(Sync(*item));
    auto stored = Stored();
    EXPECT_EQ(stored.size(), 2u);
    // The map from Stored would hide a second row with the same sales id, so the rows are counted
    // by a search of their own.
    Y_WorkSpace fresh(&m_db);
    Y_DorvFertigungsPosition prototype;
    prototype.SetLovPosId(m_positionen[0].id);
    auto same = fresh.MultiFind(&prototype, 10, true);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetAnzahl(), 1);
}

TEST_F(FPositionSync, ElementsOfAnotherDocumentAreSkippedAndReported)
{
    // The positions have to be stored already, so that the first element below would be a refresh
    // and not a creation.
    ASSERT_TRUE(Sync());
    auto item = m_sales->CreateBelegData(m_beleg, true);
    Y_ExchangeItemSequence* list = item->GetItemSequence("positionsliste");
    ASSERT_NE(list, nullptr);
    // The first refreshes a stored position under another number, the third names another kind.
    list->GetItemClassByIdx(0)->GetItemValue("belegnr")->SetValue(X_String("AU-999"));
    // The changed text would show in the stored position if the element were taken over after all.
    list->GetItemClassByIdx(0)->GetItemValue("kurzbezeichnung")->SetValue(X_String("fremd"));
    list->GetItemClassByIdx(2)->GetItemValue("belegart")->SetValue(X_String(Y_AtVKBelegArt::KeyBetriebsAuftrag));
    ErrorSinkScope sink;
    // Skipped elements are reported, yet the call as a whole still succeeds.
    ASSERT_TRUE(Sync(*item));
    int reported = 0;
    for (const Y_Error& e : sink.sink.Errors()) reported += e.ContainsKey(Y_Uc_DorvFPositionBearbeiten::KeyOtherBeleg);
    EXPECT_EQ(reported, 2);
    // Nothing was made or changed for the other document; the positions of this one stay its own.
    Y_WorkSpace fresh(&m_db);
    // A prototype with no field set finds the positions of all documents, including any made under
    // AU-999 by mistake.
    Y_DorvFertigungsPosition any;
    auto all = fresh.MultiFind(&any, 100, true);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetAnzahl(), 3);
    const auto stored = Stored();
    ASSERT_EQ(stored.count(m_positionen[0].id), 1u);
    EXPECT_EQ(stored.at(m_positionen[0].id).GetKurzBez().Get(), "Fenster");

    // A new document whose reply names another one for an element: that element is not created.
    Ypm_Beleg second = m_beleg;
    // The copy keeps the kind of document but needs an id and a number of its own.
    second.id = Y_YidFactory::GetNewYid();
    second.belegNr = "AU-101";
    std::vector<Ypm_Position> positionen = {Position("1", "Fenster"), Position("2", "Tür")};
    Y_Error error;
    ASSERT_TRUE(m_sales->AddBeleg(second, positionen, error)) << error.ToText().c_str();
    auto secondItem = m_sales->CreateBelegData(second, true);
    secondItem->GetItemSequence("positionsliste")->GetItemClassByIdx(1)->GetItemValue("belegnr")->SetValue(X_String("AU-100"));
    Y_ID belegId;
    // The use case is called directly because Sync would pass the number of the first document.
    ASSERT_TRUE(m_uc->BearbeiteFPositionenFromYPM(secondItem.get(), second.belegArt, second.belegNr, belegId));
    all = fresh.MultiFind(&any, 100, true);
    ASSERT_NE(all, nullptr);
    // The three positions from before and the one accepted element of AU-101 make four.
    EXPECT_EQ(all->GetAnzahl(), 4);
}

}  // namespace
