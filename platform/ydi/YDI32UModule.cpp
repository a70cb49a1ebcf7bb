// Module identity of the YDI32U stand-in library.
#include "YDI32U.h"

extern "C" const char* YDI32U_ModuleName() { return "YDI32U"; }
