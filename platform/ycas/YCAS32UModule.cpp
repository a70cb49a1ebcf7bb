// Module identity of the YCAS32U stand-in library.
#include "YCAS32U.h"

extern "C" const char* YCAS32U_ModuleName() { return "YCAS32U"; }
