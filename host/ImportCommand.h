#pragma once
#include <string>

#include "HostArgs.h"
#include "YRL32U.h"

class Y_Uc_Dorv;

// Creates the production order that an external production file prescribes, through the root use
// case's entry (an empty file name asks with the file dialog, starting in the module settings'
// folder). fAuftragNr receives the new order's number; a file without a number is numbered from the
// range of main production orders. False when no order was stored (the reasons told).
bool ImportProductionFile(Y_Uc_Dorv& root, const Y_LStringW& fileName, Y_LStringW& fAuftragNr);

// dorv import [FILE.xml]: prints the new order's number. Returns the exit code.
int RunImportCommand(const HostContext& ctx);
