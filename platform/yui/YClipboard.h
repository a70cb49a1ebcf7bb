#pragma once
#include "YRL32U.h"

// The process's clipboard: one text shared by every window of the process. A headless process has no
// system clipboard to reach.
class Y_Clipboard {
public:
    static void SetData(const Y_LStringW& data);
    // False (and data untouched) when the clipboard is empty.
    static bool GetData(Y_LStringW& data);
    static bool HasData();
    static void Clear();
};
