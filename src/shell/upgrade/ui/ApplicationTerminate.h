// How the desktop program ends when start-up tells it to (a refused table
// rebuild, a table in use, a folder question given up).
#pragma once

namespace vyr {

// Installs the terminate hook of the start-up upgrade: the program's windows
// are hidden at once, so no half-started window stays on the screen, and the
// event loop ends with exit code 1 as soon as the start-up work returns to
// it (also when the hook runs before the loop has started).
void InstallApplicationTerminate();

}  // namespace vyr
