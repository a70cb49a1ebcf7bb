#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvEinstellungen.h"
#include "YCS32U.h"

class Y_Pac_Basis;
class Y_Uc_DorvEinstellungen;

// The settings dialog's model: it edits a working copy of the module settings and saves it back.
// GetDorvEinstellungen takes the copy (again after every successful save). Without a copy the
// getters answer empty values and the setters and the save refuse.
class DORV_EXPORT Y_Pac_Model_DorvEinstellungen : public Y_YCSModel_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvEinstellungen)
public:
    static constexpr const char* KeyNoWorkingCopy = "DORV_ERR_EINSTELLUNGEN_NO_COPY";
    static constexpr const char* KeyTreeAnzKw = "DORV_ERR_EINSTELLUNGEN_TREEANZKW";

    // The parent presentation is not used.
    Y_Pac_Model_DorvEinstellungen(Y_Pac_Basis* parent, Y_Uc_DorvEinstellungen* useCase);
    ~Y_Pac_Model_DorvEinstellungen() override;
    Y_Pac_Model_DorvEinstellungen(const Y_Pac_Model_DorvEinstellungen&) = delete;
    Y_Pac_Model_DorvEinstellungen& operator=(const Y_Pac_Model_DorvEinstellungen&) = delete;

    bool GetDorvEinstellungen();
    bool HasWorkingCopy() const { return m_copy != nullptr; }
    // Saves the working copy. restartHint tells whether the week counts changed (the order tree
    // takes them at the next start). When the store fails the working copy stays for another
    // attempt and the settings stay as they are stored. Week counts outside 1 to 52 are refused.
    bool SpeichereDorvEinstellungen(bool& restartHint);

    bool LockDorvEinstellungen();
    bool UnlockDorvEinstellungen();
    bool ReloadData();
    bool RefreshData();

    // Whole numbers from 1 to 52; null when the installation gives no validator.
    std::unique_ptr<Y_Validator> CreateTreeAnzKwValidator() const;

    Y_LStringW GetBezeichnung() const;
    bool SetBezeichnung(const Y_LStringW& text);
    Y_LStringW GetEinstellungKey() const;
    bool SetEinstellungKey(const Y_LStringW& key);
    bool IstModulDoNotCare() const;
    bool SetModulDoNotCare(bool doNotCare);
    Y_LStringW GetExtFertigungPfad() const;
    bool SetExtFertigungPfad(const Y_LStringW& path);
    int GetTreeAnzKwAC() const;
    bool SetTreeAnzKwAC(int weeks);
    int GetTreeAnzKwBC() const;
    bool SetTreeAnzKwBC(int weeks);

private:
    // The working copy, or null after reporting that there is none.
    Y_DorvEinstellungen* Copy() const;
    template <class Change>
    bool Edit(Change change)
    {
        Y_DorvEinstellungen* copy = Copy();
        if (copy) change(*copy);
        return copy != nullptr;
    }
    bool CheckTreeAnzKw(const Y_DorvEinstellungen& copy) const;

    Y_Uc_DorvEinstellungen* m_useCase;   // not owned
    std::unique_ptr<Y_DorvEinstellungen> m_copy;
};
