// The question the program asks the update service ("is an update of this
// kind due?") in the line channel's and the socket channel's forms, and the
// service's answer.
#pragma once

#include <string>

namespace vyr {

struct ServiceRequestFields {
  std::string RequestPath;  // "/GR3", "/GC3", "/ZIP", "/UP3" or "/NC0"
  std::string Operator;     // the operator name
  std::string Product;      // the product code
  std::string Company;      // the own company's name
  std::string DataDate;     // the local data's date "eee/mm/dd" (empty for the program update)
  std::string SiteCode;
  std::string BuildDate;      // the program's build date "yymmdd"
  std::string PluginVersion;  // the VAN plug-in's version, when known
};

// The fields of an update request of the kind (1 to 6).
ServiceRequestFields CollectRequestFields(int updateType, const std::string& siteCode);

// Seven fields padded to their widths and joined by ":" (one line).
std::string BuildLineRequest(const ServiceRequestFields& fields);
// Seven values trimmed on the right, joined by CR LF and URL-encoded.
std::string BuildSocketRequest(const ServiceRequestFields& fields);

enum class ServiceAnswer { Yes, No, Busy, Error, Other };

// The answer of a reply (announced host addresses are recorded first).
ServiceAnswer ClassifyServiceReply(const std::string& reply);

}  // namespace vyr
