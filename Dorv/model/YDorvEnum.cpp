#include "Dorv/model/YDorvEnum.h"

#include <cstdint>
#include <cstdio>

bool DorvFillQueryList(const IEnum& value, Y_ListItemList& list, const char* allKey)
{
    Y_String_Array keys;
    if (!value.GetEnumValues(keys) || keys.IsEmpty()) return false;
    auto all = std::make_unique<Y_ListItem>(YGetResource()->GetText(allKey));
    all->SetPicture(0, -1);
    list.AddTail(std::move(all));
    value.FillListItems(keys, list, false);
    return true;
}

void DorvReportEnumTable(Y_Report& report, const Y_EnumData* table)
{
    report.AddFormat(Y_Report::FormatCell, true);
    report.AddString(table ? table->ClassName() : Y_LStringW("<empty>"));
    report.AddFormat(Y_Report::FormatCell, false);
    report.AddFormat(Y_Report::FormatCell, true);
    char address[30];
    std::snprintf(address, sizeof address, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(table)));
    report.AddString(address);
    report.AddFormat(Y_Report::FormatCell, false);
}
