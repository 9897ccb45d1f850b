// Reading the single-window result list back: which header entry, item or
// data file a line at the caret speaks of, and the regulation hint of a
// tariff control note line. Also the blank indents of the writers and the
// names of the customs message kinds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

// The window that shows a regulation hint: given the text and whether the
// jump button is offered, its modal result (6 jump, 2 leave). Without a
// window the double-click goes on as though no hint was shown.
struct RegulationHintHooks {
  std::function<int(const std::string& text, bool jumpAllowed)> ShowHint;
};
template <>
HookSet<RegulationHintHooks>& HooksOf<RegulationHintHooks>();

// Where a result line leads.
struct DXCheckJump {
  int ItemNo = -1;
  int EntryNo = -1;
  std::string DataFile;  // a data file to open instead, with ".DBD"
  std::string FieldRef;  // the item field, such as "I17"
  std::string BodyType;  // "S" for the condensed list
};

// The hint of a tariff control note line ("[進口(" code ")] ..."): the
// regulation text of table Product shown in the hint window. 6 when there is
// no hint to show, else the window's modal result.
int ShowRegulationHint(const std::string& line, bool jumpAllowed);

// Reads the line at the caret (index into lines) and the finding above it:
// 6 when an item or header entry was found, 1 when the finding lies under a
// heading that names a data file, 0 otherwise (also when the user left the
// regulation hint).
int ParseDXCheckLineAtCaret(const std::vector<std::string>& lines, int caretLine, DXCheckJump& jump);

// n blanks; empty for 0 or less.
std::string BlankText(int n);
// "出口", "進口", "轉運", "查驗" or "5501" by the first four characters of
// the code; other codes give those four characters.
std::string CustomsMessageKindName(const std::string& code);

}  // namespace vyr
