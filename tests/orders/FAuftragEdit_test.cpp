// Changing a stored order: save, delete, close, reactivate and the print status, each with its
// effect on the order, its positions and documents and on what the sibling modules hear; a failure
// at any step of a save or delete changes nothing and tells nobody.
#include <functional>
#include <string>

#include "Dorv/DorvModul.h"
#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "orders/FAuftragBearbeitenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

// A workflow task of the tests: counts the events that reach it.
int g_events = 0;
// The count lives in a global because the registered factory builds a new task on request, so a
// member would start again at zero. Execute counts and reports success in one expression: the
// first event makes 1 > 0, which is true.
class CountingTask : public Y_WorkFlowTask {
    Y_DECLARE_CLASSNAME(CountingTask)
public:
    bool CanExecute(Y_WorkFlowData*) override { return true; }
    bool Execute(Y_WorkFlowData*, IWorkSpace*, IWorkerThread*) override { return ++g_events > 0; }
};

class FAuftragEdit : public FAuftragBearbeitenFixture {
protected:
    // Reports raised while a test runs can be read from its sink. Tests that loop over cases clear
    // it just before the operation, so a report left by an earlier step cannot pass for the one
    // expected.
    ErrorSinkScope errors;
};

TEST_F(FAuftragEdit, EachOperationChangesTheOrderItsPositionsAndDocumentsAndTellsTheModules)
{
    // Save: the planner drops the first position, renames the order and moves its start.
    {
        // The braces give the pieces of each position, so this order has two positions, one of 1
        // piece and one of 2.
        const Made m = MakeOrder("AU-7001", {1, 2});
        ASSERT_TRUE(m_edit->BearbeiteFAuftrag(Loaded(m.id)));
        Y_Pac_Model_DorvFAuftragBearbeiten* model = m_edit->GetModel();
        ASSERT_EQ(model->GetCountPositionsListe(), 2);
        model->SetBezeichnung("Neu");
        model->SetFertigungsBeginn(Y_Date(2031, 3, 4));
        // The removal works on the selection, so the index has to be set first. Index 0 is the
        // position that later reads back as free.
        ASSERT_TRUE(model->SetSelectedPosition({0}));
        ASSERT_TRUE(model->RemoveFromFPositionsListe());
        ASSERT_TRUE(model->SpeichereFAuftrag());
        const Y_DorvFertigungsAuftrag* stored = StoredOrder(m.nummer);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetBezeichnung().str(), "Neu");
        EXPECT_EQ(stored->GetFertigungsBeginn(), Y_Date(2031, 3, 4));
        // StoredRef renders a position as order number, "#", place in the order and status. The
        // removed position has no order number and place 0, hence the bare "#0"; the remaining one
        // moves up from place 2 to place 1.
        EXPECT_EQ(StoredRef(m.positionen[0]), "#0 DORV_0_VERFUEGBAR");
        EXPECT_EQ(StoredRef(m.positionen[1]), m.nummer.str() + "#1 DORV_0_VERFUEGBAR");
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceUpdateFertigung), 1);
    }
    // Close, then reactivate: positions, document and order follow; with the capacity-planning
    // module present the sales-document module hears of the positions only.
    {
        const Made m = MakeOrder("AU-7002", {1, 1});
        Y_Error error;
        ASSERT_TRUE(m_edit->SchliesseFAuftragAb(Loaded(m.id), error)) << error.ToText().str();
        EXPECT_EQ(StoredOrder(m.nummer)->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyFertig);
        EXPECT_EQ(StoredRef(m.positionen[0]), m.nummer.str() + "#1 DORV_9_FERTIG");
        // One call covers both positions: the module is told once per closing, not once per
        // position.
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvFPositionBearbeiten::ServiceFinishPositionen), 1);
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg), 0);
        // Closing again does nothing at all.
        m_sales->ClearCalls();
        // Closing a closed order counts as success, so the result is true although nothing is
        // sent. The calls were cleared just before; otherwise the notice of the first closing
        // would still be in the list.
        ASSERT_TRUE(m_edit->SchliesseFAuftragAb(Loaded(m.id), error));
        EXPECT_TRUE(m_sales->GetCalls().empty());
        ASSERT_TRUE(m_edit->ReaktiviereFAuftrag(Loaded(m.id), error)) << error.ToText().str();
        EXPECT_EQ(StoredOrder(m.nummer)->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyErfasst);
        EXPECT_EQ(StoredRef(m.positionen[1]), m.nummer.str() + "#2 DORV_0_VERFUEGBAR");
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvFPositionBearbeiten::ServiceReactivatePositionen), 1);
    }
    // Printed, then reset: print status, date and user; the order's status stays; each change of
    // the print status raises its workflow event, a repeat raises none.
    {
        // The name given here has to match the task named in the configuration entries below,
        // which is how an event finds its task. The factory ignores its arguments because the
        // counting task needs none.
        YGetWorkFlowTaskFactory()->RegisterWorkFlowTask(
            GetDorvModulName(), "Count",
            [](const Y_String_Array&, const Y_QueryObject&, const X_Blob&) -> std::unique_ptr<Y_WorkFlowTask> {
                return std::make_unique<CountingTask>();
            });
        // Both print events lead to the same task, so the one counter adds them up: 1 after
        // printing, still 1 after the repeated print, 2 after the reset. The entries must be in
        // place before the first print call.
        for (const char* event : {Y_AtYbsEvents::KeyAVDruckOriginal, Y_AtYbsEvents::KeyAVDruckReset}) {
            Y_WorkFlowKonfigEintrag e;
            e.modul = GetDorvModulName();
            e.event = event;
            e.task = "Count";
            ASSERT_TRUE(Y_WorkFlowKonfiguration::Add(&m_db, e));
        }
        g_events = 0;
        // The scope holds a pointer to the responder, so the responder is declared first: locals
        // are destroyed in reverse order, and the scope ends while its responder still exists.
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        const Made m = MakeOrder("AU-7003", {1});
        Y_ErrorLog log;
        ASSERT_TRUE(m_edit->SetFAuftragGedruckt(m.nummer, log)) << log.ToText().str();
        const Y_DorvFertigungsAuftrag* printed = StoredOrder(m.nummer);
        EXPECT_EQ(printed->GetDruckStatusKey().Get().str(), Y_AtDorvAuftragDruckStatus::KeyGedruckt);
        EXPECT_EQ(printed->GetDruckStatusDatum(), Y_Date::GetCurrentDate());
        EXPECT_FALSE(printed->GetDruckStatusUser().IsEmpty());
        EXPECT_EQ(printed->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyErfasst);
        EXPECT_EQ(g_events, 1);
        ASSERT_TRUE(m_edit->SetFAuftragGedruckt(m.nummer, log));
        EXPECT_EQ(g_events, 1);
        ASSERT_TRUE(m_edit->ResetFAuftragDruckStatus(Loaded(m.id)));
        EXPECT_EQ(g_events, 2);
        EXPECT_EQ(StoredOrder(m.nummer)->GetDruckStatusKey().Get().str(), Y_AtDorvAuftragDruckStatus::KeyOhne);
        // An order number that does not exist is a failure reported through the log, unlike the
        // repeated print above, which succeeds without doing anything.
        EXPECT_FALSE(m_edit->SetFAuftragGedruckt("FA-NONE", log));
        EXPECT_TRUE(log.HasErrors());
    }
    // Delete: the positions are free, the order gone (and out of the list), the module told.
    {
        const Made m = MakeOrder("AU-7004", {1, 2});
        Y_DorvFertigungsAuftrag* order = Loaded(m.id);
        Y_DorvFertigungsAuftragListe liste;
        // The list is the caller's own. The deletion takes the order out of it as well, which is
        // why the count drops from 1 to 0 below.
        liste.AddElement(order);
        Y_Yid_Array deleted;
        ASSERT_TRUE(m_edit->LoescheFAuftrag(order, deleted, &liste));
        EXPECT_EQ(StoredOrder(m.nummer), nullptr);
        EXPECT_EQ(deleted.GetSize(), 1);
        EXPECT_EQ(liste.GetAnzahl(), 0);
        // Deleting an open order keeps its positions: they go back to "#0" and can be planned
        // again. For a closed order the positions are deleted too, as a later test shows.
        for (const Y_ID& id : m.positionen) EXPECT_EQ(StoredRef(id), "#0 DORV_0_VERFUEGBAR");
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceCanDeleteFertigung), 1);
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceDeleteFertigung), 1);
    }
}

// Each case follows the same order: make an order, note its stored state, inject the fault, run
// the operation, clear the fault, compare. Clearing has to come before the next case, since the
// SQL reuses the names inject, inject_parent and inject_child and SQLite refuses to create a
// trigger or table that already exists.
TEST_F(FAuftragEdit, AFailureAtAnyStepOfSaveOrDeleteLeavesEverythingAsItWasAndTellsNobody)
{
    struct Case {
        const char* what;
        bool loeschen;
        const char* inject;   // SQL run before the operation
        // Serves twice: it makes the module refuse the deletion, and it is the expected answer to
        // whether the error sink stays empty.
        bool nupaRefuses = false;
    };
    const Case cases[] = {
        {"save: order store refused", false,
         "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSAUFTRAG BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"save: position store refused", false,
         "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSPOSITION BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"save: document re-rating refused", false,
         "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSBELEG BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"save: commit fails", false,
         "PRAGMA foreign_keys = ON; CREATE TABLE inject_parent (id INTEGER PRIMARY KEY); "
         "CREATE TABLE inject_child (ref INTEGER REFERENCES inject_parent(id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE TRIGGER inject AFTER UPDATE ON FERTIGUNGSPOSITION BEGIN INSERT INTO inject_child VALUES (999); END"},
        {"delete: capacity planning refuses", true, "", true},
        {"delete: order delete refused", true,
         "CREATE TRIGGER inject BEFORE DELETE ON FERTIGUNGSAUFTRAG BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"delete: position store refused", true,
         "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSPOSITION BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"delete: document re-rating refused", true,
         "CREATE TRIGGER inject BEFORE UPDATE ON FERTIGUNGSBELEG BEGIN SELECT RAISE(ABORT, 'inj'); END"},
        {"delete: commit fails", true,
         "PRAGMA foreign_keys = ON; CREATE TABLE inject_parent (id INTEGER PRIMARY KEY); "
         "CREATE TABLE inject_child (ref INTEGER REFERENCES inject_parent(id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE TRIGGER inject AFTER DELETE ON FERTIGUNGSAUFTRAG BEGIN INSERT INTO inject_child VALUES (999); END"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made m = MakeOrder(("AU-71" + std::to_string(n++)).c_str(), {1, 2});
        // The state is kept as text copies taken before the operation, so the later comparison
        // cannot be against an object that the operation itself has changed.
        const std::string bezeichnung = StoredOrder(m.nummer)->GetBezeichnung().str();
        const std::string before0 = StoredRef(m.positionen[0]);
        const std::string before1 = StoredRef(m.positionen[1]);
        const Y_LStringW belegStatus = StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, StoredPosition(m.positionen[0])->GetBelegNr().Get());
        Y_DorvFertigungsAuftrag* order = Loaded(m.id);
        Y_DorvFertigungsAuftragListe liste;
        liste.AddElement(order);
        m_nupa.SetCanDelete(!c.nupaRefuses);
        // The fault goes in only after the order exists and its state has been read, so that it
        // hits the operation under test and not the preparation.
        if (*c.inject) {
            ASSERT_TRUE(ExecuteTestSql(m_db, c.inject)) << c.inject;
        }
        errors.sink.Clear();
        Y_Yid_Array deleted;
        if (c.loeschen) {
            EXPECT_FALSE(m_edit->LoescheFAuftrag(order, deleted, &liste));
        } else {
            // Opening, selecting and moving must succeed; only the save may fail. The new name
            // gives the order record something to store, and moving index 1 up swaps places 1 and
            // 2, so the position records have changes to store as well.
            ASSERT_TRUE(m_edit->BearbeiteFAuftrag(order));
            Y_Pac_Model_DorvFAuftragBearbeiten* model = m_edit->GetModel();
            model->SetBezeichnung("Geaendert");
            ASSERT_TRUE(model->SetSelectedPosition({1}));
            ASSERT_TRUE(model->MoveUpInFPositionsListe());
            EXPECT_FALSE(model->SpeichereFAuftrag());
        }
        ClearInjections();
        m_nupa.SetCanDelete(true);
        // A refusal of the capacity-planning module is its own answer; everything else is shown.
        EXPECT_EQ(Reported(errors.sink).empty(), c.nupaRefuses);
        // A failed operation must also end its transaction. One left open would swallow the work
        // of the next case.
        EXPECT_FALSE(m_ws.IsInTransaction());
        const Y_DorvFertigungsAuftrag* stored = StoredOrder(m.nummer);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetBezeichnung().str(), bezeichnung);
        EXPECT_EQ(StoredRef(m.positionen[0]), before0);
        EXPECT_EQ(StoredRef(m.positionen[1]), before1);
        EXPECT_EQ(StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, StoredPosition(m.positionen[0])->GetBelegNr().Get()).str(),
                  belegStatus.str());
        // Nothing in memory claims what is not stored, and the order is still listed.
        EXPECT_EQ(Loaded(m.id)->GetFAuftragNr().str(), m.nummer.str());
        EXPECT_EQ(liste.GetAnzahl(), 1);
        EXPECT_TRUE(deleted.IsEmpty());
        // These counters are not cleared between cases, so a zero here speaks for every case run
        // so far.
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceUpdateFertigung), 0);
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceDeleteFertigung), 0);
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceFinishBeleg) +
                      m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceReactivateBeleg),
                  0);
    }
}

// Closing finishes the document, and deleting the order then removes order, positions and document
// in one transaction. The notices to the modules depend on the commit: a fault before it means no
// notice, while a refused notice after it no longer undoes anything.
TEST_F(FAuftragEdit, DeletingAFinishedOrderDeletesItsFinishedDocumentInTheSameUnitAndTellsOfItAfterwards)
{
    struct Case {
        const char* what;
        const char* inject;   // SQL run before the deletion
        bool deleted;
        bool resetRefused = false;
    };
    const Case cases[] = {
        {"deleted", "", true},
        {"document delete refused",
         "CREATE TRIGGER inject BEFORE DELETE ON FERTIGUNGSBELEG BEGIN SELECT RAISE(ABORT, 'inj'); END", false},
        {"commit fails after the document went",
         "PRAGMA foreign_keys = ON; CREATE TABLE inject_parent (id INTEGER PRIMARY KEY); "
         "CREATE TABLE inject_child (ref INTEGER REFERENCES inject_parent(id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE TRIGGER inject AFTER DELETE ON FERTIGUNGSBELEG BEGIN INSERT INTO inject_child VALUES (999); END",
         false},
        {"the module refuses the reset notice: the deletion stays", "", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A closed order holds every piece of its document: once the order is gone, so is the document.
        const Made m = MakeOrder(("AU-75" + std::to_string(n++)).c_str(), {1, 2});
        Y_Error error;
        ASSERT_TRUE(m_edit->SchliesseFAuftragAb(Loaded(m.id), error)) << error.ToText().str();
        // The number has to be read now: after a successful deletion the position that carries it
        // is gone.
        const Y_LStringW belegNr = StoredPosition(m.positionen[0])->GetBelegNr().Get();
        const Y_LStringW belegStatus = StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, belegNr);
        const std::string before0 = StoredRef(m.positionen[0]);
        m_sales->ClearCalls();
        m_nupa.ClearCalls();
        if (*c.inject) {
            ASSERT_TRUE(ExecuteTestSql(m_db, c.inject)) << c.inject;
        }
        if (c.resetRefused) m_sales->ScriptFailure(Y_Uc_DorvBelegBearbeiten::ServiceResetBeleg);
        errors.sink.Clear();
        Y_Yid_Array deleted;
        EXPECT_EQ(m_edit->LoescheFAuftrag(Loaded(m.id), deleted, nullptr), c.deleted);
        ClearInjections();
        m_sales->ClearScripts();
        EXPECT_FALSE(m_ws.IsInTransaction());
        // A refused notice still counts as a call, so the last case expects 1 just like the plain
        // deletion.
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvBelegBearbeiten::ServiceResetBeleg), c.deleted ? 1 : 0);
        EXPECT_EQ(m_nupa.CountCalls(Edit::ServiceDeleteFertigung), c.deleted ? 1 : 0);
        // A refused notice is shown; a deletion that went through otherwise shows nothing.
        EXPECT_EQ(Reported(errors.sink).empty(), c.deleted && !c.resetRefused) << Reported(errors.sink);
        if (c.deleted) {
            EXPECT_EQ(StoredOrder(m.nummer), nullptr);
            EXPECT_EQ(StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, belegNr).str(), "(none)");
            for (const Y_ID& id : m.positionen) EXPECT_EQ(StoredPosition(id), nullptr);
        } else {
            ASSERT_NE(StoredOrder(m.nummer), nullptr);
            EXPECT_EQ(StoredBelegStatus(Y_AtVKBelegArt::KeyAuftrag, belegNr).str(), belegStatus.str());
            EXPECT_EQ(StoredRef(m.positionen[0]), before0);
            EXPECT_TRUE(deleted.IsEmpty());
            // The workspace gives the document and its positions as they are stored.
            const Y_DorvFertigungsBeleg prototype(belegNr, Y_LStringW(Y_AtVKBelegArt::KeyAuftrag));
            // The lookup goes by key: the prototype carries just the document's number and kind.
            EXPECT_NE(m_ws.Find(&prototype), nullptr);
        }
    }
}

// Closing puts its problems into the caller's error, which the caller shows.
bool Close(Y_Uc_DorvFAuftragBearbeiten& e, Y_DorvFertigungsAuftrag* o)
{
    Y_Error error;
    if (e.SchliesseFAuftragAb(o, error)) return true;
    // Passing the error to the active handler puts it where the test looks for the holder's name,
    // as with the operations that report by themselves.
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

TEST_F(FAuftragEdit, AnOrderOrPositionLockedElsewhereChangesNothingAndTheHolderIsNamed)
{
    struct Case {
        const char* what;
        bool lockPosition;
        // A std::function lets lambdas and the plain function Close stand in the same table.
        std::function<bool(Edit&, Y_DorvFertigungsAuftrag*)> run;
    };
    const Case cases[] = {
        {"delete, order locked", false,
         [](Edit& e, Y_DorvFertigungsAuftrag* o) { Y_Yid_Array d; return e.LoescheFAuftrag(o, d, nullptr); }},
        {"close, order locked", false,
         Close},
        {"reset print status, order locked", false,
         [](Edit& e, Y_DorvFertigungsAuftrag* o) { return e.ResetFAuftragDruckStatus(o); }},
        {"close, position locked", true,
         Close},
        {"delete, position locked", true,
         [](Edit& e, Y_DorvFertigungsAuftrag* o) { Y_Yid_Array d; return e.LoescheFAuftrag(o, d, nullptr); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made m = MakeOrder(("AU-72" + std::to_string(n++)).c_str(), {1, 2});
        // For the position cases the second of two positions is locked. That one lock must stop
        // the whole order, so the unlocked first position has to stay unchanged too.
        LockElsewhere(c.lockPosition ? Y_Uc_DorvFPositionBearbeiten::LockKey : Edit::LockKey,
                      c.lockPosition ? m.positionen[1] : m.id);
        Y_ScriptedResponder responder;
        Y_ResponderScope scope(&responder);
        errors.sink.Clear();
        EXPECT_FALSE(c.run(*m_edit, Loaded(m.id)));
        ClearInjections();
        // The holder is named, in a message or in the report.
        std::string shown = Reported(errors.sink);
        for (const auto& q : responder.Questions()) shown += q.question.message.str();
        EXPECT_NE(shown.find("anna"), std::string::npos) << shown;
        const Y_DorvFertigungsAuftrag* stored = StoredOrder(m.nummer);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyErfasst);
        EXPECT_EQ(StoredRef(m.positionen[0]), m.nummer.str() + "#1 DORV_0_VERFUEGBAR");
        EXPECT_EQ(StoredRef(m.positionen[1]), m.nummer.str() + "#2 DORV_0_VERFUEGBAR");
        EXPECT_EQ(m_sales->CountCalls(Y_Uc_DorvFPositionBearbeiten::ServiceFinishPositionen), 0);
    }
}

TEST_F(FAuftragEdit, CapacityPlanningCallsCloseReactivateAndMoveTheStart)
{
    const Made a = MakeOrder("AU-7301", {1});
    const Made b = MakeOrder("AU-7302", {1});
    Y_ExchangeItemClass request("service_data");
    Y_ExchangeItemSequence* nummern = request.AddSequence(Edit::KeyFertigungsBelege);
    for (const Made* m : {&a, &b}) {
        auto v = std::make_unique<Y_ExchangeValue>("fertigungsnummer");
        v->SetStringValue(m->nummer);
        nummern->AddItem(std::move(v));
    }
    nummern->AddItem(std::make_unique<Y_ExchangeValue>("fertigungsnummer"));   // holds nothing
    // The orders are handled one by one: the item without a number turns the reply to false, yet
    // both real orders end up closed.
    std::unique_ptr<Y_ExchangeItemClass> reply = m_edit->SchliesseFAuftragAbByNupa(request, nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->GetItemValue("return")->GetBoolValue());
    EXPECT_EQ(StoredOrder(a.nummer)->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyFertig);
    EXPECT_EQ(StoredOrder(b.nummer)->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyFertig);
    // Index 2 is the item without a value, added after the two numbers. Without it the same
    // request succeeds.
    nummern->RemoveItemByIdx(2);
    reply = m_edit->ReaktiviereFAuftragByNupa(request, nullptr);
    EXPECT_TRUE(reply->GetItemValue("return")->GetBoolValue());
    EXPECT_EQ(StoredOrder(a.nummer)->GetFAuftragStatusKey().Get().str(), Y_AtDorvAuftragStatus::KeyErfasst);
    // A request without any list of numbers is answered with false, not taken as nothing to do.
    EXPECT_FALSE(m_edit->ReaktiviereFAuftragByNupa(Y_ExchangeItemClass("service_data"), nullptr)
                     ->GetItemValue("return")->GetBoolValue());

    // A moved start keeps a production text that is there and takes the remark only into an empty one.
    Y_DorvFertigungsAuftrag* order = Loaded(a.id);
    order->SetFertigungsText("Eilig");
    ASSERT_TRUE(m_ws.UpdateObject(order));
    Y_ExchangeItemClass moved("service_data");
    moved.AddStringValue(Edit::KeyFertigungsNummer, a.nummer);
    Y_ExchangeItemClass* beginn = moved.AddClass(Edit::KeyFertigungsBeginn);
    beginn->AddDateValue(Edit::KeyStartDatum, Y_Date(2032, 1, 2));
    beginn->AddStringValue(Edit::KeyTerminBemerkung, "vom Plan");
    EXPECT_TRUE(m_edit->FertigungsBeginnChangedByNupa(moved, nullptr)->GetItemValue("return")->GetBoolValue());
    EXPECT_EQ(StoredOrder(a.nummer)->GetFertigungsBeginn(), Y_Date(2032, 1, 2));
    EXPECT_EQ(StoredOrder(a.nummer)->GetFertigungsText().str(), "Eilig");
    // The old number is removed before the new one is added, so the request carries a single
    // number.
    moved.RemoveItem(Edit::KeyFertigungsNummer);
    moved.AddStringValue(Edit::KeyFertigungsNummer, "FA-NONE");
    EXPECT_FALSE(m_edit->FertigungsBeginnChangedByNupa(moved, nullptr)->GetItemValue("return")->GetBoolValue());
    // Locked elsewhere: silent retries, then the fail reply; nobody is asked.
    moved.RemoveItem(Edit::KeyFertigungsNummer);
    moved.AddStringValue(Edit::KeyFertigungsNummer, b.nummer);
    LockElsewhere(Edit::LockKey, b.id);
    // Installed only now, so the empty question list below speaks for this one call.
    Y_ScriptedResponder responder;
    Y_ResponderScope scope(&responder);
    EXPECT_FALSE(m_edit->FertigungsBeginnChangedByNupa(moved, nullptr)->GetItemValue("return")->GetBoolValue());
    EXPECT_TRUE(responder.Questions().empty());
    ClearInjections();
}

TEST_F(FAuftragEdit, OrdersDeletedByNumberFreeTheirPositions)
{
    const Made a = MakeOrder("AU-7401", {1, 1});
    Y_ErrorLog log;
    // An unknown number is no failure: with nothing to delete the result is true, and beside a
    // known number it does not stop that one's deletion. A missing workspace does give false.
    EXPECT_TRUE(m_edit->DeleteIncludedFAuftraege(&m_ws, Nummern({"FA-NONE"}), log));
    EXPECT_FALSE(m_edit->DeleteIncludedFAuftraege(nullptr, Nummern({a.nummer}), log));
    ASSERT_TRUE(m_edit->DeleteIncludedFAuftraege(&m_ws, Nummern({a.nummer, "FA-NONE"}), log));
    EXPECT_EQ(StoredOrder(a.nummer), nullptr);
    for (const Y_ID& id : a.positionen) EXPECT_EQ(StoredRef(id), "#0 DORV_0_VERFUEGBAR");
}

}  // namespace
