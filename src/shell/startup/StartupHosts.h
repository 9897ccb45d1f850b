// The addresses the settings fall back on: the vendor's service host, the
// time server, the customs portal and trade bureau pages, and the mail
// defaults of the Harnel exchange.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vyr {

inline constexpr const char* kServiceHostAddress = "service.vyr.invalid";
inline constexpr const char* kTimeServerAddress = "time.stdtime.gov.tw";
inline constexpr const char* kAirManifestAddress = "https://portal.sw.nat.gov.tw/APGQ/LoginFree";
inline constexpr const char* kSeaManifestAddress = "https://portal.sw.nat.gov.tw/";

// Web-address keys with the address an empty key gets.
const std::vector<std::pair<const char*, std::string>>& DefaultWebAddresses();

// The Harnel mail keys with the value an empty key gets.
const std::vector<std::pair<const char*, std::string>>& HarnelMailDefaults();

}  // namespace vyr
