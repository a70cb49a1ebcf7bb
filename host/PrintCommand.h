#pragma once
#include "HostArgs.h"

// dorv print list|labels [order filters] [--form NAME] [--out FILE.pdf]
// dorv print av-lists [order filters] [--module veltoro|veltomirl] [--by-planning]
// dorv export [order filters] [--out FILE.csv|FILE.xml]
// Each prints the path it wrote; print files go to prints/ beside the database unless --out names one.
int RunPrintCommand(const HostContext& ctx);
int RunExportCommand(const HostContext& ctx);
