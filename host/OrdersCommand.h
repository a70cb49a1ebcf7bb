#pragma once
#include <cstdio>
#include <string>

#include "HostArgs.h"

class IWorkSpace;

// Writes the production orders as a table: kind, number, description, status, print status,
// production start.
void PrintOrders(IWorkSpace& ws, std::FILE* out);

// dorv orders: the production orders of the database. Returns the exit code.
int RunOrdersCommand(const HostContext& ctx);
