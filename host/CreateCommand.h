#pragma once
#include <string>
#include <vector>

#include "YRL32U.h"

class IWorkSpace;
class Y_Uc_DorvFAuftragNeuAnlegen;

// The order creation use case of the started component; null (reason on stderr) without it.
Y_Uc_DorvFAuftragNeuAnlegen* GetCreationUseCase();

// Creates one production order from the free positions of the production document with the number,
// numbered from the range of main production orders; the description is the document's unless one
// is given. fAuftragNr receives the new order's number. False when no order was stored (the reasons
// went to the active error handler or stderr).
bool CreateOrderFromDocument(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& bezeichnung,
                             Y_LStringW& fAuftragNr);
// The same from positions picked by their ids; the initial data and the default description come
// from the document of the first position.
bool CreateOrderFromPositions(IWorkSpace& ws, const Y_Yid_Array& positionIds, const Y_LStringW& bezeichnung,
                              Y_LStringW& fAuftragNr);

// dorv create --document NR | --positions ID,ID,... [--description TEXT]: prints the new order's
// number. Returns the exit code.
int RunCreateCommand(const std::string& dbPath, const std::vector<std::string>& args);
