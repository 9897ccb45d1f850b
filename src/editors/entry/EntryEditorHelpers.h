// Small helpers the header/footer editor's files share: the edited slot, the
// value line a memo holds, the entries of the master form's roles, and
// posting a pending row of Entry.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"

namespace vyr {

inline TDBDInfo& EditedSlot() { return Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)]; }

inline std::string UpperText(const std::string& text) { return Big5UpperCase(text); }

// The value's line that the editor compares: the second when the first is a mask.
inline std::string EditedValueLine(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  if (Big5Find(lines[0], "^") != std::string::npos) return lines.size() > 1 ? lines[1] : std::string();
  return lines[0];
}

inline int RoleEntry(const std::array<int, 100>& roles, int n) { return roles[static_cast<std::size_t>(n)]; }

inline void PostPendingEntry(DataSet& set) {
  try {
    if (set.State() == DataSetState::Edit || set.State() == DataSetState::Insert) set.Post();
  } catch (const DbError&) {
    set.Cancel();
  }
}

}  // namespace vyr
