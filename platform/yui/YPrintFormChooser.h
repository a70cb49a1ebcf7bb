#pragma once
#include <memory>

#include "YAF32U.h"
#include "yui/YPrintForm.h"

// What a print asks of the chooser: the module and project whose forms may be chosen, the style of
// the print (0: the standard print) and the field definitions the form may use (lists read the
// fields of their rows, labels the variables of each label). The definitions are not owned.
class Y_PrintFormSettings {
public:
    void SetStyle(int style) { m_style = style; }
    int GetStyle() const { return m_style; }
    void SetModulname(const Y_LStringW& modul) { m_modul = modul; }
    const Y_LStringW& GetModulname() const { return m_modul; }
    void SetProjektname(const Y_LStringW& projekt) { m_projekt = projekt; }
    const Y_LStringW& GetProjektname() const { return m_projekt; }
    void SetFieldDefinition(const Y_FieldContainerDef* def) { m_fieldDef = def; }
    const Y_FieldContainerDef* GetFieldDefinition() const { return m_fieldDef; }
    void SetVarDefinition(const Y_FieldContainerDef* def) { m_varDef = def; }
    const Y_FieldContainerDef* GetVarDefinition() const { return m_varDef; }

private:
    int m_style = 0;
    Y_LStringW m_modul;
    Y_LStringW m_projekt;
    const Y_FieldContainerDef* m_fieldDef = nullptr;
    const Y_FieldContainerDef* m_varDef = nullptr;
};

// Lets the user choose the form of a print among the forms of the settings' project (the forms use
// case's, system form first): the responder is shown one row per form (name, kind) under the caption
// "YUI_PRINTFORM_CHOOSE".
class Y_PrintFormChooserDef : public IObject {
    Y_DECLARE_CLASSNAME(Y_PrintFormChooserDef)
public:
    static constexpr const char* KeyCaption = "YUI_PRINTFORM_CHOOSE";
    static constexpr const char* KeyNoForm = "YUI_ERR_PRINTFORM_NONE";   // module, project

    // The chosen form (the caller owns it), or null: when the user chose none (chosen stays false,
    // nothing is reported), when the project has no form, or when the chosen form names a field the
    // settings' definitions lack (both reported to the active error handler). Settings without a
    // definition leave the fields unchecked here; the print checks them again.
    std::unique_ptr<IPrintForm> ChoosePrintForm(bool& chosen, Y_PrintFormSettings& settings) const;
};
