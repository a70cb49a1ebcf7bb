/*
 * Checks file names against a dialog's type list and puts open and save questions to the installed
 * responder. Both dialogs go through one helper and differ only in the save flag and the proposed
 * name. The type list travels with the question; the reply is not checked against it here.
 */
#include "yui/YFileDialog.h"

#include <filesystem>

#include "yui/YResponder.h"

bool Y_FileFilterItem::Matches(const Y_FileName& file) const
{
    if (m_extension.IsEmpty() || m_extension == "*" || m_extension == ".*") return true;
    Y_LStringW ext = m_extension;
    if (!ext.StartsWith(".")) ext = "." + ext;
    return file.GetExtension().EqualsNoCase(ext);
}

bool Y_FileFilter::Accepts(const Y_FileName& file) const
{
    if (m_items.empty()) return true;
    for (const auto& item : m_items)
        if (item.Matches(file)) return true;
    return false;
}

namespace {

Y_FileName Ask(const Y_FileDialogQuestion& q)
{
    Y_FileName chosen = YGetResponder()->AskFileName(q);
    if (chosen.IsEmpty()) return chosen;
    std::filesystem::path p(chosen.GetFullName().str());
    // Start folder /data/out and reply ../a.xml give /data/a.xml; an absolute reply ignores the
    // folder. Normalizing works on the text alone, so the file need not exist.
    if (p.is_relative() && !q.startFolder.IsEmpty()) p = std::filesystem::path(q.startFolder.str()) / p;
    return Y_FileName(Y_LStringW(p.lexically_normal().string()));
}

}  // namespace

Y_FileName Y_FileDialog::GetOpenFileName(const Y_LStringW& title, const Y_LStringW& startFolder,
                                         const Y_FileFilter& filter, Y_Pac_Basis*)
{
    return Ask({false, title, startFolder, {}, filter});
}

Y_FileName Y_FileDialog::GetSaveFileName(const Y_LStringW& title, const Y_LStringW& startFolder,
                                         const Y_FileFilter& filter, const Y_LStringW& defaultName, Y_Pac_Basis*)
{
    return Ask({true, title, startFolder, defaultName, filter});
}
