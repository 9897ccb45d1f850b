// The columns the library's raw grid view shows for each of its tables and of
// the master form's dictionaries, with their titles, and which of them hold
// millimetres.
#pragma once

#include <string>
#include <vector>

#include "design/MasterFormGridColumns.h"

namespace vyr {

// The grid columns of CB20L, CB23L, CB24L, CB21 or CB22 in their order;
// empty for another table.
std::vector<MasterFormGridColumn> LibraryGridColumns(const std::string& table);

// True for the columns shown as millimetres with two decimals.
bool IsLibraryMillimetreColumn(const std::string& table, const std::string& column);

}  // namespace vyr
