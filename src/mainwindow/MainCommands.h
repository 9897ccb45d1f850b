// The fifteen lettered main buttons, their highlight, the window's keys and
// the dispatcher behind the buttons, the keyboard and the automation modes.
#pragma once

#include <array>
#include <string>

#include "session/ButtonHighlight.h"
#include "session/MainWindowHooks.h"

namespace vyr {

struct MainWindowState;

struct MainButtonDef {
  char Letter;
  const char* Button;   // "T_Btn"
  const char* Handler;  // the menu handler the button runs ("MenuLoadTableClick")
};
const std::array<MainButtonDef, kMainCommandCount>& MainButtons();

// "T_Btn" ... "A_Btn" of an index; empty outside 0 to 14.
std::string MainButtonName(int index);
// The caption of a button: S names the other side's data of the current
// profile, X reads "確認回應     <X>" in an automation mode.
std::string MainButtonCaption(int index);

// Puts the captions of the fifteen buttons into the state.
void SetMainButtonCaptions(MainWindowState& state);

enum class ArrowKey { Left, Right, Up, Down };
// The index an arrow leads to from an index, wrapping around the grid.
int ArrowTarget(int index, ArrowKey arrow);

// A key of the main window, with its exact modifiers.
struct MainKey {
  enum Kind { Letter, F2, F3, F5, F6, F12, Left, Right, Up, Down, Enter, Other };
  Kind Code = Other;
  char Char = 0;  // the letter for Letter (either case)
  bool Shift = false, Ctrl = false, Alt = false;
};

// What the window does with a key.
struct MainKeyAction {
  // The menu handler to run directly ("MenuLoadDataClick"); empty: none.
  std::string Handler;
  // The handler runs only when a master form, respectively a data file, is
  // loaded (the window checks and tells the user); only then is the key
  // consumed.
  bool NeedsMasterForm = false;
  bool NeedsDataFile = false;
  // Enter: the dispatcher runs the highlighted command.
  bool RunHighlighted = false;
  // The button to highlight ("D_Btn"); empty: the highlight stays.
  std::string HighlightButton;
  bool Consumed = false;
  // The user lacks the right for Handler: nothing runs, the key is consumed.
  bool Refused = false;
};

// The decision for a key; currentIndex is the highlighted command.
MainKeyAction DecideMainKey(const MainKey& key, int currentIndex);

// Runs a main command: index -1 keeps CurrentMainCommand; letter 0 runs the
// command at CurrentMainCommand. After the command the editors' switch
// requests are followed (header/footer editor before line-item editor),
// the requests cleared, unsaved work saved into the open data file after a
// pause, and for X the window is asked to close (in an automation mode
// after the follow-up program was started). A command the user has no
// right to runs nothing.
void RunMainCommand(MainWindowState& state, int index, char letter, const MainWindowHooks& hooks);

}  // namespace vyr
