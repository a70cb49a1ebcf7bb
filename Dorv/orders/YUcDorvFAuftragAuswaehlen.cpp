/*
 * Runs searches for production orders, keeps track of which are selected and passes commands on
 * them to the edit use case. A search gets SQL from its pattern, loads a list, hands it to the
 * model, stores it in the owning member and makes it current. The model and m_currentListe are
 * given plain pointers, so both are detached before a list is deleted. The selection is held as
 * ids, which a command turns into orders through the workspace when it starts. Bulk commands catch
 * errors order by order and note the result in m_outcome.
 */
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"

#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/patterns/YDorvFAuftragSearchPattern.h"
#include "Dorv/patterns/YDorvFAuftragTreePattern.h"
#include "YUI32U.h"

namespace {

// Detail text for the bulk commands that find no edit use case; the error key added before it
// tells which command was meant.
constexpr const char* TextNotRegistered = "Y_Uc_DorvFAuftragBearbeiten not registered";

// An order as a query object asks it: by its print fields.
class FAuftragFields : public IFieldValueSource {
public:
    // Keeps a plain pointer and owns nothing: the wrappers live only while one search filters, and
    // the order has to outlive them.
    explicit FAuftragFields(Y_DorvFertigungsAuftrag* fAuftrag) : m_fAuftrag(fAuftrag) {}
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const override
    {
        return m_fAuftrag->FillFieldContainer(key, item, info);
    }
    Y_DorvFertigungsAuftrag* FAuftrag() const { return m_fAuftrag; }

private:
    Y_DorvFertigungsAuftrag* m_fAuftrag;
};

}  // namespace

Y_Uc_DorvFAuftragAuswaehlen::Y_Uc_DorvFAuftragAuswaehlen(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    // The model must exist before Init, which puts the comparator into the model's sort object and
    // skips that step when there is no model.
    m_model = std::make_unique<Y_Pac_Model_DorvFAuftragAuswaehlen>(nullptr, this);
    Init();
}

Y_Uc_DorvFAuftragAuswaehlen::~Y_Uc_DorvFAuftragAuswaehlen()
{
    // Members are destroyed in reverse order of declaration, so without this call the lists would
    // go first while the model still points at them.
    Destroy();
}

Y_Uc_Basis* Y_Uc_DorvFAuftragAuswaehlen::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragAuswaehlen(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragAuswaehlen::Clone() const
{
    // Only the workspace carries over; the clone starts without lists, without a selection and
    // with the default chooser setting.
    return std::make_unique<Y_Uc_DorvFAuftragAuswaehlen>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragAuswaehlen::Init()
{
    RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()});
    // The multi-column sort compares values the way this workspace's database sorts them.
    if (m_model && GetWorkSpace()) m_model->GetCurrentSortObjectForChange().SetComparator(GetWorkSpace()->GetComparator());
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::IsInValid() const
{
    // Start returns the opposite of this, so the use case can no longer start once Destroy has
    // dropped the model.
    return Y_Uc_DorvBasis::IsInValid() || !m_model;
}

// May run twice: the second time m_model is null, the block is skipped and the resets act on empty
// pointers.
void Y_Uc_DorvFAuftragAuswaehlen::Destroy()
{
    // The model forgets the lists before they go.
    if (m_model) {
        m_model->SetFAuftragTreeListe(nullptr);
        m_model->SetFAuftragQueryListe(nullptr);
        m_model->SetFAuftragPSearchListe(nullptr);
        m_model->SetFAuftragListe(nullptr);
    }
    m_currentListe = nullptr;
    m_treeListe.reset();
    m_queryListe.reset();
    m_pSearchListe.reset();
    m_model.reset();
}

void Y_Uc_DorvFAuftragAuswaehlen::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

bool Y_Uc_DorvFAuftragAuswaehlen::SetChooserConfiguration(int configuration)
{
    // Only the lowest bit counts here, while the model gets the whole number: 1 and 3 switch
    // single selection on, 0 and 2 switch it off.
    m_singleSelection = (configuration & 1) != 0;
    if (m_model) m_model->SetChooserConfiguration(configuration);
    return true;
}

Y_Uc_DorvFAuftragBearbeiten* Y_Uc_DorvFAuftragAuswaehlen::FAuftragBearbeiten() const
{
    // The cast gives null both for a use case the server does not have and for one of another
    // type, so callers need a single null test.
    return dynamic_cast<Y_Uc_DorvFAuftragBearbeiten*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragBearbeiten"));
}

void Y_Uc_DorvFAuftragAuswaehlen::ReportNotRegistered(const char* key) const
{
    Y_Error error;
    error.AddTailErrKey(key);
    error.AddTailDetailError(TextNotRegistered);
    YGetActiveErrorHandler()->ReportError(error);
}

// ---- searches ----

Y_Uc_DorvFAuftragAuswaehlen::ListPtr Y_Uc_DorvFAuftragAuswaehlen::Search(const Y_LStringW& sql)
{
    // Null stands for each kind of failure, here and at the type check below; the searches then
    // return before they touch the old list.
    if (!GetWorkSpace() || sql.IsEmpty()) return nullptr;
    Y_WaitIndicator wait(0);
    const Y_DorvFertigungsAuftrag prototype(GetWorkSpace());
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFindWhere(&prototype, sql, Y_DorvFertigungsAuftrag::GetStdFetchSize(), false);
    // The type is tested while found still owns the sequence, so one of the wrong type is deleted
    // on return; release follows only when a new owner is certain.
    if (!dynamic_cast<Y_DorvFertigungsAuftragListe*>(found.get())) return nullptr;
    return ListPtr(static_cast<Y_DorvFertigungsAuftragListe*>(found.release()));
}

void Y_Uc_DorvFAuftragAuswaehlen::MakeCurrent(Y_DorvFertigungsAuftragListe* liste)
{
    // Both pointers change together, so that the model shows the same list that m_currentListe
    // names. Ownership stays with the three list members.
    m_currentListe = liste;
    if (m_model) m_model->SetFAuftragListe(liste);
}

bool Y_Uc_DorvFAuftragAuswaehlen::FreeFAuftragListe()
{
    // Nothing is deleted: the three lists stay and can be made active again.
    MakeCurrent(nullptr);
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::SucheFAuftragPSearchListe(Y_QueryObject& filter, const Y_DorvFAuftragSearchPattern& pattern)
{
    // The regional schema is needed to format field values for the filter, so it is checked before
    // the database is asked.
    const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
    if (!mandant || mandant->GetRegionalSchema().IsEmpty()) {
        Y_Error error;
        error.AddTailDetailError(KeyNoRegionalSchema);
        error.HandleErrors();
        return false;
    }
    Y_LStringW sql;
    if (!pattern.GetSQLStatement(sql)) return false;
    Y_WaitIndicator wait(0);
    ListPtr pool = Search(sql);
    if (!pool) return false;
    ListPtr result = std::make_unique<Y_DorvFertigungsAuftragListe>(GetWorkSpace());
    // The filter gets the same workspace comparator as the sort object in Init, so both compare
    // values by one rule.
    filter.SetComparator(GetWorkSpace()->GetComparator());
    // A filter without entries has nothing to test, so the whole pool is taken: 40 orders found
    // give 40 in the result, and no wrappers are built.
    if (filter.GetEntryCount() == 0) {
        for (int i = 0; i < pool->GetAnzahl(); ++i) result->AddElement(pool->GetElement(i));
    } else {
        std::vector<FAuftragFields> fields;
        fields.reserve(static_cast<std::size_t>(pool->GetAnzahl()));
        for (int i = 0; i < pool->GetAnzahl(); ++i)
            if (Y_DorvFertigungsAuftrag* a = pool->GetElement(i)) fields.emplace_back(a);
        std::vector<FAuftragFields*> candidates, matched;
        candidates.reserve(fields.size());
        // Addresses are taken in a second pass, when the vector has its final size; growth during
        // filling could move the wrappers and leave the pointers dangling.
        for (FAuftragFields& f : fields) candidates.push_back(&f);
        const Y_SimpleFormatContext context(mandant->GetRegionalSchema());
        Y_FieldContainerInfo info = context.CreateFieldContainerInfo();
        Y_Error collector;
        collector.MitSammelModus();
        // The filter's reasons are not shown: the search simply fails and the old list stays.
        if (!filter.Find(candidates, matched, &collector, &info)) return false;
        for (const FAuftragFields* f : matched) result->AddElement(f->FAuftrag());
    }
    // The model lets go of the old list before it is deleted.
    MakeCurrent(nullptr);
    // The model gets the new list before the move, because the move deletes the old list and
    // leaves result null.
    m_model->SetFAuftragPSearchListe(result.get());
    m_pSearchListe = std::move(result);
    // m_currentListe is null at this point, so the comparison in SetPSearchListAsActive finds a
    // difference and the new list does become current.
    return SetPSearchListAsActive();
}

bool Y_Uc_DorvFAuftragAuswaehlen::SucheFAuftragQueryListe(const Y_DorvFAuftragSearchPattern& pattern)
{
    Y_LStringW sql;
    if (!pattern.GetSQLStatement(sql)) return false;
    // The loaded list is used as it is; unlike the pattern search, no filter in memory follows.
    ListPtr liste = Search(sql);
    if (!liste) return false;
    MakeCurrent(nullptr);
    m_model->SetFAuftragQueryListe(liste.get());
    m_queryListe = std::move(liste);
    return SetQueryListAsActive();
}

bool Y_Uc_DorvFAuftragAuswaehlen::SucheFAuftragTreeListe(const Y_DorvFAuftragTreePattern& pattern)
{
    Y_LStringW sql;
    if (!pattern.GetSQLStatement(sql)) return false;
    ListPtr liste = Search(sql);
    // Up to here nothing has changed, so a failed search leaves the earlier tree list and the
    // current list in place.
    if (!liste) return false;
    MakeCurrent(nullptr);
    m_model->SetFAuftragTreeListe(liste.get());
    m_treeListe = std::move(liste);
    return SetTreeListAsActive();
}

bool Y_Uc_DorvFAuftragAuswaehlen::SetFAuftragInQueryListe(const Y_ID& id)
{
    if (!GetWorkSpace()) return false;
    Y_WaitIndicator wait(0);
    // A search by example with a prototype that carries just the id. MultiFind is used rather than
    // Find because the query list needs a sequence it can own.
    const Y_DorvFertigungsAuftrag prototype(id);
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsAuftrag::GetStdFetchSize(), false);
    if (!dynamic_cast<Y_DorvFertigungsAuftragListe*>(found.get())) return false;
    MakeCurrent(nullptr);
    ListPtr liste(static_cast<Y_DorvFertigungsAuftragListe*>(found.release()));
    m_model->SetFAuftragQueryListe(liste.get());
    m_queryListe = std::move(liste);
    return SetQueryListAsActive();
}

bool Y_Uc_DorvFAuftragAuswaehlen::ResetFAuftragPSearchListe()
{
    // Compared before the reset, while the pointer still names a living list. If the tree list is
    // current, it stays current and only the pattern-search list goes.
    if (m_currentListe == m_pSearchListe.get()) MakeCurrent(nullptr);
    if (m_model) m_model->SetFAuftragPSearchListe(nullptr);
    m_pSearchListe.reset();
    // The selection is not tied to a list, so it is cleared whichever list its ids were chosen
    // from.
    SetSelectedFAuftrag();
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::ResetFAuftragQueryListe()
{
    if (m_currentListe == m_queryListe.get()) MakeCurrent(nullptr);
    if (m_model) m_model->SetFAuftragQueryListe(nullptr);
    m_queryListe.reset();
    SetSelectedFAuftrag();
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::ResetFAuftragTreeListe()
{
    // If no tree search has run and nothing is current, both sides are null and the call merely
    // repeats the empty state.
    if (m_currentListe == m_treeListe.get()) MakeCurrent(nullptr);
    if (m_model) m_model->SetFAuftragTreeListe(nullptr);
    m_treeListe.reset();
    SetSelectedFAuftrag();
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::SetPSearchListAsActive()
{
    // A list that is already current is not handed over again; RefreshData is the way to make the
    // model take a list whose orders have changed.
    if (m_currentListe != m_pSearchListe.get()) MakeCurrent(m_pSearchListe.get());
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::SetQueryListAsActive()
{
    // Before a query has run the member is empty, and this call leaves no list current.
    if (m_currentListe != m_queryListe.get()) MakeCurrent(m_queryListe.get());
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::SetTreeListAsActive()
{
    if (m_currentListe != m_treeListe.get()) MakeCurrent(m_treeListe.get());
    return true;
}

// Treats the three lists alike through a table. With 2 and all lists filled, the tree list is
// dropped, the query is repeated and the pattern-search list is dropped. A number that matches no
// entry drops all three.
bool Y_Uc_DorvFAuftragAuswaehlen::ReloadFAuftragData(int listNumber)
{
    if (!m_model) return true;
    struct Entry {
        int number;
        // Points at the member itself, so a reset through it empties the use case's own list.
        ListPtr* liste;
        void (Y_Pac_Model_DorvFAuftragAuswaehlen::*hand)(Y_DorvFertigungsAuftragListe*);
        bool (Y_Pac_Model_DorvFAuftragAuswaehlen::*repeat)();
    };
    using M = Y_Pac_Model_DorvFAuftragAuswaehlen;
    const Entry entries[] = {
        {TreeListe, &m_treeListe, &M::SetFAuftragTreeListe, &M::RepeatTreeQuery},
        {QueryListe, &m_queryListe, &M::SetFAuftragQueryListe, &M::RepeatQuery},
        {PSearchListe, &m_pSearchListe, &M::SetFAuftragPSearchListe, &M::RepeatPSearch},
    };
    for (const Entry& e : entries) {
        // A list that was never filled is skipped, so its search is not repeated even when its
        // number is asked for.
        if (!*e.liste) continue;
        if (e.number == listNumber) {
            (m_model.get()->*e.repeat)();
        } else {
            // The current pointer and the model let go first; the reset two lines on deletes the
            // list they were pointing at.
            if (m_currentListe == e.liste->get()) MakeCurrent(nullptr);
            (m_model.get()->*e.hand)(nullptr);
            e.liste->reset();
        }
    }
    return true;
}

// Hands the model the same pointers again after orders inside the lists have changed. Empty lists
// are left out, and neither the current list nor the selection is touched.
bool Y_Uc_DorvFAuftragAuswaehlen::RefreshData()
{
    if (!m_model) return true;
    if (m_queryListe) m_model->SetFAuftragQueryListe(m_queryListe.get());
    if (m_pSearchListe) m_model->SetFAuftragPSearchListe(m_pSearchListe.get());
    if (m_treeListe) m_model->SetFAuftragTreeListe(m_treeListe.get());
    return true;
}

// ---- selection ----

bool Y_Uc_DorvFAuftragAuswaehlen::FAuftragAuswaehlen(const Y_Yid_Array& ids)
{
    // The ids are taken over unchecked; whether an order still exists shows only when the ids are
    // looked up.
    SetSelectedFAuftrag(ids);
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::KeinFAuftragAusgewaehlt()
{
    SetSelectedFAuftrag();
    return true;
}

void Y_Uc_DorvFAuftragAuswaehlen::SetSelectedFAuftrag(const Y_ID& id)
{
    m_selected.RemoveAll();
    m_selected.Add(id);
}

bool Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftragID(Y_ID& id) const
{
    // On false the caller's id keeps its old value.
    if (m_selected.IsEmpty()) return false;
    id = m_selected.GetAt(0);
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftragID(Y_Yid_Array& ids) const
{
    // Overwrites the caller's array and succeeds with an empty selection too, unlike the form for
    // a single id.
    ids = m_selected;
    return true;
}

Y_DorvFertigungsAuftrag* Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftrag() const
{
    // An empty selection is a normal state and gives null without a message; only an id that finds
    // no order is reported.
    if (m_selected.IsEmpty() || !GetWorkSpace()) return nullptr;
    const Y_DorvFertigungsAuftrag prototype(m_selected.GetAt(0));
    auto* fAuftrag = dynamic_cast<Y_DorvFertigungsAuftrag*>(GetWorkSpace()->Find(&prototype));
    if (!fAuftrag) {
        Y_Error error;
        error.AddTailErrKey(KeyNotFound);
        YGetActiveErrorHandler()->ReportError(error);
    }
    return fAuftrag;
}

IStorableListe* Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftragListe()
{
    // One member list is refilled on each call, so a pointer kept from an earlier call shows the
    // new content. Code that may trigger another call must copy the orders first.
    m_selectedFAuftraege.RemoveAll();
    if (!GetWorkSpace()) return &m_selectedFAuftraege;
    for (int i = 0; i < m_selected.GetSize(); ++i) {
        const Y_DorvFertigungsAuftrag prototype(m_selected.GetAt(i));
        if (auto* fAuftrag = dynamic_cast<Y_DorvFertigungsAuftrag*>(GetWorkSpace()->Find(&prototype))) {
            m_selectedFAuftraege.AddTail(fAuftrag);
        } else {
            Y_Error error;
            error.AddTailErrKey(KeyNotFound);
            YGetActiveErrorHandler()->ReportError(error);
        }
    }
    return &m_selectedFAuftraege;
}

bool Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftrag(std::unique_ptr<Y_ExchangeItem>& item)
{
    auto sequence = std::make_unique<Y_ExchangeItemSequence>("fauftragliste");
    Y_ExchangeItemSequence* liste = sequence.get();
    // The caller owns the sequence from here on. The plain pointer stays good, since moving a
    // unique_ptr does not move the object.
    item = std::move(sequence);
    Y_WaitIndicator wait(0);
    IStorableListe* selected = GetSelectedFAuftragListe();
    for (int i = 0; i < selected->GetCount(); ++i) {
        const auto* fAuftrag = dynamic_cast<const Y_DorvFertigungsAuftrag*>(selected->GetAt(i));
        if (!fAuftrag) continue;
        auto entry = std::make_unique<Y_ExchangeItemClass>("fauftragid");
        fAuftrag->FillSelectedFAuftrag(entry.get(), nullptr);
        liste->AddItem(std::move(entry));
        // Stops after the first entry really added. With ids A and B selected and A no longer
        // stored, A is already missing from the list, so B becomes the single entry.
        if (m_singleSelection) break;
    }
    return true;
}

std::vector<Y_DorvFertigungsAuftrag*> Y_Uc_DorvFAuftragAuswaehlen::SelectedOrders()
{
    // Copied first: a command takes orders out of the lists while it runs.
    std::vector<Y_DorvFertigungsAuftrag*> orders;
    IStorableListe* selected = GetSelectedFAuftragListe();
    for (int i = 0; i < selected->GetCount(); ++i)
        if (auto* a = dynamic_cast<Y_DorvFertigungsAuftrag*>(selected->GetAt(i))) orders.push_back(a);
    return orders;
}

// ---- commands ----

bool Y_Uc_DorvFAuftragAuswaehlen::BearbeiteFAuftrag()
{
    Y_Uc_DorvFAuftragBearbeiten* bearbeiten = FAuftragBearbeiten();
    if (!bearbeiten) return false;
    Y_DorvFertigungsAuftrag* fAuftrag = GetSelectedFAuftrag();
    if (!fAuftrag) return false;
    // The lock comes last, so the earlier returns have nothing to release. It uses the edit use
    // case's own key and is given back whether or not the edit succeeded.
    if (!StartDataAccess(fAuftrag->GetYid().Get(), Y_Uc_DorvFAuftragBearbeiten::LockKey, true, RetryReport)) return false;
    const bool result = bearbeiten->BearbeiteFAuftrag(fAuftrag);
    EndDataAccess();
    return result;
}

bool Y_Uc_DorvFAuftragAuswaehlen::AskUserForDeleteFAuftrag(bool single) const
{
    const Y_LStringW text = YGetResource()->GetText(single ? KeyDeleteSingle : KeyDeleteMulti, {});
    Y_MessageBox box(text, Y_LStringW(), Y_MessageBox::IconQuestion, Y_MessageBox::ButtonsYesNo);
    return box.RunModal() == Y_MessageBox::AnswerYes;
}

// False means only that the edit use case is missing. A declined question or a failed order still
// gives true and is read from m_outcome: if two of three orders are deleted, done is 2 and failed
// has one entry.
bool Y_Uc_DorvFAuftragAuswaehlen::LoescheFAuftraege()
{
    m_outcome = Outcome();
    const std::vector<Y_DorvFertigungsAuftrag*> orders = SelectedOrders();
    if (orders.empty()) return true;
    m_outcome.asked = true;
    m_outcome.confirmed = AskUserForDeleteFAuftrag(orders.size() == 1);
    if (!m_outcome.confirmed) return true;
    Y_Uc_DorvFAuftragBearbeiten* bearbeiten = FAuftragBearbeiten();
    if (!bearbeiten) {
        ReportNotRegistered(KeyDelete);
        return false;
    }
    Y_WaitIndicator wait(0);
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // The bar appears above the threshold, not at it: 500 orders run without one, 501 get one. It
    // moves one step per order, failed ones included.
    if (static_cast<int>(orders.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(orders.size()));
    }
    Y_Error collected;
    collected.MitSammelModus();
    Y_Yid_Array deleted;
    {
        Y_ErrorHandlerCookie cookie(collected);
        for (Y_DorvFertigungsAuftrag* fAuftrag : orders) {
            // Copied before the deletion, because the order may be gone when a failure has to be
            // recorded.
            const Y_LStringW nummer = fAuftrag->GetFAuftragNr();
            Y_Error own;
            own.MitSammelModus();
            bool ok = false;
            {
                // Errors go to own only inside this block. When it ends, the handler for collected
                // is active again, so the report further down lands there.
                Y_ErrorHandlerCookie perOrder(own);
                ok = bearbeiten->LoescheFAuftrag(fAuftrag, deleted, m_pSearchListe.get());
            }
            if (ok) ++m_outcome.done;
            else m_outcome.failed.emplace_back(nummer, own.ToText());
            if (!own.IsEmpty()) YGetActiveErrorHandler()->ReportError(own);
            if (progress) progress->StepIt();
        }
    }
    // Done after the outer cookie has ended, so the summary reaches the caller's handler and not
    // collected itself.
    if (!collected.IsEmpty()) {
        collected.AddHeadErrKey(KeySomeNotDeleted);
        YGetActiveErrorHandler()->ReportError(collected);
    }
    // Runs after partial failure as well: deleted holds the ids that have to leave the lists,
    // whatever happened to the others.
    RemoveFAuftraegeFromListView(deleted);
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::RemoveFAuftraegeFromListView(const Y_Yid_Array& ids)
{
    // A deleted order leaves every list: the three result lists (the edit use case took it out of
    // the pattern-search list already; taking it out again does no harm) and the selection.
    bool fromTree = false, fromQuery = false, fromPSearch = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (m_treeListe && m_treeListe->RemoveElement(ids.GetAt(i))) fromTree = true;
        if (m_queryListe && m_queryListe->RemoveElement(ids.GetAt(i))) fromQuery = true;
        if (m_pSearchListe && m_pSearchListe->RemoveElement(ids.GetAt(i))) fromPSearch = true;
    }
    // Since the order may have left this list earlier, RemoveElement can return false although the
    // list did change. An existing list is therefore always handed to the model again.
    if (m_pSearchListe) fromPSearch = true;
    // This list holds plain pointers to orders, so it is emptied before someone reads one that has
    // been deleted.
    if (!ids.IsEmpty()) m_selectedFAuftraege.RemoveAll();
    if (fromTree || fromQuery || fromPSearch) {
        SetSelectedFAuftrag();
        if (m_model) {
            if (fromTree) m_model->SetFAuftragTreeListe(m_treeListe.get());
            if (fromQuery) m_model->SetFAuftragQueryListe(m_queryListe.get());
            if (fromPSearch) m_model->SetFAuftragPSearchListe(m_pSearchListe.get());
        }
    } else if (!ids.IsEmpty()) {
        // Deleted while in no list: the selection still must not name it.
        Y_Yid_Array kept;
        for (int i = 0; i < m_selected.GetSize(); ++i)
            if (!ids.Contains(m_selected.GetAt(i))) kept.Add(m_selected.GetAt(i));
        // Only the deleted ids go: with 5, 6 and 7 selected and 6 deleted, 5 and 7 stay selected.
        m_selected = kept;
    }
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::ReaktiviereFAuftrag()
{
    return ChangeFunction(false);
}

bool Y_Uc_DorvFAuftragAuswaehlen::SchliesseFAuftragAb()
{
    return ChangeFunction(true);
}

// Closes or reactivates order by order. The question comes only when closing with notification
// enabled; otherwise asked stays false and confirmed keeps its default of true.
bool Y_Uc_DorvFAuftragAuswaehlen::ChangeFunction(bool schliessen)
{
    m_outcome = Outcome();
    const std::vector<Y_DorvFertigungsAuftrag*> orders = SelectedOrders();
    if (schliessen && IsFAuftragNotifyEnabled()) {
        Y_MessageBox box(YGetResource()->GetText(KeyCloseNupa, {}), Y_LStringW(), Y_MessageBox::IconQuestion,
                         Y_MessageBox::ButtonsYesNo);
        m_outcome.asked = true;
        // Only an explicit yes closes: a dialog closed without an answer closes nothing.
        m_outcome.confirmed = box.RunModal() == Y_MessageBox::AnswerYes;
        if (!m_outcome.confirmed) return true;
    }
    Y_WaitIndicator wait(0);
    Y_ErrorLog log;
    Y_Uc_DorvFAuftragBearbeiten* bearbeiten = FAuftragBearbeiten();
    if (!bearbeiten) {
        ReportNotRegistered(schliessen ? KeyClose : KeyReactivate);
        return false;
    }
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    if (static_cast<int>(orders.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(orders.size()));
    }
    for (Y_DorvFertigungsAuftrag* fAuftrag : orders) {
        Y_Error error;
        error.SetSammelModus(true);
        bool ok = false;
        {
            Y_ErrorHandlerCookie cookie(error);
            ok = schliessen ? bearbeiten->SchliesseFAuftragAb(fAuftrag, error) : bearbeiten->ReaktiviereFAuftrag(fAuftrag, error);
        }
        // Stricter than deleting: an order that returns true but left a message counts as failed,
        // with that message as its reason.
        if (ok && error.IsEmpty()) ++m_outcome.done;
        else m_outcome.failed.emplace_back(fAuftrag->GetFAuftragNr(), error.ToText());
        if (!error.IsEmpty()) log.AddError(error);
        if (progress) progress->StepIt();
    }
    if (!log.IsEmpty()) ReportErrorLog(schliessen ? TitleAbschliessen : TitleReaktivieren, log);
    // Also runs after failures, because the orders that did succeed have changed inside the lists.
    RefreshData();
    return true;
}

// Resets order by order like ChangeFunction, but asks nothing and reports each failed order by
// itself instead of in one log.
bool Y_Uc_DorvFAuftragAuswaehlen::ResetFAuftragDruckStatus()
{
    m_outcome = Outcome();
    const std::vector<Y_DorvFertigungsAuftrag*> orders = SelectedOrders();
    Y_WaitIndicator wait(0);
    Y_Uc_DorvFAuftragBearbeiten* bearbeiten = FAuftragBearbeiten();
    if (!bearbeiten) {
        ReportNotRegistered(KeyResetDruckStatus);
        return false;
    }
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    if (static_cast<int>(orders.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(orders.size()));
    }
    for (Y_DorvFertigungsAuftrag* fAuftrag : orders) {
        Y_Error error;
        error.MitSammelModus();
        bool ok = false;
        {
            Y_ErrorHandlerCookie cookie(error);
            ok = bearbeiten->ResetFAuftragDruckStatus(fAuftrag);
        }
        if (ok && error.IsEmpty()) {
            ++m_outcome.done;
        } else {
            // The reason is taken before the heading is added, so the outcome holds the cause
            // alone while the reported error also names the order.
            m_outcome.failed.emplace_back(fAuftrag->GetFAuftragNr(), error.ToText());
            error.AddHeadErrKey(KeyDruckStatusNichtReset, {fAuftrag->GetFAuftragNr()});
            YGetActiveErrorHandler()->ReportError(error);
        }
        if (progress) progress->StepIt();
    }
    RefreshData();
    return true;
}

bool Y_Uc_DorvFAuftragAuswaehlen::ResetSelectionForNewFAuftrag()
{
    // The use case for new orders keeps its own selection, so the request is passed on and the
    // selection here stays as it is.
    auto* neu = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragNeuAnlegen"));
    if (!neu) {
        Y_Error error;
        error.AddTailDetailError(Y_LStringW("Y_Uc_DorvFAuftragNeuAnlegen") + " not registered");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    neu->ResetBelegSelection();
    return true;
}
