// The upkeep of the FTP sites of the address book by the top administrator:
// each site with its password, which goes to the secrets store and never into
// the table.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct FtpSiteRecord {
  std::string Code, Address, UserID, Password, Note;
};

// The sites the user may see, in Code order, each with its stored password.
std::vector<FtpSiteRecord> LoadFtpSiteRecords();

enum class FtpSitePost { Posted, Dropped, Duplicate, Failed };

// Writes a row of the address book of the type ("E" a mail address, "F" an
// FTP site) over the one of that type kept as originalCode (a new row when
// empty). A row without Code is dropped silently; a Code another row of the
// type has gives "主鍵值重複 !" and writes nothing. A new row gets the type,
// the mode and the user's company where rows carry one.
FtpSitePost PostAddressBookRow(const std::string& type, const std::string& mode,
                               const std::string& originalCode, const FtpSiteRecord& row);
bool DeleteAddressBookRow(const std::string& type, const std::string& code);

// Writes the site over the one kept as originalCode (a new site when empty).
// A site without Code is dropped silently; one without an address is written
// after "需要輸入 FTP 位置 !"; a Code another FTP site has gives "主鍵值重複 !"
// and writes nothing. A new row gets Type "F", Mode "I" and the user's
// company where rows carry one.
FtpSitePost PostFtpSite(const std::string& originalCode, const FtpSiteRecord& site);
// Removes the site and its password.
bool DeleteFtpSite(const std::string& code);

}  // namespace vyr
