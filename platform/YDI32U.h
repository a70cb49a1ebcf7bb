#pragma once
// Persistence library of the platform.
#include "YRL32U.h"
