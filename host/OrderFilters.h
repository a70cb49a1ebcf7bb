#pragma once
#include <string>
#include <utility>
#include <vector>

#include "HostArgs.h"

class Y_Uc_DorvFAuftragAuswaehlen;
class Y_DorvFertigungsAuftragListe;

// The order filters that every command over a set of orders takes (orders, print, export): they
// fill the order window's pattern search, run it, and make what it found the window's selection,
// in the order listed.
//   --status S         entered or finished (or a status's key or display text)
//   --kind K           main, glass or other (or a kind's key or display text)
//   --print-status P   none or printed
//   --from DATE --to DATE   the production start, both days included (either may be left out)
//   --week YYYY-Www    the production start in that ISO week, Monday to Sunday
//   --day DATE         the production start on that day
//   --search TEXT      the description, "*" any text; FIELD:TEXT for another text of the search mask
//                      (number, customer, firstname, name, street, postcode, town, country)
//   --sort COL,-COL    the list's columns (-COL descending); the first sorts the search, further
//                      ones sort the rows found by several columns
//   --pattern NAME     starts from a saved pattern (its filters and criteria)
//   --save-pattern NAME  saves the pattern the options make under the name
// Dates are YYYY-MM-DD.
extern const std::vector<HostOption> kOrderFilterOptions;

// The words of the list's columns (number, description, start, ...) with their column numbers.
const std::vector<std::pair<std::string, int>>& OrderColumnWords();
// The column of a word, or -1.
int OrderColumnOfWord(const std::string& word);

// Whether any order filter option is given.
bool HasOrderFilters(const HostArgs& args);

// Runs the selection the options describe. Returns -1 when the command goes on (the orders found
// are the use case's selection and its pattern-search list), else the exit code: 2 after a usage
// error, 1 when the search failed (each told on stderr).
int SelectOrders(const HostContext& ctx, const HostArgs& args, Y_Uc_DorvFAuftragAuswaehlen& uc);

// The orders the last SelectOrders found, in the order listed; null before.
const Y_DorvFertigungsAuftragListe* SelectedOrderList(const Y_Uc_DorvFAuftragAuswaehlen& uc);
