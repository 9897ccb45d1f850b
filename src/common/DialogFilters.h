// The filters of open and save dialogs, written as the program writes them
// ("description|mask|description|mask", several masks joined by ";"), taken
// apart for a dialog of this platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

struct DialogFilterEntry {
  std::string Description;
  // The masks of the entry; on this platform's case-sensitive file names a
  // mask with letters also comes in the other case ("*.DBD" and "*.dbd").
  std::vector<std::string> Masks;
};

// A description without a mask counts as "*.*"; empty pairs are dropped.
std::vector<DialogFilterEntry> SplitDialogFilter(std::string_view filter);

}  // namespace vyr
