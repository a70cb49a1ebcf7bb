/*
 * Collects rows of text and prints them as aligned columns. The widths are known only once the
 * rows are in, so AddRow just stores, and Print measures first and then writes the heading and the
 * rows through one line builder.
 */
#include "HostTable.h"

#include <algorithm>

#include "HostMessages.h"
#include "YAF32U.h"

HostTable::HostTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

void HostTable::AddRow(std::vector<Y_LStringW> values) { AddRow(std::move(values), {}); }

// Short rows get empty cells and surplus cells are cut. Print relies on this when it indexes
// widths and styles by column.
void HostTable::AddRow(std::vector<Y_LStringW> values, std::vector<std::string> styles)
{
    values.resize(m_columns.size());
    styles.resize(m_columns.size());
    m_rows.push_back(std::move(values));
    m_styles.push_back(std::move(styles));
}

void HostTable::Print(std::FILE* out) const
{
    // Reports still pending go out as warnings ahead of the table.
    HostFlushReports(false);
    std::vector<int> widths;
    for (const Column& c : m_columns) widths.push_back(c.heading.GetLength());
    for (const auto& row : m_rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].GetLength());
    const auto printLine = [&](auto value, const std::vector<std::string>* styles) {
        std::string line;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const Y_LStringW& text = value(i);
            const std::string& style = styles ? (*styles)[i] : std::string();
            // Never negative, as the width is the largest length in the column, heading included.
            // At width 5, "abc" gets two blanks.
            const std::string pad(static_cast<std::size_t>(widths[i] - text.GetLength()), ' ');
            if (i) line += "  ";
            if (!style.empty()) line += style;
            // A left-aligned last column is padded only when painted, so that its style covers the
            // full width.
            if (m_columns[i].right) line += pad + text.str();
            else line += text.str() + (i + 1 < m_columns.size() || !style.empty() ? pad : std::string());
            if (!style.empty()) line += "\x1b[0m";
        }
        // Empty cells at the end of a line leave no blanks (a painted cell ends in its reset).
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::fprintf(out, "%s\n", line.c_str());
    };
    printLine([&](std::size_t i) -> const Y_LStringW& { return m_columns[i].heading; }, nullptr);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        printLine([&](std::size_t i) -> const Y_LStringW& { return m_rows[r][i]; }, &m_styles[r]);
    std::fflush(out);
}

Y_LStringW HostHeading(const char* key) { return YGetResource()->GetText(key); }
