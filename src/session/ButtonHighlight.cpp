/*
 * Keeps the highlighted button's name and the global command index in step, both derived from the
 * name's first letter.
 */
#include "session/ButtonHighlight.h"

#include <cstring>

#include "common/Global.h"
#include "session/MainWindowState.h"

namespace vyr {

int MainLetterIndex(char letter) {
  // strchr also finds the terminating zero, which would give index 15, one past the last command.
  if (letter == 0) return -1;
  const char* found = std::strchr(kMainLetters, letter);
  return found == nullptr ? -1 : static_cast<int>(found - kMainLetters);
}

void MoveButtonHighlight(MainWindowState& state, const std::string& buttonName) {
  if (buttonName == state.CurrentButtonName) return;
  const int index = buttonName.empty() ? -1 : MainLetterIndex(buttonName[0]);
  if (index < 0) return;
  state.CurrentButtonName = buttonName;
  Global.CurrentMainCommand = index;
}

void HighlightMainButton(MainWindowState& state, const std::string& buttonName) {
  Global.SaveOriginTag = buttonName;
  if (buttonName.empty() || state.CurrentButtonName.empty()) {
    state.CurrentButtonName = "X_Btn";
    Global.CurrentMainCommand = MainLetterIndex('X');
    return;
  }
  if (buttonName == state.CurrentButtonName) return;
  MoveButtonHighlight(state, buttonName);
  // The move is refused for an unknown first letter, so the pointer is requested only if the
  // highlight really arrived.
  state.PointerToHighlightRequested = state.CurrentButtonName == buttonName;
}

}  // namespace vyr
