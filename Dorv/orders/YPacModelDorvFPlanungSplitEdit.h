#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YAF32U.h"

// The model of the dialog that splits a row of the planning grid: the count the person types and
// the validator that decides which counts the dialog takes (the host makes it for the row).
class DORV_EXPORT Y_Pac_Model_DorvFPlanungSplitEdit : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFPlanungSplitEdit)
public:
    Y_Pac_Model_DorvFPlanungSplitEdit() = default;
    ~Y_Pac_Model_DorvFPlanungSplitEdit() override = default;

    Y_LStringW GetNewValue() const { return m_newValue; }
    void SetNewValue(const Y_LStringW& value) { m_newValue = value; }
    Y_Validator* GetValidator() const { return m_validator.get(); }
    // Takes the validator over; the one held before is deleted.
    void SetValidator(std::unique_ptr<Y_Validator> validator)
    {
        if (validator.get() != m_validator.get()) m_validator = std::move(validator);
    }
    // Whether the typed count passes the validator (a dialog without validator takes any).
    bool IsNewValueValid(Y_LStringW& detail) const
    {
        return !m_validator || m_validator->Check(m_newValue, detail) == Y_Validator::Valid;
    }
    bool ReloadData() { return true; }
    bool RefreshData() { return true; }

private:
    std::unique_ptr<Y_Validator> m_validator;
    Y_LStringW m_newValue;
};
