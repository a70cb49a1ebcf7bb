#pragma once
#include "YCS32U.h"

// The split-rule library's share of the module helpers; the component's helper derives from it.
class Y_ModulHelper : public Y_YCSModulHelper {
};
