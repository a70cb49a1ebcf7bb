#pragma once
#include "YAF32U.h"

// What the items of the document and the order tree share: an id within the tree, a text, whether
// the item only groups others (choosing it runs no query) and whether the tree shows it marked.
// An item fills its part of the criteria into the tree pattern; the window fills the chosen item
// first, then its ancestors up to the root.
template <class Pattern>
class Y_DorvTreeItemBase : public Y_MemBase {
public:
    Y_DorvTreeItemBase(const Y_ID& id, bool knoten, bool systemItem) : m_id(id), m_knoten(knoten), m_systemItem(systemItem) {}
    Y_DorvTreeItemBase(const Y_DorvTreeItemBase&) = default;
    Y_DorvTreeItemBase& operator=(const Y_DorvTreeItemBase&) = default;
    virtual ~Y_DorvTreeItemBase() = default;

    virtual void FillSearchPattern(Pattern& pattern) = 0;

    Y_ID GetYid() const { return m_id; }
    Y_LStringW GetTreeText() const { return m_treeText; }
    bool IstTreeItemKnoten() const { return m_knoten; }
    bool IsSystemItem() const { return m_systemItem; }
    void SetSystemItem(bool systemItem) { m_systemItem = systemItem; }

protected:
    void SetTreeText(const Y_LStringW& text) { m_treeText = text; }

private:
    Y_ID m_id;
    Y_LStringW m_treeText;
    bool m_knoten = false;
    bool m_systemItem = false;
};
