#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/patterns/YDorvFAuftragTreePattern.h"
#include "Dorv/patterns/YDorvTreeItem.h"

// The base of the order tree's items.
class DORV_EXPORT Y_DorvFAuftragTreeItem : public Y_DorvTreeItemBase<Y_DorvFAuftragTreePattern> {
public:
    using Y_DorvTreeItemBase::Y_DorvTreeItemBase;
};

// The root: a marked grouping node that adds nothing.
class DORV_EXPORT Y_DorvFAuftragRootTreeItem : public Y_DorvFAuftragTreeItem {
public:
    explicit Y_DorvFAuftragRootTreeItem(const Y_ID& id);
    void FillSearchPattern(Y_DorvFAuftragTreePattern&) override {}
};

// The orders of one status.
class DORV_EXPORT Y_DorvFAuftragStatusTreeItem : public Y_DorvFAuftragTreeItem {
public:
    Y_DorvFAuftragStatusTreeItem(const Y_ID& id, const Y_LStringW& statusKey, bool knoten, bool systemItem);
    void FillSearchPattern(Y_DorvFAuftragTreePattern& pattern) override { pattern.SetFAuftragStatus(m_statusKey); }
    const Y_LStringW& GetStatusKey() const { return m_statusKey; }

private:
    Y_LStringW m_statusKey;
};

// Groups the weeks of production start; adds nothing itself.
class DORV_EXPORT Y_DorvFertigungsTreeItem : public Y_DorvFAuftragTreeItem {
public:
    Y_DorvFertigungsTreeItem(const Y_ID& id, bool knoten, bool systemItem);
    void FillSearchPattern(Y_DorvFAuftragTreePattern&) override {}
};

// The production starts of one calendar week, "7. KW"; the number shapes the text only.
class DORV_EXPORT Y_DorvFertigungsKWTreeItem : public Y_DorvFAuftragTreeItem {
public:
    Y_DorvFertigungsKWTreeItem(const Y_ID& id, int kw, Y_Date ersterTag, Y_Date letzterTag, bool knoten, bool systemItem);
    void FillSearchPattern(Y_DorvFAuftragTreePattern& pattern) override { pattern.SetFertigungsKW(m_ersterTag, m_letzterTag); }
    const Y_Date& GetErsterTag() const { return m_ersterTag; }
    const Y_Date& GetLetzterTag() const { return m_letzterTag; }

private:
    Y_Date m_ersterTag;
    Y_Date m_letzterTag;
};

// The production starts of one day, named by its weekday; today's is marked.
class DORV_EXPORT Y_DorvFertigungsTagTreeItem : public Y_DorvFAuftragTreeItem {
public:
    Y_DorvFertigungsTagTreeItem(const Y_ID& id, Y_Date tag);
    void FillSearchPattern(Y_DorvFAuftragTreePattern& pattern) override { pattern.SetFertigungsTag(m_tag); }
    const Y_Date& GetTag() const { return m_tag; }

private:
    Y_Date m_tag;
};

using Y_DorvFAuftragTreeList = Y_TreeList<Y_DorvFAuftragTreeItem>;
using Y_DorvFAuftragTreeIterator = Y_TListIterator<Y_DorvFAuftragTreeItem, Y_DorvFAuftragTreeList>;
