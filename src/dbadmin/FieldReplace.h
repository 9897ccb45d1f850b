// Bulk replace of values in one field of a whole table: up to ten pairs of
// an old and a new value, run in order inside one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

struct ReplacePair {
  std::string Old;
  std::string New;
};

struct ReplaceResult {
  bool Ok = true;
  std::string Error;  // the engine's text when a statement failed
  std::int64_t RowsChanged = 0;
};

// For each pair in order (trailing blanks removed; a pair with both values
// empty is passed over) the rows whose field holds the old value get the new
// one: an empty old value matches the empty text and Null, an empty new
// value stores Null. A pair's result is what the next pair sees, so "A" to
// "B" followed by "B" to "C" turns A into C. Values are bound, never put into
// the statement; on a date field a value that reads as a date (ROC or
// Gregorian) is compared as that date. One failure rolls every pair back.
ReplaceResult ReplaceFieldValues(const std::string& databaseName, const std::string& tableName,
                                 const std::string& fieldName, const std::vector<ReplacePair>& pairs);

}  // namespace vyr
