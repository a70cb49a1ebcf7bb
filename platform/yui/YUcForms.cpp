/*
 * Keeps the print forms loaded from files in one list guarded by a mutex, and hands out copies of
 * those matching a module and project. Both public imports go through Import, which differs only
 * in the project name and the system flag.
 */
#include "yui/YUcForms.h"

#include <algorithm>

bool Y_Uc_Forms::ImportSystemForm(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& formName,
                                  const Y_LStringW& formKind, const Y_FileName& file)
{
    // The form name is passed twice, as a system form's project bears its name.
    return Import(id, modul, formName, formName, formKind, file, true);
}

bool Y_Uc_Forms::ImportForm(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& projekt,
                            const Y_LStringW& formName, const Y_LStringW& formKind, const Y_FileName& file)
{
    return Import(id, modul, projekt, formName, formKind, file, false);
}

bool Y_Uc_Forms::Import(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& projekt, const Y_LStringW& formName,
                        const Y_LStringW& formKind, const Y_FileName& file, bool systemForm)
{
    Y_Error error;
    // Loaded before the lock is taken, so reading a file holds up nobody, and a failed import
    // leaves the form already kept under the id untouched.
    std::unique_ptr<Y_PrintForm> form = Y_PrintForm::Load(file, id, modul, formName, formKind, systemForm, error);
    if (!form) {
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    std::lock_guard lock(m_mutex);
    // The id alone decides: a match is replaced in place even if its module or project was
    // different.
    auto same = std::find_if(m_forms.begin(), m_forms.end(), [&id](const Entry& e) { return e.form->GetId() == id; });
    if (same != m_forms.end()) {
        same->projekt = projekt;
        same->form = std::move(form);
    } else {
        m_forms.push_back({projekt, std::move(form)});
    }
    return true;
}

std::vector<std::unique_ptr<Y_PrintForm>> Y_Uc_Forms::GetForms(const Y_LStringW& modul, const Y_LStringW& projekt) const
{
    std::vector<std::unique_ptr<Y_PrintForm>> forms;
    {
        std::lock_guard lock(m_mutex);
        for (const Entry& e : m_forms) {
            if (e.form->GetModulname().EqualsNoCase(modul) && e.projekt.EqualsNoCase(projekt))
                forms.push_back(std::make_unique<Y_PrintForm>(*e.form));
        }
    }
    // Sorts the copies after the lock is released. Forms whose names differ only in case keep
    // their order in the list.
    std::stable_sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
        if (a->IsSystemForm() != b->IsSystemForm()) return a->IsSystemForm();
        return a->GetFormName().CompareNoCase(b->GetFormName()) < 0;
    });
    return forms;
}

int Y_Uc_Forms::GetFormCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_forms.size());
}
