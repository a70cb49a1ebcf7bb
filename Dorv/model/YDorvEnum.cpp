/*
 * Fills filter combo boxes from a type's value table and writes the class name and address of a
 * singleton into a report as two cells.
 */
#include "Dorv/model/YDorvEnum.h"

#include <cstdint>
#include <cstdio>

bool DorvFillQueryList(const IEnum& value, Y_ListItemList& list, const char* allKey)
{
    Y_String_Array keys;
    if (!value.GetEnumValues(keys) || keys.IsEmpty()) return false;
    auto all = std::make_unique<Y_ListItem>(YGetResource()->GetText(allKey));
    all->SetPicture(0, -1);
    // This row has to go in before FillListItems runs, so that it stands above the values.
    list.AddTail(std::move(all));
    value.FillListItems(keys, list, false);
    return true;
}

void DorvReportEnumTable(Y_Report& report, const Y_EnumData* table) { DorvReportSingleton(report, table); }

void DorvReportSingleton(Y_Report& report, const IObject* object)
{
    // Each cell is a FormatCell true, its text and a FormatCell false; the pairs must stay
    // balanced.
    report.AddFormat(Y_Report::FormatCell, true);
    report.AddString(object ? object->ClassName() : Y_LStringW("<empty>"));
    report.AddFormat(Y_Report::FormatCell, false);
    report.AddFormat(Y_Report::FormatCell, true);
    // The whole address: a 64-bit pointer cut to 32 bits would name another object.
    char address[30];
    if (object) std::snprintf(address, sizeof address, "%p", static_cast<const void*>(object));
    else std::snprintf(address, sizeof address, "0x0");
    report.AddString(address);
    report.AddFormat(Y_Report::FormatCell, false);
}
