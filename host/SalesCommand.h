#pragma once
#include <string>
#include <vector>

#include "HostArgs.h"

class HostWorkspace;

// dorv sales [NR change [--description TEXT] [--tour TEXT] [--quiet] | NR cancel POS,... | NR delete]:
// the sales documents of the sales-document stand-in, and what its user does to them. Each change
// is told to the component as the sales-document module tells it (a changed document, cancelled
// positions, a deleted document), and the module keeps its change only when the component agrees.
// --quiet changes the document without telling: a synchronisation then finds it.
int RunSalesCommand(const HostContext& ctx);

// "NR change|cancel|delete ..." as dorv sales takes it, on a host that is up; the exit code.
int RunSalesOperation(HostWorkspace& host, const std::vector<std::string>& args);

// The sales documents as the component receives them when it asks for a document's complete data;
// false (told) when one cannot be read.
bool PrintSalesDocuments(HostWorkspace& host);
