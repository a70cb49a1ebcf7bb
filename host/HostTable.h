#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "YRL32U.h"

// A table as the host prints it: a heading line, then a line per row; each column as wide as its
// widest value or heading, counted in characters (a text with umlauts is not shifted), two blanks
// between columns, no blanks after the last. Headings come from the display texts (HostHeading), so
// they stand in the language of the values. Numbers are right-aligned. Printing tells the pending
// reports of the component first, as warnings (the command went on).
class HostTable {
public:
    struct Column {
        Y_LStringW heading;
        bool right = false;   // numbers
    };
    explicit HostTable(std::vector<Column> columns);

    // One value per column; missing ones are empty.
    void AddRow(std::vector<Y_LStringW> values);
    // The same with a terminal style per cell (an escape sequence, empty for none) that paints the
    // cell at its full width; widths count the texts only.
    void AddRow(std::vector<Y_LStringW> values, std::vector<std::string> styles);
    void Print(std::FILE* out) const;

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<Y_LStringW>> m_rows;
    std::vector<std::vector<std::string>> m_styles;
};

// The display text of a heading's resource key.
Y_LStringW HostHeading(const char* key);
