// Module identity of the YCS32U stand-in library.
#include "YCS32U.h"

extern "C" const char* YCS32U_ModuleName() { return "YCS32U"; }
