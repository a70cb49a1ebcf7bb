#pragma once
// Common services of the platform.
#include "YUI32U.h"
#include "ycs/YServiceCallProcessor.h"
