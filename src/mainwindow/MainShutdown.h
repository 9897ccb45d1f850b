// Closing the main window: the file manager's settings, the data file's
// lock, the work defaults, the work folders and the connections.
#pragma once

#include "session/MainWindowHooks.h"

namespace vyr {

struct MainWindowState;

// The window's close. The first call cleans up (each step's error is
// ignored) and answers true; a second call only lets the program end and
// answers false. Settings are written only after a successful start-up
// and first activation.
bool CloseMainWindow(MainWindowState& state, const MainWindowHooks& hooks = {});

// Before the window closes: a data file whose changes still stand only in its
// work folder (an editor keeps them there when its save failed) is saved or
// given up as the user answers; the close would otherwise delete them with
// the work folders. False when the window must stay open: the user cancelled,
// or a save failed (the writer has said why).
bool SaveChangedDataFilesBeforeClosing();

}  // namespace vyr
