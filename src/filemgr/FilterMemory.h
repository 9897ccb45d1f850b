// The file manager's filter values kept between two openings of its window
// for the run of the program (never written to a file).
#pragma once

#include <array>
#include <map>
#include <string>

namespace vyr {

struct FileMgrFilterMemory {
  bool Saved = false;
  std::map<std::string, std::string> Texts;  // by edit name, Big5
  std::map<std::string, bool> Checks;        // by check box name
  std::map<std::string, int> Combos;         // by combo name: item index
  // The extra-filter field last chosen: each new window preselects it.
  int SearchFieldIndex = 5;
};

// The remembered controls by name, in the order they are put back: texts,
// then check boxes, then combos.
extern const std::array<const char*, 25> kFileMgrFilterTextControls;
extern const std::array<const char*, 6> kFileMgrFilterCheckControls;
extern const std::array<const char*, 4> kFileMgrFilterComboControls;

// The one memory of the program's run; both file-manager windows share it.
FileMgrFilterMemory& RememberedFileMgrFilters();
void ForgetFileMgrFilters();

}  // namespace vyr
