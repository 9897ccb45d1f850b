// Saving the open data file under another name ("另存新檔"): the work folder
// is written as the new file, which takes over the old file's registry row
// as a new row and becomes the open data file.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// True when the new file was written. The chosen name always gets ".DBD".
// A failed write leaves the old file the open one, the work folder still
// naming it, and WorkFileSaved as it was.
bool MenuSaveAsClick(MainWindowState& state);
// The same without the window: asks the name and saves the main work folder
// there (the window's labels follow the open file when it is drawn next).
bool SaveOpenDataFileAs();
// The same where the open file's own name was just refused (another
// workstation saved it): the dialog proposes a free name beside it.
bool SaveOpenDataFileAsNewName();

}  // namespace vyr
