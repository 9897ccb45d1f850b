// Whether the logged-in user may run a command of the main window, by the
// name of its menu handler: the same rules that enable the buttons and
// menu entries after login, so that key shortcuts and the dispatcher
// cannot run what the user's buttons and menus refuse.
#pragma once

#include <string>

namespace vyr {

// False while nobody is logged in, and for a handler whose right the user
// lacks; handlers without a right of their own are allowed. Only the user's
// rights count here, not whether a sender program is installed.
bool IsMainHandlerAllowed(const std::string& handler);

}  // namespace vyr
