// The read-only mark of a data file (the write permission of its owner and
// others), taken away and given back around a save or an open.
#pragma once

#include <string>

namespace vyr::datasave {

// Gives the owner write permission; errors are ignored.
void ClearReadOnlyMark(const std::string& path);
// Takes every write permission away; errors are ignored.
void SetReadOnlyMark(const std::string& path);

}  // namespace vyr::datasave
