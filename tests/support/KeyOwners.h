// Who answers each key of a window: its actions and shortcuts, and the
// letters of its button, label, group, tab and menu-bar captions. Two owners
// that answer one key at once leave the key to neither (Qt reports an
// "Ambiguous shortcut overload" and runs nothing), so a window must give
// each key one owner wherever the focus is.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vyr::test {

struct KeyClash {
  std::string Key;     // as written in the program: "Alt+D"
  std::string First;   // the owners, e.g. "action LookupKeyAltD",
  std::string Second;  // "button IDataBaseSBtn 資料庫&D"
  std::string Focus;   // a widget whose focus makes both answer
};

// Every key that two visible, enabled owners of the window answer at once,
// for some focus in the window; each pair of owners named once.
std::vector<KeyClash> KeyClashesOf(QWidget& window);

// "Alt+D: action LookupKeyAltD and button IDataBaseSBtn 資料庫&D (focus F9_15)".
std::string DescribeClash(const KeyClash& clash);

}  // namespace vyr::test
