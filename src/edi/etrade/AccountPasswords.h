// The passwords of the VAN, partner and GTM accounts: kept in the owner-only
// settings store, never in the account tables. A password an older program
// left in a table's Password column moves to the store when first read.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The password of the current row of XFTPID (by VAN and LoginID) or
// GTMIDPSW (by CName). A password found in the row's column is written to the
// store and the column emptied.
std::string ReadAccountPassword(DataSet& accounts);
// Stores the password of the current row (and keeps the column empty).
bool WriteAccountPassword(DataSet& accounts, const std::string& password);

}  // namespace vyr
