// The wiring of the whole program: every subsystem installs its forms and
// services into the hooks the lower floors declare, and the hooks that join
// two subsystems are installed here, where both are in reach.
#pragma once

namespace vyr {

// Installs every service, form and hook of the desktop program, once at
// start-up, after the user-interaction port.
void InstallProgramHooks();

}  // namespace vyr
