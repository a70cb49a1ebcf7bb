#pragma once
#include <string>

#include "HostArgs.h"

class IStorableListe;

// dorv print list|labels [order filters] [--form NAME] [--out FILE.pdf]
// dorv print av-lists [order filters] [--module veltoro|veltomirl] [--by-planning]
// dorv export [order filters] [--out FILE.csv|FILE.xml]
// Each prints the path it wrote; print files go to prints/ (HostFolderFor) unless --out names one.
int RunPrintCommand(const HostContext& ctx);
int RunExportCommand(const HostContext& ctx);

// Prints the orders as a list or labels with the form of that name (null: the system form) into the
// file (null: prints/, see HostFolderFor); false, told on stderr, when nothing was printed.
bool HostPrintOrders(const std::string& dbPath, const IStorableListe& orders, bool labels, const std::string* form,
                     const std::string* out, std::string& written);
