#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"

// Puts production orders on paper and into export files through the framework's print forms: it
// installs the component's two system forms (the order list and the order labels), builds the
// print fields "FAUFTRAG" of an order that the forms and the export read, lets the user choose a
// form and prints, or exports, a given list of orders. The order selection calls it for the
// selected orders; the host calls the form settings when forms are edited.
class DORV_EXPORT Y_Uc_DorvFAuftragFieldServices : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFAuftragFieldServices)
public:
    static constexpr const char* FieldContainerKey = "FAUFTRAG";
    static constexpr const char* Modulname = "Dorv";
    static constexpr std::int64_t ListFormId = 32901;
    static constexpr std::int64_t LabelFormId = 32902;
    static constexpr const char* ListFormName = "Dorv_FAuftragListe";
    static constexpr const char* LabelFormName = "Dorv_FAuftragEtiketten";
    static constexpr const char* ListFormFile = "dorv_fauftrag_list";
    static constexpr const char* ListFormExtension = ".lsl";
    static constexpr const char* LabelFormFile = "dorv_fauftrag_label";
    static constexpr const char* LabelFormExtension = ".lbl";
    static constexpr const char* KeyCaption = "CAPTION_WND_FAUFTRAGDRUCKEN";
    static constexpr const char* KeyPrintFailed = "DORV_ERR_FAUFTRAG_DRUCK";

    explicit Y_Uc_DorvFAuftragFieldServices(IWorkSpace* workSpace);
    // Each instance owns its definitions: copying would share them.
    Y_Uc_DorvFAuftragFieldServices(const Y_Uc_DorvFAuftragFieldServices&) = delete;
    Y_Uc_DorvFAuftragFieldServices& operator=(const Y_Uc_DorvFAuftragFieldServices&) = delete;
    ~Y_Uc_DorvFAuftragFieldServices() override;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvFAuftragFieldServices(workSpace); }

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) override {}
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    // Imports the list form, then (only when that worked) the label form, from the installation's
    // forms folder; true when both were imported. Without an item the running installation's.
    bool CreateSystemEntries(const Y_ExchangeItem* installationInfo);
    bool CreateSystemEntries() override;

    // The print fields of an order, built on the first call and kept; null when they cannot be built
    // (the next call tries again).
    const Y_FieldContainerDef* GetFAuftragFieldContainerDef(Y_FieldContainerDefInfo* info) const;

    // The settings the form designer opens the forms with; false without a definition.
    bool GetFormSettingsForLabels(Y_PrintFormSettings& settings) const;
    bool GetFormSettingsForLists(Y_PrintFormSettings& settings) const;

    // Let the user choose a label (list) form and print the orders into a PDF file. False when no
    // form was chosen (nothing is said) or when the print failed (its reasons are shown). The file
    // written last is kept for the caller.
    bool DruckeFAuftragLabels(const IStorableListe& orders);
    bool DruckeFAuftragListe(const IStorableListe& orders);
    // The standard export of the orders (CSV or the exchange XML, as the user names the file).
    bool ExportiereFAuftrage(const IStorableListe& orders);
    const Y_FileName& GetLastOutputFile() const { return m_lastOutput; }

    // The module's one chooser of print forms, made on first use (also when several threads ask at
    // once) and released with the module's singletons.
    static Y_PrintFormChooserDef* GetPrintFormChooserDef();

protected:
    const Y_FieldContainerDef* GetLocalFAuftragFieldContainerDef(Y_FieldContainerDefInfo* info) const;

private:
    bool Drucke(const IStorableListe& orders, const char* projekt, const char* failureText);
    static const Y_FieldContainerDef* Build(std::unique_ptr<Y_FieldContainerDef>& kept, Y_FieldContainerDefInfo* info);

    mutable std::unique_ptr<Y_FieldContainerDef> m_fieldContainerDef;        // handed out to callers
    mutable std::unique_ptr<Y_FieldContainerDef> m_localFieldContainerDef;   // copied for each print and export
    Y_FileName m_lastOutput;
};
