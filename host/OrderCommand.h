#pragma once
#include "HostArgs.h"

// dorv order NR [set FIELD VALUE | positions add|remove ID,... | positions move ID up|down | close |
// reactivate | delete | printed | reset-print | construction ROW]: shows one production order, or
// changes it through the order edit use case as its window would. Returns the exit code.
int RunOrderCommand(const HostContext& ctx);

class Y_LStringW;
class Y_Pac_Model_DorvFAuftragBearbeiten;
// Saves the edit model's working copy as the edit window does (save is the model's save of the
// tab: the order or its plan), under the named save lock; false (told) when it was not saved.
bool SaveOrderUnderLock(Y_Pac_Model_DorvFAuftragBearbeiten& model, bool (Y_Pac_Model_DorvFAuftragBearbeiten::*save)());
// The demo's step: gives the order a production text and saves it, closes and reactivates it,
// telling each on stdout. False (reasons told) when a step fails.
bool DemoEditOrder(const Y_LStringW& nummer);
