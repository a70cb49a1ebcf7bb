#pragma once
// UI toolkit of the platform (headless: dialogs ask a responder).
#include "YAF32U.h"
