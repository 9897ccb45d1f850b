// One permit application printed from a throw-away copy of the open data
// file's work tables: the copy's header takes the application, its item body
// keeps only the items the application covers, summed, and the print dialog
// opens on it. The real work tables are never written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editors/entry/dialogs/permits/PermitApplications.h"

namespace vyr {

// The header entries that take the quantity total of the printed items.
inline constexpr int kPermitItemTotalEntries[] = {21234, 21278, 21484, 21244, 21254, 21284};

// The work folder of the copy: "DXPrint" in the work root.
std::string PermitPrintFolder();

// Keeps in the folder's Item table only the item blocks (with their heading
// and continuation rows) whose item number is listed; every other row goes in
// one delete. False with the reason when the rows cannot be dropped.
bool KeepPermitPrintItems(const std::string& folder, const std::vector<int>& items, std::string& error);

// Gives the item rows, top down, the listed numbers in list order (F1,
// right-aligned in 4 characters) and the total of the quantities in F45 of
// the rows numbered; a row beyond the end of the list keeps its number and
// is not counted.
double NumberPermitPrintItems(const std::string& folder, const std::vector<int>& listed);

struct PermitPrintSteps {
  // Sums the named copy of the item body in the folder (its header totals go
  // into the folder's Entry). Empty: the headless sum of the program.
  std::function<void(const std::string& folder, const std::string& itemTable)> SumItems;
  // Opens the print dialog on the form of the kind while the copy is the
  // open data file's work folder.
  std::function<void(const std::string& kind)> Print;
};

// The whole print: copy, export of the application, item selection, sum,
// totals, print dialog; then the copy is emptied and the work folder put
// back. listed: the item numbers as the item-number box writes them, in its
// order. False with the reason when the copy could not be made ready (the
// print dialog is then not opened).
bool PrintPermitCopy(const PermitApplication& application, const std::string& kind,
                     const std::vector<int>& listed, const PermitPrintSteps& steps, std::string& error);

}  // namespace vyr
