#pragma once
#include "Dorv/DorvExport.h"
#include "YRL32U.h"

// The module name under which the component registers its singletons and services.
DORV_EXPORT Y_LStringW GetDorvModulName();
