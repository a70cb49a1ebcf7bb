/*
 * Holds list rows whose columns come into being when they are first written. Reading a column that
 * does not exist gives empty text or picture -1 and leaves the row as it is, while writing to one
 * extends the row.
 */
#include "yaf/YListItem.h"

// Callers must rule out a negative column first. Writing column 2 of a one-column row resizes it
// to three, with column 1 blank. The reference is good only until the row grows again.
Y_ListItem::Column& Y_ListItem::At(int column)
{
    if (static_cast<int>(m_columns.size()) <= column) m_columns.resize(static_cast<std::size_t>(column) + 1);
    return m_columns[static_cast<std::size_t>(column)];
}

Y_LStringW Y_ListItem::GetText(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<std::size_t>(column)].text : Y_LStringW();
}

void Y_ListItem::SetText(int column, const Y_LStringW& text)
{
    if (column >= 0) At(column).text = text;
}

int Y_ListItem::GetPicture(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<std::size_t>(column)].picture : -1;
}

void Y_ListItem::SetPicture(int column, int pictureIndex)
{
    if (column >= 0) At(column).picture = pictureIndex < 0 ? -1 : pictureIndex;
}

void Y_ListItem::SwapColumns(int a, int b)
{
    if (a < 0 || b < 0 || a == b) return;
    // Growing to the larger index makes both columns exist before the swap.
    At(std::max(a, b));
    std::swap(m_columns[static_cast<std::size_t>(a)], m_columns[static_cast<std::size_t>(b)]);
}

Y_ListItem* Y_ListItemList::AddTail(std::unique_ptr<Y_ListItem> item)
{
    return GetAt(Add(std::move(item)));
}

Y_ListItem* Y_ListItemList::AddHead(std::unique_ptr<Y_ListItem> item)
{
    // The pointer is taken before the move, which leaves item null.
    Y_ListItem* p = item.get();
    InsertAt(0, std::move(item));
    return p;
}

Y_ListItem* Y_ListItemList::FindByData(const Y_ID& id) const
{
    for (const auto& item : *this)
        if (item->GetData() == id) return item.get();
    return nullptr;
}

Y_ListItem* Y_ListItemList::FindByKey(const Y_LStringW& key) const
{
    for (const auto& item : *this)
        if (item->GetKey().EqualsNoCase(key)) return item.get();
    return nullptr;
}
