// The database index DBIndex as the maintenance hub keeps it: its order
// column, the one-time passes when the hub opens, and the registration of
// tables the hub's tools create.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Creates DBIndex in the main database when it is missing, and gives an
// index of an older layout its SEQ column, numbering its rows 10, 20, 30 ...
// in their present order; rows without a SEQ get numbers after the last.
void PrepareHubIndex();

// The shared mode's pass over the index when the hub opens: bare entries
// lose their ".DB" ending (StripIndexTableExtensions); a row that cannot be
// changed (its new name taken) stays as it is.
void StripHubIndexExtensions();

// The mainland pass offered when the hub opens: true when some Description
// holds "公司資料" and some Description or caption list still reads otherwise
// than LocalizeWording gives it.
bool HubIndexAwaitsMainlandWording();

// Rewrites every row's Description and caption list (FieldName) through
// LocalizeWording; a row that cannot be posted is passed over.
void LocalizeHubIndexWording();

// Registers tables in the index: each name (normalised by
// RegisteredFilePath) not yet present, compared in any case, gets a row
// after the last; a row that cannot be posted is passed over. Returns the
// FilePath of the first name ("" when there is none).
std::string RegisterHubTables(const std::vector<std::string>& names, bool upperCaseInSharedMode);

}  // namespace vyr
