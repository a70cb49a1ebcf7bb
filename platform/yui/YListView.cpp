/*
 * Holds the model's side of grids and trees: cell values, owned tree items, pictures by key and
 * cell colours. Adding a tree item moves it into its parent or list and hands back a plain
 * pointer, which is good only while that owner keeps the item. Lookups with a bad index or unknown
 * key give null or an empty reference.
 */
#include "yui/YListView.h"

#include <cstdio>

Y_LStringW Y_ViewContainer::GetText() const
{
    for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
        if (it->kind == Kind::Text) return it->text;
    return Y_LStringW();
}

Y_TreeViewItem* Y_TreeViewItem::AddChild(std::unique_ptr<Y_TreeViewItem> child)
{
    if (!child) return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

Y_TreeViewItem* Y_TreeViewItem::GetChild(int i) const
{
    return i >= 0 && i < GetChildCount() ? m_children[static_cast<std::size_t>(i)].get() : nullptr;
}

Y_TreeViewItem* Y_TreeItemList::AddTail(std::unique_ptr<Y_TreeViewItem> item)
{
    if (!item) return nullptr;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

Y_TreeViewItem* Y_TreeItemList::GetAt(int i) const
{
    return i >= 0 && i < GetCount() ? m_items[static_cast<std::size_t>(i)].get() : nullptr;
}

std::vector<const Y_TreeViewItem*> Y_TreeItemList::Flatten() const
{
    std::vector<const Y_TreeViewItem*> out;
    std::vector<const Y_TreeViewItem*> stack;
    // A stack replaces recursion, so items are pushed in reverse to come off in order. With top
    // items A (children B, C) and D, the stack goes D A, then D C B, giving A B C D.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Y_TreeViewItem* item = stack.back();
        stack.pop_back();
        out.push_back(item);
        for (int i = item->GetChildCount() - 1; i >= 0; --i) stack.push_back(item->GetChild(i));
    }
    return out;
}

bool Y_PictureRegistry::RegisterPicture(const Y_LStringW& key, const Y_PictureRef& picture, int /*flags*/)
{
    // emplace leaves an existing entry alone, so a taken key keeps its first picture.
    return m_pictures.emplace(key, picture).second;
}

bool Y_PictureRegistry::RemovePicture(const Y_LStringW& key)
{
    return m_pictures.erase(key) > 0;
}

Y_PictureRef Y_PictureRegistry::GetPicture(const Y_LStringW& key) const
{
    const auto it = m_pictures.find(key);
    return it == m_pictures.end() ? Y_PictureRef() : it->second;
}

Y_LStringW Y_ColorValue::ToHtml() const
{
    // Exactly '#', six hex digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", m_red, m_green, m_blue);
    return Y_LStringW(text);
}
