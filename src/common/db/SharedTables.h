// Routines for the tables that several firms or VAN accounts share in one
// database: the EDI sender programs of the companies, which shared tables
// are kept per VAN account, and compacting a table.
#pragma once

#include <string>

namespace vyr {

// With EDIUseCompanyEDI on: collects (up to 32) the companies of table
// Company whose EDIPath names an existing program into CompanyEdiPaths; the
// count is set only when the walk completes.
void LoadCompanyEdiPaths();

// True when the table is one of the shared tables kept per VAN account
// (TWCO, UNCO, Customer, Goods, Company, VYRPSW, Transfer, names beginning
// so in any case) and that table carries a VANID column.
bool TableHasVanId(const std::string& tableName);

// Compacts a table of the main database (taken exclusively first in the
// local mode); true when it ran.
bool PackDatabaseTable(const std::string& tableName);

}  // namespace vyr
