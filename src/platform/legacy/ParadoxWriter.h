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
  ParadoxFieldType Type = ParadoxFieldType::Alpha;  // Alpha, Long, Number, Date, Time or Timestamp
  int Length = 1;                                   // of Alpha fields
};

// The table with keyFields leading fields as its primary key (0: no key);
// each row holds one value per column. False with the reason on failure.
bool WriteParadoxTableFile(const std::string& path, const std::vector<ParadoxColumn>& columns, int keyFields,
                           const std::vector<std::vector<LegacyValue>>& rows, std::string& error);

}  // namespace vyr
