/*
 * Keeps a tree as a flat vector that owns the nodes in the order added, while raw parent and child
 * pointers carry the shape. Incoming positions go through Find, which compares addresses before a
 * node is touched. One cursor walks the tree, and nodes are removed only all together.
 */
#include "yaf/YTreeList.h"

#include <algorithm>

void Y_Tree_ListV::RemoveAll()
{
    if (m_owning)
        for (auto& node : m_nodes)
            if (node->element) DeleteElement(node->element);
    m_nodes.clear();
    // The cursor may still point at a node just freed, so it has to be reset with them.
    Reset();
}

bool Y_Tree_ListV::AddRootV(Y_TListPos& pos, void* element)
{
    // On false nothing is stored and pos stays unchanged, so an owning list has not taken the
    // element over.
    if (!element || !m_nodes.empty()) return false;
    auto node = std::make_unique<Node>();
    node->element = element;
    pos = Y_TListPos(node.get());
    m_nodes.push_back(std::move(node));
    return true;
}

bool Y_Tree_ListV::AddChildV(Y_TListPos& pos, const Y_TListPos& parent, void* element)
{
    Node* p = Find(parent);
    if (!element || !p) return false;
    auto node = std::make_unique<Node>();
    node->element = element;
    node->parent = p;
    // Raw pointers are taken before the move below, which leaves node null.
    p->children.push_back(node.get());
    pos = Y_TListPos(node.get());
    m_nodes.push_back(std::move(node));
    return true;
}

// Linear in the number of nodes.
Y_Tree_ListV::Node* Y_Tree_ListV::Find(const Y_TListPos& pos) const
{
    if (!pos.m_node) return nullptr;
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.get() == pos.m_node; });
    return it == m_nodes.end() ? nullptr : it->get();
}

void* Y_Tree_ListV::pNextV()
{
    // A null cursor means both "before the root" and "past the end"; m_started tells them apart.
    if (!m_started) {
        m_started = true;
        m_cursor = m_nodes.empty() ? nullptr : m_nodes[0].get();
        return m_cursor ? m_cursor->element : nullptr;
    }
    if (!m_cursor) return nullptr;
    if (!m_cursor->children.empty()) {
        m_cursor = m_cursor->children.front();
        return m_cursor->element;
    }
    // Up until a node has a following sibling.
    Node* at = m_cursor;
    // With root A, children B and C, and D below B, the walk gives A, B, D, C: from D it climbs to
    // B, whose next sibling is C.
    while (at->parent) {
        auto& siblings = at->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), at);
        if (it != siblings.end() && it + 1 != siblings.end()) {
            m_cursor = *(it + 1);
            return m_cursor->element;
        }
        at = at->parent;
    }
    // m_started stays true, so further calls keep giving null until Reset or SetCurrentPos.
    m_cursor = nullptr;
    return nullptr;
}

void* Y_Tree_ListV::pCurrV() const { return m_cursor ? m_cursor->element : nullptr; }

void* Y_Tree_ListV::pParentV() const { return m_cursor && m_cursor->parent ? m_cursor->parent->element : nullptr; }

bool Y_Tree_ListV::SetCurrentPos(const Y_TListPos& pos)
{
    Node* n = Find(pos);
    if (!n) return false;
    m_cursor = n;
    // Without this the next pNextV would start over at the root instead of going on from n.
    m_started = true;
    return true;
}

bool Y_Tree_ListV::IsValid(const Y_TListPos& pos) const { return Find(pos) != nullptr; }

int Y_Tree_ListV::ChildCount(const Y_TListPos& pos) const
{
    Node* n = Find(pos);
    return n ? static_cast<int>(n->children.size()) : 0;
}

void* Y_Tree_ListV::GetAtV(const Y_TListPos& pos) const
{
    Node* n = Find(pos);
    return n ? n->element : nullptr;
}

// The first node is the root because AddChildV needs an existing parent.
Y_TListPos Y_Tree_ListV::GetRootPos() const { return m_nodes.empty() ? Y_TListPos() : Y_TListPos(m_nodes[0].get()); }

Y_TListPos Y_Tree_ListV::GetParentPos(const Y_TListPos& pos) const
{
    Node* n = Find(pos);
    return n && n->parent ? Y_TListPos(n->parent) : Y_TListPos();
}

Y_TListPos Y_Tree_ListV::GetChildPos(const Y_TListPos& pos, int index) const
{
    Node* n = Find(pos);
    if (!n || index < 0 || index >= static_cast<int>(n->children.size())) return Y_TListPos();
    return Y_TListPos(n->children[static_cast<std::size_t>(index)]);
}
