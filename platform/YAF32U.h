#pragma once
// Application framework of the platform.
#include "YDI32U.h"
