// Main-menu commands that act on the open data file or start a tool of the
// platform: the two locks, the exports of the special submenu and the
// writing pad. Each decides and tells the user; the window only draws.
#pragma once

#include <string>

#include "session/MainWindowState.h"

namespace vyr {

// Inverts the user lock (edi: the EDI lock) of the open data file and saves
// it into the file. Needs an open data file (its warning otherwise); a save
// that fails puts the lock back. True when the lock changed.
bool ToggleDataFileLock(MainWindowState& state, bool edi);

// Writes the saved data file as VYRText (or VYRXML) beside it and reports
// the file written, or why nothing was.
void RunSavedDataFileExport(MainWindowState& state, bool xml);

// The customer's item-text file: the folder chosen (remembered as
// N1717DataPath), the file written, then offered to the mail and FTP
// dialog; until that dialog exists the file is kept and the user told.
void RunItemTextExport(MainWindowState& state);

// The writing pad: the configured editor (WordPadProgram of section System)
// on its own, else a note file of the user opened with the desktop's
// editor. A program that cannot start is reported.
bool OpenWritingPad();

}  // namespace vyr
