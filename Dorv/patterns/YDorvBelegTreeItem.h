#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/patterns/YDorvBelegTreePattern.h"
#include "Dorv/patterns/YDorvTreeItem.h"

// The base of the document tree's items.
class DORV_EXPORT Y_DorvBelegTreeItem : public Y_DorvTreeItemBase<Y_DorvBelegTreePattern> {
public:
    using Y_DorvTreeItemBase::Y_DorvTreeItemBase;
};

// The root: a marked grouping node that adds nothing.
class DORV_EXPORT Y_DorvBelegRootTreeItem : public Y_DorvBelegTreeItem {
public:
    explicit Y_DorvBelegRootTreeItem(const Y_ID& id);
    void FillSearchPattern(Y_DorvBelegTreePattern&) override {}
};

// The documents of one status.
class DORV_EXPORT Y_DorvBelegStatusTreeItem : public Y_DorvBelegTreeItem {
public:
    Y_DorvBelegStatusTreeItem(const Y_ID& id, const Y_LStringW& statusKey, bool knoten, bool systemItem);
    void FillSearchPattern(Y_DorvBelegTreePattern& pattern) override { pattern.SetBelegStatus(m_statusKey); }
    const Y_LStringW& GetStatusKey() const { return m_statusKey; }

private:
    Y_LStringW m_statusKey;
};

using Y_DorvBelegTreeList = Y_TreeList<Y_DorvBelegTreeItem>;
using Y_DorvBelegTreeIterator = Y_TListIterator<Y_DorvBelegTreeItem, Y_DorvBelegTreeList>;
