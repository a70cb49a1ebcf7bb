#pragma once
// Application framework of the platform.
#include "YDI32U.h"
#include "yaf/IForeignServiceProvider.h"
#include "yaf/YDynamicForeignServiceRegistry.h"
