#pragma once
#include <memory>
#include <vector>

#include "YRL32U.h"

// A position in a tree list: the node it stands on, or none. It does not own the node; it stays
// valid while the node is in its list.
class Y_TListPos : public Y_MemBase {
public:
    Y_TListPos() = default;
    bool IsNull() const { return m_node == nullptr; }
    void Clear() { m_node = nullptr; }
    friend bool operator==(const Y_TListPos& a, const Y_TListPos& b) { return a.m_node == b.m_node; }

private:
    friend class Y_Tree_ListV;
    explicit Y_TListPos(void* node) : m_node(node) {}
    void* m_node = nullptr;
};

// A tree of untyped elements: one root, children in the order they were added. A cursor walks the
// tree depth first (a node, then its children). An owning list deletes its elements through
// DeleteElement when they are removed; a typed list (Y_TreeList) says how.
class Y_Tree_ListV : public Y_MemBase {
public:
    explicit Y_Tree_ListV(bool owning) : m_owning(owning) {}
    Y_Tree_ListV(const Y_Tree_ListV&) = delete;
    Y_Tree_ListV& operator=(const Y_Tree_ListV&) = delete;
    // A derived list calls RemoveAll itself: only it knows how to delete its elements.
    virtual ~Y_Tree_ListV() = default;

    // Removes every node (deleting the elements when the list owns them); the cursor is reset.
    virtual void RemoveAll();
    // The key and the text of an element, for lists that look elements up or show them.
    virtual Y_ID GetElementKey(const void* element) const = 0;
    virtual Y_LStringW GetElementText(const void* element) const = 0;
    virtual void DeleteElement(void* element) = 0;

    bool IsOwning() const { return m_owning; }
    // Adds the root (false when the list has one already or the element is null).
    bool AddRootV(Y_TListPos& pos, void* element);
    // Adds a child below the parent, after its other children (false for an invalid parent or null).
    bool AddChildV(Y_TListPos& pos, const Y_TListPos& parent, void* element);

    // ---- cursor ----
    // Back to before the root: the next pNextV gives the root.
    void Reset() { m_cursor = nullptr; m_started = false; }
    // Moves to the next node depth first and gives its element; null past the last node.
    void* pNextV();
    // The element of the node the cursor stands on, or null.
    void* pCurrV() const;
    // The element of the parent of the node the cursor stands on, or null (at the root).
    void* pParentV() const;
    Y_TListPos GetCurrentPos() const { return Y_TListPos(m_cursor); }
    // Puts the cursor on a node of this list; false (cursor unchanged) for an invalid position.
    bool SetCurrentPos(const Y_TListPos& pos);

    // ---- positions ----
    int Anzahl() const { return static_cast<int>(m_nodes.size()); }
    bool IsValid(const Y_TListPos& pos) const;
    bool HasChilds(const Y_TListPos& pos) const { return ChildCount(pos) > 0; }
    int ChildCount(const Y_TListPos& pos) const;
    void* GetAtV(const Y_TListPos& pos) const;
    Y_TListPos GetRootPos() const;
    Y_TListPos GetParentPos(const Y_TListPos& pos) const;
    Y_TListPos GetChildPos(const Y_TListPos& pos, int index) const;

private:
    struct Node {
        void* element = nullptr;
        Node* parent = nullptr;
        std::vector<Node*> children;
    };
    Node* Find(const Y_TListPos& pos) const;

    bool m_owning;
    std::vector<std::unique_ptr<Node>> m_nodes;   // in the order added; m_nodes[0] is the root
    Node* m_cursor = nullptr;
    bool m_started = false;
};

// A tree list of one element type. Built owning, it deletes its elements through their (virtual)
// destructor. The element key and text answer empty: the items carry their own.
template <class T>
class Y_TreeList : public Y_Tree_ListV {
public:
    Y_TreeList() : Y_Tree_ListV(true) {}
    ~Y_TreeList() override { RemoveAll(); }

    Y_ID GetElementKey(const void*) const override { return Y_ID(); }
    Y_LStringW GetElementText(const void*) const override { return Y_LStringW(); }
    void DeleteElement(void* element) override { delete static_cast<T*>(element); }

    bool AddRoot(Y_TListPos& pos, T* item) { return AddRootV(pos, item); }
    bool AddChild(Y_TListPos& pos, const Y_TListPos& parent, T* item) { return AddChildV(pos, parent, item); }
    T* GetAt(const Y_TListPos& pos) const { return static_cast<T*>(GetAtV(pos)); }
    T* pNext() { return static_cast<T*>(pNextV()); }
    T* pCurr() const { return static_cast<T*>(pCurrV()); }
    T* pParent() const { return static_cast<T*>(pParentV()); }
};

// Walks a typed tree list depth first without moving the list's own cursor.
template <class T, class L>
class Y_TListIterator : public Y_MemBase {
public:
    explicit Y_TListIterator(const L& list) : m_list(list) {}
    // The first element (the root), or null for an empty list.
    T* First()
    {
        m_pos = m_list.GetRootPos();
        return m_list.GetAt(m_pos);
    }
    // The next element depth first, or null after the last.
    T* Next()
    {
        if (m_done) return nullptr;
        if (m_pos.IsNull()) return First();
        Y_TListPos child = m_list.GetChildPos(m_pos, 0);
        if (!child.IsNull()) {
            m_pos = child;
            return m_list.GetAt(m_pos);
        }
        // Up until a node has a following sibling.
        Y_TListPos at = m_pos;
        while (!at.IsNull()) {
            Y_TListPos parent = m_list.GetParentPos(at);
            if (parent.IsNull()) break;
            for (int i = 0; i + 1 < m_list.ChildCount(parent); ++i)
                if (m_list.GetChildPos(parent, i) == at) {
                    m_pos = m_list.GetChildPos(parent, i + 1);
                    return m_list.GetAt(m_pos);
                }
            at = parent;
        }
        m_pos.Clear();
        m_done = true;
        return nullptr;
    }
    const Y_TListPos& GetPos() const { return m_pos; }

private:
    const L& m_list;
    Y_TListPos m_pos;
    bool m_done = false;
};
