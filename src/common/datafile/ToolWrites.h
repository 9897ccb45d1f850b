// A tool of this workstation (the file registry's copy into the data file,
// the change of operator) writing a data file that a work slot holds open:
// the values it wrote go into the slot's work copy as well, and the file as
// the tool left it counts as read there. The next save of that slot keeps
// both the tool's values and the user's edits and is no save over another
// user's work.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vyr {

class ToolWriteOfOpenFile {
 public:
  // Notes, before the tool writes path, which slot holds it and whether
  // that slot's copy still matches the file.
  explicit ToolWriteOfOpenFile(const std::string& path);
  // The tool wrote these header entries into path: they go into the slot's
  // work copy too. Nothing happens for a file no slot holds.
  void Written(const std::vector<std::pair<int, std::string>>& entries);

 private:
  std::string path_;
  std::string workFolder_;  // empty: no slot holds the file
  bool copyMatched_ = false;
};

}  // namespace vyr
