// Refreshing the customs code tables of the main database from update
// packages: folders of Paradox tables that are newer copies of the program's
// own code tables. A table is loaded into a staging table first and takes the
// new rows in one transaction only when the whole load worked, so a refresh
// that fails leaves the table as it was.
#pragma once

#include <string>

namespace vyr {

struct CodeRefreshReport {
  int RowsCopied = 0;
  // Source rows the target did not take (a duplicate key, a value the table
  // refuses); they are also written to the read/write log.
  int SkippedRows = 0;
};

// Refreshes one table from sourceFolder/<tableName>.DB. True when the table
// now holds the source's rows. Every refusal is one warning "更新 [<table>]
// 時發生錯誤 !" with its reason, and the table keeps its rows. Progress goes
// to the user-interface port. report (may be null) receives the counts.
bool RefreshCodeTable(const std::string& sourceFolder, const std::string& tableName,
                      CodeRefreshReport* report = nullptr);

// CCCode first (its outcome does not count), then CCCode2d, CCCName, CCEName
// and OldCName while each succeeds (those the folder has), then the other
// code tables of the folder, then the goods-tax list when all went well.
bool UpdateTariffCodeTables(const std::string& folder, CodeRefreshReport* report = nullptr);

// Every other table of the folder (not the five tariff tables), as long as
// every earlier one succeeded; false after the first failure.
bool UpdateOtherCodeTables(const std::string& folder, CodeRefreshReport* report = nullptr);

// The file of the table in the folder ("<name>.DB", letter case ignored, as
// packages made on Windows come in any case); empty when there is none.
std::string FindParadoxTableFile(const std::string& folder, const std::string& tableName);

}  // namespace vyr
