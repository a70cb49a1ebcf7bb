#pragma once
#include <memory>
#include <algorithm>
#include <vector>

#include "YCS32U.h"

// What the selection windows of documents and orders share: a table of list columns over one
// record type, the cells they answer, the mapping of a column to the sort of a search pattern and
// the sort of the loaded rows by several columns. A column's heading key also names it as a field
// of a multi-column sort, and the value it sorts by in memory is the value its table column holds,
// so that a list sorted in memory and one sorted by the database come out in one order (texts
// without regard to case, dates as dates, enumerations by their stored number).

template <class Record>
struct Y_DorvListColumn {
    using TextFn = X_String (*)(const Record&);
    using DateFn = X_Date (*)(const Record&);
    using CellFn = void (*)(const Record&, Y_ListItemRequestInfo&);
    using SortFn = std::unique_ptr<X_DataType> (*)(const Record&);

    const char* nameKey = "";
    int width = 0;
    // The table column the database sorts by; null: the column does not sort.
    const char* dbColumn = nullptr;
    TextFn text = nullptr;   // a text column
    DateFn date = nullptr;   // a date column
    CellFn cell = nullptr;   // any other cell (it also needs sort)
    SortFn sort = nullptr;   // the value of a cell answered by cell

    static Y_DorvListColumn Text(const char* key, int width, const char* dbColumn, TextFn fn)
    {
        Y_DorvListColumn c;
        c.nameKey = key, c.width = width, c.dbColumn = dbColumn, c.text = fn;
        return c;
    }
    static Y_DorvListColumn Date(const char* key, int width, const char* dbColumn, DateFn fn)
    {
        Y_DorvListColumn c;
        c.nameKey = key, c.width = width, c.dbColumn = dbColumn, c.date = fn;
        return c;
    }
    static Y_DorvListColumn Custom(const char* key, int width, const char* dbColumn, CellFn cell, SortFn sort)
    {
        Y_DorvListColumn c;
        c.nameKey = key, c.width = width, c.dbColumn = dbColumn, c.cell = cell, c.sort = sort;
        return c;
    }

    // Dates are written in the format given (the standard without one).
    void Answer(const Record& record, Y_ListItemRequestInfo& request, const Y_DateFormat* dateFormat = nullptr) const
    {
        if (text) {
            const X_String value = text(record);
            request.SetText(value.IsNull() ? Y_LStringW() : value.Get());
        } else if (date) {
            const X_Date value = date(record);
            if (value.IsNull()) {
                request.SetText(Y_LStringW());
                return;
            }
            request.SetDate(value.Get());
            request.SetText((dateFormat ? *dateFormat : Y_DateFormat::Standard()).Format(value.Get()));
        } else if (cell) {
            cell(record, request);
        }
    }
    std::unique_ptr<X_DataType> SortValue(const Record& record) const
    {
        if (text) return std::make_unique<X_String>(text(record));
        if (date) return std::make_unique<X_Date>(date(record));
        if (sort) return sort(record);
        return nullptr;
    }
};

// The element at a row of a list: null for a missing list and for a row below 0 or at or beyond the
// rows loaded.
template <class List>
auto Y_DorvListElementAt(const List* list, int row) -> decltype(list->GetElement(0))
{
    if (!list || row < 0 || row >= list->GetAnzahl()) return nullptr;
    return list->GetElement(row);
}

// Reads every row of a list once, so that a list loaded in blocks is complete; above the threshold
// a progress bar counts the rows. False without a list.
template <class List>
bool Y_DorvEnsureListLoaded(const List* list, int progressThreshold)
{
    if (!list) return false;
    if (list->IsLoadComplete()) return true;
    const int count = list->GetEstimatedAnzahl();
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    if (count > progressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(count);
    }
    for (int i = 0; i < count; ++i) {
        list->GetElement(i);
        if (progress) progress->StepIt();
    }
    return true;
}

// The tree of a selection window as the view shows it: one view item per tree item in the same
// shape, depth first from the root, each with the item's id as data and bold for a system item.
template <class TreeList>
bool Y_DorvConvertTree(const TreeList& tree, Y_TreeItemList& items)
{
    items.RemoveAll();
    struct Walk {
        static void Add(const TreeList& list, const Y_TListPos& pos, Y_TreeViewItem* parent, Y_TreeItemList& top)
        {
            const auto* item = list.GetAt(pos);
            if (!item) return;
            auto view = std::make_unique<Y_TreeViewItem>(item->GetTreeText(), item->GetYid(), item->IsSystemItem());
            Y_TreeViewItem* added = parent ? parent->AddChild(std::move(view)) : top.AddTail(std::move(view));
            for (int i = 0; i < list.ChildCount(pos); ++i) Add(list, list.GetChildPos(pos, i), added, top);
        }
    };
    Walk::Add(tree, tree.GetRootPos(), nullptr, items);
    return items.GetCount() > 0;
}

// Fills the tree pattern for the chosen item: the pattern is reset (a grouping node then), the item
// fills its part, an item that is no grouping node makes the pattern searchable, and then each
// ancestor up to the root fills its part. True when a search is to run.
template <class Iterator, class TreeList, class Pattern>
bool Y_DorvFillTreePattern(const TreeList* tree, const Y_ID& chosen, Pattern& pattern)
{
    pattern.Reset();
    if (!tree) return false;
    Iterator it(*tree);
    for (auto* item = it.First(); item; item = it.Next()) {
        if (item->GetYid() != chosen) continue;
        item->FillSearchPattern(pattern);
        if (!item->IstTreeItemKnoten()) pattern.SetKnoten(false);
        for (Y_TListPos pos = tree->GetParentPos(it.GetPos()); !pos.IsNull(); pos = tree->GetParentPos(pos))
            if (auto* ancestor = tree->GetAt(pos)) ancestor->FillSearchPattern(pattern);
        return !pattern.IstKnoten();
    }
    return false;
}

template <class Record, class List>
class Y_DorvListColumns {
public:
    using Column = Y_DorvListColumn<Record>;

    explicit Y_DorvListColumns(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    int GetCount() const { return static_cast<int>(m_columns.size()); }
    const Column* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? &m_columns[static_cast<std::size_t>(i)] : nullptr;
    }
    // The column whose heading key is the key (letter case ignored), or -1.
    int Find(const Y_LStringW& key) const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (key.EqualsNoCase(m_columns[static_cast<std::size_t>(i)].nameKey)) return i;
        return -1;
    }

    // Appends one definition per column; the first column carries the view's flag.
    void AppendDisplayables(Y_ListViewColumnDefArray& defs) const
    {
        for (int i = 0; i < GetCount(); ++i)
            defs.Add(m_columns[static_cast<std::size_t>(i)].nameKey, m_columns[static_cast<std::size_t>(i)].width, 0, i == 0);
    }

    // Answers the cell the request names (dates in the format given): an empty text for a row the
    // list does not hold, nothing for a column it does not have. False when nothing was answered.
    bool AnswerCell(const List* list, Y_ListItemRequestInfo& request, const Y_DateFormat* dateFormat = nullptr) const
    {
        const Record* record = Y_DorvListElementAt(list, request.GetItemNbr());
        if (!record) {
            request.SetText(Y_LStringW());
            return false;
        }
        const Column* column = GetAt(request.GetColumnNbr());
        if (!column) return false;
        column->Answer(*record, request, dateFormat);
        return request.IsAnswered();
    }

    // Makes the column the pattern's sorted one; false (pattern unchanged) for a column that does
    // not sort.
    bool ApplyOrder(ISqlSearchPattern& pattern, int column, bool ascending) const
    {
        const Column* c = GetAt(column);
        if (!c || !c->dbColumn) return false;
        pattern.SetSortedColumn(c->dbColumn,
                                ascending ? ISearchPattern::SORTSTATE_ASCENDING : ISearchPattern::SORTSTATE_DESCENDING);
        return true;
    }

    // Sorts the rows loaded so far by the keys of the sort object (column heading keys), keeping the
    // order of rows that compare equal, or with thenById ordering them by their id, as the database
    // does when its statement ends in the id. A key that names no column compares equal. Each row's
    // values are read once, before the sort; the sort then orders row numbers, and the list takes the
    // new order in one step.
    void Sort(List& list, const Y_SortObject& sortObject, const Y_DataComparator* comparator,
              Y_FieldContainerInfo* /*info*/, bool thenById = false) const
    {
        struct Key {
            const Column* column;
            bool ascending;
        };
        std::vector<Key> keys;
        for (const Y_SortEntry& e : sortObject.GetEntries()) keys.push_back({GetAt(Find(e.fieldKey)), e.ascending});
        const Y_DataComparator fallback;
        const Y_DataComparator& cmp = comparator ? *comparator : fallback;
        const std::size_t width = keys.size();
        const int count = list.GetAnzahl();
        // Row r's value of key k at r * width + k. Elements that are no records of the list come
        // first, in their order.
        std::vector<std::unique_ptr<X_DataType>> values(static_cast<std::size_t>(count) * width);
        std::vector<int> order;
        std::vector<int> records;
        order.reserve(static_cast<std::size_t>(count));
        records.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto* record = dynamic_cast<const Record*>(list.GetElement(i));
            if (!record) {
                order.push_back(i);
                continue;
            }
            records.push_back(i);
            for (std::size_t k = 0; k < width; ++k)
                if (keys[k].column) values[static_cast<std::size_t>(i) * width + k] = keys[k].column->SortValue(*record);
        }
        std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
            for (std::size_t k = 0; k < width; ++k) {
                const X_DataType* va = values[static_cast<std::size_t>(a) * width + k].get();
                const X_DataType* vb = values[static_cast<std::size_t>(b) * width + k].get();
                const bool na = !va || va->IsNull(), nb = !vb || vb->IsNull();
                const AT_Ordnung r = (na || nb) ? YOrdnungFromInt(int(!na) - int(!nb)) : cmp.CompareValues(*va, *vb);
                if (r != AT_ORDNUNG_GLEICH) return (r == AT_ORDNUNG_KLEINER) == keys[k].ascending;
            }
            if (!thenById) return false;
            return static_cast<const Record*>(list.GetElement(a))->GetYid().Get()
                   < static_cast<const Record*>(list.GetElement(b))->GetYid().Get();
        });
        order.insert(order.end(), records.begin(), records.end());
        list.Reorder(order);
    }

    // Sorts the rows loaded so far by one column (then by id); false (order unchanged) for a column
    // that does not sort.
    bool SortByColumn(List& list, int column, bool ascending, const Y_DataComparator* comparator) const
    {
        const Column* c = GetAt(column);
        if (!c || !c->dbColumn) return false;
        Y_SortObject byColumn;
        byColumn.AddEntry(c->nameKey, ascending);
        Sort(list, byColumn, comparator, nullptr, true);
        return true;
    }

private:
    std::vector<Column> m_columns;
};
