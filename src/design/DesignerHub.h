// The designer hub's decisions: which master form and which sub-form library
// are loaded in the work folders while the hub is open, and what its close
// restores. The master form loaded when the hub opened comes back at close;
// a library chosen in the hub stays loaded.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// What the hub remembers from its opening: the master form then loaded, the
// three-decimal switch (FI12) then in force, and whether the open data
// file's work tables must be built again at close.
struct DesignerHubSession {
  std::string ShownFolder;
  std::string ShownName;
  bool ShownThreeDecimal = false;
  bool Reload = false;
};

// Removes the dummy CB24 rows of the loaded master form (errors ignored) and
// remembers what the close restores.
DesignerHubSession OpenDesignerHub();

// The text of the library label: the loaded library, else the one read last
// in parentheses, else empty.
std::string HubLibraryLabel();

// Reads another master form into WorkMainPath for the hub; when it cannot be
// read the master form loaded before is read back. True when the file given
// is loaded.
bool ReadHubMasterForm(const std::string& path);

// The file dialog for a master form, then reading it, or for a name that
// does not exist "要建立新的主表單檔嗎 ?" and on Yes an empty master form of
// that name (no file is written). False when the dialog was cancelled or the
// user answered No; the editor then does not open.
bool ChooseHubMasterForm();

enum class HubLibraryChoice {
  Unchanged,  // cancelled, or a new name refused: nothing changed
  Opened,     // the editor opens on the loaded (or new, empty) library
  Unloaded,   // No to a new library, or the file could not be read
};
// The file dialog for a library: the loaded one opens as it stands, another
// existing one is read, a new name is created on Yes and unloads the library
// on No.
HubLibraryChoice ChooseHubLibrary();

// True when a library is loaded on return; without one, the file dialog
// asks for one to read.
bool EnsureLibraryLoaded();

// Closes the hub. A changed master form or FI12 switch marks the work tables
// for rebuilding. With the mark set the master form loaded at opening is
// loaded again; then, while the open data file has unsaved work, the user
// is asked to save it: Yes writes it first, No keeps the work as it is and
// nothing is rebuilt, and a failed write rebuilds nothing either. Otherwise
// the data file's work tables are built again and the file read into them;
// when the tables cannot be built the data file and the master form are
// forgotten. True when the work tables were rebuilt.
bool CloseDesignerHub(DesignerHubSession& session, MainWindowState& state);

}  // namespace vyr
