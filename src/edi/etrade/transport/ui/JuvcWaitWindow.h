// The wait window of the JUVC client's runs.
#pragma once

namespace vyr {

// Shows the wait window while a JUVC run is awaited: its stop button
// appears after 15 seconds, and a stop the user confirms ends the wait.
void InstallJuvcWaitWindow();

}  // namespace vyr
