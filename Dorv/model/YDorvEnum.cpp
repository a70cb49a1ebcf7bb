#include "Dorv/model/YDorvEnum.h"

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
