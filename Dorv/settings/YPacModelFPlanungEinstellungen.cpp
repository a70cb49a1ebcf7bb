/*
 * Edits a detached list of planning columns and writes it back to the use case's record as a
 * whole. GetDorvFPlanungListe makes the working list, so it has to come before inserting,
 * selecting by id, moving or saving. A new column starts outside the list in m_new and passes into
 * it on insert, while m_cur points to the current column in either place. Resetting drops the list
 * with its edits, and the next list request copies the record again.
 */
#include "Dorv/settings/YPacModelFPlanungEinstellungen.h"

#include "Dorv/settings/YUcFPlanungEinstellungen.h"

Y_Pac_Model_FPlanungEinstellungen::Y_Pac_Model_FPlanungEinstellungen(Y_Uc_FPlanungEinstellungen* useCase)
    : Y_Model_Basis(useCase), m_uc(useCase)
{
}

Y_Pac_Model_FPlanungEinstellungen::~Y_Pac_Model_FPlanungEinstellungen() = default;

void Y_Pac_Model_FPlanungEinstellungen::GetDorvFPlanungDisplayables(Y_ListViewColumnDefArray& columns) const
{
    columns.Add("DORV_SPALTENNAME", 80, 0);
    columns.Add("BEZEICHNUNG", 200, 0);
    columns.Add("DORV_SPALTENWERT", 100, 0);
}

bool Y_Pac_Model_FPlanungEinstellungen::FetchWorkingList()
{
    // An existing working list is kept, so asking for the rows again does not lose edits.
    if (m_liste) return true;
    if (!m_uc) return false;
    m_record = m_uc->GibFPlanungEinstellungen(nullptr);
    if (!m_record) return false;
    m_liste = m_record->GetFPlanungListe()->CreateCopy();
    return m_liste != nullptr;
}

bool Y_Pac_Model_FPlanungEinstellungen::GetDorvFPlanungListe(Y_ListItemList& list)
{
    if (!FetchWorkingList()) return false;
    list.RemoveAll();
    for (int i = 0; i < m_liste->Anzahl(); ++i) {
        const Y_DorvFPlanung* def = m_liste->GetElementByIdx(i);
        auto item = std::make_unique<Y_ListItem>(def->GetKey());
        item->SetData(def->GetYid());
        item->SetText(1, def->GetBezeichnung());
        item->SetText(2, def->GetPlanungsEinheit());
        list.AddTail(std::move(item));
    }
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::IsInList(const Y_DorvFPlanung* def) const
{
    return def && m_liste && m_liste->IndexOf(def) >= 0;
}

bool Y_Pac_Model_FPlanungEinstellungen::CreateDorvFPlanung()
{
    Y_DorvFPlanungListe maker;
    m_new = maker.CreateFPlanung();
    m_cur = m_new.get();
    return m_cur != nullptr;
}

bool Y_Pac_Model_FPlanungEinstellungen::InsertDorvFPlanung()
{
    if (!m_liste || !m_new || m_cur != m_new.get()) return false;
    // The move empties m_new but m_cur keeps the address: the column stays current, now owned by
    // the list, and a second insert or a RemoveDorvFPlanung is refused.
    m_liste->AddTail(std::move(m_new));
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::RemoveDorvFPlanung()
{
    if (!m_new || m_cur != m_new.get()) return false;
    m_new.reset();
    m_cur = nullptr;
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::DeleteDorvFPlanung()
{
    if (!m_liste || !m_cur) return false;
    Y_ListPos position = -1;
    // A matching id is not enough, the pointer must match too, so a new column outside the list
    // does not remove a member with the same id.
    if (!m_liste->pFindKey(m_cur->GetYid(), position) || m_liste->GetElementByIdx(position) != m_cur) return false;
    m_liste->RemoveAt(position);
    m_cur = nullptr;
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::SetCurDorvFPlanung(const Y_ID& id)
{
    Y_ListPos position = -1;
    Y_DorvFPlanung* def = m_liste ? m_liste->pFindKey(id, position) : nullptr;
    // Returns before m_new is touched, so an unknown id leaves the current column as it was.
    if (!def) return false;
    m_new.reset();
    m_cur = def;
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::SetCurDorvFPlanung()
{
    m_new.reset();
    m_cur = nullptr;
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::MoveUpDorvFPlanung(int& index)
{
    const int count = m_liste ? m_liste->Anzahl() : 0;
    if (count < 2 || index < 1 || index >= count) return false;
    m_liste->SwapElements(index - 1, index);
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::MoveDownDorvFPlanung(int& index)
{
    const int count = m_liste ? m_liste->Anzahl() : 0;
    // With four columns, index 2 can still move down, while index 3 is the last and is refused.
    if (index < 0 || index >= count - 1) return false;
    m_liste->SwapElements(index, index + 1);
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::ResetDorvFPlanungListe()
{
    // Has to run before the reset, since IsInList searches m_liste. A new column held in m_new
    // stays current.
    if (IsInList(m_cur)) m_cur = nullptr;
    m_liste.reset();
    return true;
}

bool Y_Pac_Model_FPlanungEinstellungen::SaveFPlanungEinstellungen()
{
    if (!m_uc || !m_record || !m_liste) return false;
    m_record->SetFPlanungListe(m_liste.get());
    return m_uc->SpeichereFPlanungEinstellungen(m_record);
}
