#pragma once
#include <string>

#include "YRL32U.h"

// A nullable date as the platform shows it; "-" for none.
inline Y_LStringW DateText(const X_Date& date)
{
    if (date.IsNull()) return "-";
    const Y_LStringW text = date.Get().ToDisplayString();
    return text.IsEmpty() ? Y_LStringW("-") : text;
}

// The words of a table of command-line words ("a, b, c"), as a usage error lists them.
template <class Words>
std::string HostWordList(const Words& words)
{
    std::string list;
    for (const auto& [word, value] : words) list += (list.empty() ? "" : ", ") + std::string(word);
    return list;
}
