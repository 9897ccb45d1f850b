// The highlighted lettered button of the main window, as the routines that
// load and open files move it: the window draws the highlight from the state.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// The commands in their fixed order (index 0 to 14), three to a grid row.
inline constexpr const char* kMainLetters = "TIVDUCBSOPLMXNA";
inline constexpr int kMainCommandCount = 15;

// The index of a letter (capital) in kMainLetters; -1 for any other.
int MainLetterIndex(char letter);

// Moves the highlight to the button (state only); CurrentMainCommand
// follows the button's letter.
void MoveButtonHighlight(MainWindowState& state, const std::string& buttonName);
// The operation tag becomes the name; with an empty name or no highlight yet
// the highlight goes to X_Btn, otherwise it moves and the window is asked to
// put the mouse pointer on the button.
void HighlightMainButton(MainWindowState& state, const std::string& buttonName);

}  // namespace vyr
