#pragma once
#include <cstdio>
#include <string>

#include "HostArgs.h"

#include <vector>

class IWorkSpace;
class Y_DorvFertigungsAuftragListe;
class Y_Pac_Model_DorvFAuftragAuswaehlen;

// Writes the production orders as a table: kind, number, description, status, print status,
// production start.
void PrintOrders(IWorkSpace& ws, std::FILE* out);

// Prints the order window's tree, each item that searches with the number of orders it lists; false
// when a search failed.
bool PrintOrderTree(Y_Pac_Model_DorvFAuftragAuswaehlen& model);

// Prints the rows of one of the window's lists in the window's cells of the columns (numbers).
void PrintOrderList(const Y_Pac_Model_DorvFAuftragAuswaehlen& model, const Y_DorvFertigungsAuftragListe* liste,
                    const std::vector<int>& columns);

// dorv orders: the production orders of the database. Returns the exit code.
int RunOrdersCommand(const HostContext& ctx);
