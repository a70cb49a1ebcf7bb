#include "HostTable.h"

#include <algorithm>

#include "HostMessages.h"
#include "YAF32U.h"

HostTable::HostTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

void HostTable::AddRow(std::vector<Y_LStringW> values)
{
    values.resize(m_columns.size());
    m_rows.push_back(std::move(values));
}

void HostTable::Print(std::FILE* out) const
{
    HostFlushReports(false);
    std::vector<int> widths;
    for (const Column& c : m_columns) widths.push_back(c.heading.GetLength());
    for (const auto& row : m_rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].GetLength());
    const auto printLine = [&](auto value) {
        std::string line;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const Y_LStringW& text = value(i);
            const std::string pad(static_cast<std::size_t>(widths[i] - text.GetLength()), ' ');
            if (i) line += "  ";
            if (m_columns[i].right) line += pad + text.str();
            else line += text.str() + (i + 1 < m_columns.size() ? pad : std::string());
        }
        std::fprintf(out, "%s\n", line.c_str());
    };
    printLine([&](std::size_t i) -> const Y_LStringW& { return m_columns[i].heading; });
    for (const auto& row : m_rows) printLine([&](std::size_t i) -> const Y_LStringW& { return row[i]; });
    std::fflush(out);
}

Y_LStringW HostHeading(const char* key) { return YGetResource()->GetText(key); }
