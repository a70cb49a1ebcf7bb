#pragma once
// Persistence library of the platform: records and their tables, rows, workspaces with transactions,
// data stores, SQL fragments, locks.
#include "YRL32U.h"
#include "ydi/YDataBase.h"
#include "ydi/YDataContainer.h"
#include "ydi/YLock.h"
#include "ydi/YSqlCommand.h"
#include "ydi/YStorable.h"
#include "ydi/YTableRebuild.h"
#include "ydi/YWorkSpace.h"
