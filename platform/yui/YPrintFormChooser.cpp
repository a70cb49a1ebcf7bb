/*
 * Lets the user pick one of a project's print forms and hands it over once its fields are checked.
 * The forms use case supplies the candidates and the responder asks; the row it returns is used as
 * the index into the candidates, so the question's rows must keep their order.
 */
#include "yui/YPrintFormChooser.h"

#include "yui/YResponder.h"
#include "yui/YUcForms.h"

std::unique_ptr<IPrintForm> Y_PrintFormChooserDef::ChoosePrintForm(bool& chosen, Y_PrintFormSettings& settings) const
{
    chosen = false;
    auto* forms = dynamic_cast<Y_Uc_Forms*>(YGetUcServer()->GetUseCase(Y_Uc_Forms::StaticClassName()));
    if (!forms) {
        Y_Error error;
        error.AddTailDetailError("unable to retrieve registered UC " + Y_Uc_Forms::StaticClassName());
        YGetActiveErrorHandler()->ReportError(error);
        return nullptr;
    }
    std::vector<std::unique_ptr<Y_PrintForm>> candidates = forms->GetForms(settings.GetModulname(), settings.GetProjektname());
    if (candidates.empty()) {
        Y_Error error;
        error.AddTailErrKey(KeyNoForm, {settings.GetModulname(), settings.GetProjektname()});
        YGetActiveErrorHandler()->ReportError(error);
        return nullptr;
    }
    Y_ChoiceQuestion question;
    question.caption = YGetResource()->GetText(KeyCaption);
    for (const auto& f : candidates)
        question.rows.push_back({f->GetFormName(), YGetResource()->GetText(f->GetFormKind())});
    const int row = YGetResponder()->AskChoice(question);
    if (row < 0 || row >= static_cast<int>(candidates.size())) return nullptr;
    std::unique_ptr<Y_PrintForm>& form = candidates[static_cast<std::size_t>(row)];
    // Labels are checked against the variables, lists against the row fields.
    const Y_FieldContainerDef* def = form->IsLabel() ? settings.GetVarDefinition() : settings.GetFieldDefinition();
    if (def) {
        Y_Error error;
        if (!form->CheckFields(*def, error)) {
            YGetActiveErrorHandler()->ReportError(error);
            return nullptr;
        }
    }
    chosen = true;
    // form refers to an element of candidates, so ownership must be moved out; the other forms are
    // freed with the vector.
    return std::move(form);
}
