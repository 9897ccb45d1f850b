// The password typed at the last good login. It lives in memory for the
// session only and is never written, logged or shown; a setting whose
// default is the login's password (the customer FTP save) takes it.
#pragma once

#include <string>

namespace vyr {

std::string& SessionPassword();

}  // namespace vyr
