// What the main window shows, as the start-up, session, command and
// data-file routines decide it: the labels of the file band, the caption,
// the highlighted button, which panels, menu entries and buttons are
// visible, enabled or checked, and the recent data files. The routines
// change this state; the window draws it after each call.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vyr {

// One menu entry or main button, named as on the window ("MenuBackup",
// "C_Btn"). An empty Caption keeps the caption the window was built with.
struct MainEntryState {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  std::string Caption;
};

inline constexpr std::size_t kRecentFileCount = 8;

struct MainWindowState {
  // The file band: the loaded master form's shown name, the open data
  // file's shown name, the import/export caption, and the read-only state
  // of the data file (its title and colour change with it).
  std::string TableNameLabel;
  std::string DataNameLabel;
  std::string ImportExportLabel;
  bool DataFileReadOnlyShown = false;

  std::string WindowCaption;

  // The highlighted lettered button ("T_Btn" ... "A_Btn", empty: none),
  // whether mouse movement may move it, and a request to put the mouse
  // pointer on it (the window clears it once done).
  std::string CurrentButtonName;
  bool ButtonHoverOn = true;
  bool PointerToHighlightRequested = false;

  // Panels: the button area appears once a user is in, the buttons once the
  // user's work is prepared.
  bool TopPanelVisible = false;
  bool MainPanelVisible = false;

  // Entries whose state differs from how the window built them.
  std::map<std::string, MainEntryState> Entries;

  // The recent data files of the current profile, newest first (at most
  // kRecentFileCount), and whether the menu must be redrawn from them.
  std::vector<std::string> RecentFiles;
  bool RecentFilesChanged = false;

  // Life cycle of the window.
  bool FirstActivation = true;
  bool WorkFromCommandLine = false;
  bool ClosingStarted = false;
  bool CloseRequested = false;

  // The entry of that name, created in its built state when first asked.
  MainEntryState& Entry(const std::string& name) { return Entries[name]; }
};

}  // namespace vyr
