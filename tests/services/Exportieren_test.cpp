// The export use case: the six data services, the batch query and the export selections, on a
// database of the component brought up as the host does it.
#include <filesystem>

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/model/YDorvFPlanungHelper.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "frame/FrameFixture.h"

namespace {

using Uc = Y_Uc_DorvExportieren;
using Reply = std::unique_ptr<Y_ExchangeItemClass>;
constexpr const char* AU = Y_AtVKBelegArt::KeyAuftrag;
constexpr const char* Verfuegbar = Y_AtDorvPositionStatus::KeyVerfuegbar;
constexpr const char* Fertig = Y_AtDorvPositionStatus::KeyFertig;

// Gives the names in the order they stand in the item, so a comparison with a vector checks the
// sequence of the fields as well as their presence.
std::vector<Y_LStringW> Names(const Y_ExchangeItemList& item)
{
    std::vector<Y_LStringW> names;
    for (int i = 0; i < item.GetCount(); ++i) names.push_back(item.GetItemByIdx(i)->GetName());
    return names;
}

// Flattens the entries of all recorded errors into one list in the order they were reported.
// Entries that carry plain text instead of a key are left out, so a test for such a message has to
// use Texts().
std::vector<Y_LStringW> Keys(const Y_RecordingErrorHandler& sink)
{
    std::vector<Y_LStringW> keys;
    for (const Y_Error& e : sink.Errors())
        for (const Y_ErrorEntry& entry : e.GetEntries())
            if (entry.kind == Y_ErrorEntry::Kind::Key) keys.push_back(entry.text);
    return keys;
}

// Each value is added as a string. Flags, ids, null values and lists need their own Add call on
// the result, as several tests below do.
Y_ExchangeItemClass Request(std::initializer_list<std::pair<const char*, Y_LStringW>> values)
{
    Y_ExchangeItemClass request("service_data");
    for (const auto& [name, value] : values) request.AddStringValue(name, value);
    return request;
}

// The helpers store objects through the workspace m_ws, while the use case loads into a workspace
// of its own. A change made to an object here therefore reaches the services only once it is
// stored with UpdateObject.
class Exportieren : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_uc = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
        ASSERT_NE(m_uc, nullptr);
    }

    // A document has two ids: its own, and the one set by SetBelegId that positions refer to.
    // Without a valid ownId a new own id is drawn, and only the test on keeping the two kinds
    // apart passes one.
    Y_DorvFertigungsBeleg* AddBeleg(Y_ID belegId, const Y_LStringW& nr, const Y_LStringW& vorgang = "V-1",
                                    Y_ID ownId = Y_ID())
    {
        // The workspace holds the object after InsertObject. The tests go on using the returned
        // pointer and do not delete it.
        auto* b = new Y_DorvFertigungsBeleg(ownId.IsValid() ? ownId : Y_YidFactory::GetNewYid(), &m_ws);
        b->SetBelegId(belegId);
        b->SetBelegNr(nr);
        b->SetBelegArt(AU);
        b->SetVorgangNr(vorgang);
        // Documents start as in production. A test that needs an available one sets that status
        // itself and stores it again.
        b->SetFBelegStatus_InProduktion();
        EXPECT_TRUE(m_ws.InsertObject(b));
        return b;
    }

    // Every order starts with the print status Ohne, so it counts as not printed until a test
    // changes that. The name is made from the number, which gives Fenster FA000001 for FA000001.
    Y_DorvFertigungsAuftrag* AddAuftrag(const Y_LStringW& nr)
    {
        auto* a = new Y_DorvFertigungsAuftrag(Y_YidFactory::GetNewYid(), &m_ws);
        a->SetFAuftragNr(nr);
        a->SetBezeichnung("Fenster " + nr);
        a->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        a->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
        a->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
        a->SetErfassungsDatum(Y_Date(2026, 12, 1));
        a->SetFertigungsBeginn(Y_Date(2026, 12, 14));
        EXPECT_TRUE(m_ws.InsertObject(a));
        return a;
    }

    // A position of the document; in the order at the rank when one is given.
    Y_DorvFertigungsPosition* AddPosition(const Y_DorvFertigungsBeleg& beleg, int posNr, int stueck,
                                          const char* status = Verfuegbar, Y_DorvFertigungsAuftrag* fAuftrag = nullptr,
                                          int rang = 0, const char* type = "artikel")
    {
        auto* p = new Y_DorvFertigungsPosition(Y_YidFactory::GetNewYid(), &m_ws);
        // This id is separate from the position's own one. The progress service is asked by it and
        // the position list reports it, so the tests must not swap the two.
        p->SetLovPosId(Y_YidFactory::GetNewYid());
        p->SetBelegId(beleg.GetBelegId().Get());
        p->SetBelegNr(beleg.GetBelegNr().Get());
        p->SetBelegArt(AU);
        p->SetPosNr(Y_LStringW::FromInt(posNr));
        p->SetPosType(type);
        p->SetStueck(stueck);
        p->SetFPosStatus(Y_AtDorvPositionStatus(Y_LStringW(status)));
        // type is a plain char pointer, so one side is wrapped in a string to compare the
        // characters and not the addresses. Only a construction gets a technic key, from which the
        // module fields of the position list are filled.
        if (type == Y_LStringW("konstruktion")) p->SetTechnicKey(Y_TechnikModulKey("veltoro", "holz", "IV68"));
        // Order id, number and rank are set together. Without an order all three stay untouched,
        // and the position counts as free.
        if (fAuftrag) {
            p->SetFAuftragId(fAuftrag->GetYid().Get());
            p->SetFAuftragNr(fAuftrag->GetFAuftragNr());
            p->SetFAuftragRang(rang);
        }
        EXPECT_TRUE(m_ws.InsertObject(p));
        return p;
    }

    // The reply belongs to the caller. It is null when the call as a whole failed, so tests check
    // it before reading any item.
    Reply Call(const char* service, const Y_ExchangeItemClass& request)
    {
        return m_uc->FillExchangeContainer(service, request, nullptr);
    }

    Uc* m_uc = nullptr;
};

TEST_F(Exportieren, NamesAreMatchedWithoutCaseAndUnknownOnesFail)
{
    const Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    // Errors reported from here on land in this sink, so it must exist before the call whose
    // messages are checked.
    ErrorSinkScope sink;
    Reply reply = Call("$y2dsrv_get_fertigungsinfo", Request({{"fertigungsnummer", "FA000001"}}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetItemValue("belegid")->GetYidValue(), fa->GetYid().Get());
    EXPECT_TRUE(sink.sink.Errors().empty());

    struct Case {
        const char* service;
        Y_ExchangeItemClass request;
        std::vector<Y_LStringW> keys;
    };
    Y_ExchangeItemClass nullNumber("service_data");
    // A value that is present but null must be treated like one that is absent. Two of the cases
    // below expect the same keys for both.
    nullNumber.AddValue("fertigungsnummer", X_String());
    // Each case ends with the general failure key. Where a service has a reason of its own to
    // report, that key comes first, so the order of the vector matters.
    const Case cases[] = {
        {"$no_such_service", Request({}), {Uc::KeyFillFailed}},
        {Uc::ServiceFertigungsInfo2D, Request({{"fertigungsnummer", "FA999"}}), {Uc::KeyInfoNotFound, Uc::KeyFillFailed}},
        {Uc::ServiceFertigungsPositionen, Request({{"fertigungsnummer", "FA999"}}),
         {Uc::KeyPositionenNotFound, Uc::KeyFillFailed}},
        {Uc::ServiceFertigungsInfoNupa, Request({}), {Uc::KeyMissingValue, Uc::KeyFillFailed}},
        {Uc::ServiceFertigungsInfoNupa, nullNumber, {Uc::KeyMissingValue, Uc::KeyFillFailed}},
        {Uc::ServiceBelegProzessInfo, Request({}), {Uc::KeyFillFailed}},
        {Uc::ServiceFAuftraegeVorgang, Request({}), {Uc::KeyFillFailed}},
        {Uc::ServicePosProzessInfo, Request({}), {Uc::KeyFillFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // The sink collects across calls. Without clearing it, the keys of the previous case would
        // show up in this one.
        sink.sink.Clear();
        EXPECT_EQ(Call(c.service, c.request), nullptr);
        EXPECT_EQ(Keys(sink.sink), c.keys);
    }
    // The failure names the service it was asked for.
    sink.sink.Clear();
    Call("$no_such_service", Request({}));
    ASSERT_EQ(sink.sink.Errors().size(), 1u);
    EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{"$no_such_service"});
}

// The flag drops what the export use case loaded, never what other use cases hold in the workspace
// they share, and a null flag counts as not set.
TEST_F(Exportieren, RemoveFlagDropsOnlyTheUseCasesOwnObjects)
{
    Y_DorvFertigungsAuftrag* shared = AddAuftrag("FA000001");
    // Changed in memory only, without UpdateObject. If the flag dropped or reloaded objects of the
    // shared workspace, this text would be lost.
    shared->SetBezeichnung("changed, not stored yet");
    // Loads the same order a second time, now into the use case's own workspace. That one object
    // is the count of 1 checked below.
    ASSERT_NE(m_uc->GetFAuftragByID(shared->GetYid().Get()), nullptr);
    auto* own = dynamic_cast<Y_WorkSpace*>(m_uc->GetExportWorkSpace());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetLoadedCount(), 1);

    Y_ExchangeItemClass nullFlag = Request({});
    nullFlag.AddValue("remove_obj_from_ws", X_Bool());
    ErrorSinkScope sink;
    Call("$no_such_service", nullFlag);
    EXPECT_EQ(own->GetLoadedCount(), 1);

    Y_ExchangeItemClass remove = Request({});
    remove.AddBoolValue("remove_obj_from_ws", true);
    EXPECT_EQ(Call("$no_such_service", remove), nullptr);   // a failed call honours the flag too
    EXPECT_EQ(own->GetLoadedCount(), 0);
    // The same pointer must still be registered in the shared workspace, and it must still carry
    // the text that was never stored.
    EXPECT_EQ(m_ws.GetLoadedObject(Y_DorvFertigungsAuftrag::GetLockTableName(), shared->GetYid().Get()), shared);
    EXPECT_EQ(shared->GetBezeichnung(), "changed, not stored yet");
}

TEST_F(Exportieren, OrderHeaderHasTheTailOfItsRequester)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    fa->SetLieferDatum(Y_Date(2027, 1, 8));
    fa->SetLieferText("ab Werk");
    // The service reads what is stored, so the delivery date and text have to be written back
    // before the call.
    ASSERT_TRUE(m_ws.UpdateObject(fa));

    // These nine fields open both replies. Each requester then gets its own tail: three fields for
    // the 2D service, four for the Nupa service.
    const std::vector<Y_LStringW> head = {"belegid",      "fertigungsnummer",         "bezeichnung",
                                          "gp_nr",        "lastbearbeiter_shortname", "lastbearbeiter_name",
                                          "aenderungsdatum", "erfassungsdatum",       "fertigungsbeginn"};
    std::vector<Y_LStringW> y2d = head, nupa = head;
    for (const char* n : {"beleganschrift", "lieferanschrift", "liefertermin"}) y2d.push_back(n);
    for (const char* n : {"druckdatum", "druckstatus", "belegdatum", "belegstatus"}) nupa.push_back(n);

    const Y_ExchangeItemClass request = Request({{"fertigungsnummer", "FA000001"}});
    const Reply r2d = Call(Uc::ServiceFertigungsInfo2D, request);
    const Reply rNupa = Call(Uc::ServiceFertigungsInfoNupa, request);
    ASSERT_NE(r2d, nullptr);
    ASSERT_NE(rNupa, nullptr);
    EXPECT_EQ(Names(*r2d), y2d);
    EXPECT_EQ(Names(*rNupa), nupa);
    EXPECT_EQ(r2d->GetVersion("y_fertigungsauftragsinfodatenersteller"), 1);
    // The reply carries the display text of the print status, not its key. The next check makes
    // sure that the two differ, since otherwise this one could not tell them apart.
    EXPECT_EQ(rNupa->GetItemValue("druckstatus")->GetStringValue(), Y_AtDorvAuftragDruckStatus::Ohne().GetT());
    EXPECT_NE(Y_AtDorvAuftragDruckStatus::Ohne().GetT(), Y_AtDorvAuftragDruckStatus::KeyOhne);
    const Y_ExchangeItemClass* liefer = r2d->GetItemClass("liefertermin");
    ASSERT_NE(liefer, nullptr);
    EXPECT_EQ(liefer->GetItemValue("termin_bemerkung")->GetStringValue(), "ab Werk");
    const Y_ExchangeItemClass* anschrift = r2d->GetItemClass("lieferanschrift");
    ASSERT_NE(anschrift, nullptr);
    EXPECT_EQ(Names(*anschrift).back(), "itkontaktliste");
}

// More positions than the workspace reads in one block are all listed, in their rank.
TEST_F(Exportieren, PositionListHoldsEveryPositionByRank)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    const Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "A-1");
    // Thirty more than one block of the fetch size, so the list is complete only if reading goes
    // on after the first block.
    const int count = Y_DorvFertigungsPosition::GetStdFetchSize() + 30;
    // Stored in the opposite order of their rank.
    for (int i = count; i >= 1; --i) AddPosition(*beleg, i, i % 3 + 1, Verfuegbar, fa, i);
    // Its rank, count + 1, puts it behind all the articles, so it is the last entry of the list.
    const Y_DorvFertigungsPosition* konstruktion = AddPosition(*beleg, 999, 2, Verfuegbar, fa, count + 1, "konstruktion");

    const Reply reply = Call(Uc::ServiceFertigungsPositionen, Request({{"fertigungsnummer", "FA000001"}}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(Names(*reply), (std::vector<Y_LStringW>{"belegid", "fertigungsnummer", "positionsliste", "ypm_info_belege",
                                                      "ypm_info_positionen"}));
    const Y_ExchangeItemSequence* liste = reply->GetItemSequence("positionsliste");
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->GetCount(), count + 1);
    for (int i = 0; i < count; ++i) {
        const Y_ExchangeItemClass* p = liste->GetItemClassByIdx(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetItemValue("lfdnr")->GetInt32Value(), i + 1);
        // The entry at index i belongs to position i + 1 and has (i + 1) % 3 + 1 pieces: index 0
        // has 2, index 1 has 3, index 2 has 1. A list in the order of storing would fail here.
        EXPECT_EQ(p->GetItemValue("anzahl")->GetInt32Value(), (i + 1) % 3 + 1);
        // An article has no technic key, so the field is left out altogether and not sent empty.
        EXPECT_EQ(p->GetItem("modulname"), nullptr);
    }
    const Y_ExchangeItemClass* last = liste->GetItemClassByIdx(count);
    EXPECT_EQ(last->GetItemValue("posid")->GetYidValue(), konstruktion->GetLovPosId().Get());
    EXPECT_EQ(last->GetItemValue("modulname")->GetStringValue(), "veltoro");
    EXPECT_EQ(last->GetItemValue("modulclass")->GetStringValue(), "IV68");
    Y_Yid_Array ids;
    ASSERT_TRUE(ids.FromExchangeItem(reply->GetItemClass("ypm_info_positionen")));
    // Only the construction is named here, by its sales id. The document below is listed once,
    // although all the positions belong to it.
    EXPECT_EQ(ids, (Y_Yid_Array{konstruktion->GetLovPosId().Get()}));
    ASSERT_TRUE(ids.FromExchangeItem(reply->GetItemClass("ypm_info_belege")));
    EXPECT_EQ(ids, (Y_Yid_Array{Y_ID(900001)}));
}

TEST_F(Exportieren, PositionListFollowsThePlanningRowsWhenAsked)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    const Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "A-1");
    const Y_DorvFertigungsPosition* first = AddPosition(*beleg, 1, 5, Verfuegbar, fa, 1);
    AddPosition(*beleg, 2, 3, Verfuegbar, fa, 2);
    // Made without a workspace and never stored, so its planning row refers to a position that the
    // order does not have.
    Y_DorvFertigungsPosition gone(Y_YidFactory::GetNewYid(), nullptr);   // left the order
    Y_DorvFPlanungHelperRowListe rows;
    // The first position is planned in two portions, 2 and 3, which add up to its 5 pieces. The
    // row with 9 must vanish, because its position is not in the order.
    rows.AddTail(std::make_unique<Y_DorvFPlanungHelper_Row>(first, 2));
    rows.AddTail(std::make_unique<Y_DorvFPlanungHelper_Row>(&gone, 9));
    rows.AddTail(std::make_unique<Y_DorvFPlanungHelper_Row>(first, 3));

    const auto anzahlen = [this](bool byFPlanung) {
        Y_ExchangeItemClass request = Request({{"fertigungsnummer", "FA000001"}});
        request.AddBoolValue("byfplanung", byFPlanung);
        std::vector<int> counts;
        const Reply reply = Call(Uc::ServiceFertigungsPositionen, request);
        EXPECT_NE(reply, nullptr);
        // EXPECT_NE records the failure but goes on, so this return keeps a null reply from being
        // read.
        if (!reply) return counts;
        const Y_ExchangeItemSequence* liste = reply->GetItemSequence("positionsliste");
        for (int i = 0; i < liste->GetCount(); ++i)
            counts.push_back(liste->GetItemClassByIdx(i)->GetItemValue("anzahl")->GetInt32Value());
        return counts;
    };
    // Without planning rows the option lists the positions as they are.
    EXPECT_EQ(anzahlen(true), (std::vector<int>{5, 3}));
    // The rows are put into the order and take effect for the service only after the update that
    // stores them.
    ASSERT_TRUE(fa->SetFPlanungListe(&rows));
    ASSERT_TRUE(m_ws.UpdateObject(fa));
    // The list now has one entry per usable row, in row order: 2 and 3, both for the first
    // position. The second position has no row and does not appear. Without the option the answer
    // stays 5 and 3.
    EXPECT_EQ(anzahlen(true), (std::vector<int>{2, 3}));
    EXPECT_EQ(anzahlen(false), (std::vector<int>{5, 3}));
}

TEST_F(Exportieren, ProgressOfPositionsIsAskedBySalesIdsAndStopsAtAMissingOne)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    const Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "A-1");
    const Y_DorvFertigungsPosition* frei = AddPosition(*beleg, 1, 4);
    const Y_DorvFertigungsPosition* fertig = AddPosition(*beleg, 2, 4, Fertig, fa, 1);
    const Y_DorvFertigungsPosition* inArbeit = AddPosition(*beleg, 4, 3, Verfuegbar, fa, 3);
    Y_DorvFertigungsPosition* verwaist = AddPosition(*beleg, 3, 1, Verfuegbar, fa, 2);
    // The id now points to no stored order, while the order number set by AddPosition is still
    // there. This separates an order that is gone from a position that never had one.
    verwaist->SetFAuftragId(Y_YidFactory::GetNewYid());   // its order was deleted
    ASSERT_TRUE(m_ws.UpdateObject(verwaist));

    const auto ask = [this](std::initializer_list<Y_ID> ids) {
        Y_ExchangeItemClass request("service_data");
        // The ids are written straight into the request item, which is where the service expects
        // them.
        Y_Yid_Array(ids).ToExchangeItem(&request);
        return Call(Uc::ServicePosProzessInfo, request);
    };
    const Reply reply = ask({frei->GetLovPosId().Get(), fertig->GetLovPosId().Get(), verwaist->GetLovPosId().Get(),
                             inArbeit->GetLovPosId().Get()});
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->GetItemValue("return")->GetBoolValue());
    Y_YpmPosProzessInfoMap infos;
    ASSERT_TRUE(infos.FromExchangeItem(reply->GetItemClass("process_data")));
    ASSERT_EQ(infos.GetCount(), 4);
    const Y_YpmPosProzessInfo* d = infos.Lookup(inArbeit->GetLovPosId().Get());
    ASSERT_NE(d, nullptr);
    // The status is still available, but the position sits in an order, so its 3 pieces count as
    // in work. The free position with the same status counts its 4 pieces as open.
    EXPECT_EQ(d->GetProgress().GetInArbeit(), 3);
    EXPECT_EQ(d->GetProgress().GetGesamt(), 3);
    const Y_YpmPosProzessInfo* a = infos.Lookup(frei->GetLovPosId().Get());
    const Y_YpmPosProzessInfo* b = infos.Lookup(fertig->GetLovPosId().Get());
    const Y_YpmPosProzessInfo* c = infos.Lookup(verwaist->GetLovPosId().Get());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetProgress().GetOffen(), 4);
    EXPECT_EQ(b->GetProgress().GetFertig(), 4);
    // A free position has an empty owner, while the one whose order was deleted has an owner
    // marked as missing. Callers can tell the two cases apart.
    EXPECT_TRUE(a->GetIdentity().GetOwnerIdentity().IsEmpty());
    EXPECT_EQ(b->GetIdentity().GetOwnerIdentity().GetObjInfo().GetNr(), "FA000001");
    EXPECT_TRUE(c->GetIdentity().GetOwnerIdentity().IsMissing());

    // An own id is no sales id: the second one is not found, the third not looked for.
    ErrorSinkScope sink;
    // The own id of the second position is passed in place of its sales id. The call still gives a
    // reply, but one that reports failure and has no data, not even for the first position, which
    // was found.
    const Reply fail = ask({frei->GetLovPosId().Get(), fertig->GetYid().Get(), Y_ID(123)});
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->GetItemValue("call_return")->GetBoolValue());
    EXPECT_EQ(fail->GetItem("process_data"), nullptr);
    // A single key shows that the search stopped at the second id. Going on to 123 would have
    // reported a second one.
    EXPECT_EQ(Keys(sink.sink), std::vector<Y_LStringW>{Uc::KeyPositionNull});
    EXPECT_EQ(sink.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{fertig->GetYid().Get().ToString()});
}

TEST_F(Exportieren, ProgressOfADocumentCountsPiecesAndNamesItsOrders)
{
    // FA000002 is created first on purpose of the check below, which expects the orders sorted by
    // number and not by creation.
    Y_DorvFertigungsAuftrag* fa2 = AddAuftrag("FA000002");
    Y_DorvFertigungsAuftrag* fa1 = AddAuftrag("FA000001");
    const Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "A-1");
    AddPosition(*beleg, 1, 3);                            // available
    AddPosition(*beleg, 2, 2, Verfuegbar, fa2, 1);        // in production
    AddPosition(*beleg, 3, 5, Fertig, fa1, 1);            // finished
    const Y_DorvFertigungsBeleg* leer = AddBeleg(Y_ID(900002), "A-2");

    const auto ask = [this](Y_ID belegId) {
        Y_ExchangeItemClass request("service_data");
        request.AddYidValue("belegid", belegId);
        return Call(Uc::ServiceBelegProzessInfo, request);
    };
    Reply reply = ask(Y_ID(900001));
    ASSERT_NE(reply, nullptr);
    Y_YpmPosProzessInfo info;
    ASSERT_TRUE(info.FromExchangeItem(reply->GetItemClass("process_data")));
    EXPECT_TRUE(info.IsFilled());
    // Pieces are counted, not positions: the free position gives 3 open, the one in an order 2 in
    // work, the finished one 5. The free one has no order, so only two orders are referenced.
    EXPECT_EQ(info.GetProgress().GetOffen(), 3);
    EXPECT_EQ(info.GetProgress().GetInArbeit(), 2);
    EXPECT_EQ(info.GetProgress().GetFertig(), 5);
    ASSERT_EQ(info.GetRefCount(), 2);
    EXPECT_EQ(info.GetRef(0)->GetIdentity().GetObjInfo().GetNr(), "FA000001");
    EXPECT_EQ(info.GetRef(1)->GetIdentity().GetObjInfo().GetNr(), "FA000002");
    // The request names the document by its sales id, but the identity in the answer carries the
    // document's own id.
    EXPECT_EQ(info.GetIdentity().GetIdentity().GetObjInfo().GetObjId(), beleg->GetYid().Get());

    reply = ask(leer->GetBelegId().Get());
    ASSERT_NE(reply, nullptr);
    // Reads into the info object that was filled before. The count of 0 below also shows that
    // reading replaces the two earlier references and does not add to them.
    ASSERT_TRUE(info.FromExchangeItem(reply->GetItemClass("process_data")));
    EXPECT_EQ(info.GetRefCount(), 0);

    ErrorSinkScope sink;
    reply = ask(Y_ID(777));
    ASSERT_NE(reply, nullptr);
    // An unknown document yields a reply with a false return value, whereas a request without the
    // id gives no reply at all.
    EXPECT_FALSE(reply->GetItemValue("return")->GetBoolValue());
    EXPECT_EQ(Keys(sink.sink), std::vector<Y_LStringW>{Uc::KeyBelegNull});
}

// The process number is compared exactly, a quote in it included, and an order is listed once.
TEST_F(Exportieren, OrdersOfAProcess)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    Y_DorvFertigungsAuftrag* other = AddAuftrag("FA000002");
    const Y_DorvFertigungsBeleg* a = AddBeleg(Y_ID(900001), "A-1", "V'7");
    const Y_DorvFertigungsBeleg* b = AddBeleg(Y_ID(900002), "A-2", "V'7");
    // V'7 is the beginning of V'70, so a comparison by prefix would bring in the second order as
    // well.
    const Y_DorvFertigungsBeleg* c = AddBeleg(Y_ID(900003), "A-3", "V'70");
    AddPosition(*a, 1, 1, Verfuegbar, fa, 1);
    // The same order holds positions of two documents of this process, so it is found twice and
    // must still be listed once.
    AddPosition(*b, 1, 1, Verfuegbar, fa, 2);
    AddPosition(*c, 1, 1, Verfuegbar, other, 1);

    const auto orders = [this](const Y_LStringW& key) {
        std::vector<Y_LStringW> numbers;
        const Reply reply = Call(Uc::ServiceFAuftraegeVorgang, Request({{"key", key}}));
        EXPECT_NE(reply, nullptr);
        // Covers both a missing reply and a missing list, so that the loop below can skip a null
        // pointer after the failure is recorded.
        const Y_ExchangeItemSequence* infos = reply ? reply->GetItemSequence("objinfos") : nullptr;
        EXPECT_NE(infos, nullptr);
        for (int i = 0; infos && i < infos->GetCount(); ++i) {
            Y_VeltoObjInfo info;
            EXPECT_TRUE(info.FromExchangeItem(infos->GetItemClassByIdx(i)));
            EXPECT_EQ(info.GetTyp(), Y_AtFAuftragArt::AVFertigung().GetT());
            numbers.push_back(info.GetNr());
        }
        return numbers;
    };
    EXPECT_EQ(orders("V'7"), std::vector<Y_LStringW>{"FA000001"});
    EXPECT_EQ(orders("V'70"), std::vector<Y_LStringW>{"FA000002"});
    // Pasted into a statement as it is, this key would make the condition true for all rows. As a
    // compared value it matches no process.
    EXPECT_TRUE(orders("V'7' OR '1'='1").empty());
    EXPECT_TRUE(orders("V-9").empty());
    AddBeleg(Y_ID(900004), "A-4", "");
    EXPECT_TRUE(orders("").empty());
}

TEST_F(Exportieren, BatchTellsAvailabilityAndWhetherOrdersCanBePrinted)
{
    Y_DorvFertigungsBeleg* ganz = AddBeleg(Y_ID(900001), "A-1");
    ganz->SetFBelegStatus_Verfuegbar();
    ASSERT_TRUE(m_ws.UpdateObject(ganz));
    const Y_DorvFertigungsBeleg* teil = AddBeleg(Y_ID(900002), "A-2");
    const Y_DorvFertigungsBeleg* keiner = AddBeleg(Y_ID(900003), "A-3");
    Y_DorvFertigungsAuftrag* gedruckt1 = AddAuftrag("FA000001");
    Y_DorvFertigungsAuftrag* gedruckt2 = AddAuftrag("FA000002");
    AddAuftrag("FA000003");
    // A-2 has one free position and one in an order, so it is partly available. The only position
    // of A-3 is in an order, so nothing of it is left, and A-1 has no positions and the status
    // available.
    AddPosition(*teil, 1, 2);
    AddPosition(*teil, 2, 1, Verfuegbar, gedruckt1, 1);
    AddPosition(*keiner, 1, 4, Verfuegbar, gedruckt1, 2);
    for (Y_DorvFertigungsAuftrag* fa : {gedruckt1, gedruckt2}) {
        fa->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Gedruckt());
        ASSERT_TRUE(m_ws.UpdateObject(fa));
    }

    // Builds the request in the shape the batch query reads. With withOrders false the order list
    // is left out entirely, which is not the same as sending an empty one.
    const auto batch = [this](std::vector<const char*> belege, std::vector<const char*> auftraege, bool withOrders) {
        Y_ExchangeItemClass request("service_data");
        Y_ExchangeItemSequence* liste = request.AddSequence("belegliste");
        for (const char* nr : belege) {
            Y_ExchangeItemClass* b = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
            b->AddStringValue("belegnr", nr);
            b->AddStringValue("belegart", AU);
        }
        if (withOrders) {
            Y_ExchangeItemSequence* fa = request.AddSequence("fauftragliste");
            for (const char* nr : auftraege) fa->AddItem(std::make_unique<Y_ExchangeValue>("fauftragnr", nr));
        }
        return m_uc->GetBelegStapelInfoForTamv(request, nullptr);
    };
    Reply reply = batch({"A-1", "A-2", "A-3", "A-404"}, {"FA000001", "FA000002"}, true);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(Names(*reply), (std::vector<Y_LStringW>{"belegliste", "fauftrag_druckbar"}));
    std::vector<Y_LStringW> codes;
    const Y_ExchangeItemSequence* liste = reply->GetItemSequence("belegliste");
    for (int i = 0; i < liste->GetCount(); ++i) codes.push_back(liste->GetItemValueByIdx(i)->GetStringValue());
    // The code behind the bar is 1 for fully available, 2 for partly, 3 for not at all and 0 for a
    // number that is not found. The answers keep the order of the request.
    EXPECT_EQ(codes, (std::vector<Y_LStringW>{"A-1|1", "A-2|2", "A-3|3", "A-404|0"}));
    // Both orders asked for are printed already, so nothing is left to print.
    EXPECT_FALSE(reply->GetItemValue("fauftrag_druckbar")->GetBoolValue());

    struct Case {
        std::vector<const char*> auftraege;
        bool withOrders;
        bool druckbar;
    };
    // One unprinted order among printed ones is enough for true. No order list at all and a number
    // that does not exist give true as well.
    for (const Case& c : {Case{{"FA000001", "FA000002", "FA000003"}, true, true}, Case{{}, false, true},
                          Case{{"FA999"}, true, true}}) {
        reply = batch({}, c.auftraege, c.withOrders);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->GetItemValue("fauftrag_druckbar")->GetBoolValue(), c.druckbar);
    }

    // The number of a document under a kind that names none is not that document.
    Y_ExchangeItemClass fremd("service_data");
    Y_ExchangeItemClass* f = fremd.AddSequence("belegliste")->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
    f->AddStringValue("belegnr", "A-1");
    f->AddStringValue("belegart", "KEINE_ART");
    reply = m_uc->GetBelegStapelInfoForTamv(fremd, nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetItemSequence("belegliste")->GetItemValueByIdx(0)->GetStringValue(), "A-1|0");

    // An entry that is no class item answers nothing at all.
    Y_ExchangeItemClass bad("service_data");
    Y_ExchangeItemSequence* belege = bad.AddSequence("belegliste");
    // The first entry is well formed, so the null reply shows that one bad entry rejects the whole
    // request and not just its own line.
    Y_ExchangeItemClass* ok = belege->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
    ok->AddStringValue("belegnr", "A-1");
    belege->AddItem(std::make_unique<Y_ExchangeValue>("belegnr", "A-2"));
    ErrorSinkScope sink;
    EXPECT_EQ(m_uc->GetBelegStapelInfoForTamv(bad, nullptr), nullptr);
    // This message is reported as plain text and not by key, so it is read with Texts().
    EXPECT_EQ(sink.sink.Texts(), std::vector<Y_LStringW>{Uc::TextStapelBelegInvalid});
}

// A change that another workstation stores between two requests shows in the second answer.
TEST_F(Exportieren, AnswersShowWhatIsStoredAtTheTimeOfTheCall)
{
    Y_DorvFertigungsAuftrag* fa = AddAuftrag("FA000001");
    const Y_DorvFertigungsBeleg* beleg = AddBeleg(Y_ID(900001), "A-1");
    const Y_DorvFertigungsPosition* p = AddPosition(*beleg, 1, 4, Verfuegbar, fa, 1);
    Y_ExchangeItemClass posRequest("service_data");
    Y_Yid_Array{p->GetLovPosId().Get()}.ToExchangeItem(&posRequest);
    const Y_ExchangeItemClass infoRequest = Request({{"fertigungsnummer", "FA000001"}});
    // The lambdas below are called once before and once after the foreign change. This one gives
    // -1 when there is no info, so a missing answer is not mistaken for 0 finished pieces.
    const auto fertig = [&] {
        const Reply reply = Call(Uc::ServicePosProzessInfo, posRequest);
        Y_YpmPosProzessInfoMap infos;
        EXPECT_TRUE(reply && infos.FromExchangeItem(reply->GetItemClass("process_data")));
        const Y_YpmPosProzessInfo* info = infos.Lookup(p->GetLovPosId().Get());
        return info ? info->GetProgress().GetFertig() : -1;
    };
    const auto druckbar = [&] {
        Y_ExchangeItemClass request("service_data");
        request.AddSequence("fauftragliste")->AddItem(std::make_unique<Y_ExchangeValue>("nr", "FA000001"));
        const Reply reply = m_uc->GetBelegStapelInfoForTamv(request, nullptr);
        return reply && reply->GetItemValue("fauftrag_druckbar")->GetBoolValue();
    };
    const auto posNummer = [&] {
        const Reply reply = Call(Uc::ServiceFertigungsPositionen, infoRequest);
        const Y_ExchangeItemSequence* liste = reply ? reply->GetItemSequence("positionsliste") : nullptr;
        // The question mark stands for a missing reply or a list that does not hold exactly one
        // entry, so neither can pass as a position number.
        return liste && liste->GetCount() == 1 ? liste->GetItemClassByIdx(0)->GetItemValue("posnummer")->GetStringValue()
                                               : Y_LStringW("?");
    };
    EXPECT_EQ(Call(Uc::ServiceFertigungsInfo2D, infoRequest)->GetItemValue("bezeichnung")->GetStringValue(),
              "Fenster FA000001");
    EXPECT_EQ(fertig(), 0);
    EXPECT_TRUE(druckbar());
    EXPECT_EQ(posNummer(), "1");

    {
        // The other workstation: its own connection to the database file.
        Y_DataBase db;
        ASSERT_TRUE(db.Open(m_dir.File("dorv.db")));
        // The workspace keeps the address of the connection, so it is declared after it and
        // destroyed before it. Both are gone at the end of the block, before the second round of
        // calls.
        Y_WorkSpace ws(&db);
        // The prototypes carry only the id, which is what the search goes by. The objects found
        // belong to the other workspace, so the ones held by this test stay unchanged in memory.
        const Y_DorvFertigungsAuftrag faPrototype(fa->GetYid().Get());
        const Y_DorvFertigungsPosition posPrototype(p->GetYid().Get());
        auto* theirs = dynamic_cast<Y_DorvFertigungsAuftrag*>(ws.FindAndReload(&faPrototype));
        auto* position = dynamic_cast<Y_DorvFertigungsPosition*>(ws.FindAndReload(&posPrototype));
        ASSERT_TRUE(theirs && position);
        // Four fields change, and each shows in another answer: the name in the order header, the
        // print status in the batch query, the position status in the progress and the position
        // number in the list.
        theirs->SetBezeichnung("Haustür");
        theirs->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Gedruckt());
        position->SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
        position->SetPosNr("20");
        Y_DataStore store;
        store.Update(theirs);
        store.Update(position);
        ASSERT_TRUE(ws.Store(store));
    }
    EXPECT_EQ(Call(Uc::ServiceFertigungsInfo2D, infoRequest)->GetItemValue("bezeichnung")->GetStringValue(), "Haustür");
    // All 4 pieces of the position move from in work to finished once its stored status changes.
    EXPECT_EQ(fertig(), 4);
    EXPECT_FALSE(druckbar());
    EXPECT_EQ(posNummer(), "20");
}

TEST_F(Exportieren, ExportSelectionTakesTheOrdersPositionsAndTheirDocumentsOnce)
{
    Y_DorvFertigungsAuftrag* fa1 = AddAuftrag("FA000001");
    Y_DorvFertigungsAuftrag* fa2 = AddAuftrag("FA000002");
    Y_DorvFertigungsAuftrag* fa3 = AddAuftrag("FA000003");
    // The own id of document B is the sales id of document A: the two kinds of ids are kept apart.
    const Y_DorvFertigungsBeleg* b = AddBeleg(Y_ID(900002), "A-2", "V-1", Y_ID(900001));
    // The id 900001 is the sales id of this document and the own id of the other one. Looking up a
    // position's document by the wrong kind of id would select the wrong document.
    const Y_DorvFertigungsBeleg* a = AddBeleg(Y_ID(900001), "A-1");
    const Y_DorvFertigungsPosition* p1 = AddPosition(*b, 1, 1, Verfuegbar, fa1, 1);
    const Y_DorvFertigungsPosition* p2 = AddPosition(*a, 1, 1, Verfuegbar, fa1, 2);
    const Y_DorvFertigungsPosition* p3 = AddPosition(*a, 2, 1, Verfuegbar, fa2, 1);
    // Never stored, so the position below refers to a document that cannot be found. The position
    // is selected all the same, and no document is added for it.
    Y_DorvFertigungsBeleg ohneBeleg(Y_ID(), nullptr);
    ohneBeleg.SetBelegId(Y_ID(955555));
    ohneBeleg.SetBelegNr("A-9");
    const Y_DorvFertigungsPosition* p4 = AddPosition(ohneBeleg, 1, 1, Verfuegbar, fa2, 2);

    ASSERT_TRUE(m_uc->CreateFAuftragExportSelection(Y_Yid_Array{fa1->GetYid().Get(), fa2->GetYid().Get()}));
    EXPECT_EQ(m_uc->GetFAuftragExportSelection(), (Y_Yid_Set{fa1->GetYid().Get(), fa2->GetYid().Get()}));
    // Three positions refer to these two stored documents, and A-1 is reached from both orders.
    // The set holds own ids, with each document once.
    EXPECT_EQ(m_uc->GetFBelegExportSelection(), (Y_Yid_Set{a->GetYid().Get(), b->GetYid().Get()}));
    EXPECT_EQ(m_uc->GetFPositionExportSelection(),
              (Y_Yid_Set{p1->GetYid().Get(), p2->GetYid().Get(), p3->GetYid().Get(), p4->GetYid().Get()}));

    // A second call starts afresh; an order without positions is selected on its own.
    ASSERT_TRUE(m_uc->CreateFAuftragExportSelection(Y_Yid_Array{fa3->GetYid().Get()}));
    EXPECT_EQ(m_uc->GetFAuftragExportSelection(), (Y_Yid_Set{fa3->GetYid().Get()}));
    EXPECT_TRUE(m_uc->GetFBelegExportSelection().IsEmpty());
    EXPECT_TRUE(m_uc->GetFPositionExportSelection().IsEmpty());

    ErrorSinkScope sink;
    // The orders are taken in turn. The first is selected, 4711 is unknown and ends the call, and
    // the third is not reached, so after a failure the selection holds what came before the bad
    // id.
    EXPECT_FALSE(m_uc->CreateFAuftragExportSelection(Y_Yid_Array{fa2->GetYid().Get(), Y_ID(4711), fa1->GetYid().Get()}));
    EXPECT_EQ(Keys(sink.sink), std::vector<Y_LStringW>{Uc::KeyFAuftragNull});
    EXPECT_EQ(m_uc->GetFAuftragExportSelection(), (Y_Yid_Set{fa2->GetYid().Get()}));
    sink.sink.Clear();
    // An empty list fails with a message of its own, but the selection left by the previous call
    // is cleared nevertheless.
    EXPECT_FALSE(m_uc->CreateFAuftragExportSelection(Y_Yid_Array{}));
    EXPECT_EQ(Keys(sink.sink), std::vector<Y_LStringW>{Uc::KeyNoneSelected});
    EXPECT_TRUE(m_uc->GetFAuftragExportSelection().IsEmpty());
    // The message has a text of its own.
    EXPECT_NE(YGetResource()->GetText(Uc::KeyFAuftragNull, {}), Uc::KeyFAuftragNull);

    // The orders selected in the order selection.
    auto* auswahl = dynamic_cast<Y_Uc_DorvFAuftragAuswaehlen*>(
        YGetUcServer()->GetUseCase(Y_Uc_DorvFAuftragAuswaehlen::StaticClassName()));
    ASSERT_NE(auswahl, nullptr);
    // The call without arguments takes its orders from the other use case, so they have to be
    // selected there first. With that selection removed it fails, as it does for an empty list.
    ASSERT_TRUE(auswahl->FAuftragAuswaehlen(Y_Yid_Array{fa2->GetYid().Get()}));
    ASSERT_TRUE(m_uc->CreateFAuftragExportSelection());
    EXPECT_EQ(m_uc->GetFAuftragExportSelection(), (Y_Yid_Set{fa2->GetYid().Get()}));
    EXPECT_EQ(m_uc->GetFPositionExportSelection(), (Y_Yid_Set{p3->GetYid().Get(), p4->GetYid().Get()}));
    ASSERT_TRUE(auswahl->KeinFAuftragAusgewaehlt());
    EXPECT_FALSE(m_uc->CreateFAuftragExportSelection());

    // The type of the pointer passed in picks the overload, so one method name creates the list
    // for each of the three kinds.
    std::unique_ptr<Y_DorvFertigungsAuftragListe> auftraege;
    std::unique_ptr<Y_DorvFertigungsBelegListe> belege;
    std::unique_ptr<Y_DorvFertigungsPositionListe> positionen;
    ASSERT_TRUE(m_uc->CreateObjectListe(auftraege) && m_uc->CreateObjectListe(belege) &&
                m_uc->CreateObjectListe(positionen));
    // These are all the stored objects and not the last selection, which had a single order. The
    // document that was never stored is missing from the count of 2.
    EXPECT_EQ(auftraege->GetAnzahl(), 3);
    EXPECT_EQ(belege->GetAnzahl(), 2);
    EXPECT_EQ(positionen->GetAnzahl(), 4);
}

// Each service answers only the module it serves; the order header with its addresses reaches the
// data log only when the log is switched on.
TEST_F(Exportieren, ServicesAnswerTheirModuleAndLogOnlyWhenSwitchedOn)
{
    AddAuftrag("FA000001");
    const Y_ExchangeItemClass request = Request({{"fertigungsnummer", "FA000001"}});
    // Reduces a call to the number of fields in its reply. A refused call, a missing reply and a
    // reply that carries call_return all come out as 0, so the checks below only ask whether data
    // was delivered.
    const auto call = [&](const char* module, const char* service) {
        Y_ServiceCallProcessor processor(&m_ws);
        processor.SetCallerModule(module);
        Y_ExchangeContainerInfo info;
        const bool ok = processor.ProcessTechnikServiceCall(Y_DorvForeignServiceAccess::KeyDorv, service, request, &info);
        const Reply reply = processor.TakeReply();
        return ok && reply && !reply->HasItem("call_return") ? Names(*reply).size() : 0u;
    };
    // Catches the messages of the refused calls below, which are expected and not checked one by
    // one.
    ErrorSinkScope sink;
    EXPECT_GT(call("y2d", Uc::ServiceFertigungsInfo2D), 0u);
    EXPECT_GT(call("veltonupa", Uc::ServiceFertigungsInfoNupa), 0u);
    // The service and the request are the ones that worked for y2d. Only the calling module
    // differs, and that alone must lead to a refusal, as must a caller without a name.
    EXPECT_EQ(call("ypm", Uc::ServiceFertigungsInfo2D), 0u);
    EXPECT_EQ(call("", Uc::ServiceFertigungsPositionen), 0u);
    EXPECT_EQ(call("y2d", Uc::ServiceFertigungsInfoNupa), 0u);

    TempDir logDir;
    ISystemSettings* sys = YGetSettings()->GetSystemSetting();
    // Opens the directory anew on each call, so it counts the log entries present at that moment.
    const auto logged = [&] {
        const auto it = std::filesystem::directory_iterator(logDir.Path());
        return static_cast<int>(std::distance(begin(it), end(it)));
    };
    ASSERT_NE(Call(Uc::ServiceFertigungsInfo2D, request), nullptr);
    EXPECT_EQ(logged(), 0);
    // Setting a directory is what switches the log on. The call before ran with none set and left
    // no entry, and the same call now writes exactly one.
    sys->SetValue(Y_YAFModulHelper::KeyXmlDataLogDirectory, logDir.Path().string());
    ASSERT_NE(Call(Uc::ServiceFertigungsInfo2D, request), nullptr);
    // The setting is reached through a global function, so it is reset here to keep later calls
    // from writing into a temporary directory.
    sys->SetValue(Y_YAFModulHelper::KeyXmlDataLogDirectory, "");
    EXPECT_EQ(logged(), 1);
}

}  // namespace
