#include "edi/etrade/browser/AgencySites.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/system/SecretSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr const char* kAgencyPasswordSection = "AgencyPassword";

constexpr std::pair<const char*, const char*> kSharedSiteKeys[] = {
    {"X303", "X301"}, {"X304", "X301"}, {"N101", "X101"}, {"N201", "X201"}, {"N301", "X301"},
    {"N3AX", "301A"}, {"N3DN", "301D"}, {"N401", "X401"}, {"N601", "X601"},
};

// Moves a password left in the row's column into the store.
void MoveAgencyPasswordColumn(const std::string& key, const std::string& column) {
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

std::string AgencyPageAddress(const std::string& url) {
  if (url.size() >= 7 && Big5LowerCase(url.substr(0, 7)) == "http://") return "https://" + url.substr(7);
  return url;
}

bool AgencyPageReady(const AgencySite& site) { return site.Found && !site.URL.empty(); }

AgencySite FindAgencySite(const std::string& xmode) {
  AgencySite site;
  site.Key = AgencySiteKey(xmode);
  std::string column;
  try {
    Query row;
    row.SetSQL("Select * From `XIDPSW` Where `XID` = :Key");
    row.ParamByName("Key").SetAsString(site.Key);
    row.Open();
    if (row.IsEmpty()) return site;
    site.Found = true;
    site.ID = row.FieldByName("ID").AsString();
    site.URL = AgencyPageAddress(row.FieldByName("URL").AsString());
    site.CName = row.FieldByName("CName").AsString();
    column = row.FieldByName("PSW").AsString();
  } catch (const DbError&) {
    return site;
  }
  site.Password = ReadAgencyPassword(site.Key);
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
