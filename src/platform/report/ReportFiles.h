// Files written by the report outputs: each goes to a temporary name beside
// its target and is renamed into place, so that a failed export never
// replaces a good file.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Calls write with a temporary file name (UTF-8 file-system path) beside the
// Big5 target; when it returns true and the file exists, renames it onto the
// target. A failed write or rename removes the temporary file and returns
// false, leaving the target as it was.
bool WriteReportFile(const std::string& target,
                     const std::function<bool(const std::string& tempPath)>& write);

}  // namespace vyr
