// Paradox tables (.DB) written through pxlib, for other systems that read
// such files: the whole table is written anew under a temporary name and
// renamed into place, so a failed write leaves the old table. Text is kept
// as the Big5 bytes given.
#pragma once

#include <string>
#include <vector>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

struct ParadoxColumn {
  std::string Name;
  ParadoxFieldType Type = ParadoxFieldType::Alpha;  // Alpha, Long, Number, Date, Time, Timestamp or Memo
  int Length = 1;  // of Alpha fields; of Memo fields the bytes in the row, the 10 of its pointer included
};

// The table with keyFields leading fields as its primary key (0: no key);
// each row holds one value per column. A memo longer than its column's head
// goes whole into the memo file (.MB) beside the table. False with the
// reason on failure.
bool WriteParadoxTableFile(const std::string& path, const std::vector<ParadoxColumn>& columns, int keyFields,
                           const std::vector<std::vector<LegacyValue>>& rows, std::string& error);

}  // namespace vyr
