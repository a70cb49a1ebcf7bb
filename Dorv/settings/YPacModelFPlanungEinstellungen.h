#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "YAF32U.h"

class Y_Uc_FPlanungEinstellungen;

// The list model of the planning-column dialog: a working list (a deep copy of the stored columns,
// made by the first list request) in which columns are added, changed, removed and ordered, and
// saved back as a whole.
//
// The current column is either a new one that is not in the list yet (the model owns it until it
// is inserted or removed) or a member of the working list (the list owns it). Every operation keeps
// it so: a column is never in the list twice, never destroyed while the list holds it, and never
// left pointing into a list that is gone.
class DORV_EXPORT Y_Pac_Model_FPlanungEinstellungen : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_FPlanungEinstellungen)
public:
    explicit Y_Pac_Model_FPlanungEinstellungen(Y_Uc_FPlanungEinstellungen* useCase);
    ~Y_Pac_Model_FPlanungEinstellungen() override;
    Y_Pac_Model_FPlanungEinstellungen(const Y_Pac_Model_FPlanungEinstellungen&) = delete;
    Y_Pac_Model_FPlanungEinstellungen& operator=(const Y_Pac_Model_FPlanungEinstellungen&) = delete;

    void GetDorvFPlanungDisplayables(Y_ListViewColumnDefArray& columns) const;
    // The rows of the working list (made on first request): key, description, unit; the id as data.
    bool GetDorvFPlanungListe(Y_ListItemList& list);
    const Y_DorvFPlanungListe* GetWorkingList() const { return m_liste.get(); }

    // A new current column with a fresh id, not in the list (a new column not inserted is dropped).
    bool CreateDorvFPlanung();
    // Appends the new current column to the working list; false when there is no working list, no
    // current column, or the current column is already in the list.
    bool InsertDorvFPlanung();
    bool UpdateDorvFPlanung() { return m_cur != nullptr; }
    // Drops a new current column that was not inserted; false for a column of the list.
    bool RemoveDorvFPlanung();
    // Removes the current column from the working list; false when it is not in it.
    bool DeleteDorvFPlanung();
    bool SetCurDorvFPlanung(const Y_ID& id);
    bool SetCurDorvFPlanung();
    Y_DorvFPlanung* GetCurDorvFPlanung() const { return m_cur; }
    Y_ID GetIdCurDorvFPlanung() const { return m_cur ? m_cur->GetYid() : Y_ID(); }
    // Swap the column at the index with its neighbour; false when there is none or the index names
    // no column.
    bool MoveUpDorvFPlanung(int& index);
    bool MoveDownDorvFPlanung(int& index);
    // Drops the working list (and a current column of it), so that the next request copies it anew.
    bool ResetDorvFPlanungListe();
    // The stored record takes copies of the working list's columns and is stored; the working list
    // stays. False without use case, record or working list, and when the store fails.
    bool SaveFPlanungEinstellungen();
    bool ReloadData() { return true; }
    bool RefreshData() { return true; }

private:
    bool FetchWorkingList();
    bool IsInList(const Y_DorvFPlanung* def) const;

    Y_Uc_FPlanungEinstellungen* m_uc;   // not owned
    Y_DorvFPlanungEinstellungen* m_record = nullptr;   // the use case's
    std::unique_ptr<Y_DorvFPlanungListe> m_liste;
    std::unique_ptr<Y_DorvFPlanung> m_new;   // the current column while it is not in the list
    Y_DorvFPlanung* m_cur = nullptr;
};
