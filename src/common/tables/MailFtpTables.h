// The address book of mail addresses and FTP sites (EMailFTP) and the log of
// the files mailed, uploaded and downloaded (EmailLog), both of the main
// database. Passwords of the sites live in the owner-only secrets store.
#pragma once

namespace vyr {

class Catalogue;

void RegisterMailFtpTables(Catalogue& catalogue);

}  // namespace vyr
