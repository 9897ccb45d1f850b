// The agencies' query pages and log-ins (table XIDPSW, one row per message
// kind): the row a sent message's page is found by, the address opened and
// the log-in passwords, which live in the owner-only settings store and never
// in the table.
#pragma once

#include <string>

namespace vyr {

struct AgencySite {
  bool Found = false;
  std::string Key;
  std::string ID;
  std::string Password;
  std::string URL;
  std::string CName;
};

// The XIDPSW key of a sent message's kind: the inspection changes and the
// single-window kinds share the page of their trade-facilitation kind.
std::string AgencySiteKey(const std::string& xmode);
// The address to open: the agencies' pages are reached only over https, so
// "http://" (any letter case) becomes "https://", and an address typed
// without its scheme ("www.x.gov.tw") gets "https://". Any other scheme is
// left as it stands (OpenAgencyPage refuses it).
std::string AgencyPageAddress(const std::string& url);
// Opens the site's page in the desktop's browser (xdg-open). False, after a
// message naming the address, when it is not a web address or the browser
// cannot be started.
bool OpenAgencyPage(const AgencySite& site);
// True when the page can open: the site has an address. The log-in is typed
// into the page in the browser, so none is needed here.
bool AgencyPageReady(const AgencySite& site);
// The site of the message kind from the program's database (no row: Found
// false). The password comes from the store; one an older program left in
// the row's PSW column moves to the store and the column is emptied.
AgencySite FindAgencySite(const std::string& xmode);

// The stored log-in password of the kind's page.
std::string ReadAgencyPassword(const std::string& key);
// Stores it (empty erases); false when the store cannot be written.
bool WriteAgencyPassword(const std::string& key, const std::string& password);

}  // namespace vyr
