#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "YAF32U.h"
#include "yui/YPrintForm.h"

// The framework's forms use case: the print forms of the installation's modules, imported from
// their files. A module imports its system forms when the framework sets up its system entries
// (each module's CreateSystemEntries); a form imported again under its id replaces the one before.
// Forms belong to a module and a project (the kind of document a module prints: a system form's
// name is its project); a chooser offers the forms of one project, the system form first.
class Y_Uc_Forms : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_Forms)
public:
    explicit Y_Uc_Forms(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) {}
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_Forms(workSpace); }
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }

    // Reads and checks the form file and keeps the form as the project's system form; false with
    // the reason reported to the active error handler when the file is unusable.
    bool ImportSystemForm(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& formName,
                          const Y_LStringW& formKind, const Y_FileName& file);
    // A further form of a project (a variant of the system form the user keeps beside it).
    bool ImportForm(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& projekt, const Y_LStringW& formName,
                    const Y_LStringW& formKind, const Y_FileName& file);

    // Copies of the forms of the module's project, the system form first, then by name.
    std::vector<std::unique_ptr<Y_PrintForm>> GetForms(const Y_LStringW& modul, const Y_LStringW& projekt) const;
    int GetFormCount() const;

private:
    struct Entry {
        Y_LStringW projekt;
        std::unique_ptr<Y_PrintForm> form;
    };
    bool Import(const Y_ID& id, const Y_LStringW& modul, const Y_LStringW& projekt, const Y_LStringW& formName,
                const Y_LStringW& formKind, const Y_FileName& file, bool systemForm);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_forms;
};
