// The component's workflow tasks on a stored order with two documents: what lands in the outbox,
// what stops a task, and what a hostile value cannot do to an e-mail.
#include <fstream>
#include <sstream>

#include "Dorv/frame/YDorvMsgItemRefDatenErsteller.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/frame/YDorvWorkFlowTasks.h"
#include "FAuftragNeuAnlegenFixture.h"
#include "siblings/BusinessPartnerStandIn.h"
#include "siblings/ProcessStandIn.h"
#include "yrl/YBase64.h"

namespace {

// Fixture for tests that run workflow tasks end to end. A test stores documents and an order
// through AddDocument and MakeOrder, adds rows to the task configuration with Configure, fires the
// print event with Raise, and then reads what happened from Outbox and Log. Configuration,
// recipient directory and outbox go through m_db, while the order is found in m_ws. Raise must
// come after Configure, because both refer to the same event.
class WorkFlowTasks : public FAuftragNeuAnlegenFixture {
protected:
    void SetUp() override
    {
        // The base class goes first: m_sales and m_db, used below, come from it.
        FAuftragNeuAnlegenFixture::SetUp();
        ASSERT_TRUE(m_partners.RegisterWithRegistry());
        m_processes = std::make_unique<Y_ProcessStandIn>(*m_sales);
        ASSERT_TRUE(m_processes->RegisterWithRegistry());
        // The manager is reached through a global accessor and outlives the test, so TearDown has
        // to set the mode back.
        YGetDorvWorkFlowManager().SetCollectMode();
        // "planer" belongs to no group, "meister" and "avor2" to "avor". Addressing "user:planer"
        // and "group:avor" together therefore means three people.
        for (auto [login, name, group] : {std::tuple{"planer", "Petra Planer", ""}, {"meister", "Max Meister", "avor"},
                                          {"avor2", "Alma Vorbereitung", "avor"}}) {
            Y_MsgEmpfaengerEintrag user;
            user.key = login;
            user.name = name;
            user.gruppe = group;
            ASSERT_TRUE(Y_MsgEmpfaengerVerzeichnis::Put(&m_db, user));
        }
        // The group needs an entry of its own besides the gruppe field of its members. Here art is
        // set explicitly, whereas the user entries above keep its default.
        Y_MsgEmpfaengerEintrag group;
        group.art = Y_MsgRecipient::Art::Group;
        group.key = "avor";
        group.name = "Arbeitsvorbereitung";
        ASSERT_TRUE(Y_MsgEmpfaengerVerzeichnis::Put(&m_db, group));
    }

    void TearDown() override
    {
        YGetDorvWorkFlowManager().SetDefaultMode();
        m_partners.UnregisterFromRegistry();
        m_processes.reset();
        FAuftragNeuAnlegenFixture::TearDown();
    }

    // A sales document with one construction, its process, partner and customer e-mail, taken over.
    Y_ID AddDocument(const char* belegNr, const char* vorgangNr, const char* gpNummer, const char* email,
                     const char* bezeichnung = "Fenster EG")
    {
        Ypm_Beleg beleg;
        beleg.belegNr = belegNr;
        beleg.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        beleg.bezeichnung = bezeichnung;
        beleg.vorgangNr = vorgangNr;
        beleg.gpNummer = gpNummer;
        beleg.anschrift.vorname = "Jürgen";
        beleg.anschrift.name = "Weiß";
        beleg.anschrift.email = email;
        Ypm_Position p;
        p.posNummer = "1";
        p.posType = "DORV_POSTYPE_KONSTRUKTION";
        p.nummer = "FE-1";
        p.technikKey = "veltoro|FENSTER|KUNSTSTOFF";
        std::vector<Ypm_Position> positionen{p};
        Y_Error error;
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value. After a failure the helper carries on, and an empty take-over ends in a default
        // Y_ID.
        EXPECT_TRUE(m_sales->AddBeleg(beleg, positionen, error)) << error.ToText().c_str();
        const std::vector<Y_ID> ids = TakeOver(beleg.belegArt, beleg.belegNr);
        return ids.empty() ? Y_ID() : ids.front();
    }

    // The stored order made of the positions.
    Y_DorvFertigungsAuftrag* MakeOrder(std::initializer_list<Y_ID> positionen)
    {
        // The selection is emptied first, so that a test making a second order gets only the
        // positions it passes in, not those of the order before.
        m_uc->Init();
        m_uc->ResetPosSelectionList();
        EXPECT_TRUE(m_uc->AddSelectedPositionen(Y_Yid_Array(positionen)));
        const Y_LStringW nummer = NextNumber();
        m_uc->SetFAuftragNr(nummer);
        m_uc->SetBezeichnung("Haus Weiß");
        EXPECT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
        // The order is looked up by its number through a prototype object. The result is nullptr
        // when nothing is found or the type differs, so callers check it. The pointer is not
        // theirs to delete.
        const Y_DorvFertigungsAuftrag prototype(nummer);
        return dynamic_cast<Y_DorvFertigungsAuftrag*>(m_ws.Find(&prototype));
    }

    // The standard order of the tests: two documents, the second of a partner unknown to the
    // business-partner module.
    Y_DorvFertigungsAuftrag* TwoDocumentOrder()
    {
        // The order of the two documents matters: tests index the outbox on the assumption that
        // everything for AU-941 comes before AU-942.
        const Y_ID a = AddDocument("AU-941", "V-941", "K-10023", "weiss@example.de");
        const Y_ID b = AddDocument("AU-942", "V-942", "INTERN", "bau@example.de", "Haustür");
        return MakeOrder({a, b});
    }

    // Task parameters name a template by its numeric id, written as text, while tests know only
    // its key. This looks the id up, so no test depends on a fixed number.
    Y_ID Vorlage(const char* key)
    {
        Y_VeltoNachrichtenVorlage v;
        EXPECT_TRUE(YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&m_ws, key, v)) << key;
        return v.id;
    }

    // Adds one task to the event that Raise triggers. Calls add up rather than replace each other,
    // so one event can run several tasks. The order of params counts: the object kind, the
    // template id, and for an e-mail the recipient text and an optional flag.
    void Configure(const char* task, std::vector<Y_LStringW> params, const Y_MsgRecipientListe& recipients = {},
                   const Y_QueryObject& condition = {})
    {
        Y_WorkFlowKonfigEintrag e;
        e.modul = GetDorvModulName();
        e.event = Y_AtYbsEvents::KeyAVDruckOriginal;
        e.task = task;
        for (const Y_LStringW& p : params) e.params.Add(p);
        // Without recipients the field keeps its default, as for the e-mail tasks, whose recipient
        // is one of the parameters.
        if (!recipients.IsEmpty()) e.recipients = recipients.ToBlob();
        e.condition.CopyFrom(condition);
        ASSERT_TRUE(Y_WorkFlowKonfiguration::Add(&m_db, e));
    }

    // Turns texts such as "user:planer" or "group:avor" into recipients. Only the form is checked
    // here: "user:niemand" parses as well and is refused later, when the task runs.
    static Y_MsgRecipientListe Recipients(std::initializer_list<const char*> texts)
    {
        Y_MsgRecipientListe list;
        for (const char* t : texts) {
            Y_MsgRecipient r;
            EXPECT_TRUE(Y_MsgRecipient::FromText(t, r)) << t;
            list.Add(r);
        }
        return list;
    }

    // The trigger is expected to return true even when a task fails, so success or failure of a
    // task has to be read from Log. A failed ASSERT leaves only this helper, not the calling test.
    void Raise(Y_DorvFertigungsAuftrag* order, IWorkerThread* thread = nullptr)
    {
        ASSERT_NE(order, nullptr);
        ASSERT_TRUE(YGetDorvWorkFlowManager().TriggerWorkFlowEvent(Y_AtYbsEvents::AVDruckOriginal(), order, &m_ws, thread));
    }

    // Returns the entries of one kind, or of every kind when art is null. The order in which they
    // were read is kept, which the tests rely on when they use an index.
    std::vector<Y_PostausgangEintrag> Outbox(const char* art = nullptr)
    {
        std::vector<Y_PostausgangEintrag> all, wanted;
        EXPECT_TRUE(Y_VeltoPostausgang::Read(&m_db, all));
        for (Y_PostausgangEintrag& e : all)
            if (!art || e.art == art) wanted.push_back(std::move(e));
        return wanted;
    }

    static std::string ReadFile(const Y_LStringW& path)
    {
        // Binary mode keeps the "\r\n" line ends as they are in the file; the header checks search
        // for them.
        std::ifstream in(path.str(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The log belongs to the latest run of the manager, so it has to be read before the next
    // Raise.
    const Y_ErrorLog& Log() { return YGetDorvWorkFlowManager().GetLastErrorLog(); }
    bool LogHas(const char* key)
    {
        for (const Y_ErrorLog::Entry& e : Log().GetEntries())
            if (e.error.ContainsKey(key)) return true;
        return false;
    }

    Y_BusinessPartnerStandIn m_partners;
    std::unique_ptr<Y_ProcessStandIn> m_processes;   // on the sales stand-in of SetUp
    ErrorSinkScope m_errors;   // collect mode reports the logs
    Y_ScriptedResponder m_responder;
    // Declared after m_responder on purpose: members are destroyed in reverse order, so the scope
    // ends while the responder it points to still exists.
    Y_ResponderScope m_responderScope{&m_responder};
};

}  // namespace

TEST_F(WorkFlowTasks, PrintedOrderLeavesItsMessagesAndMailsWithTheirReferences)
{
    Y_DorvFertigungsAuftrag* order = TwoDocumentOrder();
    ASSERT_NE(order, nullptr);
    Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify,
              {Y_AtYbsObject::KeyFertigungsAuftrag, Y_LStringW::FromInt(Vorlage("FA_GEDRUCKT").GetValue())},
              Recipients({"user:planer", "group:avor"}));
    Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoTask,
              {Y_AtYbsObject::KeyFertigungsAuftrag, Y_LStringW::FromInt(Vorlage("FA_VERSAND_PLANEN").GetValue())},
              Recipients({"user:planer"}));
    // The recipient text is filled in per document, so one configured task writes to two different
    // customers. "yes" turns on the flag that GetFlag returns.
    Configure(Y_AtWorkFlowTaskNames::KeySendEmail,
              {Y_AtYbsObject::KeyFertigungsAuftrag, Y_LStringW::FromInt(Vorlage("FA_MAIL_KUNDE").GetValue()),
               "{KUNDE_NAME} <{KUNDE_EMAIL}>", "yes"});
    Raise(order);
    EXPECT_FALSE(Log().HasErrors()) << Log().ToText().c_str();

    // One notification per recipient and document (the group has two members), one task message
    // per document, one e-mail per document.
    const auto notices = Outbox("NOTIFY");
    // Two documents times three people (planer and the two members of avor) make 6. Entries 0 to 2
    // belong to AU-941, entries 3 to 5 to AU-942.
    ASSERT_EQ(notices.size(), 6u);
    EXPECT_EQ(notices[0].empfaenger.str(), "user:planer");
    // avor2 comes before meister although SetUp stored it later, so group members do not follow
    // the order in which they were put in.
    EXPECT_EQ(notices[1].empfaenger.str(), "user:avor2");
    EXPECT_EQ(notices[2].empfaenger.str(), "user:meister");
    const std::string nummer = order->GetFAuftragNr().str();
    EXPECT_EQ(notices[0].betreff.str(), "Fertigungsauftrag " + nummer + " gedruckt");
    EXPECT_NE(notices[0].text.str().find("Beleg AU-941 (Fenster EG), Vorgang V-941, Kunde K-10023."), std::string::npos);
    EXPECT_NE(notices[3].text.str().find("Beleg AU-942 (Haustür), Vorgang V-942, Kunde INTERN."), std::string::npos);
    EXPECT_EQ(Outbox("TASK").size(), 2u);

    // References: the order, the document, its process and, where the partner module knows the
    // partner, the partner.
    const Y_VeltoIdentityListe& first = notices[0].referenzen;
    // ASSERT, because the lines below read the entries 0 to 3. Their sequence is part of what is
    // tested.
    ASSERT_EQ(first.GetCount(), 4);
    EXPECT_EQ(first.GetAt(0)->GetKind(), Y_AtVeltoIdentity::Fertigung());
    EXPECT_EQ(first.GetAt(0)->GetObjInfo().GetObjId(), order->GetYid().Get());
    EXPECT_EQ(first.GetAt(1)->GetKind(), Y_AtVeltoIdentity::Beleg());
    EXPECT_EQ(first.GetAt(1)->GetObjInfo().GetNr().str(), "AU-941");
    EXPECT_EQ(first.GetAt(2)->GetKind(), Y_AtVeltoIdentity::Vorgang());
    EXPECT_EQ(first.GetAt(2)->GetObjInfo().GetObjId(), m_sales->FindVorgangId("V-941"));
    EXPECT_EQ(first.GetAt(3)->GetKind(), Y_AtVeltoIdentity::Geschaeftspartner());
    EXPECT_EQ(first.GetAt(3)->GetObjInfo().GetObjId(), m_partners.FindPartner("K-10023")->id);
    EXPECT_EQ(notices[3].referenzen.GetCount(), 3);   // the partner "INTERN" is not known: no identity, no failure

    const auto mails = Outbox("EMAIL");
    ASSERT_EQ(mails.size(), 2u);
    // The outbox entry holds the bare address, although the parameter had the form "name
    // <address>". The name shows up only in the To header of the file.
    EXPECT_EQ(mails[0].empfaenger.str(), "weiss@example.de");
    EXPECT_EQ(mails[1].empfaenger.str(), "bau@example.de");
    EXPECT_EQ(mails[0].betreff.str(), "Ihr Auftrag AU-941 ist in Fertigung");
    const std::string eml = ReadFile(mails[0].datei);
    EXPECT_NE(eml.find("To: =?UTF-8?B?"), std::string::npos);   // the name "Jürgen Weiß" encoded
    EXPECT_NE(eml.find("<weiss@example.de>\r\n"), std::string::npos);
    // A plain ASCII subject stays readable, in contrast to the encoded name in the To header.
    EXPECT_NE(eml.find("Subject: Ihr Auftrag AU-941 ist in Fertigung\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: multipart/mixed"), std::string::npos);
    EXPECT_NE(eml.find("filename*=UTF-8''objidentities.xml"), std::string::npos);
    // Only the owner may read and write the stored mail, as it holds customer data. The test is
    // for equality, so a single extra permission bit for group or others fails it.
    EXPECT_EQ(std::filesystem::status(mails[0].datei.str()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::path(mails[0].datei.str()).parent_path(),
              std::filesystem::path(Y_EmailOutbox::FolderFor(m_db.GetPath()).str()));
}

TEST_F(WorkFlowTasks, ADocumentWhoseConditionFailsGetsNothing)
{
    // The condition is judged for each document and not for the order as a whole: of two documents
    // one matches, so one notification is left. A document that does not match is no error either.
    Y_DorvFertigungsAuftrag* order = TwoDocumentOrder();
    Y_QueryObject condition;
    condition.AddEntry(Y_QueryEntry("BELEG_NR", Y_QueryOperator::Equal, {"AU-942"}));
    Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify,
              {Y_AtYbsObject::KeyFertigungsAuftrag, Y_LStringW::FromInt(Vorlage("FA_GEDRUCKT").GetValue())},
              Recipients({"user:planer"}), condition);
    Raise(order);
    EXPECT_FALSE(Log().HasErrors());
    const auto notices = Outbox("NOTIFY");
    ASSERT_EQ(notices.size(), 1u);
    // Index 1 is the document; index 0 is the order.
    EXPECT_EQ(notices[0].referenzen.GetAt(1)->GetObjInfo().GetNr().str(), "AU-942");
}

TEST_F(WorkFlowTasks, MissingTemplateRecipientOrProcessStopsTheTaskAndIsReported)
{
    Y_DorvFertigungsAuftrag* order = TwoDocumentOrder();
    const Y_LStringW vorlage = Y_LStringW::FromInt(Vorlage("FA_GEDRUCKT").GetValue());
    struct Case {
        const char* what;
        std::vector<Y_LStringW> params;
        const char* recipient;
        const char* key;
    };
    const Case cases[] = {
        {"a template that does not exist", {Y_AtYbsObject::KeyFertigungsAuftrag, "424242"}, "user:planer",
         "UXE_ERR_CREATE_MESSAGE_KEY"},
        {"a user nobody knows", {Y_AtYbsObject::KeyFertigungsAuftrag, vorlage}, "user:niemand",
         "YCS_ERR_MSG_EMPFAENGER_UNBEKANNT"},
        {"a group nobody knows", {Y_AtYbsObject::KeyFertigungsAuftrag, vorlage}, "group:vertrieb",
         "YCS_ERR_MSG_EMPFAENGER_UNBEKANNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Y_WorkFlowKonfigEintrag> old;
        ASSERT_TRUE(Y_WorkFlowKonfiguration::Read(&m_db, old));
        // Configure only adds, so the task of the previous case must go. Otherwise it would run
        // again and its errors would mix with those of this case.
        for (const auto& e : old) {
            bool found = false;
            ASSERT_TRUE(Y_WorkFlowKonfiguration::Remove(&m_db, e.nr, found));
        }
        Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify, c.params, Recipients({c.recipient}));
        Raise(order);
        EXPECT_TRUE(LogHas(c.key)) << Log().ToText().c_str();
        // This key is expected in each case, next to the more specific one where there is one.
        EXPECT_TRUE(LogHas("UXE_ERR_CREATE_MESSAGE_KEY"));
        // Asked without a kind, so no message of another kind may have been written either.
        EXPECT_TRUE(Outbox().empty());
    }
    // The shown log carries the title of the error log.
    EXPECT_TRUE(m_responder.ErrorLogs().empty());   // collect mode reports instead of showing

    // A document without a process number: the order's and document's identities are there, the
    // reference data fail all the same and the task reports it.
    const Y_ID c = AddDocument("AU-943", "", "K-10023", "weiss@example.de");
    Y_DorvFertigungsAuftrag* third = MakeOrder({c});
    Y_DorvMsgItemRefDatenErsteller ersteller(&m_ws);
    Y_VeltoIdentityListe identities;
    const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(
        m_ws.Find(std::make_unique<Y_DorvFertigungsBeleg>(Y_LStringW("AU-943"), Y_LStringW(Y_AtVKBelegArt::KeyAuftrag)).get()));
    ASSERT_NE(beleg, nullptr);
    // The missing process makes the call fail but does not end the collecting: the partner, which
    // comes after the process in the list, is still there.
    EXPECT_FALSE(ersteller.GetReferenzDatenZumFAuftrag(third, beleg->GetBelegId().Get(), identities));
    EXPECT_EQ(ersteller.GetIdentityListe().GetCount(), 3);   // order, document, partner
    // An order id that names no order adds nothing to the item.
    Y_ExchangeItemClass item("reply");
    // A fresh object, so that the identities and the error gathered by the first one play no part
    // here.
    Y_DorvMsgItemRefDatenErsteller other(&m_ws);
    EXPECT_FALSE(other.GetReferenzDatenZumFAuftrag(Y_YidFactory::GetNewYid(), beleg->GetBelegId().Get(), item));
    EXPECT_TRUE(other.GetError().ContainsKey("DORV_FAUFTRAG_NOT_FOUND"));
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_TRUE(ersteller.GetReferenzDatenZumBeleg(beleg->GetYid().Get(), item) == false);
}

TEST_F(WorkFlowTasks, HostileValuesCannotAddMailHeadersAndTextsStayData)
{
    // A description with a line break and a header behind it, and markup, reach subject and text.
    const Y_ID a = AddDocument("AU-951", "V-951", "K-10023", "weiss@example.de",
                               "Haus\r\nBcc: spion@example.org <b>fett</b>");
    Y_DorvFertigungsAuftrag* order = MakeOrder({a});
    // This template puts the document's description into both subject and text, so the line break
    // reaches each of them.
    Y_VeltoNachrichtenVorlage v;
    v.key = "TEST_BETREFF";
    v.betreff = "Zu {BELEG_BEZ}";
    v.text = "Text {BELEG_BEZ} {FAUFTRAG_NR}";
    ASSERT_TRUE(YGetVeltoNachrichtenVorlageServer()->Put(&m_ws, v));
    // The id is read only after Put, which is where the new template receives it.
    const Y_LStringW id = Y_LStringW::FromInt(v.id.GetValue());
    // Of the three e-mail tasks only this one has a usable recipient, which is why exactly one
    // mail is expected below.
    Configure(Y_AtWorkFlowTaskNames::KeySendEmail, {Y_AtYbsObject::KeyFertigungsAuftrag, id, "{KUNDE_EMAIL}"});
    // Recipient texts that would add a header, or are no address, refuse the mail.
    Configure(Y_AtWorkFlowTaskNames::KeySendEmail,
              {Y_AtYbsObject::KeyFertigungsAuftrag, id, "weiss@example.de\r\nBcc: spion@example.org"});
    Configure(Y_AtWorkFlowTaskNames::KeySendEmail, {Y_AtYbsObject::KeyFertigungsAuftrag, id, "kein-empfaenger"});
    Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify, {Y_AtYbsObject::KeyFertigungsAuftrag, id},
              Recipients({"user:planer"}));
    Raise(order);

    EXPECT_TRUE(LogHas("YCS_ERR_MAIL_ZEILENUMBRUCH"));
    EXPECT_TRUE(LogHas("YCS_ERR_MAIL_ADRESSE"));
    const auto mails = Outbox("EMAIL");
    ASSERT_EQ(mails.size(), 1u);
    const std::string eml = ReadFile(mails[0].datei);
    // The headers end at the first empty line. If there were none, find would give npos and substr
    // the whole file, so the checks would then cover everything.
    const std::string headers = eml.substr(0, eml.find("\r\n\r\n"));
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos);
    // Stricter than the check before: the address may not appear readable anywhere in the headers,
    // not even inside the subject.
    EXPECT_EQ(headers.find("spion"), std::string::npos);
    // This subject is pure ASCII and is encoded all the same, unlike the one of AU-941.
    EXPECT_NE(headers.find("Subject: =?UTF-8?B?"), std::string::npos);
    // The text is stored as it came, markup and all; the mail carries it in base64.
    const auto notices = Outbox("NOTIFY");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.str().find("<b>fett</b>"), std::string::npos);
    // The notification keeps the line break in its subject, so the encoding is a matter of the
    // mail alone.
    EXPECT_NE(notices[0].betreff.str().find("\r\nBcc:"), std::string::npos);
}

TEST_F(WorkFlowTasks, ACancelledRunStopsBetweenDocuments)
{
    Y_DorvFertigungsAuftrag* order = TwoDocumentOrder();
    Configure(Y_AtWorkFlowTaskNames::KeyCreateVeltoNotify,
              {Y_AtYbsObject::KeyFertigungsAuftrag, Y_LStringW::FromInt(Vorlage("FA_GEDRUCKT").GetValue())},
              Recipients({"user:planer"}));
    // The run asks before the task and before each document; the third question is answered "stop".
    class CancelLater : public Y_WorkerThread {
    public:
        // Question 1 comes before the task, 2 before AU-941, 3 before AU-942. The answer turns to
        // true at the third, so one notification is written, and it stays in the outbox after the
        // stop.
        bool HasToAbort() const override { return ++asked >= 3; }
        // Mutable because HasToAbort is const but has to count its calls.
        mutable int asked = 0;

    protected:
        // Needed only to make the class concrete; the test never starts the thread and just passes
        // it along to be asked.
        int Run() override { return 0; }
    } thread;
    Raise(order, &thread);
    EXPECT_EQ(Outbox("NOTIFY").size(), 1u);
    EXPECT_TRUE(LogHas("YCS_WF_TASK_CANCELLED"));
}

// Calls the factories directly, without the fixture and its database. The template id "7" is
// therefore not looked up when a task is made; what counts here is the number of parameters: two
// for a notification, three for an e-mail.
TEST(WorkFlowTaskFactories, ParametersDecideWhetherATaskIsMade)
{
    ErrorSinkScope errors;
    const Y_QueryObject none;
    struct Case {
        const char* what;
        std::unique_ptr<Y_WorkFlowTask> (*factory)(const Y_String_Array&, const Y_QueryObject&, const X_Blob&);
        Y_String_Array params;
        bool made;
    };
    const Case cases[] = {
        {"notification with one parameter", &Y_DorvWorkFlowTaskCreateNotifyMsg::Create, {"FertigungsAuftrag"}, false},
        {"notification with two", &Y_DorvWorkFlowTaskCreateNotifyMsg::Create, {"FertigungsAuftrag", "7"}, true},
        {"task message with one", &Y_DorvWorkFlowTaskCreateTaskMsg::Create, {"FertigungsAuftrag"}, false},
        {"e-mail with two", &Y_DorvWorkFlowTaskSendEmail::Create, {"FertigungsAuftrag", "7"}, false},
        {"e-mail with three", &Y_DorvWorkFlowTaskSendEmail::Create, {"FertigungsAuftrag", "7", "a@example.de"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this an error reported by an earlier case would still be found and spoil the
        // check of a case that succeeds.
        errors.sink.Clear();
        const auto task = c.factory(c.params, none, X_Blob());
        EXPECT_EQ(task != nullptr, c.made);
        // The two results go together: no task means a reported error, and a task means none.
        EXPECT_EQ(errors.sink.HasKey("STD_ERROR"), !c.made);
    }
    // The flag ignores upper and lower case; leaving the parameter out, as below, counts as off.
    for (auto [fourth, flag] : {std::pair{"yes", true}, {"YES", true}, {"no", false}}) {
        auto task = Y_DorvWorkFlowTaskSendEmail::Create({"FertigungsAuftrag", "7", "a@example.de", fourth}, none, X_Blob());
        EXPECT_EQ(dynamic_cast<Y_DorvWorkFlowTaskSendEmail&>(*task).GetFlag(), flag) << fourth;
    }
    EXPECT_FALSE(dynamic_cast<Y_DorvWorkFlowTaskSendEmail&>(
                     *Y_DorvWorkFlowTaskSendEmail::Create({"FertigungsAuftrag", "7", "a@example.de"}, none, X_Blob()))
                     .GetFlag());

    // The recipients of the message tasks come from the blob; a task of another object kind or
    // without an order in the data cannot run.
    Y_MsgRecipientListe list;
    list.Add(Y_MsgRecipient(Y_MsgRecipient::Art::User, "planer"));
    auto notify = Y_DorvWorkFlowTaskCreateNotifyMsg::Create({"FertigungsAuftrag", "7"}, none, list.ToBlob());
    EXPECT_EQ(dynamic_cast<Y_WorkFlowCreateMsgTask&>(*notify).GetConfiguredRecipients(), list);
    Y_DorvWorkFlowData data;
    // The same task is asked twice, before and after the order is put into the data, so the order
    // alone makes the difference.
    EXPECT_FALSE(notify->CanExecute(&data));
    Y_DorvFertigungsAuftrag auftrag;
    data.SetFertigungsAuftrag(&auftrag);
    EXPECT_TRUE(notify->CanExecute(&data));
    // The data hold an order by now, so the refusal can only come from the object kind "VKBeleg".
    EXPECT_FALSE(Y_DorvWorkFlowTaskCreateNotifyMsg::Create({"VKBeleg", "7"}, none, X_Blob())->CanExecute(&data));
}
