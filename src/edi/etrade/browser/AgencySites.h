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
// The address to open for the site of `key`: the certificate and permit
// pages (X101, X201) answer only over https, so their "http://" (any letter
// case) becomes "https://"; the other agencies' addresses keep their scheme.
// An address typed without its scheme ("www.x.gov.tw") gets "https://". Any
// other scheme is left as it stands (OpenAgencyPage refuses it).
std::string AgencyPageAddress(const std::string& url, const std::string& key);
// Opens the site's page in the desktop's browser (xdg-open). False, after a
// message naming the address, when it is not a web address or the browser
// cannot be started.
bool OpenAgencyPage(const AgencySite& site);
// True when the page can open: the site has an address, and, for the
// certificate and permit pages in the program's own browser, which fills
// the log-in in, both log-in identity and password. Otherwise the log-in
// form is offered once before the page is tried again.
bool AgencyPageReady(const AgencySite& site);
// True for the sites whose page the program's own browser loads: the
// certificate, permit, inspection and quarantine pages. For any other kind
// its window opens empty.
bool OwnBrowserLoadsPage(const std::string& key);
// Where agency pages open for the rest of the run: "1" the program's own
// browser window, "2" the desktop's browser; read from eTradeBrowser of
// section System when first asked ("2" unless it holds "1").
std::string& AgencyBrowser();
// True while agency pages open in the program's own browser window.
bool AgencyPagesInOwnBrowser();
// Stores the browser choice ("1" or "2") for the run and, when it differs
// from the one the form opened with, in eTradeBrowser of section System.
bool SaveAgencyBrowser(const std::string& choice, const std::string& before);

// The names of the log-in inputs and the query button on an agency's page;
// empty for a page the program does not log in to.
struct AgencyLoginFields {
  std::string User;
  std::string Password;
  std::string Button;
};
AgencyLoginFields AgencyLoginFieldsOf(const std::string& key);
// The site of the message kind from the program's database (no row: Found
// false). The password comes from the store; one an older program left in
// the row's PSW column moves to the store and the column is emptied.
AgencySite FindAgencySite(const std::string& xmode);

// The stored log-in password of the kind's page.
std::string ReadAgencyPassword(const std::string& key);
// Stores it (empty erases); false when the store cannot be written.
bool WriteAgencyPassword(const std::string& key, const std::string& password);

}  // namespace vyr
