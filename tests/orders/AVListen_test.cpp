// The order window's work-preparation lists: which orders are sent to the production module, which
// are marked printed after its reply, what happens to a reply that names other orders or carries a
// damaged report; the batch, test and report entries.
#include <gtest/gtest.h>

#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "orders/FAuftragBearbeitenFixture.h"
#include "siblings/DocumentEntryStandIn.h"

namespace {

using Select = Y_Uc_DorvFAuftragAuswaehlen;
using Entry = Y_DocumentEntryStandIn;

class AVListenTest : public FAuftragBearbeitenFixture {
protected:
    void SetUp() override
    {
        // The base has to come first, because UseCase and MakeOrder below are its services.
        FAuftragBearbeitenFixture::SetUp();
        ASSERT_TRUE(m_entry.RegisterWithRegistry());
        m_select = UseCase<Select>();
        ASSERT_NE(m_select, nullptr);
        m_a = MakeOrder("AV-1", {1, 2});
        m_b = MakeOrder("AV-2", {3});
    }
    void TearDown() override
    {
        m_entry.UnregisterFromRegistry();
        FAuftragBearbeitenFixture::TearDown();
    }

    // Has to run before a print, which works on the chosen orders and takes no list itself. A
    // failed ASSERT ends just this helper, not the test.
    void Choose(std::initializer_list<Y_ID> ids)
    {
        Y_Yid_Array selection;
        for (const Y_ID& id : ids) selection.Add(id);
        ASSERT_TRUE(m_select->FAuftragAuswaehlen(selection));
    }
    // Asks the stored order, not an object of the use case. The order must exist, as the result is
    // used unchecked.
    bool Printed(const Made& made) { return StoredOrder(made.nummer)->GetDruckStatus().IstGedruckt(); }
    // Looks at the last request alone, so earlier calls are not visible here. Without a request or
    // without its list the result is empty, which lets a test compare directly.
    std::vector<Y_LStringW> SentNumbers()
    {
        std::vector<Y_LStringW> numbers;
        // Has to stay in scope while belege is used, since that pointer leads into the request.
        const auto request = m_entry.GetLastRequest(Entry::ServiceProcessAvListCmd);
        const Y_ExchangeItemSequence* belege = request ? request->GetItemSequence("belegliste") : nullptr;
        for (int i = 0; belege && i < belege->GetCount(); ++i)
            numbers.push_back(belege->GetItemClassByIdx(i)->GetItemValue("key")->GetStringValue());
        return numbers;
    }

    // The texts of the reports shown under the title, joined.
    std::string Shown(const char* title)
    {
        // Stays empty when no report has this title. A test that expects a text to be missing
        // should therefore also show that a report was there, or count with CountShown.
        std::string text;
        for (const auto& r : m_responder.Reports()) {
            if (r.title != title) continue;
            const std::vector<std::uint8_t> bytes = ReadFileBytes(r.file.str());
            text.append(bytes.begin(), bytes.end());
        }
        return text;
    }
    int CountShown(const char* title)
    {
        int n = 0;
        for (const auto& r : m_responder.Reports()) n += r.title == title ? 1 : 0;
        return n;
    }

    // m_scope is declared after m_responder because it holds its address and must be gone first.
    // m_select is a plain pointer that the fixture never deletes.
    Entry m_entry;
    Select* m_select = nullptr;
    Made m_a, m_b;
    Y_ScriptedResponder m_responder;
    Y_ResponderScope m_scope{&m_responder};
};

TEST_F(AVListenTest, OnlyPrintableOrdersAreSentAndMarkedPrintedAfterTheReply)
{
    // The second order lost its positions: it gets no lists and stays as it is.
    ASSERT_TRUE(m_db.Execute("UPDATE FERTIGUNGSPOSITION SET FAP_FAUFTRAG_ID = NULL, FAP_FAUFTRAGNR = NULL "
                             "WHERE FAP_FAUFTRAG_ID = " + m_b.id.ToString().str()));
    // While a print status is written, the printing still holds the order's lock (and the edit its own).
    ASSERT_TRUE(ExecuteTestSql(m_db, "CREATE TABLE seen (holds INTEGER); CREATE TRIGGER watch AFTER UPDATE OF FAX_IDRUCKSTATUS "
                                     "ON FERTIGUNGSAUFTRAG BEGIN INSERT INTO seen SELECT HOLDCOUNT FROM YDI_LOCKS "
                                     "WHERE OBJECT = CAST(NEW.FAX_ID AS TEXT); END"));
    Choose({m_a.id, m_b.id});
    ErrorSinkScope errors;
    // The second argument travels to the module as "byfplanung", which is checked below.
    EXPECT_TRUE(m_select->AusgewaehlteAVListenDrucken("veltoro", true));

    EXPECT_EQ(SentNumbers(), (std::vector<Y_LStringW>{m_a.nummer}));
    const auto request = m_entry.GetLastRequest(Entry::ServiceProcessAvListCmd);
    EXPECT_EQ(request->GetItemValue("modulname")->GetStringValue(), "veltoro");
    EXPECT_TRUE(request->GetItemValue("byfplanung")->GetBoolValue());
    EXPECT_EQ(request->GetItemSequence("belegliste")->GetItemClassByIdx(0)->GetItemValue("anzahlpos")->GetInt32Value(), 2);
    EXPECT_TRUE(Printed(m_a));
    EXPECT_FALSE(Printed(m_b));
    // The two holds are the printing's and the edit's together. A 1 would mean that the printing
    // had let go of the order before its status was written.
    EXPECT_EQ(Scalar("SELECT holds AS N FROM seen"), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);   // all released afterwards

    // The log shown before the call names the order without positions; the report came back.
    EXPECT_NE(Shown("Work-preparation lists").find(m_b.nummer.str()), std::string::npos);
    // Means something because the check before it found text under the same title: the log exists
    // and names just the order that was left out.
    EXPECT_EQ(Shown("Work-preparation lists").find(m_a.nummer.str()), std::string::npos);
    EXPECT_NE(Shown("Mengenlisten 2D").find(m_a.nummer.str()), std::string::npos);
}

TEST_F(AVListenTest, TheWindowOffersTheListsOfTheModulesAnOrderHas)
{
    using Model = Y_Pac_Model_DorvFAuftragAuswaehlen;
    Model* model = m_select->GetModel();
    ASSERT_NE(model, nullptr);
    // Puts the first order at index 0 of the query list; the index is what the CanEnable methods
    // below are asked with.
    ASSERT_TRUE(m_select->SetFAuftragInQueryListe(m_a.id));
    EXPECT_TRUE(model->CanEnableAVListenDrucken(0, Model::QueryListe, "veltoro"));
    // The order holds 2D constructions, so the module for 3D lists has nothing to offer.
    EXPECT_FALSE(model->CanEnableAVListenDrucken(0, Model::QueryListe, "veltomirl"));
    EXPECT_FALSE(model->CanEnableAVListenDrucken(1, Model::QueryListe, "veltoro"));   // no order there
    EXPECT_FALSE(model->CanEnableFPlanungAVListenDrucken(0, Model::QueryListe, "veltoro"));   // not planned
    Choose({m_a.id});
    EXPECT_TRUE(model->AusgewaehlteAVListen2DDrucken(true));
    EXPECT_TRUE(m_entry.GetLastRequest(Entry::ServiceProcessAvListCmd)->GetItemValue("byfplanung")->GetBoolValue());
    EXPECT_FALSE(model->AusgewaehlteAVListen3DDrucken(false));
    // Still the one call of the 2D print; the refused 3D print never reached the module.
    EXPECT_EQ(m_entry.CountCalls(Entry::ServiceProcessAvListCmd), 1);
}

TEST_F(AVListenTest, NothingPrintableLocksAndSendsNothing)
{
    // The same choice serves both attempts below, each of which fails for a different reason.
    Choose({m_a.id, m_b.id});
    // The 3D module: the orders hold 2D constructions only and are skipped without a word.
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltomirl", false));
    EXPECT_TRUE(m_responder.Reports().empty());
    // The sales-document module refuses the positions' editing.
    Y_ExchangeItemClass no("service_data");
    // Two flags with different meanings: "call_return" says the call itself worked, "return"
    // carries the answer, here a refusal. With the first one false, the test would check a failed
    // call instead.
    no.AddBoolValue("call_return", true);
    no.AddBoolValue("return", false);
    m_sales->ScriptReply(Select::ServiceCanEditPositions, no);
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_EQ(m_entry.CountCalls(Entry::ServiceProcessAvListCmd), 0);
    EXPECT_FALSE(Printed(m_a));
    // One report after two attempts: the skipped 3D print left none, the refusal by the sales
    // module is explained to the user.
    EXPECT_EQ(CountShown("Work-preparation lists"), 1);
    EXPECT_NE(Shown("Work-preparation lists").find(m_b.nummer.str()), std::string::npos);
}

TEST_F(AVListenTest, AnOrderHeldElsewhereStopsThePrintBeforeAnythingIsSent)
{
    // Only the second order is locked. The first could be printed, but one held order stops the
    // whole choice, so nobody ends up with half of the lists.
    LockElsewhere("FERTIGUNGSAUFTRAG", m_b.id);
    Choose({m_a.id, m_b.id});
    // Has to be queued beforehand, because the message is answered during the print call.
    m_responder.PushAnswer(Y_MessageBox::AnswerOk);
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_EQ(m_entry.CountCalls(Entry::ServiceProcessAvListCmd), 0);
    EXPECT_FALSE(Printed(m_a));
    ClearInjections();
}

TEST_F(AVListenTest, RepliesMarkOnlyWhatWasSentAndADamagedReportIsToldAndSkipped)
{
    Choose({m_a.id});
    // Collects over the whole test, so each step checks for a key that the steps before it don't
    // expect.
    ErrorSinkScope errors;
    // A reply naming an order that was not sent marks nothing.
    m_entry.ScriptReply(Entry::ServiceProcessAvListCmd, *Entry::CreateAvListReply({m_b.nummer}, "veltoro"));
    // True although nothing was marked: the result speaks of the call and its reply, while the
    // foreign order number goes into a report of its own.
    EXPECT_TRUE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_FALSE(Printed(m_a));
    EXPECT_FALSE(Printed(m_b));
    EXPECT_NE(Shown("Print status of the work-preparation lists").find(m_b.nummer.str()), std::string::npos);

    // A report blob that holds no report: told, not shown, and the print stands.
    auto reply = Entry::CreateAvListReply({m_a.nummer}, "veltoro");
    // Taken out first, so the reply holds a single "error_report", the damaged one.
    reply->RemoveItem("error_report");
    reply->AddValue("error_report", X_Blob(std::vector<std::uint8_t>{1, 0, 0, 0, 9, 9}));
    m_entry.ScriptReply(Entry::ServiceProcessAvListCmd, *reply);
    // Forgets the reports so far, so that the count of 0 below is about this print.
    m_responder.Clear();
    EXPECT_TRUE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    // The lists themselves were produced, so a report that can't be read does not undo the
    // marking.
    EXPECT_TRUE(Printed(m_a));
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyAVListenReportDefekt));
    EXPECT_EQ(CountShown("Mengenlisten 2D"), 0);

    // "return" false: its report is shown, nothing is marked.
    auto refused = Entry::CreateAvListReply({m_b.nummer}, "veltomirl");
    refused->RemoveItem("return");
    refused->AddBoolValue("return", false);
    m_entry.ScriptReply(Entry::ServiceProcessAvListCmd, *refused);
    Choose({m_b.id});
    // The count of 1 below is this reply's report, since the damaged one before it was never
    // shown.
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_FALSE(Printed(m_b));
    EXPECT_EQ(CountShown("Mengenlisten 2D"), 1);

    // A reply without "return" is an error.
    auto bare = Entry::CreateAvListReply({m_b.nummer}, "veltoro");
    bare->RemoveItem("return");
    m_entry.ScriptReply(Entry::ServiceProcessAvListCmd, *bare);
    // A missing answer is treated neither as yes nor quietly as no: the print fails and the
    // missing value is reported.
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_TRUE(errors.sink.HasKey("YAF_ERR_MISSING_XVALUE"));
    EXPECT_FALSE(Printed(m_b));

    // A failed call is reported and marks nothing.
    m_entry.ScriptFailure(Entry::ServiceProcessAvListCmd);
    EXPECT_FALSE(m_select->AusgewaehlteAVListenDrucken("veltoro", false));
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyAVListenDruckFehler));
    // None of the paths above, failed call included, may leave a lock behind.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);
}

TEST_F(AVListenTest, TheBatchEntryPrintsTheOrdersItFinds)
{
    ErrorSinkScope errors;
    Y_ExchangeItemClass request("service_data");
    request.AddStringValue("modulname", "veltoro");
    Y_ExchangeItemSequence* numbers = request.AddSequence("fauftragliste");
    // One number that exists and one that doesn't: the batch prints what it finds and reports the
    // rest instead of giving up.
    numbers->AddItem(std::make_unique<Y_ExchangeValue>("fauftragnr", m_a.nummer));
    numbers->AddItem(std::make_unique<Y_ExchangeValue>("fauftragnr", Y_LStringW("FA-NIX")));
    auto reply = m_select->StapelAVListenDrucken(request, nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->GetItemValue("return")->GetBoolValue());
    EXPECT_TRUE(reply->GetItemValue("call_return")->GetBoolValue());
    EXPECT_TRUE(Printed(m_a));
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyMissingFAuftragForAVDruck));
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyStapelNotFound));

    Y_ExchangeItemClass none("service_data");
    none.AddStringValue("modulname", "veltoro");
    none.AddSequence("fauftragliste")->AddItem(std::make_unique<Y_ExchangeValue>("fauftragnr", Y_LStringW("FA-NIX")));
    reply = m_select->StapelAVListenDrucken(none, nullptr);
    EXPECT_TRUE(reply->GetItemValue("return")->GetBoolValue());
    // "return" is true in both batches; it is "call_return" that tells whether orders were found
    // to print.
    EXPECT_FALSE(reply->GetItemValue("call_return")->GetBoolValue());
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyNoFAuftragForAVDruck));
    // The one call stems from the first batch. A batch without orders never reaches the module.
    EXPECT_EQ(m_entry.CountCalls(Entry::ServiceProcessAvListCmd), 1);
}

TEST_F(AVListenTest, TheTestEntryListsPrintableOrdersOnlyWhenSwitchedOn)
{
    ErrorSinkScope errors;
    Y_ExchangeItemClass request("service_data");
    request.AddStringValue("odt_liste_fertigungen", "");
    // While the entry is switched off, the answer is null with an error, not an empty list.
    EXPECT_EQ(m_select->GetAllFAuftragForTest(request, nullptr), nullptr);
    EXPECT_TRUE(errors.sink.HasKey(Select::KeyTestEntryOff));

    // The setting is reached through YGetSettings() and not through the fixture, so the test sets
    // it again at its end.
    YGetSettings()->GetSystemSetting()->SetValue(Select::SettingTestEntries, "yes");
    // Gives -1 for a missing reply, to keep it apart from a list with no orders.
    auto count = [](const std::unique_ptr<Y_ExchangeItemClass>& reply) {
        return reply ? reply->GetItemSequence("belegliste")->GetCount() : -1;
    };
    EXPECT_EQ(count(m_select->GetAllFAuftragForTest(request, nullptr)), 2);
    Y_ExchangeItemClass two("service_data");
    // Numbers are separated by semicolons; the unknown one is dropped, which leaves one order with
    // its single position.
    two.AddStringValue("odt_liste_fertigungen", m_b.nummer + ";FA-NIX");
    const auto reply = m_select->GetAllFAuftragForTest(two, nullptr);
    ASSERT_EQ(count(reply), 1);
    const Y_ExchangeItemClass* beleg = reply->GetItemSequence("belegliste")->GetItemClassByIdx(0);
    EXPECT_EQ(beleg->GetItemValue("key")->GetStringValue(), m_b.nummer);
    EXPECT_EQ(beleg->GetItemValue("anzahlpos")->GetInt32Value(), 1);
    // Even when switched on, the entry needs the list value in the request; without it there is no
    // reply.
    EXPECT_EQ(m_select->GetAllFAuftragForTest(Y_ExchangeItemClass("service_data"), nullptr), nullptr);
    YGetSettings()->GetSystemSetting()->SetValue(Select::SettingTestEntries, "");
}

TEST_F(AVListenTest, TheReportEntryNeedsTheOrdersIdAndNumber)
{
    Y_Report report;
    Y_ExchangeItemClass request("service_data");
    request.AddYidValue("id", m_a.id);
    // The id alone is not enough, though it names an existing order. Once the number is added, the
    // same request succeeds.
    EXPECT_FALSE(m_select->GetBelegReportFromExtern("", request, report));
    request.AddStringValue("key", m_a.nummer);
    EXPECT_TRUE(m_select->GetBelegReportFromExtern("", request, report));
    EXPECT_NE(report.RenderHtml().str().find(m_a.nummer.str()), std::string::npos);

    ErrorSinkScope errors;
    Y_ExchangeItemClass unknown("service_data");
    // Both values are present this time, so the request is complete and must fail on the search,
    // with its own error key.
    unknown.AddYidValue("id", Y_ID(987654321));
    unknown.AddStringValue("key", "FA-NIX");
    EXPECT_FALSE(m_select->GetBelegReportFromExtern("", unknown, report));
    EXPECT_TRUE(errors.sink.HasKey("ERR_DORVSERVICE_FAUFTRAG_NOT_FOUND"));
}

}  // namespace
