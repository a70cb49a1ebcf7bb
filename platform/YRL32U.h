#pragma once
// Runtime library of the platform: texts, ids, nullable values, dates, errors, archives, lists, memory.
#include "yrl/IObject.h"
#include "yrl/XValues.h"
#include "yrl/YArchive.h"
#include "yrl/YDate.h"
#include "yrl/YError.h"
#include "yrl/YId.h"
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"
#include "yrl/YPtrArray.h"
#include "yrl/YStringArray.h"
#include "yrl/YUserContext.h"
