#pragma once
#include <map>
#include <memory>
#include <vector>

#include "YAF32U.h"
#include "yui/YPicture.h"

// What a list view asks of a model, without a window (beside its column definitions): one cell at a time
// (a row number and a column number in, a text, a date and a picture out), the values of a grid
// cell, and the items of a tree view.

using Y_Int32_Array = std::vector<int>;

// The request for one cell of a virtual list: which row and column the view shows, and what the
// model answers for it.
class Y_ListItemRequestInfo {
public:
    Y_ListItemRequestInfo(int row, int column) : m_row(row), m_column(column) {}
    int GetItemNbr() const { return m_row; }
    int GetColumnNbr() const { return m_column; }

    void SetText(const Y_LStringW& text) { m_text = text; m_answered = true; }
    const Y_LStringW& GetText() const { return m_text; }
    void SetDate(const Y_Date& date) { m_date = date; }
    const X_Date& GetDate() const { return m_date; }
    // Index of the picture in the list's picture list; -1 for none.
    void SetPictureID(int id) { m_picture = id; }
    int GetPictureID() const { return m_picture; }
    // Whether the model answered anything for the cell.
    bool IsAnswered() const { return m_answered; }

private:
    int m_row;
    int m_column;
    Y_LStringW m_text;
    X_Date m_date;
    int m_picture = -1;
    bool m_answered = false;
};

// The values of one grid cell, in the order the model adds them. A value is an integer, a text, an
// id or a picture; each comes with a flag word of the view's.
class Y_ViewContainer {
public:
    enum class Kind { Int, Text, Id, Picture };
    struct Value {
        Kind kind = Kind::Int;
        int flags = 0;
        long long number = 0;
        Y_LStringW text;
        Y_ID id;
        Y_PictureRef picture;
    };
    void Add(int value, int flags = 0) { Push(Value{Kind::Int, flags, value, {}, {}, {}}); }
    void Add(const Y_LStringW& value, int flags = 0) { Push(Value{Kind::Text, flags, 0, value, {}, {}}); }
    void Add(const Y_ID& value, int flags = 0) { Push(Value{Kind::Id, flags, 0, {}, value, {}}); }
    void Add(const Y_PictureRef& value, int flags = 0) { Push(Value{Kind::Picture, flags, 0, {}, {}, value}); }

    int GetCount() const { return static_cast<int>(m_values.size()); }
    const Value* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? &m_values[static_cast<std::size_t>(i)] : nullptr;
    }
    // The last text added, the value a plain grid shows.
    Y_LStringW GetText() const;
    void RemoveAll() { m_values.clear(); }

private:
    void Push(Value v) { m_values.push_back(std::move(v)); }
    std::vector<Value> m_values;
};

// One item of a tree view: its text, whether it is shown bold, the id the view hands back when it
// is chosen, and its children.
class Y_TreeViewItem : public Y_MemBase {
public:
    Y_TreeViewItem(Y_LStringW text, const Y_ID& data, bool bold) : m_text(std::move(text)), m_data(data), m_bold(bold) {}
    const Y_LStringW& GetText() const { return m_text; }
    const Y_ID& GetData() const { return m_data; }
    bool IsBold() const { return m_bold; }
    Y_TreeViewItem* AddChild(std::unique_ptr<Y_TreeViewItem> child);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    Y_TreeViewItem* GetChild(int i) const;

private:
    Y_LStringW m_text;
    Y_ID m_data;
    bool m_bold;
    std::vector<std::unique_ptr<Y_TreeViewItem>> m_children;
};

// The top items of a tree view; owns them.
class Y_TreeItemList {
public:
    Y_TreeViewItem* AddTail(std::unique_ptr<Y_TreeViewItem> item);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    Y_TreeViewItem* GetAt(int i) const;
    void RemoveAll() { m_items.clear(); }
    // Every item depth first, parents before their children.
    std::vector<const Y_TreeViewItem*> Flatten() const;

private:
    std::vector<std::unique_ptr<Y_TreeViewItem>> m_items;
};

// The colour a list view paints a cell in: red, green, blue and opacity, each 0..255. Built white
// and opaque. Taking the red, green and blue of another colour keeps the cell's own opacity.
class Y_ColorValue : public Y_MemBase {
public:
    Y_ColorValue() = default;
    Y_ColorValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}

    std::uint8_t GetRed() const { return m_red; }
    std::uint8_t GetGreen() const { return m_green; }
    std::uint8_t GetBlue() const { return m_blue; }
    std::uint8_t GetAlpha() const { return m_alpha; }
    void SetRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        m_red = red;
        m_green = green;
        m_blue = blue;
    }
    void SetRGB(const Y_RGBA_Value& colour) { SetRGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue()); }
    // "#rrggbb", as style sheets write a colour.
    Y_LStringW ToHtml() const;

    friend bool operator==(const Y_ColorValue& a, const Y_ColorValue& b)
    {
        return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_alpha == b.m_alpha;
    }

private:
    std::uint8_t m_red = 255;
    std::uint8_t m_green = 255;
    std::uint8_t m_blue = 255;
    std::uint8_t m_alpha = 255;
};

// The pictures a grid shows, registered by the view under keys of its own; a key holds one picture.
class Y_PictureRegistry {
public:
    // False when the key is taken.
    bool RegisterPicture(const Y_LStringW& key, const Y_PictureRef& picture, int flags = -1);
    bool RemovePicture(const Y_LStringW& key);
    bool HasPicture(const Y_LStringW& key) const { return m_pictures.count(key) > 0; }
    Y_PictureRef GetPicture(const Y_LStringW& key) const;
    int GetCount() const { return static_cast<int>(m_pictures.size()); }
    void ShutDown() { m_pictures.clear(); }

private:
    std::map<Y_LStringW, Y_PictureRef, Y_LessNoCase> m_pictures;
};
