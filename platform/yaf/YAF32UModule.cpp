// Module identity of the YAF32U stand-in library.
#include "YAF32U.h"

extern "C" const char* YAF32U_ModuleName() { return "YAF32U"; }
