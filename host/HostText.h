#pragma once
#include <string>

#include "YRL32U.h"

// The text padded to a width in characters (printf would count bytes and shift the columns of
// texts with umlauts).
inline std::string Column(const Y_LStringW& text, int width)
{
    std::string s = text.str();
    if (text.GetLength() < width) s.append(static_cast<std::size_t>(width - text.GetLength()), ' ');
    return s;
}

// A nullable date as the platform shows it; "-" for none.
inline Y_LStringW DateText(const X_Date& date)
{
    if (date.IsNull()) return "-";
    const Y_LStringW text = date.Get().ToDisplayString();
    return text.IsEmpty() ? Y_LStringW("-") : text;
}
