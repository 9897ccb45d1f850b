// The single-window sender as the editors open it: the window is installed
// by the user interface; the opener gets back where the user asked to go.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// What the sender window leaves for its opener: its modal result (6 to go
// to a header entry or item field, 1 to open FileToOpen, else 0) and the
// place the finding the user double-clicked names.
struct DXSenderOutcome {
  int ModalResult = 0;
  std::string FileToOpen;
  int JumpEntryNo = 0, JumpItemNo = 0;
  std::string JumpFieldRef, JumpMode, JumpBodyType;
};

struct DXSenderEntryHooks {
  // Shows the sender modally; openedFrom 1 for an editor, 3 for the main
  // window; hasData: an open data file stands behind it.
  std::function<DXSenderOutcome(int openedFrom, bool hasData)> OpenSender;
};
template <>
HookSet<DXSenderEntryHooks>& HooksOf<DXSenderEntryHooks>();

// Opens the sender for an editor; without the window installed nothing is
// shown and the outcome is empty.
DXSenderOutcome OpenDXSenderFromEditor(bool hasData);

}  // namespace vyr
