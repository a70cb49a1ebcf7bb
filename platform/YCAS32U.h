#pragma once
// Split rules of the platform.
#include "YCS32U.h"
#include "ycas/YAufteilungsRegel.h"
#include "ycas/YBelegAufteilungsVorschrift.h"
#include "ycas/YLovPosStatistik.h"
#include "ycas/YModulHelper.h"
