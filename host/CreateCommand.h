#pragma once
#include <string>
#include <vector>

#include "HostArgs.h"
#include "YRL32U.h"

class IWorkSpace;
class Y_Uc_DorvFAuftragNeuAnlegen;

// The order creation use case of the started component; null (reason on stderr) without it.
Y_Uc_DorvFAuftragNeuAnlegen* GetCreationUseCase();

// Creates one production order from the free positions of the production document with the number
// (and kind, when given: see FindBelegByNr), numbered from the range of main production orders; the
// description is the document's unless one is given. fAuftragNr receives the new order's number.
// False when no order was stored, also when the document has no free positions (the reasons told).
bool CreateOrderFromDocument(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& belegArt,
                             const Y_LStringW& bezeichnung, Y_LStringW& fAuftragNr);
// The same from positions picked by their ids; the initial data and the default description come
// from the document of the first position.
bool CreateOrderFromPositions(IWorkSpace& ws, const Y_Yid_Array& positionIds, const Y_LStringW& bezeichnung,
                              Y_LStringW& fAuftragNr);

// One order per document of the list "NR,NR,..." (all documents with free positions when null) in
// one batch: a line "document | order" per document ("-" for none) and a summary. Exit code 0 when
// the batch ran to its end and made an order.
int CreateBatch(IWorkSpace& ws, const std::string* numbers);
// The free positions of the documents "NR,..." split over orders by the production split rules
// (ruleSet: "production" or the rule set's key); each order with its positions, then what stayed
// free. Exit code 0 when the split ran through, 2 for a rule set that is not there.
int CreateSplit(IWorkSpace& ws, const std::string& ruleSet, const std::string& numbers);

// Reads "ID,ID,..." into ids; false for an empty list or a part that is no id.
bool ParseIds(const std::string& text, Y_Yid_Array& ids);

// dorv create --document NR [--kind KIND] | --positions ID,ID,... [--description TEXT]: prints the new
// order's number. A description longer than an order's is refused. Returns the exit code.
int RunCreateCommand(const HostContext& ctx);
