/*
 * Supplies two fallback tables of settings keys and values, which the settings reader walks after
 * the key table, filling only keys that are still empty. Each table is a local static, built at
 * the first call and handed out by const reference, so callers loop over it without a copy. A key
 * added here must also stand in the key table, because the reader's lookup throws on an unknown
 * name.
 */
#include "shell/startup/StartupHosts.h"

namespace vyr {

namespace {

// Neither host ends in a slash, since the paths joined to them below begin with one.
constexpr const char* kPortal = "https://portal.sw.nat.gov.tw";
constexpr const char* kTradeBureau = "https://fbfh.trade.gov.tw";

}  // namespace

const std::vector<std::pair<const char*, std::string>>& DefaultWebAddresses() {
  static const std::vector<std::pair<const char*, std::string>> addresses = {
      {"AirMAWBURL", std::string(kPortal) + "/DGOC/air/imw051ma.jsp"},
      {"CPTStatusSiteE", std::string(kPortal) + "/APGQO/GB309"},
      {"CPTStatusSiteI", std::string(kPortal) + "/APGQO/GB301"},
      {"CPTStatusSiteT", std::string(kPortal) + "/APGQO/GB307"},
      {"DGOCShipQuery", std::string(kPortal) + "/APGQ/LoginFree?request_locale=zh_TW"},
      {"DGOCSeaList", std::string(kPortal) + "/APGQ/LoginFree?request_locale=zh_TW"},
      {"DGOCAirList", std::string(kPortal) + "/APGQ/LoginFree?request_locale=zh_TW"},
      // The manifest page answers over plain HTTP only.
      {"DGOCMFTURL", "http://portal.sw.nat.gov.tw/APGQ/GB326?request_locale=zh_TW#divTab1"},
      {"GOVTradeSite", std::string(kTradeBureau) + "/rich/text/fbj/asp/fbje140Q.asp"},
      {"GOVTradeQuery", std::string(kTradeBureau) + "/rich/text/fbj/asp/fbje140Q2.asp"},
      {"TradeTWCOURL", std::string(kTradeBureau) + "/fb/web/queryBasicf.do"},
  };
  return addresses;
}

const std::vector<std::pair<const char*, std::string>>& HarnelMailDefaults() {
  static const std::vector<std::pair<const char*, std::string>> defaults = {
      {"HarneleMailSMTP", "smtp.harnel.invalid"},
      {"HarneleMailName", "Harnel SO"},
      {"HarneleMailAddress", "so@harnel.invalid"},
      {"HarneleMail", "orders@harnel.invalid"},
  };
  return defaults;
}

}  // namespace vyr
