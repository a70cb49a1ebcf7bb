#pragma once
#include "HostArgs.h"

class Y_Pac_Model_DorvBelegAuswaehlen;

// The document window driven from the command line (dorv documents with filters, tree, close,
// reactivate, delete, date, tour, report). The options every form of the command accepts.
extern const std::vector<HostOption> kDocumentSelectionOptions;

// Whether the arguments ask for the document window rather than the plain lists.
bool IsDocumentSelection(const HostArgs& args);

// Runs it; the exit code.
int RunDocumentSelection(const HostContext& ctx, const HostArgs& args);

// Prints the status tree of the document window with the number of documents of each status.
bool PrintDocumentTree(Y_Pac_Model_DorvBelegAuswaehlen& model);
