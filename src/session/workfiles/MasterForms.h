// The master form (.DBT) of the main window: loading it into the master-form
// work folder (the file's name may switch the work profile), the load
// command, and the two preconditions of most main commands.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// The program folder's "MasterForms/", where the starter master forms are
// installed: the open dialog starts there while no master form was loaded.
std::string StarterMasterFormFolder();

// Loads the master form at path into the master-form work folder. False
// without a message for a missing file; false with the reader's own message
// for a file that cannot be read: the master form loaded before is read
// back and stays with the open data file (without one to read back, the
// label is emptied and the data file closed). A name beginning with "VYRI" or "VYRE" (any case)
// switches to the import or export profile unless the work came from the
// command line.
bool LoadMasterForm(MainWindowState& state, const std::string& path);

// Button T: picks a master form in the open dialog and, when it loads,
// closes the open data file.
void MenuLoadTableClick(MainWindowState& state);

// True when a master form is loaded; else, with warn, "主表單檔尚未載入 !".
bool RequireMasterForm(MainWindowState& state, bool warn);
// True when a master form and a data file are loaded; with the master form
// but no data file and warn, "資料檔尚未載入 !". A false answer drops the
// editors' pending switch requests.
bool RequireDataFile(MainWindowState& state, bool warn);

}  // namespace vyr
