/*
 * Finds the web page and log-in that belong to a message kind, and opens the page in the desktop's
 * browser. FindAgencySite maps the kind to its table key, reads the row, puts the address into a
 * form that can be opened and adds the password from the secret store. The site it returns is what
 * AgencyPageReady and OpenAgencyPage work on. The browser choice is one value shared by the whole
 * run, which AgencyPageReady consults.
 */
#include "edi/etrade/browser/AgencySites.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "common/MessageBox.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kAgencyPasswordSection = "AgencyPassword";
constexpr const char* kSchemeCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-";

// Kinds that use another kind's row. The result is not mapped again, and a kind missing here, such
// as X401, is its own key.
constexpr std::pair<const char*, const char*> kSharedSiteKeys[] = {
    {"X303", "X301"}, {"X304", "X301"}, {"N101", "X101"}, {"N201", "X201"}, {"N301", "X301"},
    {"N3AX", "301A"}, {"N3DN", "301D"}, {"N401", "X401"}, {"N601", "X601"},
};

// Moves a password left in the row's column into the store.
void MoveAgencyPasswordColumn(const std::string& key, const std::string& column) {
  // The store is written first and the column emptied only after that succeeded; the other order
  // could lose the only copy of the password.
  if (column.empty() || !WriteAgencyPassword(key, column)) return;
  try {
    Query clear;
    clear.SetSQL("Update `XIDPSW` Set `PSW` = '' Where `XID` = :Key");
    clear.ParamByName("Key").SetAsString(key);
    clear.ExecSQL();
  } catch (const DbError&) {
    // The store holds the password either way.
  }
}

}  // namespace

std::string AgencySiteKey(const std::string& xmode) {
  const auto shared = std::find_if(std::begin(kSharedSiteKeys), std::end(kSharedSiteKeys),
                                   [&xmode](const auto& pair) { return xmode == pair.first; });
  return shared != std::end(kSharedSiteKeys) ? shared->second : xmode;
}

std::string AgencyPageAddress(const std::string& url, const std::string& key) {
  const std::string address = Trim(url);
  if (address.empty()) return address;
  const std::string lower = Big5LowerCase(address);
  if (lower.rfind("http://", 0) == 0)
    return key == "X101" || key == "X201" ? "https://" + address.substr(7) : address;
  // A scheme is letters before a colon; a colon before a digit is a port of
  // a bare host ("www.x.gov.tw:8443").
  const std::size_t colon = address.find(':');
  const bool scheme =
      colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(address[0])) &&
      address.find_first_not_of(kSchemeCharacters) >= colon &&
      !(colon + 1 < address.size() && std::isdigit(static_cast<unsigned char>(address[colon + 1])));
  if (scheme) return address;
  // Typed as the host alone ("www.x.gov.tw/q"): the page is on the web.
  return "https://" + address.substr(address.find_first_not_of('/'));
}

bool OpenAgencyPage(const AgencySite& site) {
  // Tested here again because AgencyPageAddress lets other schemes through and a site without a
  // row has an empty address.
  const std::string lower = Big5LowerCase(site.URL);
  if (lower.rfind("https://", 0) != 0 && lower.rfind("http://", 0) != 0) {
    ShowMessageBox("[" + site.URL + "]\r\n" + "只能開啟 http 或 https 的網址 !"_b5, mtWarning, mbOK);
    return false;
  }
  // A desktop without a browser for the page makes xdg-open fail: told too.
  std::string why;
  if (OpenWithDesktop(site.URL, &why)) return true;
  ShowMessageBox("無法開啟網頁 "_b5 + site.URL + "\r\n" + "無法啟動瀏覽器 (xdg-open) !"_b5 +
                     (why.empty() ? std::string() : "\r\n" + why),
                 mtWarning, mbOK);
  return false;
}

bool AgencyPageReady(const AgencySite& site) {
  if (!site.Found || site.URL.empty()) return false;
  const bool loggedIn = site.Key == "X101" || site.Key == "X201";
  // The log-in matters only for these two keys and only in the program's own browser; elsewhere an
  // address is enough.
  return !loggedIn || !AgencyPagesInOwnBrowser() || (!site.ID.empty() && !site.Password.empty());
}

bool OwnBrowserLoadsPage(const std::string& key) {
  return key == "X101" || key == "X201" || key == "X301" || key == "X401";
}

std::string& AgencyBrowser() {
  // The setting is read once; later changes come through the returned reference, so callers share
  // and can alter the same value.
  static std::string choice = ReadSystemINI("System", "eTradeBrowser") == "1" ? "1" : "2";
  return choice;
}

bool AgencyPagesInOwnBrowser() { return AgencyBrowser() == "1"; }

bool SaveAgencyBrowser(const std::string& choice, const std::string& before) {
  // The run's choice changes before the setting is written, so it holds even when false is
  // returned for a failed write.
  AgencyBrowser() = choice;
  if (choice == before) return true;
  return WriteSystemINI("System", "eTradeBrowser", choice);
}

AgencyLoginFields AgencyLoginFieldsOf(const std::string& key) {
  if (key == "X101" || key == "X201") return {"txtAliasName", "txtPassword", "btnQuery"};
  if (key == "X401") return {"UPR01", "UPR11", "btnEnter"};
  // X301 ends here too: its page is loaded by the program's own browser but has no log-in fields
  // to fill.
  return {};
}

AgencySite FindAgencySite(const std::string& xmode) {
  AgencySite site;
  site.Key = AgencySiteKey(xmode);
  std::string column;
  try {
    Query row;
    row.SetSQL("Select * From `XIDPSW` Where `XID` = :Key");
    row.ParamByName("Key").SetAsString(site.Key);
    row.Open();
    // The key is already set, so a caller can still tell which row was wanted.
    if (row.IsEmpty()) return site;
    site.Found = true;
    site.ID = row.FieldByName("ID").AsString();
    site.URL = AgencyPageAddress(row.FieldByName("URL").AsString(), site.Key);
    site.CName = row.FieldByName("CName").AsString();
    column = row.FieldByName("PSW").AsString();
  } catch (const DbError&) {
    return site;
  }
  site.Password = ReadAgencyPassword(site.Key);
  // The store wins over the column. A column password is used for this call even if moving it
  // fails, and the move is then tried again at the next lookup.
  if (site.Password.empty() && !column.empty()) {
    site.Password = column;
    MoveAgencyPasswordColumn(site.Key, column);
  }
  return site;
}

std::string ReadAgencyPassword(const std::string& key) {
  return ReadSecretValue(kAgencyPasswordSection, key);
}

bool WriteAgencyPassword(const std::string& key, const std::string& password) {
  return WriteSecretValue(kAgencyPasswordSection, key, password);
}

}  // namespace vyr
