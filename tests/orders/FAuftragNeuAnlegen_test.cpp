// Creating production orders: the initial data of the sales-document module taken into a new
// order, orders from one document and from picked positions, the selections and the number check.
#include <optional>

#include "orders/FAuftragNeuAnlegenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

// Opens the protected take-over of the initial data to the tests.
class Probe : public Y_Uc_DorvFAuftragNeuAnlegen {
public:
    using Y_Uc_DorvFAuftragNeuAnlegen::GetAnschriftenFromInitialData;
    using Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen;
};

class FAuftragNeuAnlegen : public FAuftragNeuAnlegenFixture {
protected:
    ErrorSinkScope errors;
};

// One contact of an address. It has no rank field, because AddAddress numbers the contacts in the
// order given.
struct Kontakt {
    const char* art;
    const char* wert;
    const char* kommentar;
};

void AddAddress(Y_ExchangeItemClass& data, const char* name, const char* personName, const char* land,
                const std::vector<Kontakt>& kontakte)
{
    Y_ExchangeItemClass* a = data.AddClass(name);
    a->AddStringValue("name", personName);
    // A null country leaves the key out, which differs from sending an empty one.
    if (land) a->AddStringValue("land_iso", land);
    Y_ExchangeItemSequence* seq = a->AddSequence("itkontaktliste");
    int rang = 0;
    for (const Kontakt& k : kontakte) {
        Y_ItKontakt c;
        c.SetVerbindungsArt(k.art);
        // The rank starts at 1 and counts all kinds together. In the first case below, phones +1
        // and +2 get 1 and 2, the first e-mail gets 3, phone +3 gets 4 and the second e-mail 5.
        c.SetRang(++rang);
        c.SetWert(k.wert);
        c.SetKommentar(k.kommentar);
        // AddItem puts the new item into the sequence and hands it back, so the contact is written
        // straight into its place in the list.
        c.ToExchangeItem(seq->AddItem(std::make_unique<Y_ExchangeItemClass>("itkontakt")));
    }
}

// Builds a date with a remark. An unset one keeps its day and remark and only has its state put to
// 0, so the cases show that the state decides whether a date is taken, not whether a day is
// present.
Y_Termin Termin(int y, int m, int d, const char* bemerkung, bool gesetzt = true)
{
    Y_Termin t(Y_Date(y, m, d));
    t.SetBemerkung(bemerkung);
    if (!gesetzt) t.SetState(0);
    return t;
}

constexpr const char* P = Y_AtVerbindungsArt::KeyPhone;
constexpr const char* E = Y_AtVerbindungsArt::KeyEMail;

// Each case scripts the reply of the sales-document module, lets the probe fetch it and takes it
// into a new order, which is then compared field by field. No order is stored.
TEST_F(FAuftragNeuAnlegen, InitialDataOfTheDocumentGoIntoTheOrder)
{
    struct Expected {
        const char* gp;
        const char* belegName;
        const char* belegLand;
        const char* tel1;
        const char* telText1;
        const char* tel2;
        const char* email;
        const char* emailText;
        const char* lieferName;
        const char* lieferTel1;
        // An empty optional stands for a date that must still be null in the order.
        std::optional<Y_Date> liefer, glas, rolladen, montage;
        const char* lieferText;
    };
    struct Case {
        const char* what;
        std::function<void(Y_ExchangeItemClass&)> fill;
        Expected expected;
    };
    const Case cases[] = {
        {"both addresses, three phones, two e-mails, set and unset preferred dates",
         [](Y_ExchangeItemClass& d) {
             d.AddStringValue("gpnummer", "K-10023");
             AddAddress(d, "beleganschrift", "Weiß", "AT",
                        {{P, "+1", "Büro"}, {P, "+2", "Mobil"}, {E, "a@example.de", "alt"}, {P, "+3", "Fax"},
                         {E, "b@example.de", "neu"}});
             AddAddress(d, "lieferanschrift", "Baustelle", nullptr, {{P, "+9", "Polier"}});
             Y_BelegTerminListe t;
             // Both delivery dates are set, so the preferred one of 10 March wins over the plain
             // one of 14 March and its remark becomes the delivery text. For the glass the
             // preferred date of 1 February is unset, so the plain one of 20 February is taken.
             t.SetNupaLieferTermin(Termin(2025, 3, 10, "geplant"));
             t.SetLieferTermin(Termin(2025, 3, 14, "zugesagt"));
             t.SetTarxGlasLieferTermin(Termin(2025, 2, 1, "offen", false));
             t.SetGlasLieferTermin(Termin(2025, 2, 20, "Glaswerk"));
             t.SetRolladenLieferTermin(Termin(2025, 3, 7, "Vorbau"));
             t.ToExchangeItem(d.AddSequence("techniktermine"));
         },
         {"K-10023", "Weiß", "AT", "+1", "Büro", "+2", "b@example.de", "neu", "Baustelle", "+9", Y_Date(2025, 3, 10),
          Y_Date(2025, 2, 20), Y_Date(2025, 3, 7), std::nullopt, "geplant"}},
        {"no document address, no partner, assembly date of the planning module",
         [](Y_ExchangeItemClass& d) {
             // Only the delivery address is sent. The document address in the order must then keep
             // the name it had before, while the delivery name becomes Lager.
             AddAddress(d, "lieferanschrift", "Lager", "DE", {});
             Y_BelegTerminListe t;
             // The same preference as for the delivery date: 12 May is taken and the plain 19 May
             // is not.
             t.SetZerpaMontageTermin(Termin(2025, 5, 12, "Trupp 2"));
             t.SetMontageTermin(Termin(2025, 5, 19, ""));
             t.ToExchangeItem(d.AddSequence("techniktermine"));
         },
         {"", "Vorher", "", "", "", "", "", "", "Lager", "", std::nullopt, std::nullopt, std::nullopt,
          Y_Date(2025, 5, 12), ""}},
        {"an unset preferred date without a plain one leaves the pair alone; a null partner is not taken",
         [](Y_ExchangeItemClass& d) {
             d.AddValue("gpnummer", X_String());
             Y_BelegTerminListe t;
             // Neither date can be used here: the preferred one is unset and there is no plain one
             // to fall back on. Delivery date and text of the order stay as they were, and the
             // remark of the unset date must not appear.
             t.SetNupaLieferTermin(Termin(2025, 3, 10, "geplant", false));
             t.ToExchangeItem(d.AddSequence("techniktermine"));
         },
         {"", "Vorher", "", "", "", "", "", "", "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""}},
    };
    Probe probe(&m_ws);
    probe.SetDatumsAuswahl(Y_AtDorvDatumsAuswahl::Manuell());
    // No sample data are loaded in this test. The document number has to be filled for the fetch
    // to go ahead, as the end of the test shows, but the content comes from the scripted reply.
    probe.SetBelegForAuftragAusBeleg(Y_AtVKBelegArt::KeyAuftrag, "A-2024-1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = Y_ScriptedServiceProvider::CreateServiceData();
        c.fill(*reply);
        Y_ScriptedServiceProvider::AppendReturn(*reply, true);
        m_sales->ScriptReply(Uc::ServiceBelegInfo, *reply);
        // Fetches anew on each call, which is why one probe can serve all cases one after the
        // other.
        ASSERT_TRUE(probe.GetInitialFertigungsAuftragsData());

        Y_DorvFertigungsAuftrag order(Y_YidFactory::GetNewYid(), &m_ws);
        // A name set beforehand tells an address that was left alone from one that was emptied:
        // the first case must overwrite it, the other two must keep it.
        order.GetBelegAnschriftForChange().SetName(X_String("Vorher"));
        ASSERT_TRUE(probe.GetAnschriftenFromInitialData(&order));
        const Expected& e = c.expected;
        EXPECT_EQ(order.GetBelegGPIdentNr().str(), std::string(e.gp));
        EXPECT_EQ(order.GetBelegAnschrift().GetName().Get().str(), std::string(e.belegName));
        EXPECT_EQ(order.GetBelegISOLand().str(), std::string(e.belegLand));
        EXPECT_EQ(order.GetBelegTelefon1(), Y_LStringW(e.tel1));
        EXPECT_EQ(order.GetBelegTelText1(), Y_LStringW(e.telText1));
        EXPECT_EQ(order.GetBelegTelefon2(), Y_LStringW(e.tel2));
        EXPECT_EQ(order.GetBelegEMail().str(), std::string(e.email));
        EXPECT_EQ(order.GetBelegEMailText().str(), std::string(e.emailText));
        EXPECT_EQ(order.GetLieferAnschrift().GetName().Get().str(), std::string(e.lieferName));
        EXPECT_EQ(order.GetLieferTelefon1(), Y_LStringW(e.lieferTel1));
        // Joins the null flag and the date into one optional, so a null date equals the empty
        // optional of the table and its day is not compared.
        auto date = [](bool isNull, const Y_Date& d) { return isNull ? std::optional<Y_Date>() : std::optional(d); };
        EXPECT_EQ(date(order.IsLieferDatumNull(), order.GetLieferDatum()), e.liefer);
        EXPECT_EQ(date(order.IsGlasLieferDatumNull(), order.GetGlasLieferDatum()), e.glas);
        EXPECT_EQ(date(order.IsRolladenLieferDatumNull(), order.GetRolladenLieferDatum()), e.rolladen);
        EXPECT_EQ(date(order.IsMontageBeginnNull(), order.GetMontageBeginn()), e.montage);
        EXPECT_EQ(order.GetLieferText().str(), std::string(e.lieferText));
    }
    m_sales->ClearScripts();
    // Without initial data nothing is taken.
    probe.SetBelegForAuftragAusBeleg(Y_AtVKBelegArt::KeyAuftrag, "");
    // An empty document number makes the fetch fail, and the data of the last case are dropped
    // with it. If they were kept, the take-over into the new order below would still succeed.
    EXPECT_FALSE(probe.GetInitialFertigungsAuftragsData());
    Y_DorvFertigungsAuftrag order(Y_YidFactory::GetNewYid(), &m_ws);
    EXPECT_FALSE(probe.GetAnschriftenFromInitialData(&order));
}

TEST_F(FAuftragNeuAnlegen, OrderFromOneDocumentIsStoredWithItsPositionsAndDocument)
{
    Y_Error error;
    ASSERT_GT(m_sales->LoadSampleData(error), 0) << error.ToText().c_str();
    struct Case {
        const char* art;
        const char* nr;
        const char* gp;
        const char* name;
        Y_Date fertigungsBeginn;
        // What the use case reports as the order's document: a letter for the kind, a bar and the
        // number.
        const char* included;
    };
    const Case cases[] = {
        {Y_AtVKBelegArt::KeyAuftrag, "A-2024-1001", "K-10023", "Weiß", Y_Date(2025, 2, 24), "A|A-2024-1001"},
        {Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007", "INTERN", "Fensterbau Brandt GmbH", Y_Date(2025, 2, 3),
         "B|BA-2024-0007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        const std::vector<Y_ID> positionen = TakeOver(c.art, c.nr);
        ASSERT_FALSE(positionen.empty());
        // Forgets the notices of the round before, so the count of one further down belongs to
        // this order.
        m_nupa.ClearCalls();
        // Read before the next number is asked for. The check for counter + 1 after storing
        // therefore covers both steps: asking for the number and storing the order move the
        // counter by one together, not by two.
        const long long counter = Counter();
        const Y_LStringW nummer = NextNumber();
        // Init comes first, because it makes the use case forget the order of the round before.
        // The document has to be named before its initial data are fetched, since the fetch fails
        // without a number.
        m_uc->Init();
        m_uc->SetBelegForAuftragAusBeleg(c.art, c.nr);
        ASSERT_TRUE(m_uc->GetInitialFertigungsAuftragsData());
        m_uc->SetFAuftragNr(nummer);
        // Longer than the 50 characters that are stored. The name is cut to fit, and the order is
        // not refused for it.
        m_uc->SetBezeichnung("Fertigung einer sehr langen Bezeichnung, die nicht in die Spalte passt, ohne Ende");
        ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftragAusBeleg());

        const Y_DorvFertigungsAuftrag* order = StoredOrder(nummer);
        ASSERT_NE(order, nullptr);
        const Y_ID orderId = order->GetYid().Get();
        EXPECT_EQ(m_uc->GetLastFAuftragId().Get(), order->GetYid().Get());
        EXPECT_TRUE(order->IsFAuftrag());
        EXPECT_EQ(order->GetBezeichnung().str().size(), 50u);
        EXPECT_EQ(order->GetErfassungsDatum(), Y_Date::GetCurrentDate());
        EXPECT_EQ(order->GetErfasser(), YGetSettings()->GetUser());
        // A new order begins as entered and unprinted, and it has no status date yet, which the
        // invalid date two lines down shows.
        EXPECT_EQ(order->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::Erfasst().Get().str());
        EXPECT_EQ(order->GetDruckStatusKey().Get().str(), Y_AtDorvAuftragDruckStatus::Ohne().Get().str());
        EXPECT_TRUE(order->GetFAuftragStatusDatum().IsValid() == false);
        EXPECT_EQ(order->GetFertigungsBeginn(), c.fertigungsBeginn);
        EXPECT_EQ(order->GetBelegGPIdentNr().str(), c.gp);
        EXPECT_EQ(order->GetBelegAnschrift().GetName().Get().str(), c.name);
        EXPECT_EQ(Counter(), counter + 1);

        for (std::size_t i = 0; i < positionen.size(); ++i) {
            const Y_DorvFertigungsPosition* p = StoredPosition(positionen[i]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetFAuftragId().Get(), orderId);
            EXPECT_EQ(p->GetFAuftragNr().Get(), nummer);
            // Ranks start at 1 and follow the order of the positions in the document: the position
            // at index 0 gets rank 1.
            EXPECT_EQ(p->GetFAuftragRang().Get(), static_cast<int>(i) + 1);
        }
        EXPECT_EQ(StoredBelegStatus(c.art, c.nr).str(), Y_AtDorvBelegStatus::KeyInProduktion);
        // The capacity-planning module gets one notice for the order, however many positions it
        // has.
        EXPECT_EQ(m_nupa.CountCalls(Uc::ServiceInsertFertigung), 1);

        Y_String_Array included;
        EXPECT_TRUE(m_uc->GetIncludedBelegInFAuftrag(included));
        ASSERT_EQ(included.GetSize(), 1);
        EXPECT_EQ(included.GetAt(0).str(), c.included);
    }
    // The shared workspace must not be left inside a transaction by the creations above.
    EXPECT_FALSE(m_ws.IsInTransaction());
    // Before any order was stored there are no documents of it.
    m_uc->Init();
    Y_String_Array none;
    EXPECT_TRUE(m_uc->GetIncludedBelegInFAuftrag(none));
    EXPECT_EQ(none.GetSize(), 0);
}

// A document whose last pieces are finished becomes finished when they go into the order; the
// sales-document module hears of it. A notice the capacity-planning module refuses leaves the
// order stored and is reported at the end.
TEST_F(FAuftragNeuAnlegen, FlippedDocumentIsToldAndARefusedCapacityNoticeKeepsTheOrder)
{
    // A single position with one piece, so finishing that position finishes the whole document.
    const std::vector<Y_ID> positionen = AddAndTakeOver("AU-900", {1});
    ASSERT_EQ(positionen.size(), 1u);
    // The prototype only carries the id and is gone after this statement. The record found is the
    // one m_ws works with, so the change below is written through the same workspace.
    auto* p = dynamic_cast<Y_DorvFertigungsPosition*>(m_ws.FindAndReload(std::make_unique<Y_DorvFertigungsPosition>(positionen[0]).get()));
    ASSERT_NE(p, nullptr);
    p->SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
    ASSERT_TRUE(m_ws.UpdateObject(p));
    // Has to be set up before the order is created, because the notice is sent from within that
    // call.
    m_nupa.ScriptFailure(Uc::ServiceInsertFertigung);
    m_sales->ClearCalls();

    ASSERT_TRUE(m_uc->AddSelectedPositionen({positionen[0]}));
    m_uc->SetFAuftragNr(NextNumber());
    ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));

    // The document goes to finished, where the documents of the test above end up in production,
    // because its only position was already finished when it entered the order.
    EXPECT_EQ(StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, "AU-900").str(), Y_AtDorvBelegStatus::KeyFertig);
    EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg), 1);
    EXPECT_EQ(m_sales->FindBeleg("AU-900", Y_AtVKBelegArt::KeyAuftrag)->fertigStatus.str(),
              Y_SalesDocumentStandIn::StatusFertig);
    EXPECT_NE(StoredOrder(m_uc->GetFAuftragNr()), nullptr);
    // One call although it was refused: the notice is not sent a second time.
    EXPECT_EQ(m_nupa.CountCalls(Uc::ServiceInsertFertigung), 1);
    ASSERT_TRUE(errors.sink.HasKey(Uc::KeyNichtVollstaendig));
    const Y_LStringW hint = YGetResource()->GetText(Uc::KeyNupaInsertFailed);
    bool hinted = false;
    // The refused notice is not looked for by its own key. Its text is part of the message of
    // another error, so the resource text is searched for in the text of each collected error.
    for (const Y_Error& e : errors.sink.Errors()) hinted |= e.ToText().str().find(hint.str()) != std::string::npos;
    EXPECT_TRUE(hinted);
}

TEST_F(FAuftragNeuAnlegen, RejectedPositionCheckStoresNothingAndKeepsTheAcceptedPositions)
{
    const std::vector<Y_ID> positionen = AddAndTakeOver("AU-901", {1, 2, 1});
    ASSERT_EQ(positionen.size(), 3u);
    // The second position is in another order already.
    auto* taken = dynamic_cast<Y_DorvFertigungsPosition*>(
        m_ws.FindAndReload(std::make_unique<Y_DorvFertigungsPosition>(positionen[1]).get()));
    ASSERT_NE(taken, nullptr);
    // No order with this id is stored. A filled order id in the position is enough for the check
    // to treat it as taken.
    taken->SetFAuftragId(Y_ID(4711));
    taken->SetFAuftragNr("FA-ALT");
    ASSERT_TRUE(m_ws.UpdateObject(taken));

    // Picking does not look at whether a position is already in an order, so the taken one gets
    // into the selection. It is found when the order is created.
    ASSERT_TRUE(m_uc->AddSelectedPositionen({positionen[0], positionen[1], positionen[2]}));
    const Y_LStringW nummer = NextNumber();
    m_uc->SetFAuftragNr(nummer);
    EXPECT_FALSE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyCheckPositionen));
    EXPECT_EQ(StoredOrder(nummer), nullptr);
    // The rejected position has been taken out of the selection, and the other two keep their
    // sequence: from positions 0, 1 and 2 the ids of 0 and 2 are left.
    const Y_Yid_Array& left = m_uc->GetPosSelectionList();
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_EQ(left.GetAt(0), positionen[0]);
    EXPECT_EQ(left.GetAt(1), positionen[2]);
    // The planner retries with what passed.
    EXPECT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
    // Stored under the number of the refused attempt, which was therefore not used up by it.
    EXPECT_NE(StoredOrder(nummer), nullptr);
}

TEST_F(FAuftragNeuAnlegen, PickedPositionsAreAddedOnceAndTheFirstPickFetchesTheInitialData)
{
    const std::vector<Y_ID> a = AddAndTakeOver("AU-902", {1, 1});
    const std::vector<Y_ID> b = AddAndTakeOver("AU-903", {1});
    m_sales->ClearCalls();
    // The last id repeats the second. The call still succeeds: the repeat is reported and left
    // out, and the selection holds two entries, not three.
    ASSERT_TRUE(m_uc->AddSelectedPositionen({a[0], a[1], a[1]}));
    // A reference to the use case's own list and not a copy, so it shows the later picks as well.
    const Y_Yid_Array& sel = m_uc->GetPosSelectionList();
    ASSERT_EQ(sel.GetSize(), 2);
    EXPECT_EQ(sel.GetAt(0), a[0]);
    EXPECT_EQ(sel.GetAt(1), a[1]);
    int duplicates = 0;
    // Counted, not just searched for, because the repeat must be reported exactly once.
    for (const Y_Error& e : errors.sink.Errors()) duplicates += e.ContainsKey(Uc::KeyDoppelteSelektion) ? 1 : 0;
    EXPECT_EQ(duplicates, 1);
    // Two positions were added but the data are fetched once, for the document of the first pick.
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceBelegInfo), 1);
    EXPECT_EQ(m_sales->GetLastRequest(Uc::ServiceBelegInfo)->GetItemValue("belegnr")->GetStringValue().str(), "AU-902");
    EXPECT_EQ(m_uc->GetBelegNr().str(), "AU-902");
    // Picking into a selection that is not empty fetches nothing.
    ASSERT_TRUE(m_uc->AddSelectedPositionen({b[0]}));
    EXPECT_EQ(m_sales->CountCalls(Uc::ServiceBelegInfo), 1);
    EXPECT_EQ(sel.GetSize(), 3);

    // The selection report: one row per selected position; a position that is gone ends it.
    auto rows = [](const Y_Report& report) {
        int n = 0;
        for (const Y_ReportEntry& e : report.GetEntries())
            n += e.GetKind() == Y_ReportEntry::Kind::Format && e.GetFormat() == Y_Report::FormatRow && e.IsOn();
        return n;
    };
    Y_Report report;
    EXPECT_TRUE(m_uc->GetSelectionReport(report));
    // Three position rows and one more that comes with them. With an empty selection that extra
    // row is missing too, so the count further down is 0 although the report itself has entries.
    EXPECT_EQ(rows(report), 1 + 3);
    // An id that belongs to no stored position gets into the selection all the same; the report is
    // what fails when it tries to read it.
    m_uc->AddSelectedPositionen({Y_YidFactory::GetNewYid()});
    Y_Report broken;
    EXPECT_FALSE(m_uc->GetSelectionReport(broken));
    EXPECT_TRUE(errors.sink.HasKey(Y_Uc_DorvBasis::KeyPositionNotFound));
    m_uc->ResetPosSelectionList();
    Y_Report empty;
    EXPECT_TRUE(m_uc->GetSelectionReport(empty));
    EXPECT_EQ(rows(empty), 0);
    EXPECT_FALSE(empty.IsEmpty());
}

TEST_F(FAuftragNeuAnlegen, DocumentSelectionTakesTheFreePositionsOfEveryDocument)
{
    const std::vector<Y_ID> a = AddAndTakeOver("AU-911", {1, 1});
    const std::vector<Y_ID> b = AddAndTakeOver("AU-912", {1});
    const std::vector<Y_ID> c = AddAndTakeOver("AU-913", {1, 1});
    // A position in an order is not free.
    auto* taken = dynamic_cast<Y_DorvFertigungsPosition*>(m_ws.FindAndReload(std::make_unique<Y_DorvFertigungsPosition>(c[0]).get()));
    // Puts the first position of AU-913 into an order, so the document has one free position left
    // and must still be accepted for the selection.
    taken->SetFAuftragId(Y_ID(4711));
    ASSERT_TRUE(m_ws.UpdateObject(taken));
    IStorableListe belege;
    for (const char* nr : {"AU-911", "AU-912", "AU-913"})
        belege.AddTail(m_ws.Find(std::make_unique<Y_DorvFertigungsBeleg>(Y_LStringW(nr), Y_LStringW(Y_AtVKBelegArt::KeyAuftrag)).get()));
    ASSERT_EQ(belege.GetCount(), 3);
    m_sales->ClearCalls();

    ASSERT_TRUE(m_uc->SetSelectedBelegListe(&belege));
    const Y_Yid_Array& sel = m_uc->GetPosSelectionList();
    // Two from AU-911, one from AU-912 and one from AU-913 make four. They follow the order of the
    // documents in the list and, within a document, the rank.
    ASSERT_EQ(sel.GetSize(), 4);
    EXPECT_EQ(sel.GetAt(0), a[0]);
    EXPECT_EQ(sel.GetAt(1), a[1]);
    EXPECT_EQ(sel.GetAt(2), b[0]);
    EXPECT_EQ(sel.GetAt(3), c[1]);
    EXPECT_TRUE(m_uc->IsBelegSelectionSet());
    EXPECT_EQ(m_uc->GetNupaBelegListe().GetSize(), 3);
    // The initial data come from the first document alone, while the use case afterwards stands on
    // the last one. The two checks below therefore expect different numbers.
    ASSERT_EQ(m_sales->CountCalls(Uc::ServiceBelegInfo), 1);
    EXPECT_EQ(m_sales->GetLastRequest(Uc::ServiceBelegInfo)->GetItemValue("belegnr")->GetStringValue().str(), "AU-911");
    EXPECT_EQ(m_uc->GetBelegNr().str(), "AU-913");
    // Init keeps a document selection; the reset clears it.
    m_uc->Init();
    EXPECT_EQ(m_uc->GetPosSelectionList().GetSize(), 4);
    m_uc->ResetBelegSelection();
    EXPECT_FALSE(m_uc->IsBelegSelectionSet());
    EXPECT_EQ(m_uc->GetPosSelectionList().GetSize(), 0);
    EXPECT_FALSE(m_uc->SetSelectedBelegListe(nullptr));
}

TEST_F(FAuftragNeuAnlegen, TakenNumberAsksForANewOne)
{
    const Y_LStringW taken = NextNumber();
    // Stored through another workspace, so the number check can find the order only in the
    // database and not among the objects of m_ws.
    StoreOtherOrder(taken);
    struct Case {
        const char* what;
        int answer;
        bool newNumber;
    };
    for (const Case& c : {Case{"yes draws a new number", Y_MessageBox::AnswerYes, true},
                          Case{"no keeps the number", Y_MessageBox::AnswerNo, false}}) {
        SCOPED_TRACE(c.what);
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        // The answer has to be ready before the check runs, because the question is put inside it.
        // Responder and scope are made anew for each case, so the list of questions starts empty.
        responder.PushAnswer(c.answer);
        m_uc->SetFAuftragNr(taken);
        // False for both answers. A yes puts a new number into the use case but does not approve
        // it, so the caller has to run the check again, as is done below.
        EXPECT_FALSE(m_uc->CheckFAuftragNummer());
        const auto questions = responder.Questions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].question.buttons, Y_MessageBox::ButtonsYesNo);
        EXPECT_NE(questions[0].question.message.str().find(taken.str()), std::string::npos);
        if (c.newNumber) {
            EXPECT_NE(m_uc->GetFAuftragNr(), taken);
            // The caller checks the new number again: it is free now.
            EXPECT_TRUE(m_uc->CheckFAuftragNummer());
        } else {
            EXPECT_EQ(m_uc->GetFAuftragNr(), taken);
        }
    }
    // The taken number in other letters passes the range's form, and is taken all the same.
    {
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        responder.PushAnswer(Y_MessageBox::AnswerNo);
        Y_LStringW lower = taken;
        lower.MakeLower();
        // Makes sure that the number contains a letter. With digits alone the lower-case form
        // would be the same number, and this part would test nothing new.
        ASSERT_NE(lower, taken);
        m_uc->SetFAuftragNr(lower);
        EXPECT_FALSE(m_uc->CheckFAuftragNummer());
        EXPECT_EQ(responder.Questions().size(), 1u);
        EXPECT_EQ(m_uc->GetFAuftragNr(), taken);   // kept in the range's letter case
    }
    // An invalid number is refused before anything is searched or asked.
    m_uc->SetFAuftragNr("");
    EXPECT_FALSE(m_uc->CheckFAuftragNummer());
    EXPECT_TRUE(errors.sink.HasKey(Y_Uc_DorvFAuftragValidieren::KeyInvalid));
}

TEST_F(FAuftragNeuAnlegen, TheNumberOfABatchOrderComesFromTheRangeOrIsTheProposal)
{
    // Chooses the same kind that NextNumber asks with, so the generated number can be compared
    // with it.
    m_uc->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    const Y_LStringW next = NextNumber();
    ASSERT_TRUE(m_uc->GenerateNewFAuftragNummer("AU-1"));
    EXPECT_EQ(m_uc->GetFAuftragNr(), next);   // the range makes numbers: the proposal is not used

    // A range of typed numbers takes the proposal as it stands, an empty one too.
    Y_NummernkreisDaten d;
    d.key = "GETIPPT";
    d.bezeichnung = "typed";
    d.format = "{N:6}";
    d.zaehler = d.minZaehler = 1;
    // This switch turns the range into one of typed numbers: the use case then takes the proposal
    // and does not count up.
    d.generieren = false;
    d.dokumentArt = Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag;
    Y_ID typed;
    ASSERT_TRUE(YGetNummernkreisServer()->CreateNummernkreis(d, typed));
    // The range in use is picked through a user setting. The number-range use case is initialised
    // again after the change here, and once more after the setting is put back at the end.
    ASSERT_TRUE(Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("GETIPPT"));
    auto* nk = UseCase<Y_Uc_DorvNummernkreis>();
    ASSERT_TRUE(nk->Init());
    for (const char* proposal : {"AU-2", ""}) {
        // An empty proposal counts as success too, so a true result does not promise that there is
        // a number.
        EXPECT_TRUE(m_uc->GenerateNewFAuftragNummer(proposal));
        EXPECT_EQ(m_uc->GetFAuftragNr(), Y_LStringW(proposal));
    }
    Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag("");
    nk->Init();
}

}  // namespace

// Lock rows need no flush of their own: taking a document over with its positions, and storing an
// order with its positions, document and counter, each cost the disk exactly one durable commit and
// no temporary file.
TEST_F(FAuftragNeuAnlegen, TakingOverAndStoringAnOrderFlushTheDiskOnce)
{
    DORV_SKIP_ON_SERVER("counts the flushes and temporary files of the database file");
    Y_Error error;
    ASSERT_GT(m_sales->LoadSampleData(error), 0) << error.ToText().c_str();
    const char* belege[] = {"A-2024-1001", "A-2024-1002"};
    for (const char* nr : belege) {
        // The counts are kept by the database class and go on across documents, so only the
        // difference between before and after says what one step cost.
        const std::uint64_t before = Y_DataBase::GetDiskFlushCount();
        const std::uint64_t tempBefore = Y_DataBase::GetTempFileCount();
        ASSERT_FALSE(TakeOver(Y_AtVKBelegArt::KeyAuftrag, nr).empty());
        EXPECT_EQ(Y_DataBase::GetDiskFlushCount() - before, 1u) << nr;
        EXPECT_EQ(Y_DataBase::GetTempFileCount(), tempBefore) << nr;
    }
    // A second loop, so both documents are completely taken over before the first order is
    // measured.
    for (const char* nr : belege) {
        SCOPED_TRACE(nr);
        m_uc->Init();
        m_uc->SetBelegForAuftragAusBeleg(Y_AtVKBelegArt::KeyAuftrag, nr);
        ASSERT_TRUE(m_uc->GetInitialFertigungsAuftragsData());
        m_uc->SetFAuftragNr(NextNumber());
        // Read after the initial data are fetched and the number is set, so that only the creation
        // of the order lies between the two readings.
        const std::uint64_t before = Y_DataBase::GetDiskFlushCount();
        const std::uint64_t tempBefore = Y_DataBase::GetTempFileCount();
        ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftragAusBeleg());
        EXPECT_EQ(Y_DataBase::GetDiskFlushCount() - before, 1u);
        EXPECT_EQ(Y_DataBase::GetTempFileCount(), tempBefore);
    }
}
