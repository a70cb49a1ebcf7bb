/*
 * Fills a list of positions from query patterns and lends it to the model, while the use case
 * stays its owner. Search turns a pattern into a list, the two Choose methods install or extend
 * the query list, and Announce passes it on. The active list is a second pointer to the same
 * object, so a replacement first goes through ResetDorvFPositionQueryListe, which clears the
 * borrowed pointers before the list is freed. The selection is independent of these lists: it
 * holds ids, which become positions when the workspace is asked for them.
 */
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"

#include "Dorv/orders/YPacModelDorvFPositionAuswaehlen.h"
#include "Dorv/patterns/YDorvFPositionQueryPattern.h"
#include "YUI32U.h"

Y_Uc_DorvFPositionAuswaehlen::Y_Uc_DorvFPositionAuswaehlen(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    m_model = std::make_unique<Y_Pac_Model_DorvFPositionAuswaehlen>(this);
}

// Only the workspace is taken from the other object; its selection and its sorting flag are not
// carried over.
Y_Uc_DorvFPositionAuswaehlen::Y_Uc_DorvFPositionAuswaehlen(const Y_Uc_DorvFPositionAuswaehlen& other)
    : Y_Uc_DorvFPositionAuswaehlen(other.GetWorkSpace())
{
}

Y_Uc_DorvFPositionAuswaehlen::~Y_Uc_DorvFPositionAuswaehlen()
{
    Destroy();
}

Y_Uc_Basis* Y_Uc_DorvFPositionAuswaehlen::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFPositionAuswaehlen(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFPositionAuswaehlen::Clone() const
{
    return std::make_unique<Y_Uc_DorvFPositionAuswaehlen>(GetWorkSpace());
}

bool Y_Uc_DorvFPositionAuswaehlen::IsInValid() const
{
    return Y_Uc_DorvBasis::IsInValid() || !m_model;
}

void Y_Uc_DorvFPositionAuswaehlen::Destroy()
{
    // The list goes first, while the model still exists and can have its pointers to the list
    // cleared.
    ResetDorvFPositionQueryListe();
    m_model.reset();
}

// ---- queries ----

std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFPositionAuswaehlen::Search(const Y_DorvFPositionQueryPattern& pattern)
{
    Y_LStringW sql;
    // A pattern that refuses to write its condition ends the search here, before the database is
    // asked.
    if (!GetWorkSpace() || !pattern.GetSQLStatement(sql)) return nullptr;
    const Y_DorvFertigungsPosition prototype;
    std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFindWhere(&prototype, sql, Y_DorvFertigungsPosition::GetStdFetchSize(), false);
    // The type is tested before release: when the cast fails, found still owns the sequence and
    // frees it, and the caller gets null just as for a failed search.
    if (!dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(static_cast<Y_DorvFertigungsPositionListe*>(found.release()));
}

void Y_Uc_DorvFPositionAuswaehlen::Announce()
{
    m_model->SetDorvFPositionQueryListe(m_queryListe.get());
    m_model->SetChanged("1");
}

bool Y_Uc_DorvFPositionAuswaehlen::ChooseDorvFPositionByQuery(const Y_DorvFPositionQueryPattern& pattern)
{
    Y_WaitIndicator wait(0);
    // Searched before the old list is dropped, because after the reset there would be nothing left
    // to fall back on.
    std::unique_ptr<Y_DorvFertigungsPositionListe> liste = Search(pattern);
    if (!liste) return false;
    // This also clears the active list if it was the old query list; the new one becomes active
    // only through SetQueryListAsActive.
    ResetDorvFPositionQueryListe();
    m_queryListe = std::move(liste);
    Announce();
    return true;
}

// For three queries the flags are first, none, last. If they find 4, 0 and 3 different positions,
// the list ends with 7 and is announced once. A single query sets both flags. Until the last call
// the model holds no query list, because the reset at the start took it away.
bool Y_Uc_DorvFPositionAuswaehlen::ChooseOrdertFPositionByQuery(const Y_DorvFPositionQueryPattern& pattern, bool first,
                                                                bool last)
{
    Y_WaitIndicator wait(0);
    std::unique_ptr<Y_DorvFertigungsPositionListe> liste = Search(pattern);
    if (first) {
        ResetDorvFPositionQueryListe();
        // A first query without result still starts the series with an empty list.
        m_queryListe = liste ? std::move(liste) : std::make_unique<Y_DorvFertigungsPositionListe>(GetWorkSpace());
    } else if (liste) {
        if (!m_queryListe) m_queryListe = std::make_unique<Y_DorvFertigungsPositionListe>(GetWorkSpace());
        // The records belong to the workspace: the result list only lends them to the query list.
        for (int i = 0; i < liste->GetAnzahl(); ++i)
            if (IStorable* position = liste->GetElement(i)) m_queryListe->AddElement(position, false);
        liste->RemoveAll();
    }
    // Runs even when the last query found nothing, so that what the earlier ones collected still
    // reaches the model.
    if (last && m_queryListe) Announce();
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::SetQueryListAsActive()
{
    // A borrowed pointer, null when there is no query list yet; the model is given the same value.
    m_activeListe = m_queryListe.get();
    if (m_model) m_model->SetDorvFPositionListe(m_activeListe);
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::ResetActiveList()
{
    m_activeListe = nullptr;
    if (m_model) m_model->SetDorvFPositionListe(nullptr);
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::ResetDorvFPositionDetailListe()
{
    m_activeListe = nullptr;
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::ResetDorvFPositionQueryListe()
{
    // Nobody may keep pointing at the list once it is gone.
    if (m_activeListe == m_queryListe.get()) ResetActiveList();
    if (m_model) {
        // Checked apart from m_activeListe, since ResetDorvFPositionDetailListe clears that
        // pointer without telling the model, which may then still hold the list.
        if (m_model->GetListe(Y_Pac_Model_DorvFPositionAuswaehlen::LeftListe) == m_queryListe.get())
            m_model->SetDorvFPositionListe(nullptr);
        m_model->SetDorvFPositionQueryListe(nullptr);
    }
    m_queryListe.reset();
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::RemoveDorvFPositionFromQueryLists(const Y_ID& id)
{
    bool removed = false;
    if (m_queryListe && m_queryListe->RemoveElement(id)) removed = true;
    // The active list can be the query list itself; the comparison keeps the id from being looked
    // up twice in one list.
    if (m_activeListe && m_activeListe != m_queryListe.get() && m_activeListe->RemoveElement(id)) removed = true;
    return removed;
}

// ---- selection ----

bool Y_Uc_DorvFPositionAuswaehlen::DorvFPositionAuswaehlen(const Y_Yid_Array& ids)
{
    SetSelectedDorvFPosition(ids);
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::KeineDorvFPositionAuswaehlen()
{
    SetSelectedDorvFPosition();
    return true;
}

void Y_Uc_DorvFPositionAuswaehlen::SetSelectedDorvFPosition(const Y_ID& id)
{
    m_selected.RemoveAll();
    m_selected.Add(id);
}

bool Y_Uc_DorvFPositionAuswaehlen::GetSelectedDorvFPositions(Y_Yid_Array& ids) const
{
    ids = m_selected;
    return true;
}

Y_DorvFertigungsPosition* Y_Uc_DorvFPositionAuswaehlen::GibGesuchtenDorvFPosition(const Y_ID& id, bool find)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    const Y_DorvFertigungsPosition prototype(id);
    IStorable* found = find ? GetWorkSpace()->Find(&prototype) : GetWorkSpace()->FindAndReload(&prototype);
    return dynamic_cast<Y_DorvFertigungsPosition*>(found);
}

// Appends in the order of the ids. An id without a position is left out and the result is still
// true, so a caller that needs all of them has to compare the counts.
bool Y_Uc_DorvFPositionAuswaehlen::LoadSelectedDorvFPosition(const Y_Yid_Array& ids, IStorableListe& liste, bool find)
{
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // With 500 ids there is no progress display, with 501 there is one, moved on one step per id
    // whether found or not.
    if (ids.GetSize() > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(ids.GetSize());
    }
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (Y_DorvFertigungsPosition* position = GibGesuchtenDorvFPosition(ids.GetAt(i), find)) liste.AddTail(position);
        if (progress) progress->StepIt();
    }
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::GetFAuftragPositionsStringArray(const Y_LStringW& fAuftragNr, Y_String_Array& lines)
{
    if (!GetWorkSpace()) return false;
    Y_DorvFertigungsPosition prototype;
    // The prototype carries the search: the order number is the criterion, the rank the sort
    // order.
    prototype.SetFAuftragNr(fAuftragNr);
    prototype.SetSortByFAuftragRang(true);
    const std::unique_ptr<IStorableSequenz> found =
        GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false);
    if (!found) return false;
    const Y_LStringW hint = YGetResource()->GetText(KeyHint, {});
    for (int i = 0; i < found->GetAnzahl(); ++i) {
        const auto* position = dynamic_cast<const Y_DorvFertigungsPosition*>(found->GetElement(i));
        if (!position) continue;
        Y_LStringW line;
        const Y_LStringW kind = YGetResource()->GetText(position->GetBelegArt().Get(), {});
        if (EvaluateString(line, hint, {kind, position->GetBelegNr().Get(), position->GetPosNr().Get()})) lines.Add(line);
    }
    return true;
}

// ---- configuration ----

bool Y_Uc_DorvFPositionAuswaehlen::SetChooserConfiguration(const X_Id& id, int flags, const Y_String_Array& texts)
{
    if (!m_model) return false;
    // A list found under the former configuration does not outlive it, even if the model then
    // refuses the new one.
    ResetDorvFPositionQueryListe();
    return m_model->SetChooserConfiguration(id, flags, texts);
}

bool Y_Uc_DorvFPositionAuswaehlen::ResetChooserConfiguration()
{
    return m_model && m_model->ResetChooserConfiguration();
}

bool Y_Uc_DorvFPositionAuswaehlen::SetChooserConfigurationForNupa(const Y_Yid_Array& belegIds)
{
    if (!m_model) return false;
    m_model->SetChooserConfiguration_NupaBelegListe(belegIds);
    return true;
}

bool Y_Uc_DorvFPositionAuswaehlen::ResetChooserConfigurationForNupa()
{
    if (!m_model) return false;
    m_model->ResetChooserConfigurationForNupa();
    return true;
}
