/*
 * Installs the two system forms for production orders and turns lists of orders into a PDF print
 * or an export file. Printing and exporting take the same path: they fetch the locally kept field
 * definition, copy it, hand the copy and the orders to a framework controller, and record the
 * output file only on success. The definitions are built on first demand by one shared helper and
 * then stay with the instance. Label forms receive the definition as variables and list forms as
 * fields, both in the designer settings and in the print itself.
 */
#include "Dorv/orders/YUcDorvFAuftragFieldServices.h"

#include "Dorv/model/YDorvEnum.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"

namespace {

// Declared ahead because the slot takes the addresses of both functions while their bodies use the
// slot. constinit makes the compiler reject a slot that would need initialising at run time, so it
// does not depend on the start-up order of other globals.
void ReleaseChooser(bool calledByManager);
void ReportChooser(Y_Report& report);
constinit Y_SingletonSlot<Y_PrintFormChooserDef> s_chooser(&ReleaseChooser, DorvModulNameText, &ReportChooser);
void ReleaseChooser(bool calledByManager) { s_chooser.Release(calledByManager); }
void ReportChooser(Y_Report& report) { DorvReportSingleton(report, s_chooser.Peek()); }

}  // namespace

Y_Uc_DorvFAuftragFieldServices::Y_Uc_DorvFAuftragFieldServices(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace) {}

Y_Uc_DorvFAuftragFieldServices::~Y_Uc_DorvFAuftragFieldServices() = default;

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragFieldServices::Clone() const
{
    // Only the workspace is passed on: the clone builds its own definitions and starts without a
    // last output file.
    return std::make_unique<Y_Uc_DorvFAuftragFieldServices>(GetWorkSpace());
}

Y_PrintFormChooserDef* Y_Uc_DorvFAuftragFieldServices::GetPrintFormChooserDef() { return s_chooser.Get(); }

bool Y_Uc_DorvFAuftragFieldServices::CreateSystemEntries()
{
    // The item stays owned by this local, so the raw pointer is valid for the whole call below.
    const std::unique_ptr<Y_ExchangeItemClass> item = Y_InstallationInfo::Current().ToExchangeItem();
    return CreateSystemEntries(item.get());
}

bool Y_Uc_DorvFAuftragFieldServices::CreateSystemEntries(const Y_ExchangeItem* installationInfo)
{
    auto* forms = FindUseCase<Y_Uc_Forms>();
    if (!forms) {
        Y_Error error;
        error.AddTailDetailError("unable to retrieve registered UC " + Y_Uc_Forms::StaticClassName());
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Y_InstallationInfo installation;
    if (!installation.FromExchangeItem(installationInfo)) {
        Y_Error error;
        error.AddTailDetailError("error reading installation info");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Y_FileName list(installation.GetFormsPath());
    list.ChangeName(ListFormFile);
    list.ChangeExtension(ListFormExtension);
    // There is no undo across the two imports: when the list form succeeds and the label form
    // fails, the result is false although the list form was imported.
    if (!forms->ImportSystemForm(Y_ID(ListFormId), Modulname, ListFormName, IPrintForm::KindList, list)) return false;
    Y_FileName label(installation.GetFormsPath());
    label.ChangeName(LabelFormFile);
    label.ChangeExtension(LabelFormExtension);
    return forms->ImportSystemForm(Y_ID(LabelFormId), Modulname, LabelFormName, IPrintForm::KindLabel, label);
}

// The info counts only for the call that builds; once a definition is kept, a later call gets that
// one whatever info it passes. The returned pointer stays owned by this use case.
const Y_FieldContainerDef* Y_Uc_DorvFAuftragFieldServices::Build(std::unique_ptr<Y_FieldContainerDef>& kept,
                                                                 Y_FieldContainerDefInfo* info)
{
    if (kept) return kept.get();
    Y_WaitIndicator wait(0);
    auto def = std::make_unique<Y_FieldContainerDef>(FieldContainerKey, 0);
    // Moved into the kept slot only when complete, so a failed build is discarded and the slot
    // stays empty.
    if (Y_DorvFertigungsAuftrag::CreateFieldContainerDef(def.get(), info)) kept = std::move(def);
    return kept.get();
}

const Y_FieldContainerDef* Y_Uc_DorvFAuftragFieldServices::GetFAuftragFieldContainerDef(Y_FieldContainerDefInfo* info) const
{
    return Build(m_fieldContainerDef, info);
}

// A separate slot, so an info passed by a caller of the public getter cannot shape the fields used
// for printing and exporting.
const Y_FieldContainerDef* Y_Uc_DorvFAuftragFieldServices::GetLocalFAuftragFieldContainerDef(
    Y_FieldContainerDefInfo* info) const
{
    return Build(m_localFieldContainerDef, info);
}

bool Y_Uc_DorvFAuftragFieldServices::GetFormSettingsForLabels(Y_PrintFormSettings& settings) const
{
    const Y_FieldContainerDef* def = GetLocalFAuftragFieldContainerDef(nullptr);
    if (!def) return false;
    settings.SetModulname(Modulname);
    settings.SetProjektname(LabelFormName);
    // The settings get the kept definition itself, not a copy as in printing.
    settings.SetVarDefinition(def);
    return true;
}

bool Y_Uc_DorvFAuftragFieldServices::GetFormSettingsForLists(Y_PrintFormSettings& settings) const
{
    const Y_FieldContainerDef* def = GetLocalFAuftragFieldContainerDef(nullptr);
    if (!def) return false;
    settings.SetModulname(Modulname);
    settings.SetProjektname(ListFormName);
    settings.SetFieldDefinition(def);
    return true;
}

bool Y_Uc_DorvFAuftragFieldServices::DruckeFAuftragLabels(const IStorableListe& orders)
{
    return Drucke(orders, LabelFormName, "error printing fauftraglbel");
}

bool Y_Uc_DorvFAuftragFieldServices::DruckeFAuftragListe(const IStorableListe& orders)
{
    return Drucke(orders, ListFormName, "error printing fauftragliste");
}

bool Y_Uc_DorvFAuftragFieldServices::Drucke(const IStorableListe& orders, const char* projekt, const char* failureText)
{
    // Cleared first, so that after a failed or cancelled print the caller does not find the file
    // of an earlier one.
    m_lastOutput.Empty();
    const Y_FieldContainerDef* local = GetLocalFAuftragFieldContainerDef(nullptr);
    if (!local) {
        Y_Error error;
        error.AddTailDetailError(failureText);
        error.AddTailDetailError("no fields available");
        error.HandleErrors();
        return false;
    }
    // The chooser and the print work on a copy, which leaves the kept definition as built.
    // Declared before the settings and the form, it is also destroyed after them.
    const std::unique_ptr<Y_FieldContainerDef> copy = local->CreateCopy();
    Y_PrintFormSettings settings;
    settings.SetStyle(0);
    settings.SetModulname(Modulname);
    settings.SetProjektname(projekt);
    // Wrapping projekt in a string avoids comparing two addresses. "Dorv_FAuftragEtiketten" takes
    // the variables branch, "Dorv_FAuftragListe" the fields branch.
    if (Y_LStringW(projekt) == LabelFormName) settings.SetVarDefinition(copy.get());
    else settings.SetFieldDefinition(copy.get());
    bool chosen = false;
    const std::unique_ptr<IPrintForm> form = GetPrintFormChooserDef()->ChoosePrintForm(chosen, settings);
    if (!form) return false;

    Y_PrintJob job(YGetResource()->GetText(KeyCaption), form.get(), Y_PrintJob::DestinationPdf);
    Y_PrinterController controller;
    Y_FieldContainerInfo info(form->GetFormName());
    Y_Error errors;
    errors.MitSammelModus();
    // Only a cancellation that is the sole entry ends silently; if another error was collected
    // with it, the count is 2 and everything is reported.
    if (!controller.Print(job, copy.get(), orders, errors, &info)) {
        // No file chosen: the user stopped the print, there is nothing to tell.
        if (errors.GetCount() == 1 && errors.ContainsKey(Y_PrinterController::KeyCancelled)) return false;
        // A print that did not happen is said, and is no success.
        errors.AddHeadErrKey(KeyPrintFailed, {form->GetFormName()});
        errors.HandleErrors();
        return false;
    }
    m_lastOutput = job.GetOutputFile();
    return true;
}

bool Y_Uc_DorvFAuftragFieldServices::ExportiereFAuftrage(const IStorableListe& orders)
{
    m_lastOutput.Empty();
    const Y_FieldContainerDef* local = GetLocalFAuftragFieldContainerDef(nullptr);
    if (!local) {
        Y_Error error;
        error.AddTailDetailError("error exporting fauftragliste");
        error.AddTailDetailError("no fields available");
        error.HandleErrors();
        return false;
    }
    // As in printing, the controller gets a copy, so the next print or export starts from the
    // unchanged definition.
    const std::unique_ptr<Y_FieldContainerDef> copy = local->CreateCopy();
    Y_ExportController controller;
    if (!controller.DoStdExport(copy.get(), orders, nullptr)) return false;
    m_lastOutput = controller.GetOutputFile();
    return true;
}
