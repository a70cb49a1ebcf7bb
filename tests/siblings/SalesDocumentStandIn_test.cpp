#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <thread>

#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YDI32U.h"
#include "siblings/SiblingStandIns.h"
#include "support/TestSupport.h"
#include "yaf/YDynamicForeignServiceRegistry.h"

namespace {

using Sales = Y_SalesDocumentStandIn;

// Addresses a document by number and kind, the form taken by the document services. Some tests
// also send it on purpose to a service that wants an id list, to see it refused.
std::unique_ptr<Y_ExchangeItemClass> BelegRequest(const Y_LStringW& nr, const Y_LStringW& art)
{
    auto request = Y_ScriptedServiceProvider::CreateServiceData();
    request->AddStringValue("belegnr", nr);
    request->AddStringValue("belegart", art);
    return request;
}

std::unique_ptr<Y_ExchangeItemClass> IdRequest(const Y_Yid_Array& ids)
{
    auto request = Y_ScriptedServiceProvider::CreateServiceData();
    // The array writes itself into the request through a plain pointer; the unique_ptr keeps
    // ownership and passes it to the caller.
    ids.ToExchangeItem(request.get());
    return request;
}

// A database with the sample documents and both stand-ins registered.
class SiblingStandIns : public ::testing::Test {
protected:
    // The registry outlives a single test, and Register refuses when a module name is already
    // taken, so leftovers are removed first. A failed ASSERT here makes GoogleTest skip the test
    // body, so the tests may rely on four loaded samples.
    void SetUp() override
    {
        Y_DynamicForeignServiceRegistry::GetInstance()->RemoveAll();
        ASSERT_TRUE(m_db.Open(m_dir.Database("siblings.db")));
        m_siblings = std::make_unique<Y_SiblingStandIns>(&m_db);
        Y_Error error;
        ASSERT_TRUE(m_siblings->Register(error)) << error.ToText().str();
        ASSERT_EQ(Sales().LoadSampleData(error), 4) << error.ToText().str();
    }
    void TearDown() override { m_siblings.reset(); }

    // Shares its name with the alias above. Inside the fixture Sales() calls this method, while
    // Sales::X still finds the type, because C++ ignores functions when it looks up a name before
    // a double colon.
    Y_SalesDocumentStandIn& Sales() { return m_siblings->Sales(); }
    Y_CapacityPlanningStandIn& Capacity() { return m_siblings->CapacityPlanning(); }

    // Returns whether the call succeeded; the reply and the error stay in m_proc. Take the reply
    // before the next call, since all calls of a test share that processor.
    bool CallYpm(const Y_LStringW& service, const Y_ExchangeItemClass& request)
    {
        Y_ExchangeContainerInfo info(true);
        return m_proc.ProcessYpmServiceCall(service, request, &info);
    }
    // Sends an empty request, so the answers cannot depend on its content. The temporary request
    // lives until the end of the full expression and therefore outlasts the call.
    bool CallNupa(const Y_LStringW& service)
    {
        Y_ExchangeContainerInfo info(true);
        return m_proc.ProcessTechnikServiceCall("veltonupa", service, *Y_ScriptedServiceProvider::CreateServiceData(), &info);
    }
    Ypm_Beleg Sample(const char* nr)
    {
        // Uses EXPECT because ASSERT needs a function that returns void. If the sample is missing,
        // the test is marked as failed and goes on with a default document instead of reading an
        // empty optional.
        const std::optional<Ypm_Beleg> b = Sales().FindBeleg(nr, Y_AtVKBelegArt::KeyAuftrag);
        EXPECT_TRUE(b.has_value()) << nr;
        return b.value_or(Ypm_Beleg());
    }

    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_SiblingStandIns> m_siblings;
    Y_ServiceCallProcessor m_proc{nullptr};
};

// Every sample document, asked for with its positions, is read by the component's readers without a
// missing value, and the documents and positions they build fit the component's tables.
TEST_F(SiblingStandIns, SampleDocumentsAreReadCompletelyByTheComponent)
{
    using Beleg = Y_DorvFertigungsBeleg;
    using Position = Y_DorvFertigungsPosition;
    // Both container definitions are registered before the workspace is created, because the test
    // ends by storing documents and positions in this database.
    ASSERT_TRUE(m_db.RegisterDataContainerDef(Beleg::GetStaticDataContainerDef()));
    ASSERT_TRUE(m_db.RegisterDataContainerDef(Position::GetStaticDataContainerDef()));
    Y_WorkSpace ws(&m_db);
    Y_DataStore store;
    // Owns the objects while the store holds plain pointers to them. If an ASSERT leaves the test
    // inside the reading loop, this list frees them; after the commit they are released to the
    // workspace.
    std::vector<std::unique_ptr<IStorable>> objects;

    const std::vector<Ypm_Beleg> belege = Sales().GetBelege();
    ASSERT_EQ(belege.size(), 4u);
    int constructions = 0;
    for (const Ypm_Beleg& sample : belege) {
        SCOPED_TRACE(sample.belegNr.str());
        ASSERT_TRUE(CallYpm(Sales::ServiceGetCompleteBelegData, *BelegRequest(sample.belegNr, sample.belegArt)))
            << m_proc.m_Error.ToText().str();
        // The reply must stay alive for the whole round, since the position list read from it
        // further down is a pointer into it.
        const std::unique_ptr<Y_ExchangeItemClass> data = m_proc.TakeReply();
        ASSERT_TRUE(data);

        // The component's document gets a new id of its own. The id from the sales module travels
        // separately as the Beleg id, which is compared with the sample below.
        auto beleg = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), &ws);
        Y_Error error;
        ASSERT_TRUE(beleg->InitFromExchangeData(data.get(), error)) << error.ToText().str();
        // A value counts as missing when it is null or an empty text. Null is tested first, so Get
        // is not called on a null value.
        for (const X_String* text : {&beleg->GetVorgangNr(), &beleg->GetBelegNr(), &beleg->GetBelegArt(),
                                     &beleg->GetUrAuftragNr(), &beleg->GetBezeichnung(), &beleg->GetGPIdentNr(),
                                     &beleg->GetTour(), &beleg->GetAnschrift().GetName(),
                                     &beleg->GetAnschrift().GetStrasse(), &beleg->GetAnschrift().GetPlzStrasse(),
                                     &beleg->GetAnschrift().GetOrt()})
            EXPECT_FALSE(text->IsNull() || text->Get().IsEmpty());
        EXPECT_EQ(beleg->GetBelegId(), X_Id(sample.id));
        EXPECT_EQ(beleg->GetLand().Get(), "Deutschland");
        EXPECT_TRUE(beleg->GetFBelegStatus().IstVerfuegbar());
        EXPECT_FALSE(beleg->GetLieferDatum().IsNull());
        EXPECT_FALSE(beleg->GetFertigungsBeginn().IsNull());

        const Y_ExchangeItemSequence* list = data->GetItemSequence("positionsliste");
        ASSERT_TRUE(list);
        // Compares the reply with the stored positions, so a position dropped from the reply fails
        // here and not unnoticed in the loop, which runs over the reply's own count.
        ASSERT_EQ(list->GetCount(), static_cast<int>(Sales().GetPositionen(sample.id).size()));
        for (int i = 0; i < list->GetCount(); ++i) {
            auto pos = std::make_unique<Position>(Y_YidFactory::GetNewYid(), &ws);
            // The index is passed in as the rank and read back below, so the order of the reply
            // becomes the order of the positions.
            ASSERT_TRUE(pos->InitFromExchangeData(list->GetItemByIdx(i), i, error)) << error.ToText().str();
            EXPECT_EQ(pos->GetBelegId(), beleg->GetBelegId());
            EXPECT_EQ(pos->GetBelegNr().Get(), sample.belegNr);
            EXPECT_EQ(pos->GetPosRang().Get(), i);
            for (const X_String* text : {&pos->GetUrAuftragNr(), &pos->GetPosNr(), &pos->GetPosNrArch(), &pos->GetMenge(),
                                         &pos->GetArtikelNr(), &pos->GetArtikelNrIntern(), &pos->GetKurzBez(),
                                         &pos->GetLangText(), &pos->GetSortKz(), &pos->GetWarenGruppe()})
                EXPECT_FALSE(text->IsNull() || text->Get().IsEmpty());
            EXPECT_GT(pos->GetStueck().Get(), 0);
            EXPECT_EQ(pos->GetFPosStatusKey().Get(), "DORV_0_VERFUEGBAR");
            // Technical data are expected for constructions alone. They have one Baunummer per
            // piece: a position with a Stueck of 3 must bring three numbers.
            if (pos->GetPosType().Get() == "konstruktion") {
                ++constructions;
                EXPECT_FALSE(pos->GetTechnicKey().GetModulName().IsEmpty());
                EXPECT_FALSE(pos->IstTechnikInfoNull());
                EXPECT_EQ(pos->GetBauNummern().GetSize(), pos->GetStueck().Get());
            }
            // Has to come before the move, which leaves pos empty; the store would otherwise
            // receive a null pointer.
            store.Insert(pos.get());
            objects.push_back(std::move(pos));
        }
        store.Insert(beleg.get());
        objects.push_back(std::move(beleg));
    }
    // Counted over all four documents. Without this check, samples that lost their constructions
    // would skip the technical checks above and still pass.
    EXPECT_GE(constructions, 8);

    ASSERT_TRUE(ws.BeginTransaction(Y_LockList()));
    ASSERT_TRUE(ws.Store(store));
    ASSERT_TRUE(ws.CommitTransaction());
    for (auto& o : objects) o.release();   // the workspace owns what it stored
}

// A changed document answers with its new head data and exactly its new positions.
TEST_F(SiblingStandIns, ChangedDocumentsAnswerWithTheirNewData)
{
    Ypm_Beleg b = Sample("A-2024-1002");
    std::vector<Ypm_Position> positionen = Sales().GetPositionen(b.id);
    ASSERT_EQ(positionen.size(), 2u);
    // Kept before the erase, because afterwards index 0 is the former second position. The id is
    // needed at the end to show that the dropped position is gone.
    const Y_ID removed = positionen[0].id;
    positionen.erase(positionen.begin());
    // Piece count and Baunummern are changed together: the third number matches the new count of
    // 3, and the reply is checked for both.
    positionen[0].stueck = 3;
    positionen[0].bauNummern.push_back("1002-02-3");
    // Copies the changed position with its three pieces. The id is emptied so that the copy is
    // stored as a new position and does not collide with its source. Two positions less one plus
    // one gives the two expected below.
    Ypm_Position added = positionen[0];
    added.id = Y_ID();
    added.posNummer = "3";
    positionen.push_back(added);
    b.bezeichnung = "Fenstertausch Schneider, 2. Bauabschnitt";
    b.termine.Remove(Y_TerminArt::MontageTermin);
    Y_Error error;
    // Head data and positions are written by separate calls, and both must succeed before the
    // reply can show the new state.
    ASSERT_TRUE(Sales().UpdateBeleg(b, error)) << error.ToText().str();
    ASSERT_TRUE(Sales().ReplacePositionen(b.id, positionen, error)) << error.ToText().str();

    ASSERT_TRUE(CallYpm(Sales::ServiceGetCompleteBelegData, *BelegRequest(b.belegNr, b.belegArt)));
    const auto data = m_proc.TakeReply();
    EXPECT_EQ(data->GetItemValue("bezeichnung")->GetStringValue(), b.bezeichnung);
    Y_BelegTerminListe dates;
    ASSERT_TRUE(dates.FromExchangeItem(data->GetItemSequence("techniktermine")));
    EXPECT_FALSE(dates.ContainsMontageTermin());
    EXPECT_TRUE(dates.ContainsLieferTermin());
    const Y_ExchangeItemSequence* list = data->GetItemSequence("positionsliste");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItemClassByIdx(0)->GetItemValue("lovposid")->GetYidValue(), positionen[0].id);
    EXPECT_EQ(list->GetItemClassByIdx(0)->GetItemValue("stueck")->GetInt32Value(), 3);
    EXPECT_EQ(list->GetItemClassByIdx(0)->GetItemSequence("baunummernliste")->GetCount(), 3);
    // The id was empty when the position was handed over, so ReplacePositionen has written the new
    // one back into the caller's vector.
    EXPECT_TRUE(positionen[1].id.IsValid());
    EXPECT_EQ(list->GetItemClassByIdx(1)->GetItemValue("lovposid")->GetYidValue(), positionen[1].id);
    EXPECT_FALSE(Sales().FindPosition(removed));

    Ypm_Beleg unknown = b;
    // Number and kind still belong to an existing document. The update is refused all the same, so
    // the id decides which document is changed.
    unknown.id = Y_ID(999999999);
    EXPECT_FALSE(Sales().UpdateBeleg(unknown, error));
    EXPECT_TRUE(error.ContainsKey(Sales::KeyBelegNotFound));
}

// The initial order data carry both addresses with their contacts and the dates.
TEST_F(SiblingStandIns, InitialOrderDataHoldAddressesContactsAndDates)
{
    ASSERT_TRUE(CallYpm(Sales::ServiceGetBelegInfo, *BelegRequest("A-2024-1001", Y_AtVKBelegArt::KeyAuftrag)));
    const auto data = m_proc.TakeReply();
    ASSERT_TRUE(data);
    // This service leaves the positions out, unlike the one for the complete document; an absent
    // sequence comes back as null.
    EXPECT_FALSE(data->GetItemSequence("positionsliste"));
    const Y_ExchangeItemClass* address = data->GetItemClass("beleganschrift");
    const Y_ExchangeItemClass* delivery = data->GetItemClass("lieferanschrift");
    // Both pointers are used without further checks below, so the test has to stop here if one is
    // null.
    ASSERT_TRUE(address && delivery);
    // Also shows that letters outside ASCII pass through the database and the reply unchanged.
    EXPECT_EQ(address->GetItemValue("strasse")->GetStringValue(), "Schloßstraße 12");
    EXPECT_EQ(delivery->GetItemValue("ort")->GetStringValue(), "Garching");

    const Y_ExchangeItemSequence* contacts = address->GetItemSequence("itkontaktliste");
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->GetCount(), 2);
    // Read by index, so the test relies on the phone contact coming before the mail contact.
    Y_ItKontakt phone, mail;
    ASSERT_TRUE(phone.FromExchangeItem(contacts->GetItemClassByIdx(0)));
    ASSERT_TRUE(mail.FromExchangeItem(contacts->GetItemClassByIdx(1)));
    EXPECT_EQ(phone.GetVerbindungsArt(), Y_AtVerbindungsArt::Phone());
    EXPECT_EQ(mail.GetWert().Get(), "j.weiss@example.de");

    Y_BelegTerminListe dates;
    ASSERT_TRUE(dates.FromExchangeItem(data->GetItemSequence("techniktermine")));
    EXPECT_EQ(dates.GetCount(), 5);
    EXPECT_EQ(dates.GetMontageTermin().GetDatum(), Y_Date(2025, 3, 17));
    EXPECT_EQ(dates.GetLieferTermin().GetBemerkung(), "KW 11, vormittags");
}

// Each notice is recorded with its request, acknowledged and applied to the module's own rows,
// which a second stand-in on the same database sees.
TEST_F(SiblingStandIns, NoticesAreRecordedAcknowledgedAndStored)
{
    const Ypm_Beleg a = Sample("A-2024-1001");
    const auto request = BelegRequest(a.belegNr, a.belegArt);
    const std::vector<Ypm_Position> positionen = Sales().GetPositionen(a.id);
    // Takes the first and third positions and leaves the second out, as a control that no notice
    // in the table may touch.
    const Y_Yid_Array ids{positionen[0].id, positionen[2].id};

    struct Case {
        const char* service;
        const char* status;   // the document's status afterwards
        bool fertig;          // positions 0 and 2 afterwards
    };
    // The rows build on each other, so their order matters. Finishing positions leaves the
    // document open, and reactivating the document leaves its positions finished. The second
    // ServiceFinishPositionen sets the flags again so that the reset in the last row has something
    // to clear.
    const Case cases[] = {
        {Sales::ServiceFinishPositionen, Sales::StatusOffen, true},
        {Sales::ServiceFinishBeleg, Sales::StatusFertig, true},
        {Sales::ServiceReactivateBeleg, Sales::StatusOffen, true},
        {Sales::ServiceReactivatePositionen, Sales::StatusOffen, false},
        {Sales::ServiceFinishPositionen, Sales::StatusOffen, true},
        {Sales::ServiceResetBeleg, Sales::StatusZurueckgesetzt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // The service name picks the request: a name containing "positionen" gets the id list, the
        // others get number and kind. Find gives a negative result when the text is absent.
        const bool positional = Y_LStringW(c.service).Find("positionen") >= 0;
        const auto req = positional ? IdRequest(ids) : BelegRequest(a.belegNr, a.belegArt);
        ASSERT_TRUE(CallYpm(c.service, *req)) << m_proc.m_Error.ToText().str();
        const auto reply = m_proc.TakeReply();
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->GetItemValue("return")->GetBoolValue());

        Y_SalesDocumentStandIn fresh(&m_db);
        EXPECT_EQ(fresh.FindBeleg(a.belegNr, a.belegArt)->fertigStatus, c.status);
        EXPECT_EQ(fresh.FindPosition(ids[0])->fertig, c.fertig);
        EXPECT_EQ(fresh.FindPosition(ids[1])->fertig, c.fertig);
        // Stays false even after ServiceFinishBeleg: finishing the document changes its own status
        // and does not mark its positions.
        EXPECT_FALSE(fresh.FindPosition(positionen[1].id)->fertig);
        ASSERT_TRUE(Sales().GetLastRequest(c.service));
        EXPECT_TRUE(Sales().GetLastRequest(c.service)->Equals(*req));
    }
    // Two rows of the table send this service, and both calls must have been recorded.
    EXPECT_EQ(Sales().CountCalls(Sales::ServiceFinishPositionen), 2);

    // A changed date replaces that kind only; a changed tour replaces the tour.
    auto termin = BelegRequest(a.belegNr, a.belegArt);
    // Holds the Montage date alone. The delivery date is missing from the notice and must keep its
    // old value, which is compared with the copy read at the start.
    Y_BelegTerminListe changed;
    changed.SetMontageTermin(Y_Termin(Y_Date(2025, 3, 24)));
    changed.ToExchangeItem(termin->AddSequence("techniktermine"));
    ASSERT_TRUE(CallYpm(Sales::ServiceTerminChanged, *termin)) << m_proc.m_Error.ToText().str();
    auto tourRequest = BelegRequest(a.belegNr, a.belegArt);
    Y_Tour tour;
    tour.SetTourName("Tour Nord 3");
    tour.ToExchangeItem(tourRequest->AddClass("tour"));
    ASSERT_TRUE(CallYpm(Sales::ServiceTourChanged, *tourRequest)) << m_proc.m_Error.ToText().str();
    const Ypm_Beleg after = Sample("A-2024-1001");
    EXPECT_EQ(after.termine.GetMontageTermin().GetDatum(), Y_Date(2025, 3, 24));
    EXPECT_EQ(after.termine.GetLieferTermin(), a.termine.GetLieferTermin());
    EXPECT_EQ(after.tour, "Tour Nord 3");

    // A notice without its data changes nothing.
    EXPECT_FALSE(CallYpm(Sales::ServiceTerminChanged, *request));
    EXPECT_TRUE(m_proc.m_Error.ContainsKey(Sales::KeyBadRequest));
}

// Shows how the position services treat ids they do not know: the edit question turns to no, the
// feedback data leave them out, and a request without an id list is refused.
TEST_F(SiblingStandIns, PositionQuestionsAnswerForTheKnownPositions)
{
    const Ypm_Beleg a = Sample("A-2024-1001");
    const std::vector<Ypm_Position> positionen = Sales().GetPositionen(a.id);

    ASSERT_TRUE(CallYpm(Sales::ServiceCanEditPositions, *IdRequest({positionen[0].id, positionen[1].id})));
    EXPECT_TRUE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());
    // One unknown id is enough for a no. The call itself still succeeds, so the answer has to be
    // read from the reply and not from the result of the call.
    ASSERT_TRUE(CallYpm(Sales::ServiceCanEditPositions, *IdRequest({positionen[0].id, Y_ID(999999999)})));
    EXPECT_FALSE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());

    ASSERT_TRUE(CallYpm(Sales::ServiceRueckmeldungPosData, *IdRequest({positionen[1].id, Y_ID(999999999)})));
    const auto data = m_proc.TakeReply();
    const Y_ExchangeItemSequence* list = data->GetItemSequence("positionen");
    ASSERT_TRUE(list);
    // Two ids were asked for and one is known, so one entry remains.
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItemClassByIdx(0)->GetItemValue("lovposid")->GetYidValue(), positionen[1].id);

    // This service takes a single id under posid instead of an id list.
    auto posData = Y_ScriptedServiceProvider::CreateServiceData();
    posData->AddYidValue("posid", positionen[0].id);
    ASSERT_TRUE(CallYpm(Sales::ServiceGetPosData, *posData));
    const auto construction = m_proc.TakeReply();
    EXPECT_TRUE(Y_YAFModulHelper::CheckXKeyPresence(
        construction.get(), Y_String_Array{"modulsektion", "modulname", "modulclass", "grunddaten", "technikdaten",
                                           "auswertebasis", "posextensionliste"}));
    EXPECT_EQ(construction->GetItemValue("modulname")->GetStringValue(), "veltoro");

    // Not an id list: refused, nothing changed.
    EXPECT_FALSE(CallYpm(Sales::ServiceFinishPositionen, *BelegRequest("x", "y")));
    EXPECT_TRUE(m_proc.m_Error.ContainsKey(Sales::KeyBadRequest));
}

// A document is found by its exact number and its kind in any case, or by its id, with its dates;
// the same number of another kind is another document.
TEST_F(SiblingStandIns, DocumentsAreFoundByNumberAndKindOrById)
{
    const Ypm_Beleg a = Sample("A-2024-1001");
    // Differs from the sample in id and kind alone. The empty id asks for a new document; AddBeleg
    // fills it in, which is why the table below, built afterwards, can expect offer.id.
    Ypm_Beleg offer = a;
    offer.id = Y_ID();
    offer.belegArt = Y_AtVKBelegArt::KeyAngebot;
    std::vector<Ypm_Position> none;
    Y_Error error;
    ASSERT_TRUE(Sales().AddBeleg(offer, none, error)) << error.ToText().str();

    // Lower case is accepted for the kind but not for the number, so the second row finds the
    // document and the fourth does not. The last row shows that quotes in a number are compared as
    // plain text.
    const struct {
        Y_LStringW nr, art;
        Y_ID expected;   // empty: not found
    } cases[] = {
        {a.belegNr, Y_AtVKBelegArt::KeyAuftrag, a.id},
        {a.belegNr, Y_LStringW(Y_AtVKBelegArt::KeyAuftrag).ToLower(), a.id},
        {a.belegNr, Y_AtVKBelegArt::KeyAngebot, offer.id},
        {a.belegNr.ToLower(), Y_AtVKBelegArt::KeyAuftrag, Y_ID()},
        {a.belegNr, Y_AtVKBelegArt::KeyRechnung, Y_ID()},
        {"A-2024-1001' OR '1'='1", Y_AtVKBelegArt::KeyAuftrag, Y_ID()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr.str() + " " + c.art.str());
        const std::optional<Ypm_Beleg> found = Sales().FindBeleg(c.nr, c.art);
        ASSERT_EQ(found.has_value(), !c.expected.IsEmpty());
        // Rows that expect nothing have no document to compare, and reading an empty optional
        // would be undefined.
        if (found) {
            EXPECT_EQ(found->id, c.expected);
        }
    }

    const std::optional<Ypm_Beleg> byId = Sales().FindBeleg(a.id);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->belegNr, a.belegNr);
    EXPECT_EQ(byId->belegArt, a.belegArt);
    EXPECT_GT(byId->termine.GetCount(), 0);
    EXPECT_TRUE(byId->termine == a.termine);
    EXPECT_FALSE(Sales().FindBeleg(Y_ID(999999999)));

    // A document without dates is found all the same; every document is listed once, whatever
    // number of dates it has.
    Ypm_Beleg undated = a;
    undated.id = Y_ID();
    undated.belegArt = Y_AtVKBelegArt::KeyRechnung;
    undated.termine.RemoveAll();
    ASSERT_TRUE(Sales().AddBeleg(undated, none, error)) << error.ToText().str();
    const std::optional<Ypm_Beleg> plain = Sales().FindBeleg(undated.id);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->termine.GetCount(), 0);
    EXPECT_EQ(plain->bezeichnung, a.bezeichnung);
    const std::vector<Ypm_Beleg> all = Sales().GetBelege();
    // Four samples plus the offer and the undated invoice.
    ASSERT_EQ(all.size(), 6u);
    // Compares each entry with the one before it, hence the start at 1. The strict comparison
    // proves the order by kind, then number, and also rules out duplicates: a document listed once
    // per date would stand next to its equal and fail.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::make_pair(all[i - 1].belegArt.str(), all[i - 1].belegNr.str()),
                  std::make_pair(all[i].belegArt.str(), all[i].belegNr.str()));
}

// The positions asked about are answered in the order asked, each with its own document's delivery
// date, however many are asked at once; an unknown one anywhere in the list makes the positions
// not editable.
TEST_F(SiblingStandIns, ManyPositionsOfSeveralDocumentsAreAnsweredInTheOrderAsked)
{
    // Must outlive belegOf, which stores pointers to the elements of this vector.
    const std::vector<Ypm_Beleg> belege = Sales().GetBelege();
    std::vector<Ypm_Position> all;
    std::map<std::int64_t, const Ypm_Beleg*> belegOf;
    for (const Ypm_Beleg& b : belege)
        for (const Ypm_Position& p : Sales().GetPositionen(b.id)) {
            all.push_back(p);
            belegOf[p.id.GetValue()] = &b;
        }
    // Also protects the remainder below from a division by zero. The fill runs backwards and
    // wraps: with ten positions, entries 0 to 9 take indexes 9 down to 0, and entry 10 starts
    // again at 9.
    ASSERT_GE(all.size(), 4u);
    // Backwards through every document, again and again: more ids than one statement asks for.
    Y_Yid_Array ids;
    while (ids.GetSize() < 150) ids.Add(all[all.size() - 1 - static_cast<std::size_t>(ids.GetSize()) % all.size()].id);

    ASSERT_TRUE(CallYpm(Sales::ServiceRueckmeldungPosData, *IdRequest(ids)));
    const auto data = m_proc.TakeReply();
    const Y_ExchangeItemSequence* list = data->GetItemSequence("positionen");
    ASSERT_TRUE(list);
    // The 150 ids contain repeats, and a repeated id is answered again each time. Merging equal
    // ids would make the list shorter and break the comparison by index.
    ASSERT_EQ(list->GetCount(), ids.GetSize());
    for (int i = 0; i < ids.GetSize(); ++i) {
        SCOPED_TRACE(i);
        const Y_ExchangeItemClass* item = list->GetItemClassByIdx(i);
        // The asked ids all come from the loop that filled the map, so this lookup finds an
        // existing entry and does not insert a null pointer.
        const Ypm_Beleg& beleg = *belegOf[ids.GetAt(i).GetValue()];
        EXPECT_EQ(item->GetItemValue("lovposid")->GetYidValue(), ids.GetAt(i));
        EXPECT_EQ(item->GetItemValue("belegnr")->GetStringValue(), beleg.belegNr);
        ASSERT_TRUE(item->GetItemClass("liefertermin"));
        EXPECT_EQ(item->GetItemClass("liefertermin")->GetItemValue("start_datum")->GetDateValue(),
                  beleg.termine.GetLieferTermin().GetStartDatum());
    }

    // The value -1 leaves the list as it is and expects a yes. The others put one unknown id at
    // the first, the last or an inner place of the 150, so an answer that looks at just part of
    // the list fails.
    for (const int at : {-1, 0, 7, 64, 149}) {
        SCOPED_TRACE(at);
        // A fresh copy per round, so that the unknown id of an earlier round does not remain in
        // the list.
        Y_Yid_Array asked = ids;
        if (at >= 0) asked.SetAt(at, Y_ID(999999999));
        ASSERT_TRUE(CallYpm(Sales::ServiceCanEditPositions, *IdRequest(asked)));
        EXPECT_EQ(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue(), at < 0);
    }
}

// Requests the module cannot answer fail with a reason and no reply; outside values stay values.
TEST_F(SiblingStandIns, BadRequestsAndUnknownServicesAreRefusedCleanly)
{
    struct Case {
        const char* service;
        std::unique_ptr<Y_ExchangeItemClass> request;
        const char* key;
    };
    // Covers an unknown service, requests without the needed values, and documents that cannot be
    // found. In the third row the number exists, but not with that kind.
    Case cases[] = {
        {"$fert_unknown", BelegRequest("A-2024-1001", Y_AtVKBelegArt::KeyAuftrag), Y_ScriptedServiceProvider::KeyUnknownService},
        {Sales::ServiceGetBelegInfo, Y_ScriptedServiceProvider::CreateServiceData(), "YAF_ERR_MISSING_XVALUE"},
        {Sales::ServiceGetBelegInfo, BelegRequest("A-2024-1001", Y_AtVKBelegArt::KeyBetriebsAuftrag), Sales::KeyBelegNotFound},
        {Sales::ServiceGetCompleteBelegData, BelegRequest("A' OR '1'='1", Y_AtVKBelegArt::KeyAuftrag), Sales::KeyBelegNotFound},
        {Sales::ServiceGetPosData, Y_ScriptedServiceProvider::CreateServiceData(), "YAF_ERR_MISSING_XVALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_FALSE(CallYpm(c.service, *c.request));
        // The error carries two keys: the general one for the failed call and the specific reason
        // from the module.
        EXPECT_TRUE(m_proc.m_Error.ContainsKey("YCS_ERR_SERVICE_CALL_FAILED"));
        EXPECT_TRUE(m_proc.m_Error.ContainsKey(c.key)) << m_proc.m_Error.ToText().str();
        EXPECT_FALSE(m_proc.m_pReply);
    }
    // The call was sent in lower case and is counted under upper case, so names are matched
    // regardless of case; a refused call is recorded too.
    EXPECT_EQ(Sales().CountCalls("$FERT_UNKNOWN"), 1);
    EXPECT_EQ(Sales().GetBelege().size(), 4u);

    // A notice about a document the module does not keep is only acknowledged.
    ASSERT_TRUE(CallYpm(Sales::ServiceFinishBeleg, *BelegRequest("A-9999", Y_AtVKBelegArt::KeyAuftrag)));
    EXPECT_EQ(Sales().GetBelege().size(), 4u);
}

// A worker's call that waits for the database must not keep out the thread that holds the database
// and calls the module itself (a notice sent inside production's transaction).
TEST_F(SiblingStandIns, CallsFromTwoThreadsDoNotWaitForEachOther)
{
    const Ypm_Beleg a = Sample("A-2024-1001");
    std::promise<void> begun;
    // The async policy gives the caller a thread of its own; a deferred call would not start until
    // someone waited for it.
    auto holder = std::async(std::launch::async, [&] {
        if (!m_db.BeginTransaction()) return false;
        begun.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the worker is waiting by now
        // Each thread uses its own processor, because a processor keeps the reply and error of its
        // last call and m_proc would be shared.
        Y_ServiceCallProcessor proc(nullptr);
        Y_ExchangeContainerInfo info(true);
        // Sent while this thread still holds the transaction. If the waiting worker held a lock of
        // the module at this moment, each thread would need what the other has.
        const bool ok = proc.ProcessYpmServiceCall(Sales::ServiceReactivateBeleg, *BelegRequest(a.belegNr, a.belegArt), &info);
        return m_db.CommitTransaction() && ok;
    });
    // The worker may start once the transaction is open; otherwise it could finish first and the
    // two calls would not overlap.
    begun.get_future().wait();
    auto worker = std::async(std::launch::async, [&] {
        Y_ServiceCallProcessor proc(nullptr);
        Y_ExchangeContainerInfo info(true);
        return proc.ProcessYpmServiceCall(Sales::ServiceFinishBeleg, *BelegRequest(a.belegNr, a.belegArt), &info);
    });
    for (auto* f : {&holder, &worker}) {
        // The wait has a limit so that a deadlock is reported. Returning from the test would not
        // help, because the destructor of a future from std::async waits for its thread as well.
        if (f->wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            std::fprintf(stderr, "the two callers wait for each other\n");
            std::_Exit(1);   // the threads cannot be joined
        }
    }
    EXPECT_TRUE(holder.get());
    EXPECT_TRUE(worker.get());
    // The holder sets the document to open and commits; the worker gets the database after that
    // and sets it to finished.
    EXPECT_EQ(Sample("A-2024-1001").fertigStatus, Sales::StatusFertig);   // the worker's notice came last
}

// Runs one service three times: with a scripted failure, with a scripted reply, and with the
// scripts cleared, when the module answers from its own data again.
TEST_F(SiblingStandIns, ScriptedAnswersReplaceTheModuleUntilCleared)
{
    const auto request = BelegRequest("A-2024-1002", Y_AtVKBelegArt::KeyAuftrag);
    Sales().ScriptFailure(Sales::ServiceGetBelegInfo, "YPM_ERR_OFFLINE");
    // The script was set with the constant and the call uses upper case, so scripts are found
    // regardless of case as well.
    EXPECT_FALSE(CallYpm("$FERT_GET_BELEG_INFO", *request));
    EXPECT_TRUE(m_proc.m_Error.ContainsKey("YPM_ERR_OFFLINE"));

    auto canned = Y_ScriptedServiceProvider::CreateServiceData();
    canned->AddStringValue("belegnr", "canned");
    // Takes the place of the failure scripted before, with no need to clear it first.
    Sales().ScriptReply(Sales::ServiceGetBelegInfo, *canned);
    ASSERT_TRUE(CallYpm(Sales::ServiceGetBelegInfo, *request));
    EXPECT_TRUE(m_proc.TakeReply()->Equals(*canned));

    Sales().ClearScripts();
    ASSERT_TRUE(CallYpm(Sales::ServiceGetBelegInfo, *request));
    EXPECT_EQ(m_proc.TakeReply()->GetItemValue("bezeichnung")->GetStringValue(), "Fenstertausch Schneider");
    // Scripted calls count like real ones: one failed, one got the canned reply and one was
    // answered by the module.
    EXPECT_EQ(Sales().CountCalls(Sales::ServiceGetBelegInfo), 3);
    Sales().ClearCalls();
    EXPECT_TRUE(Sales().GetCalls().empty());
}

TEST_F(SiblingStandIns, CapacityPlanningAnswersFromItsSettingsAndRecordsNotices)
{
    ASSERT_TRUE(CallNupa(Y_CapacityPlanningStandIn::ServiceNeedsNotify));
    EXPECT_TRUE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());
    Capacity().SetNeedsNotify(false);
    Capacity().SetCanDelete(false);
    ASSERT_TRUE(CallNupa(Y_CapacityPlanningStandIn::ServiceNeedsNotify));
    EXPECT_FALSE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());
    ASSERT_TRUE(CallNupa(Y_CapacityPlanningStandIn::ServiceCanDelete));
    EXPECT_FALSE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());
    for (const char* s : {Y_CapacityPlanningStandIn::ServiceInsert, Y_CapacityPlanningStandIn::ServiceUpdate,
                          Y_CapacityPlanningStandIn::ServiceDelete}) {
        ASSERT_TRUE(CallNupa(s)) << s;
        // Both settings are false by now, yet the notices still return true.
        EXPECT_TRUE(m_proc.TakeReply()->GetItemValue("return")->GetBoolValue());
        EXPECT_EQ(Capacity().CountCalls(s), 1);
    }
    // Without a key of its own, a scripted failure reports KeyScriptedFailure.
    Capacity().ScriptFailure(Y_CapacityPlanningStandIn::ServiceUpdate);
    EXPECT_FALSE(CallNupa(Y_CapacityPlanningStandIn::ServiceUpdate));
    EXPECT_TRUE(m_proc.m_Error.ContainsKey(Y_ScriptedServiceProvider::KeyScriptedFailure));
    // A service of the sales module is unknown here, so each module answers for its own names.
    EXPECT_FALSE(CallNupa("$fert_get_beleg_info"));
    EXPECT_TRUE(m_proc.m_Error.ContainsKey(Y_ScriptedServiceProvider::KeyUnknownService));
}

TEST_F(SiblingStandIns, RegistrationIsAllOrNothingAndEndsWithTheStandIns)
{
    auto* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    EXPECT_EQ(registry->FindServiceProvider("YPM"), &Sales());
    {
        // The inner block destroys the refused set before the checks that follow, so they also
        // prove that its destructor leaves the first set's registration alone.
        Y_SiblingStandIns second(&m_db);
        Y_Error error;
        EXPECT_FALSE(second.Register(error));
        EXPECT_TRUE(error.ContainsKey(Y_SiblingStandIns::KeyModuleTaken));
    }
    // The refused second set took nothing away from the first.
    EXPECT_EQ(registry->FindServiceProvider("ypm"), &Sales());
    EXPECT_EQ(registry->FindServiceProvider("veltonupa"), &Capacity());

    // Destroying the set is what ends its registration; TearDown later finds an empty pointer.
    m_siblings.reset();
    EXPECT_FALSE(registry->IsServiceRegistered("ypm"));
    EXPECT_FALSE(registry->IsServiceRegistered("veltonupa"));

    // Samples load once per database.
    Y_SalesDocumentStandIn again(&m_db);
    Y_Error error;
    EXPECT_EQ(again.LoadSampleData(error), 0);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(again.GetBelege().size(), 4u);
}

}  // namespace
