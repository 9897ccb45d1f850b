// Which tables a backup export or restore takes: all of them, or those the
// filter text names ("CB2*" for a prefix, in any letter case).
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct BackupTableFilter {
  bool All = true;         // "全部"; otherwise "篩選" with SelectText
  std::string SelectText;  // a table name, or a prefix followed by "*"
};

// With "篩選" an empty text takes no table.
bool TablePassesFilter(const std::string& table, const BackupTableFilter& filter);

// What a backup run shows while it works, and the stop it honours between
// restored files. Every member may be left empty.
struct BackupProgress {
  std::function<void(int position, int maximum)> Step;
  std::function<void(const std::string& text)> Label;
  std::function<bool()> StopRequested;
};

}  // namespace vyr
