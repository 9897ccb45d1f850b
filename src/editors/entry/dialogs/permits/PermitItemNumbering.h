// The permit item numbers of the line items: each item an application covers
// gets its running number within the application in the column of the
// application's kind, and the application's permit number in F281.
#pragma once

#include <string>
#include <vector>

#include "editors/entry/dialogs/permits/PermitApplications.h"

namespace vyr {

// The line-item column of a kind's permit item numbers; "" for kinds
// without one (NX201_07, NX5105 and the others).
std::string PermitItemColumn(const std::string& kind);

// Numbers the items of the folder's Item table for the applications, in
// their order (an item two applications cover keeps the later one's). The
// listed numbers are looked for ascending in one pass down the items, so an
// item standing after a larger item number is not found.
// Gives the report of the columns that now hold fewer numbers than before,
// empty when none does.
std::string RenumberPermitItems(const std::string& folder,
                                const std::vector<PermitApplication>& applications);

}  // namespace vyr
