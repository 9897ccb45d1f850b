// The passwords of the FTP sites of the address book (EMailFTP): kept in the
// owner-only secrets store under the site's short name, never in the table.
#pragma once

#include <string>

namespace vyr {

// The password of the site; empty when none is kept.
std::string ReadFtpSitePassword(const std::string& code);
// Stores the password (an empty one erases it). False when the store cannot
// be written.
bool WriteFtpSitePassword(const std::string& code, const std::string& password);

}  // namespace vyr
