// Choosing and ordering the rows of a legacy table in memory, where the old
// program ran a local SQL query on it (the dBASE tables of outside programs).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

struct LegacySortKey {
  std::string Field;
  bool Descending = false;
};

// The rows for which keep answers true (every row when keep is empty), ordered
// by the keys; rows with equal keys keep their stored order. Values compare as
// the old engine's local SQL did: an empty (null) value before every other,
// texts by their bytes, numbers and days by value. False when the table
// cannot be read or a key names no field of the table (error says why).
bool SelectLegacyRows(LegacyTable& table, const std::function<bool(const LegacyRow&)>& keep,
                      const std::vector<LegacySortKey>& order, std::vector<LegacyRow>& rows,
                      std::string& error);

}  // namespace vyr
