// Module identity of the YUI32U stand-in library.
#include "YUI32U.h"

extern "C" const char* YUI32U_ModuleName() { return "YUI32U"; }
