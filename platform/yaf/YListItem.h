#pragma once
#include <memory>
#include <vector>

#include "YRL32U.h"

// One row of a list view or combo box, without a window: a text and a picture index per column,
// an id as the row's data and, for rows made from enumeration values, the value's key text.
class Y_ListItem : public Y_MemBase {
public:
    Y_ListItem() = default;
    explicit Y_ListItem(const Y_LStringW& text) { SetText(0, text); }

    Y_LStringW GetText(int column = 0) const;
    void SetText(int column, const Y_LStringW& text);
    // Picture of a column in the list's picture list; -1 is no picture.
    int GetPicture(int column = 0) const;
    void SetPicture(int column, int pictureIndex);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Exchanges the texts (and pictures) of two columns.
    void SwapColumns(int a, int b);

    const Y_ID& GetData() const { return m_data; }
    void SetData(const Y_ID& id) { m_data = id; }
    const Y_LStringW& GetKey() const { return m_key; }
    void SetKey(const Y_LStringW& key) { m_key = key; }

private:
    struct Column {
        Y_LStringW text;
        int picture = -1;
    };
    Column& At(int column);
    std::vector<Column> m_columns;
    Y_ID m_data;
    Y_LStringW m_key;
};

// The rows of a list; owns them.
class Y_ListItemList : public Y_PtrArray<Y_ListItem> {
public:
    Y_ListItem* AddTail(std::unique_ptr<Y_ListItem> item);
    Y_ListItem* AddHead(std::unique_ptr<Y_ListItem> item);
    // The first row whose data is the id, or whose key is the key text (case-insensitive); null when none.
    Y_ListItem* FindByData(const Y_ID& id) const;
    Y_ListItem* FindByKey(const Y_LStringW& key) const;
};

// The pictures a list shows, by index; headless, a picture is its name.
class Y_PictureList : public Y_MemBase {
public:
    int Add(const Y_LStringW& pictureName) { m_names.push_back(pictureName); return GetCount() - 1; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    Y_LStringW GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_names[static_cast<std::size_t>(index)] : Y_LStringW();
    }

private:
    std::vector<Y_LStringW> m_names;
};

// The column definitions of a list view: name (a resource key), width, one attribute value and a
// flag of the view's (the selection windows set it on their first column).
struct Y_ListViewColumnDef {
    Y_LStringW name;
    int width = 0;
    int attribute = 0;
    bool flag = false;
};

class Y_ListViewColumnDefArray : public std::vector<Y_ListViewColumnDef> {
public:
    void Add(const Y_LStringW& name, int width, int attribute = 0, bool flag = false)
    {
        push_back({name, width, attribute, flag});
    }
};
