// The listing of the table-based file manager: the registry read through a
// table cursor in the order of one of its sort indexes, narrowed by the
// filter panel's conditions (bound values, in the engine's statement) and
// by the sent boxes tested row by row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/registry/RegistryFilters.h"

namespace vyr {

class Table;

// The registry index that orders the listing by field: "" for the primary
// key (FilePath), none for a column without an index (the order is kept).
std::optional<std::string> FileMgrSortIndex(const std::string& field);

// True when the sent boxes let a row with this Times value through: exactly
// one of 已報 (Times mod 100 above 0) and 未報 (equal to 0) ticked, or both or
// neither (every row).
bool SentBoxesPass(bool sent, bool unsent, std::int64_t times);

// Opens rows on the listed registry table (the query file's table while it
// is browsed) in the order of sortField's index (a field without one keeps
// the cursor's order); the panel's conditions go to the cursor's statement
// and the sent boxes become its record filter. DbError when it cannot be
// opened.
void OpenFileMgrTable(Table& rows, const FileMgrFilterInput& input, const std::string& sortField);

}  // namespace vyr
