// What the sales-document and capacity-planning modules tell the component: request, reply and
// what changes in the database, through the component's service layer with the sender's key.
#include <string>

#include "Dorv/frame/YDorvIncomingServices.h"
#include "orders/FAuftragBearbeitenFixture.h"

namespace {

using In = Y_DorvIncomingServices;

// Sends the component the requests of its two sender modules through In::Dispatch and compares the
// return flag and error log of the reply, then the stored rows. Beleg and Ids build a request,
// Call dispatches it, Return and HasLog read the reply, and StoredRef and Count show what the
// database holds afterwards. Documents have to be taken over before a request names their
// positions, because the sales position ids are read from the stored positions. The calls within a
// test work on the same data, so the order of the calls matters.
class IncomingServices : public FAuftragBearbeitenFixture {
protected:
    // A refused request still has to be dispatched and answered: Dispatch is expected to return
    // true even for a wrong sender, and the refusal stands only in the reply, where Return reads
    // it.
    std::unique_ptr<Y_ExchangeItemClass> Call(const char* service, const Y_ExchangeItemClass& request,
                                              const char* sender = In::ModuleYpm)
    {
        Y_ExchangeContainerInfo info(true);
        // A null sender leaves the caller module unset, which is how the case without a sender is
        // made.
        if (sender) info.SetCallerModule(sender);
        std::unique_ptr<Y_ExchangeItemClass> reply;
        EXPECT_TRUE(In::Dispatch(service, request, &info, reply)) << service;
        EXPECT_NE(reply, nullptr) << service;
        return reply;
    }
    // Number and kind together name the document; the kind can be replaced to send one that does
    // not exist.
    static Y_ExchangeItemClass Beleg(const std::string& nr, const char* art = Y_AtVKBelegArt::KeyAuftrag)
    {
        Y_ExchangeItemClass r("service_data");
        r.AddStringValue("belegnr", nr);
        r.AddStringValue("belegart", art);
        return r;
    }
    // The request with the sales position ids of the positions.
    Y_ExchangeItemClass Ids(Y_ExchangeItemClass r, const std::vector<Y_ID>& positionen)
    {
        Y_Yid_Array ids;
        // The request carries the id the sales side knows, not the component's own position id. It
        // is read from the stored position, so the request has to be built while that position
        // still exists.
        for (const Y_ID& id : positionen) ids.Add(StoredPosition(id)->GetLovPosId().Get());
        ids.ToExchangeItem(&r);
        return r;
    }
    static bool Return(const Y_ExchangeItemClass& reply) { return reply.GetItemValue("return")->GetBoolValue(); }
    // A reply without the sequence counts as one without a log; the entries themselves are not
    // looked at.
    static bool HasLog(const Y_ExchangeItemClass& reply) { return reply.GetItemSequence("error_log") != nullptr; }
    long long Count(const std::string& sql) { return Scalar("SELECT COUNT(*) AS N FROM " + sql); }
};

TEST_F(IncomingServices, EachHandlerAnswersAndChangesWhatItShould)
{
    // Two documents taken over; the first has an order, the second is free.
    const Made inOrder = MakeOrder("AU-8001", {1, 1});
    // Position 0 goes into the refused mixed cancellation below, position 1 into the
    // sub-contracting, so each ends in a state of its own.
    const std::vector<Y_ID> frei = AddAndTakeOver("AU-8002", {1, 1});
    const std::vector<Y_ID> frei2 = AddAndTakeOver("AU-8003", {1});

    struct Case {
        const char* what;
        const char* service;
        Y_ExchangeItemClass request;
        // The two flags tell the refusals apart: false with a log means the positions' order
        // stands in the way, false without a log means the sender or the request itself was not
        // accepted.
        bool returns;
        bool log;
        const char* sender = In::ModuleYpm;
    };
    // The requests are all built before the first call, so Ids can still read positions that a
    // later case deletes. The cases run in this order on one database: frei[1] is first refused
    // together with a position in an order and then accepted alone.
    const Case cases[] = {
        {"info of a document production does not hold", "BearbeiteBelegInfoFromYPM", Beleg("AU-UNBEKANNT"), true, false},
        {"info of a held document", "BearbeiteBelegInfoFromYPM", Beleg("AU-8002"), true, false},
        {"complete data of a held document", "BearbeiteComlpeteBelegFromYPM", Beleg("AU-8002"), true, false},
        {"may a document in an order be cancelled", "CanStornoBelegFromYPM", Beleg("AU-8001"), false, true},
        {"may a free document be cancelled", "CanStornoBelegFromYPM", Beleg("AU-8002"), true, false},
        {"may positions in an order be cancelled", "CanStornoPositionFromYPM",
         Ids(Y_ExchangeItemClass("service_data"), inOrder.positionen), false, true},
        {"cancelling a position in an order", "StornoPositionFromYPM",
         Ids(Y_ExchangeItemClass("service_data"), {inOrder.positionen[0], frei[0]}), false, true},
        {"sub-contracting a position in an order", "MovePositionInSubFactoringFromYPM",
         Ids(Y_ExchangeItemClass("service_data"), {inOrder.positionen[1], frei[1]}), false, true},
        {"sub-contracting a free position", "MovePositionInSubFactoringFromYPM",
         Ids(Y_ExchangeItemClass("service_data"), {frei[1]}), true, false},
        {"deleting a document whose position is in an order", "DeleteCompleteBelegFromYPM",
         Ids(Beleg("AU-8001"), inOrder.positionen), false, true},
        {"cancelling a document in production", "StornoBelegFromYPM", Beleg("AU-8001"), false, true},
        {"deleting a free document with its positions", "DeleteCompleteBelegFromYPM", Ids(Beleg("AU-8003"), frei2),
         true, false},
        {"wrong sender", "StornoBelegFromYPM", Beleg("AU-8002"), false, false, In::ModuleNupa},
        {"no sender", "StornoBelegFromYPM", Beleg("AU-8002"), false, false, nullptr},
        {"request without a number", "StornoBelegFromYPM", Y_ExchangeItemClass("service_data"), false, false},
        {"a kind that is no document kind", "StornoBelegFromYPM", Beleg("AU-8002", "VKBELEGART_99_X"), false, false},
        {"a number with a quote", "StornoBelegFromYPM", Beleg("AU-8002' OR '1'='1"), false, false},
        {"the capacity-planning module's call from the sales-document module", "TourChangedByNupa", Beleg("AU-8002"),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sender comes from the case, so the same request for AU-8002 can be refused for its
        // sender alone.
        const auto reply = Call(c.service, c.request, c.sender);
        EXPECT_EQ(Return(*reply), c.returns);
        EXPECT_EQ(HasLog(*reply), c.log);
    }
    // What changed: the free sub-contracted position, the free document deleted, nothing of the order.
    EXPECT_EQ(StoredRef(inOrder.positionen[0]), inOrder.nummer.str() + "#1 DORV_0_VERFUEGBAR");
    EXPECT_EQ(StoredRef(inOrder.positionen[1]), inOrder.nummer.str() + "#2 DORV_0_VERFUEGBAR");
    // This position was in the cancellation refused for its neighbour: one position in an order
    // stops the whole request, and the free one is not cancelled on the side.
    EXPECT_EQ(StoredRef(frei[0]), "#0 DORV_0_VERFUEGBAR");
    EXPECT_EQ(StoredRef(frei[1]), "#0 DORV_4_INFREMDPRODUKTION");
    // A deleted position reads "(none)", while one that exists but is in no order reads "#0" and
    // its state.
    EXPECT_EQ(StoredRef(frei2[0]), "(none)");
    EXPECT_EQ(Count("FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8003'"), 0);
    EXPECT_EQ(Count("FERTIGUNGSBELEG WHERE FAB_BELEGNR IN ('AU-8001', 'AU-8002')"), 2);
    // The info request for this number was answered with true, yet it must not create a document.
    EXPECT_EQ(Count("FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-UNBEKANNT'"), 0);

    // Back out of sub-contracting; cancelling the free document deletes it with its positions.
    EXPECT_TRUE(Return(*Call("MovePositionOutSubFactoringFromYPM", Ids(Y_ExchangeItemClass("service_data"), {frei[1]}))));
    EXPECT_EQ(StoredRef(frei[1]), "#0 DORV_0_VERFUEGBAR");
    EXPECT_TRUE(Return(*Call("StornoBelegFromYPM", Beleg("AU-8002"))));
    // The request named only the document, so its positions have to be found and deleted by the
    // handler.
    EXPECT_EQ(StoredRef(frei[0]), "(none)");
}

TEST_F(IncomingServices, UnbindingADocumentDeletesItAndItsOrdersAndFreesTheOtherPositions)
{
    // One order holding positions of two documents.
    const std::vector<Y_ID> a = AddAndTakeOver("AU-8101", {1});
    const std::vector<Y_ID> b = AddAndTakeOver("AU-8102", {1});
    // MakeOrder takes one document number, so the order over two documents is put together by
    // hand: select the positions, set the number, then create.
    m_uc->Init();
    Y_Yid_Array both;
    both.Add(a[0]);
    both.Add(b[0]);
    ASSERT_TRUE(m_uc->AddSelectedPositionen(both));
    const Y_LStringW nummer = NextNumber();
    m_uc->SetFAuftragNr(nummer);
    ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));

    const auto reply = Call("UnbindBelegFromYPM", Beleg("AU-8101"));
    EXPECT_TRUE(Return(*reply));
    EXPECT_EQ(Count("FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8101'"), 0);
    // The order goes as a whole although only one of its two positions belongs to the unbound
    // document.
    EXPECT_EQ(StoredOrder(nummer), nullptr);
    EXPECT_EQ(StoredRef(a[0]), "(none)");
    // The other document's position survives without order number and with position 0, available
    // for a new order.
    EXPECT_EQ(StoredRef(b[0]), "#0 DORV_0_VERFUEGBAR");
}

TEST_F(IncomingServices, CapacityPlanningDatesAndToursReachTheDocument)
{
    AddAndTakeOver("AU-8201", {1});
    Y_ExchangeItemClass request = Beleg("AU-8201");
    Y_BelegTerminListe termine;
    Y_Termin start;
    start.SetStartDatum(Y_Date(2031, 2, 3));
    start.SetBemerkung("Frühschicht");
    // The start of production is the one date in the request; the delivery date is left out on
    // purpose of the check below.
    termine.Set(Y_TerminArt::NupaFertigungsBeginn, start);
    auto seq = std::make_unique<Y_ExchangeItemSequence>("techniktermine");
    termine.ToExchangeItem(seq.get());
    request.AddItem(std::move(seq));
    // Gives 1 when the delivery date is empty and 0 when it is set, so the comparison after the
    // call notices a change between the two, not a different date.
    const auto before = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8201' AND "
                               "FAB_LIEFERDATUM IS NULL");
    EXPECT_TRUE(Return(*Call("LieferterminChangedByNupa", request, In::ModuleNupa)));
    // Date and text are asked for in one condition, so both must have reached the same row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8201' AND "
                     "FAB_FERTIGUNGBEGINN = '2031-02-03' AND FAB_FERTIGUNGTEXT = 'Frühschicht'"),
              1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8201' AND "
                     "FAB_LIEFERDATUM IS NULL"),
              before);
    // No tour item: the fail reply, nothing written; a tour is written.
    EXPECT_FALSE(Return(*Call("TourChangedByNupa", Beleg("AU-8201"), In::ModuleNupa)));
    Y_ExchangeItemClass tour = Beleg("AU-8201");
    Y_Tour t;
    t.SetTourName("Tour Süd");
    t.ToExchangeItem(tour.AddClass("tour"));
    EXPECT_TRUE(Return(*Call("TourChangedByNupa", tour, In::ModuleNupa)));
    EXPECT_EQ(Count("FERTIGUNGSBELEG WHERE FAB_BELEGNR = 'AU-8201' AND FAB_TOUR = 'Tour Süd'"), 1);
    // A document production does not hold: the fail reply and the message.
    ErrorSinkScope errors;
    EXPECT_FALSE(Return(*Call("TourChangedByNupa", [&] {
        // The copy differs from the request accepted above only in its number, so the refusal can
        // come only from the unknown document. The old number is removed first, leaving a single
        // one in the request.
        Y_ExchangeItemClass r = tour;
        r.RemoveItem("belegnr");
        r.AddStringValue("belegnr", "AU-NONE");
        return r;
    }(), In::ModuleNupa)));
    EXPECT_TRUE(errors.sink.HasKey(Y_Uc_DorvBelegBearbeiten::KeySelBelegNotFound));
}

}  // namespace
