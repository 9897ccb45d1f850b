// The work table of the imported-tobacco report (FileMgrRep98TempDB in the
// work data folder): the line items of the declarations a registry query
// lists, read from their data files or, while a data file has not changed,
// from the items stored with its declaration number (P98Index, P98Data).
#pragma once

#include <string>

#include "filemgr/reports/CustomReportData.h"

namespace vyr {

class Query;

inline constexpr const char* kTobaccoReportTable = "FileMgrRep98TempDB";

// Fills the work table from the rows of query (its select and order lines
// replaced; the query is put back afterwards). False when the work table
// cannot be made (reported).
bool FillTobaccoReportTable(Query& query, const ReportProgress& progress);
// The work table, made or emptied; false when it cannot be made.
bool MakeTobaccoReportTable();
// True when the items of the declaration were taken from the stored items;
// otherwise the index row is brought up to date and its stored items dropped.
bool TakeTobaccoItemsFromCache(const std::string& declNo, const std::string& folder,
                               const std::string& fileName, const std::string& path);
void DeleteTobaccoReportTable();

}  // namespace vyr
