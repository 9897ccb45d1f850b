// The seven work tables of a master form (.DBT) in one work folder: the forms
// (CB20), the header/footer entry dictionary (CB21), the body field
// definitions (CB22), the items and body fields placed on each form (CB23,
// CB24), the named text blocks (CB25) and the code map (CB2F0).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// The newest format date this program reads and writes, and the oldest it
// writes ("yyymmdd" in the ROC calendar, compared as text).
inline constexpr std::string_view kNewestMasterFormDate = "1060615";
inline constexpr std::string_view kOldestWrittenMasterFormDate = "0900709";

// The form number of the combined form built for printing several forms at
// once; it is never written to a file.
inline constexpr int kCombinedPrintFormNo = 88888;

// The table names in file order: CB20, CB21, CB22, CB23, CB24, CB25, CB2F0.
const std::array<std::string, 7>& MasterFormTableNames();

// The definition of one of the seven tables (name with or without ".DB"):
// columns, primary key and secondary indexes; with MakerSite or
// DesignPartnerSite set, CB23 and CB24 get their extra index. An empty
// definition for any other name.
TableDef MasterFormTableDef(std::string_view name);

// The column of a look-up pair (1 to 12) that holds the entry (CB21) or body
// field (CB22) receiving the looked-up value.
std::string LookupPairTargetColumn(bool bodyFields, int number);

// Makes the seven tables empty in the work folder (its text names the
// database) and sets MasterFormFormatDate to the newest format date. A table
// that is held open elsewhere cannot be dropped: its rows are deleted
// instead. Failures are not reported (callers meet them when they open the
// tables); always true.
bool CreateDBTTables(const std::string& folder);

// Makes the tables empty in the work folder, each replacing a table of the
// same name; one held open elsewhere cannot be dropped and is emptied instead.
// Failures are not reported.
void ReplaceFormTables(const std::string& folder, const std::vector<TableDef>& defs);

}  // namespace vyr
