#pragma once
#include "YRL32U.h"

// A nullable date as the platform shows it; "-" for none.
inline Y_LStringW DateText(const X_Date& date)
{
    if (date.IsNull()) return "-";
    const Y_LStringW text = date.Get().ToDisplayString();
    return text.IsEmpty() ? Y_LStringW("-") : text;
}
