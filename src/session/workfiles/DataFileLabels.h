// The data-file band of the main window as the data-file routines leave it:
// the import/export caption, the read-only title of the data file and the
// two lock entries of the open data file.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// DataIEType (IEType when empty) in brackets: "[進口]", "[出口]", "[轉運]",
// "[快遞]" for X, "[不詳]" for anything else (import express "Y" too).
void ShowIETypeLabel(MainWindowState& state);

// The data file counts as shown read-only when a data file is shown, its
// option DataFileReadOnly is on and the read-only colour differs from the
// title colour (with both equal the title stays "名稱").
void ShowDataFileState(MainWindowState& state);

// After a routine of the main window: where it made another file the open
// one without saying so to the band (a save that could only go on under
// another name), the band names the file now open in place of the one
// open before (openBefore, its path).
void FollowOpenDataFile(MainWindowState& state, const std::string& openBefore);

// MenuLockFile: "解除鎖住檔案" while the file is locked by a user, enabled
// for the user who locked it or a supervisor; else "鎖住檔案", enabled.
// MenuLockEDI: visible while the file is locked by the EDI, enabled with
// the EDI right.
void UpdateLockMenus(MainWindowState& state);

}  // namespace vyr
