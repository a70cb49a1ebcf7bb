/*
 * Lets a person find documents, select some and act on them: delete, close, reactivate, change a
 * date or tour, report, or hand over to order creation. Two searches fill a query list and a tree
 * list, which this class owns and the model only points to, so the model is always switched before
 * a list is deleted. The selection is kept as IDs and turned into documents when an action needs
 * them. Actions on several documents go through the Y_Uc_DorvBelegBearbeiten use case one by one,
 * gather the errors and report them together at the end.
 */
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"

#include "Dorv/frame/YDorvReporter.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YFBelegStatusControler.h"
#include "Dorv/orders/YPacModelDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/patterns/YDorvBelegSearchPattern.h"
#include "Dorv/patterns/YDorvBelegTreePattern.h"
#include "YUI32U.h"

namespace {

// Puts the text in as a detail, without a resource key. It goes to whichever handler is active at
// the time, so inside a block with a Y_ErrorHandlerCookie it joins the collected errors.
void ReportText(const Y_LStringW& text)
{
    Y_Error error;
    error.AddTailDetailError(text);
    YGetActiveErrorHandler()->ReportError(error);
}

// For messages with a resource key; params are the values that go with it, such as a document
// number. They are taken by value and moved on, so the caller's temporary list is not copied
// again.
void ReportKey(const Y_LStringW& key, std::vector<Y_LStringW> params = {})
{
    Y_Error error;
    error.AddTailErrKey(key, std::move(params));
    YGetActiveErrorHandler()->ReportError(error);
}

}  // namespace

Y_Uc_DorvBelegAuswaehlen::Y_Uc_DorvBelegAuswaehlen(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    // The model has to exist before Init, which sets the comparator on it; the other way round the
    // sort object would stay without one.
    m_model = std::make_unique<Y_Pac_Model_DorvBelegAuswaehlen>(nullptr, this);
    Init();
}

// Takes over the workspace and nothing else. Lists, model and selection start fresh, so the two
// use cases never point to each other's lists.
Y_Uc_DorvBelegAuswaehlen::Y_Uc_DorvBelegAuswaehlen(const Y_Uc_DorvBelegAuswaehlen& other)
    : Y_Uc_DorvBelegAuswaehlen(other.GetWorkSpace())
{
}

Y_Uc_DorvBelegAuswaehlen::~Y_Uc_DorvBelegAuswaehlen()
{
    Destroy();
}

Y_Uc_Basis* Y_Uc_DorvBelegAuswaehlen::Create(IWorkSpace* workSpace)
{
    // Ownership of the new object passes to the caller through the bare pointer.
    return new Y_Uc_DorvBelegAuswaehlen(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvBelegAuswaehlen::Clone() const
{
    // As with the copy constructor, the clone shares the workspace but begins without search
    // results or a selection.
    return std::make_unique<Y_Uc_DorvBelegAuswaehlen>(GetWorkSpace());
}

// Also returns true without a workspace; the comparator is then simply not set.
bool Y_Uc_DorvBelegAuswaehlen::Init()
{
    RegisterTables({Y_DorvFertigungsBeleg::GetStaticDataContainerDef()});
    // The multi-column sort compares values the way this workspace's database sorts them.
    if (m_model && GetWorkSpace()) m_model->GetCurrentSortObjectForChange().SetComparator(GetWorkSpace()->GetComparator());
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::IsInValid() const
{
    // Destroy drops the model, so from then on the use case counts as invalid.
    return Y_Uc_DorvBasis::IsInValid() || !m_model;
}

// May run more than once: a second run finds no model and resets pointers that are already empty.
void Y_Uc_DorvBelegAuswaehlen::Destroy()
{
    // The model forgets the lists before they go.
    if (m_model) {
        m_model->SetBelegTreeListe(nullptr);
        m_model->SetBelegQueryListe(nullptr);
    }
    m_treeListe.reset();
    m_queryListe.reset();
    m_model.reset();
}

void Y_Uc_DorvBelegAuswaehlen::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

// Looks the use case up by name at each call instead of keeping a pointer. The result is null if
// it is not registered or has another type, so each caller checks it.
Y_Uc_DorvBelegBearbeiten* Y_Uc_DorvBelegAuswaehlen::BelegBearbeiten() const
{
    return dynamic_cast<Y_Uc_DorvBelegBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvBelegBearbeiten"));
}

// ---- searches ----

std::unique_ptr<Y_DorvFertigungsBelegListe> Y_Uc_DorvBelegAuswaehlen::Search(const Y_LStringW& sql)
{
    // An empty statement is refused here, so it never reaches the database as a search without a
    // condition.
    if (!GetWorkSpace() || sql.IsEmpty()) return nullptr;
    Y_WaitIndicator wait(0);
    const Y_DorvFertigungsBeleg prototype(GetWorkSpace());
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFindWhere(&prototype, sql, Y_DorvFertigungsBeleg::GetStdFetchSize(), false);
    // The type is tested before release() gives up ownership. If the result is of another type,
    // found still owns it and deletes it on return; released first, it would leak.
    if (!dynamic_cast<Y_DorvFertigungsBelegListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsBelegListe>(static_cast<Y_DorvFertigungsBelegListe*>(found.release()));
}

bool Y_Uc_DorvBelegAuswaehlen::SucheBelegQueryListe(const Y_DorvBelegSearchPattern& pattern)
{
    Y_LStringW sql;
    // Each early return leaves the former list and the model as they were, so a failed search does
    // not empty the grid. A search that finds nothing but does return a list replaces the old one.
    if (!pattern.GetSQLStatement(sql)) return false;
    std::unique_ptr<Y_DorvFertigungsBelegListe> liste = Search(sql);
    if (!liste) return false;
    // The model lets go of the old list before it is deleted.
    m_model->SetBelegQueryListe(liste.get());
    m_queryListe = std::move(liste);
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::SucheBelegTreeListe(const Y_DorvBelegTreePattern& pattern)
{
    Y_LStringW sql;
    if (!pattern.GetSQLStatement(sql)) return false;
    std::unique_ptr<Y_DorvFertigungsBelegListe> liste = Search(sql);
    if (!liste) return false;
    // Same order as for the query list: the assignment in the next line deletes the old tree list,
    // so the model must already point to the new one.
    m_model->SetBelegTreeListe(liste.get());
    m_treeListe = std::move(liste);
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::ResetBelegQueryListe()
{
    // The model gets null first, otherwise it would point to a deleted list after the reset.
    if (m_model) m_model->SetBelegQueryListe(nullptr);
    m_queryListe.reset();
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::ResetBelegTreeListe()
{
    if (m_model) m_model->SetBelegTreeListe(nullptr);
    m_treeListe.reset();
    return true;
}

// Hands the model the lists it already has, so that it takes note of changed documents. No search
// runs, and documents that would newly match do not appear.
bool Y_Uc_DorvBelegAuswaehlen::RefreshData()
{
    if (!m_model) return true;
    if (m_queryListe) m_model->SetBelegQueryListe(m_queryListe.get());
    if (m_treeListe) m_model->SetBelegTreeListe(m_treeListe.get());
    return true;
}

// ---- selection ----

bool Y_Uc_DorvBelegAuswaehlen::BelegAuswaehlen(const Y_Yid_Array& ids)
{
    SetSelectedBeleg(ids);
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::KeinBelegAusgewaehlt()
{
    SetSelectedBeleg();
    return true;
}

// Replaces the whole selection with this one ID. Whether a document exists for it is not checked
// here but when GetSelectedBeleg looks it up.
void Y_Uc_DorvBelegAuswaehlen::SetSelectedBeleg(const Y_ID& id)
{
    m_selected.RemoveAll();
    m_selected.Add(id);
}

// With several documents selected this gives the first one. If nothing is selected, id keeps its
// former value and the result is false.
bool Y_Uc_DorvBelegAuswaehlen::GetSelectedBelegID(Y_ID& id) const
{
    if (m_selected.IsEmpty()) return false;
    id = m_selected.GetAt(0);
    return true;
}

// Unlike the form for a single ID, this returns true for an empty selection too, so the caller has
// to look at the size of the array.
bool Y_Uc_DorvBelegAuswaehlen::GetSelectedBelegID(Y_Yid_Array& ids) const
{
    ids = m_selected;
    return true;
}

Y_DorvFertigungsBeleg* Y_Uc_DorvBelegAuswaehlen::GetSelectedBeleg() const
{
    // An empty selection gives null without a message, while an ID whose document cannot be found
    // is reported below. Callers therefore need no message of their own for that case.
    if (m_selected.IsEmpty() || !GetWorkSpace()) return nullptr;
    const Y_DorvFertigungsBeleg prototype(m_selected.GetAt(0), false);
    auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->Find(&prototype));
    if (!beleg) ReportKey(KeyNotFound);
    return beleg;
}

IStorableListe* Y_Uc_DorvBelegAuswaehlen::GetSelectedBelegListe()
{
    // The list is a member that is emptied and refilled at each call, so the pointer returned
    // earlier shows the new content. IDs without a document are reported and left out: with three
    // IDs and one not found, the list holds two.
    m_selectedBelege.RemoveAll();
    if (!GetWorkSpace()) return &m_selectedBelege;
    for (int i = 0; i < m_selected.GetSize(); ++i) {
        const Y_DorvFertigungsBeleg prototype(m_selected.GetAt(i), false);
        if (auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->Find(&prototype)))
            m_selectedBelege.AddTail(beleg);
        else
            ReportKey(KeyNotFound);
    }
    return &m_selectedBelege;
}

// ---- deleting ----

bool Y_Uc_DorvBelegAuswaehlen::AskUserForDeleteBeleg(bool single) const
{
    const Y_LStringW text = YGetResource()->GetText(single ? KeyDeleteSingle : KeyDeleteMulti, {});
    Y_MessageBox box(text, Y_LStringW(), Y_MessageBox::IconQuestion, Y_MessageBox::ButtonsYesNo);
    // Anything other than a clear Yes counts as a refusal to delete.
    return box.RunModal() == Y_MessageBox::AnswerYes;
}

bool Y_Uc_DorvBelegAuswaehlen::LoescheBelege()
{
    IStorableListe* belege = GetSelectedBelegListe();
    // Nothing selected and a No to the question both return true: nothing was deleted, but nothing
    // failed either.
    if (belege->GetCount() == 0) return true;
    if (!AskUserForDeleteBeleg(belege->GetCount() == 1)) return true;
    Y_Uc_DorvBelegBearbeiten* bearbeiten = BelegBearbeiten();
    if (!bearbeiten) {
        Y_Error error;
        error.AddTailErrKey(KeyDelete);
        error.AddTailDetailError("Y_Uc_DorvBelegBearbeiten not registered");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Y_WaitIndicator wait(0);
    Y_Error collected;
    collected.MitSammelModus();
    bool result = true;
    Y_Yid_Array deleted;
    {
        // While the cookie lives, reported errors land in collected. The block must end before
        // collected itself is reported below, so that the report reaches the normal handler.
        Y_ErrorHandlerCookie cookie(collected);
        Y_ErrorLog log;
        // Copied first: deleting takes the documents out of the workspace's lists.
        std::vector<Y_DorvFertigungsBeleg*> liste;
        for (int i = 0; i < belege->GetCount(); ++i)
            if (auto* b = dynamic_cast<Y_DorvFertigungsBeleg*>(belege->GetAt(i))) liste.push_back(b);
        for (Y_DorvFertigungsBeleg* beleg : liste) {
            // A document that may not be deleted turns the result to false but does not stop the
            // loop. If the second of three is refused, the first and third are still tried.
            if (!bearbeiten->IsBelegLoeschbar(beleg)) {
                result = false;
                continue;
            }
            // Number, type and ID are read beforehand, because the messages below need them and
            // beleg must not be touched once BelegLoeschen has run.
            const Y_LStringW belegNr = beleg->GetBelegNr().Get();
            const Y_LStringW belegArtT = beleg->GetBelegArtT();
            const Y_ID ownId = beleg->GetYid().Get();
            // A log for each document, so the details attached to its error do not contain those
            // of the documents before it.
            Y_ErrorLog belegLog;
            if (bearbeiten->BelegLoeschen(beleg, deleted, belegLog)) continue;
            result = false;
            Y_Error error;
            // Gone here but not told to the sales-document module: that is what the person must
            // know, not that the document could not be deleted.
            if (deleted.Contains(ownId))
                error.AddTailErrKey(KeyGeloeschtOhneMeldung, {belegArtT, belegNr});
            else
                error.AddTailErrKey(KeyNichtLoeschbar, {belegArtT, belegNr});
            Y_Error detail;
            belegLog.ToError(detail);
            error.AddTailError(detail);
            YGetActiveErrorHandler()->ReportError(error);
        }
    }
    if (!collected.IsEmpty()) {
        collected.AddHeadErrKey(KeyDelete);
        YGetActiveErrorHandler()->ReportError(collected);
    }
    // Runs even when the result is false, as some documents may be gone all the same. The array
    // holds the IDs that were really deleted, not the whole selection.
    RemoveBelegeFormListView(deleted);
    return result;
}

bool Y_Uc_DorvBelegAuswaehlen::RemoveBelegeFormListView(const Y_Yid_Array& ids)
{
    // Separate flags, as a document can be in both lists. An ID found only in the query list
    // leaves the tree list's display alone.
    bool fromTree = false, fromQuery = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (m_treeListe && m_treeListe->RemoveElement(ids.GetAt(i))) fromTree = true;
        if (m_queryListe && m_queryListe->RemoveElement(ids.GetAt(i))) fromQuery = true;
    }
    if (fromTree || fromQuery) {
        // The selection could still name a document just removed. It is replaced before the model
        // is given the lists again.
        SetSelectedBeleg();
        if (fromTree) m_model->SetBelegTreeListe(m_treeListe.get());
        if (fromQuery) m_model->SetBelegQueryListe(m_queryListe.get());
    }
    return true;
}

// ---- closing and reactivating ----

bool Y_Uc_DorvBelegAuswaehlen::SchliesseBelegAb()
{
    return CloseOrReactivate(true);
}

bool Y_Uc_DorvBelegAuswaehlen::ReaktiviereBeleg()
{
    return CloseOrReactivate(false);
}

bool Y_Uc_DorvBelegAuswaehlen::CloseOrReactivate(bool fertig)
{
    // Closing and reactivating share this routine. The documents are fetched before the question
    // and outside the collecting block, so a message about one not found appears at once.
    IStorableListe* belege = GetSelectedBelegListe();
    // The question belongs to closing only, and only when notices are switched on. No ends the
    // call with true, as the person's choice is not an error.
    if (fertig && IsFAuftragNotifyEnabled()) {
        Y_MessageBox box(YGetResource()->GetText(KeyCloseNupa, {}), Y_LStringW(), Y_MessageBox::IconQuestion,
                         Y_MessageBox::ButtonsYesNo);
        if (box.RunModal() == Y_MessageBox::AnswerNo) return true;
    }
    Y_WaitIndicator wait(0);
    Y_Error collected;
    collected.MitSammelModus();
    bool result = true;
    {
        Y_ErrorHandlerCookie cookie(collected);
        for (int i = 0; i < belege->GetCount(); ++i) {
            auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(belege->GetAt(i));
            // An entry that is not a document reaches SetBelegFertig as null and counts as a
            // failure there; the other entries are still worked through.
            if (!(fertig ? BelegAbschliessen(beleg) : BelegReaktivieren(beleg))) result = false;
        }
    }
    if (!collected.IsEmpty()) {
        collected.AddHeadErrKey(fertig ? KeyClose : KeyReactivate);
        YGetActiveErrorHandler()->ReportError(collected);
    }
    // The documents were changed in place, so the lists stay the same objects and only the model
    // has to be told.
    RefreshData();
    return result;
}

bool Y_Uc_DorvBelegAuswaehlen::BelegAbschliessen(Y_DorvFertigungsBeleg* beleg)
{
    return SetBelegFertig(beleg, true);
}

bool Y_Uc_DorvBelegAuswaehlen::BelegReaktivieren(Y_DorvFertigungsBeleg* beleg)
{
    return SetBelegFertig(beleg, false);
}

bool Y_Uc_DorvBelegAuswaehlen::SetBelegFertig(Y_DorvFertigungsBeleg* beleg, bool fertig)
{
    if (!beleg) return false;
    const Y_AtDorvBelegStatus status(beleg->GetFBelegStatusKey().Get());
    // A document already in the wanted state is a success without a transaction or a notice, so
    // repeating the action does no harm.
    if (fertig ? status.IstFertig() : status.IstVerfuegbar()) return true;
    Y_Uc_DorvBelegBearbeiten* bearbeiten = BelegBearbeiten();
    IWorkSpace* ws = GetWorkSpace();
    if (!bearbeiten || !ws) return false;
    Y_WaitIndicator wait(0);
    Y_ErrorLog log;
    Y_Yid_Set ids;
    ids.Add(beleg->GetBelegId().Get());
    const Y_AtDorvPositionStatus positionStatus =
        fertig ? Y_AtDorvPositionStatus::Fertig() : Y_AtDorvPositionStatus::Verfuegbar();
    // The positions' new status, the document's rating and the notice to the sales-document
    // module make one unit: when the notice or a store fails, the positions keep their status.
    bool ok = ws->BeginTransaction(Y_LockList());
    // Remembers that the transaction began, since ok changes with each later step. Without it a
    // failed start could not be told from a failed update, and only the latter needs a rollback.
    const bool opened = ok;
    ok = ok && bearbeiten->UpdateFStatusListForFBeleg(beleg, positionStatus, log);
    if (ok) {
        // Adds the document's type and number to the log ahead of the status update, so messages
        // that follow can be matched to a document.
        Y_Error name;
        name.AddTailDetailError(beleg->GetBelegArtT() + " " + beleg->GetBelegNr().Get());
        log.AddError(name);
        ok = bearbeiten->UpdateFBelegStatusListe(ids, log, true);
    }
    if (opened) {
        if (ok) {
            // The result of the commit counts as well: if it fails, ok becomes false and the
            // objects are reloaded below just as after a rollback.
            ok = ws->CommitTransaction();
        } else {
            ws->RollbackTransaction();
        }
    }
    if (ok) return true;
    if (opened) {
        // The loaded positions and the document drop what the rolled-back unit gave them.
        Y_DorvFertigungsPosition prototype;
        prototype.SetBelegId(beleg->GetBelegId().Get());
        // The rollback undoes the database, not the objects in memory. If the positions cannot be
        // fetched, the document alone is reloaded.
        if (std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false)) {
            for (int i = 0; i < found->GetAnzahl(); ++i) {
                bool changed = false;
                if (IStorable* p = found->GetElement(i)) ws->ReloadObject(p, changed);
            }
        }
        bool changed = false;
        ws->ReloadObject(beleg, changed);
    }
    Y_Error error;
    error.AddTailErrKey(fertig ? KeyNichtAbschliessbar : KeyNichtReaktivierbar, {beleg->GetBelegNr().Get()});
    Y_Error detail;
    log.ToError(detail);
    error.AddTailError(detail);
    YGetActiveErrorHandler()->ReportError(error);
    return false;
}

// ---- dates and tour ----

bool Y_Uc_DorvBelegAuswaehlen::UpdateSelectedBelege(const char* keyRefused, const BelegUpdate& update)
{
    // Works on a copy, so the loop keeps its IDs even if an update changes the selection.
    const Y_Yid_Array ids = m_selected;
    if (ids.IsEmpty()) return false;
    Y_WaitIndicator wait(0);
    Y_Error collected;
    collected.MitSammelModus();
    Y_Uc_DorvBelegBearbeiten* bearbeiten = BelegBearbeiten();
    if (!bearbeiten) return false;
    {
        Y_ErrorHandlerCookie cookie(collected);
        for (int i = 0; i < ids.GetSize(); ++i) {
            Y_ErrorLog log;
            Y_LStringW text;
            // The update fills in text, which names the document in the error, and log, which
            // gives the reasons. A refusal does not stop the documents that follow.
            if (update(*bearbeiten, ids.GetAt(i), text, log)) continue;
            Y_Error error;
            error.AddTailErrKey(keyRefused, {text});
            Y_Error detail;
            log.ToError(detail);
            error.AddTailError(detail);
            YGetActiveErrorHandler()->ReportError(error);
        }
    }
    if (!collected.IsEmpty()) YGetActiveErrorHandler()->ReportError(collected);
    RefreshData();
    // True means that the run took place, not that every document was changed; refusals show up
    // only in the collected report.
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::PlanungsTerminUpdate(const Y_LStringW& terminArt, Y_Termin& termin, Y_Pac_Basis*)
{
    // The lambda captures by reference, which holds because it is called before this method
    // returns. All documents get the same termin object, so a change made to it in one call is
    // seen by the next.
    return UpdateSelectedBelege(KeyTerminNicht, [&](Y_Uc_DorvBelegBearbeiten& bearbeiten, const Y_ID& id, Y_LStringW& text,
                                                    Y_ErrorLog& log) {
        return bearbeiten.UpdateFBelegTermin(id, terminArt, termin, text, log);
    });
}

bool Y_Uc_DorvBelegAuswaehlen::BelegTourUpdate(const Y_LStringW& tour, Y_Pac_Basis*)
{
    return UpdateSelectedBelege(KeyTourNicht, [&](Y_Uc_DorvBelegBearbeiten& bearbeiten, const Y_ID& id, Y_LStringW& text,
                                                  Y_ErrorLog& log) { return bearbeiten.UpdateFBelegTour(id, tour, text, log); });
}

// ---- hand-over to order creation ----

bool Y_Uc_DorvBelegAuswaehlen::SetSelectionForNewFAuftrag()
{
    auto* neu = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragNeuAnlegen"));
    if (!neu) {
        ReportText("Y_Uc_DorvFAuftragNeuAnlegen not registered");
        return false;
    }
    // Passes the address of this use case's own list. The next call of GetSelectedBelegListe
    // empties and refills that list.
    neu->SetSelectedBelegListe(GetSelectedBelegListe());
    return true;
}

bool Y_Uc_DorvBelegAuswaehlen::ResetSelectionForNewFAuftrag()
{
    auto* neu = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragNeuAnlegen"));
    if (!neu) {
        ReportText("Y_Uc_DorvFAuftragNeuAnlegen not registered");
        return false;
    }
    neu->ResetBelegSelection();
    return true;
}

// ---- reports ----

std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvBelegAuswaehlen::LoadPositionen(const Y_DorvFertigungsBeleg& beleg)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvFertigungsPosition prototype;
    prototype.SetBelegId(beleg.GetBelegId().Get());
    // The report prints the positions in the order of this list, so the order is asked for in the
    // query.
    prototype.SetSortByPosRang(true);
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false);
    // Callers treat null as an error and stop; they do not test for a list without entries.
    if (!dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(static_cast<Y_DorvFertigungsPositionListe*>(found.release()));
}

bool Y_Uc_DorvBelegAuswaehlen::GetBelegReport(Y_LStringW& belegNr, Y_LStringW& belegArtT, Y_Report& report)
{
    const Y_DorvFertigungsBeleg* beleg = GetSelectedBeleg();
    if (!beleg) return false;
    // Number and type are set before the positions are loaded, so the caller has them even when
    // the report then fails.
    belegNr = beleg->GetBelegNr().Get();
    belegArtT = beleg->GetBelegArtT();
    const std::unique_ptr<Y_DorvFertigungsPositionListe> positionen = LoadPositionen(*beleg);
    if (!positionen) {
        ReportText("lpkFPositionen == NULL!");
        return false;
    }
    Y_DorvReporter reporter(nullptr);
    return reporter.BuildBelegReport(beleg, positionen.get(), report);
}

std::unique_ptr<Y_DorvFertigungsBelegListe> Y_Uc_DorvBelegAuswaehlen::GetBelegListeByBelegID(const Y_ID& belegId, bool)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    const Y_DorvFertigungsBeleg prototype(belegId, true);
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsBeleg::GetStdFetchSize(), false);
    if (!dynamic_cast<Y_DorvFertigungsBelegListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsBelegListe>(static_cast<Y_DorvFertigungsBelegListe*>(found.release()));
}

std::unique_ptr<Y_DorvFertigungsBelegListe> Y_Uc_DorvBelegAuswaehlen::GetBelegListeByUrAuftragNr(const Y_LStringW& nr, bool)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvFertigungsBeleg prototype;
    prototype.SetUrAuftragNr(nr);
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsBeleg::GetStdFetchSize(), false);
    if (!dynamic_cast<Y_DorvFertigungsBelegListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsBelegListe>(static_cast<Y_DorvFertigungsBelegListe*>(found.release()));
}

bool Y_Uc_DorvBelegAuswaehlen::GetBelegReportFromExtern(Y_LStringW& reportName, const Y_ExchangeItemClass& request,
                                                        Y_Report& report)
{
    // The request must carry both values, neither of them null. Each has its own message, naming
    // the item that is lacking.
    const Y_ExchangeValue* idValue = request.GetItemValueNotNull("belegid");
    X_Id belegId;
    if (!idValue || !idValue->GetYidValue(belegId) || belegId.IsNull()) {
        ReportKey("YAF_ERR_MISSING_XVALUE", {"belegid"});
        return false;
    }
    // Needed even if the ID leads to a document: the number is used as the order number when the
    // ID finds nothing.
    const Y_ExchangeValue* nrValue = request.GetItemValueNotNull("belegnr");
    X_String belegNr;
    if (!nrValue || !nrValue->GetStringValue(belegNr) || belegNr.IsNull()) {
        ReportKey("YAF_ERR_MISSING_XVALUE", {"belegnr"});
        return false;
    }
    std::unique_ptr<Y_DorvFertigungsBelegListe> liste = GetBelegListeByBelegID(belegId.Get(), false);
    if (!liste) {
        ReportText("lpkBelegListe == NULL!");
        return false;
    }
    bool auftragReport = false;
    if (liste->GetAnzahl() == 0) {
        liste.reset();
        // Only the order report may fall back to the order number, and the case of the name does
        // not matter. Say the ID finds nothing and belegnr is 4711: the order report then covers
        // the documents whose UrAuftragNr is 4711, while any other report ends with an error.
        if (!reportName.EqualsNoCase(ReportAuftrag)) {
            ReportKey(KeyNotFound);
            return false;
        }
        auftragReport = true;
        liste = GetBelegListeByUrAuftragNr(belegNr.Get(), false);
        if (!liste) {
            ReportText("lpkBelegListe == NULL!");
            return false;
        }
        if (liste->GetAnzahl() == 0)
            ReportKey(KeyNotInFertigung, {YGetResource()->GetText("VKBELEGART_20_AUFTRAG", {}), belegNr.Get()});
    }
    Y_WaitIndicator wait(0);
    Y_DorvReporter reporter(nullptr);
    // Written once ahead of the loop, as an order report joins several documents under one
    // heading. The footer after the loop is its counterpart and depends on the same flag.
    if (auftragReport) reporter.AddHeader(report, YGetResource()->GetText("AUFTRAG", {}) + ": " + belegNr.Get());
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsBeleg* beleg = liste->GetElement(i);
        if (!beleg) {
            ReportText("lpkBeleg == NULL!");
            return false;
        }
        const std::unique_ptr<Y_DorvFertigungsPositionListe> positionen = LoadPositionen(*beleg);
        if (!positionen) {
            ReportText("lpkFPositionen == NULL!");
            return false;
        }
        bool built = false;
        // A single document gets its complete report, while within an order each one gets a line
        // with type and number followed by its body alone.
        if (!auftragReport) {
            built = reporter.BuildBelegReport(beleg, positionen.get(), report);
        } else {
            report.AddLine().SetCSSAttribute("style=\"margin-left:40px;margin-right: 40px\"");
            // The format is switched on for the title line only; the same call with false ends it
            // before the body is added.
            report.AddAlignedFormat(5, 3, 0, true);
            report.AddString(beleg->GetBelegArtT() + ": " + beleg->GetBelegNr().Get());
            report.AddAlignedFormat(5, 3, 0, false);
            built = reporter.AddBelegBody(beleg, positionen.get(), report);
        }
        if (!built) {
            ReportKey(KeyBuildReport);
            return false;
        }
    }
    if (auftragReport) reporter.AddFooter(report);
    return true;
}

// ---- documents of a deleted order ----

bool Y_Uc_DorvBelegAuswaehlen::UpdateFBelegeOfRemovedFAuftrag(Y_Yid_Set& belegIds, Y_ErrorLog& log)
{
    RemovedBelege removed;
    const bool ok = UpdateFBelegeOfRemovedFAuftrag(belegIds, log, removed);
    // Announcing is the left operand, so it runs even when ok is false. Swapped, documents already
    // deleted would stay in the lists and their notices would not be sent.
    return AnnounceRemovedBelege(removed, log) && ok;
}

// Does the work but leaves the deleted IDs and the notices in removed, so a caller can choose when
// to announce them. Whoever calls this form must call AnnounceRemovedBelege afterwards.
bool Y_Uc_DorvBelegAuswaehlen::UpdateFBelegeOfRemovedFAuftrag(Y_Yid_Set& belegIds, Y_ErrorLog& log,
                                                              RemovedBelege& removed)
{
    Y_Uc_DorvBelegBearbeiten* bearbeiten = BelegBearbeiten();
    if (!bearbeiten || !GetWorkSpace()) return false;
    bool ok = true;
    for (const Y_ID& id : belegIds) {
        const Y_DorvFertigungsBeleg prototype(id, true);
        auto* beleg = dynamic_cast<Y_DorvFertigungsBeleg*>(GetWorkSpace()->Find(&prototype));
        // An ID without a document ends the loop at once, unlike a failed update, which only turns
        // the result to false. What was handled before stays recorded in removed.
        if (!beleg) {
            log.AddError(Y_Uc_DorvBelegBearbeiten::KeyBelegIsNull);
            return false;
        }
        // A finished document is deleted along with its order, any other stays and has its status
        // updated. Of three documents with one finished, that one goes into removed.deleted and
        // two are updated.
        const bool handled = Y_FBelegStatusControler::IsFBelegFertig(beleg, GetWorkSpace())
                                 ? bearbeiten->BelegLoeschen(beleg, removed.deleted, log, &removed.notices)
                                 : bearbeiten->UpdateFBelegStatusOfRemovedFAuftrag(id, log);
        if (!handled) ok = false;
    }
    return ok;
}

bool Y_Uc_DorvBelegAuswaehlen::AnnounceRemovedBelege(const RemovedBelege& removed, Y_ErrorLog& log)
{
    // The lists are cleaned up first and in any case, so a failed notice does not leave deleted
    // documents on display.
    RemoveBelegeFormListView(removed.deleted);
    Y_Uc_DorvBelegBearbeiten* bearbeiten = BelegBearbeiten();
    // Without notices the result is true even if the other use case is not registered, since it is
    // needed only for sending.
    return removed.notices.empty() || (bearbeiten && bearbeiten->SendNotices(removed.notices, log));
}
