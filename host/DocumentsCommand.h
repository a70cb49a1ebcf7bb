#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "HostArgs.h"
#include "YRL32U.h"

class IWorkSpace;
class Y_DorvServiceCallProcessor;

// Asks the sales-document module through the processor for the complete data of one of its
// documents, as the component does; the processor then holds the reply, or the reason when false.
bool AskCompleteBelegData(Y_DorvServiceCallProcessor& processor, const Y_LStringW& belegArt, const Y_LStringW& belegNr);

// Takes one document of the sales-document module over as a production document, as the module's
// notice of a changed document does: its complete data are asked for, its positions brought in line
// (created, refreshed, removed), then the document created or refreshed and rated on them. False
// when a step fails; the reasons went to the active error handler.
bool TakeOverSalesDocument(IWorkSpace& ws, const Y_LStringW& belegArt, const Y_LStringW& belegNr);

// Writes the production documents as a table: number, kind, status, positions, production start,
// description.
void PrintDocuments(IWorkSpace& ws, std::FILE* out);
// Writes the positions of the production document with the number and kind (see FindBelegByNr):
// id, number, status, pieces, order, description; false (reason on stderr) without that document.
bool PrintDocumentPositions(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& belegArt, std::FILE* out);

// dorv documents [NR [--kind KIND]]: the production documents, or the positions of one. Returns the
// exit code.
int RunDocumentsCommand(const HostContext& ctx);
