#pragma once
// Application framework of the platform.
#include "YDI32U.h"
#include "yaf/IForeignServiceProvider.h"
#include "yaf/YDynamicForeignServiceRegistry.h"
#include "yaf/YEnum.h"
#include "yaf/YListItem.h"
#include "yaf/YModelBasis.h"
#include "yaf/YResource.h"
#include "yaf/YSettings.h"
#include "yaf/YUcBasis.h"
#include "yaf/YUcMsg.h"
#include "yaf/YUcServer.h"
#include "yaf/YYAFModulHelper.h"
