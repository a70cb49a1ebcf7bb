#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "Dorv/model/YDorvFPlanung.h"

class Y_Pac_Basis;

// The model of one planning column's dialog, without a use case: it owns the column under edit
// (given with SetDorvPlanung) and a copy of its filter for the filter editor. Without a column the
// getters answer empty values (colours (0, 0, 0, 255)) and the setters and the save do nothing.
class DORV_EXPORT Y_Pac_Model_DorvFPlanung : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFPlanung)
public:
    // The parent presentation is not used.
    explicit Y_Pac_Model_DorvFPlanung(Y_Pac_Basis* parent = nullptr);
    ~Y_Pac_Model_DorvFPlanung() override;

    // Takes the column over (null: none); its filter becomes the filter under edit.
    void SetDorvPlanung(std::unique_ptr<Y_DorvFPlanung> column);
    // Everything but the id into the target; false without a column or target.
    bool GetDorvPlanung(Y_DorvFPlanung* target) const;
    Y_QueryObject& GetDorvPlanung_FilterForChange() { return m_filter; }
    // The column takes the filter under edit; false without a column.
    bool SaveDorvPlanung();
    void ResetDorvPlanung();
    const Y_DorvFPlanung* GetColumn() const { return m_column.get(); }

    void GetFilterDisplayables(Y_ListViewColumnDefArray& columns) const;
    void GetFilterItemListe(Y_ListItemList& list) const;
    bool GetPlanungsEinheitenListe(Y_String_Array& list) const;

    Y_LStringW GetKey() const { return m_column ? m_column->GetKey() : Y_LStringW(); }
    void SetKey(const Y_LStringW& v) { if (m_column) m_column->SetKey(v); }
    Y_LStringW GetBezeichnung() const { return m_column ? m_column->GetBezeichnung() : Y_LStringW(); }
    void SetBezeichnung(const Y_LStringW& v) { if (m_column) m_column->SetBezeichnung(v); }
    Y_LStringW GetAufzaehlungFilter() const { return m_column ? m_column->GetAufzaehlungFilter() : Y_LStringW(); }
    void SetAufzaehlungFilter(const Y_LStringW& v) { if (m_column) m_column->SetAufzaehlungFilter(v); }
    Y_LStringW GetPlanungsEinheit() const { return m_column ? m_column->GetPlanungsEinheit() : Y_LStringW(); }
    void SetPlanungsEinheit(const Y_LStringW& v) { if (m_column) m_column->SetPlanungsEinheit(v); }
    int GetMaxFAMenge() const { return m_column ? m_column->GetMaxFAMenge() : 0; }
    void SetMaxFAMenge(int v) { if (m_column) m_column->SetMaxFAMenge(v); }
    int GetMaxTEMenge() const { return m_column ? m_column->GetMaxTEMenge() : 0; }
    void SetMaxTEMenge(int v) { if (m_column) m_column->SetMaxTEMenge(v); }
    int GetMaxHIMenge() const { return m_column ? m_column->GetMaxHIMenge() : 0; }
    void SetMaxHIMenge(int v) { if (m_column) m_column->SetMaxHIMenge(v); }
    int GetTeilMenge() const { return m_column ? m_column->GetTeilMenge() : 0; }
    void SetTeilMenge(int v) { if (m_column) m_column->SetTeilMenge(v); }
    Y_RGBA_Value GetRGB_FarbeFAMenge() const { return m_column ? m_column->GetRGB_FarbeFAMenge() : NoColour(); }
    void SetRGB_FarbeFAMenge(const Y_RGBA_Value& v) { if (m_column) m_column->SetRGB_FarbeFAMenge(v); }
    Y_RGBA_Value GetRGB_FarbeTEMenge() const { return m_column ? m_column->GetRGB_FarbeTEMenge() : NoColour(); }
    void SetRGB_FarbeTEMenge(const Y_RGBA_Value& v) { if (m_column) m_column->SetRGB_FarbeTEMenge(v); }
    Y_RGBA_Value GetRGB_FarbeHIMenge() const { return m_column ? m_column->GetRGB_FarbeHIMenge() : NoColour(); }
    void SetRGB_FarbeHIMenge(const Y_RGBA_Value& v) { if (m_column) m_column->SetRGB_FarbeHIMenge(v); }

private:
    static Y_RGBA_Value NoColour();

    std::unique_ptr<Y_DorvFPlanung> m_column;
    Y_QueryObject m_filter;
};
