// Installs the forms of the user accounts and the help viewer behind the
// hooks of the core: the help pages, and the password change that the login
// offers; also the reading of the older scrambled passwords.
#pragma once

namespace vyr {

void InstallUserForms();

}  // namespace vyr
