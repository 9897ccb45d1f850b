/*
 * Prepares the requests of a code update and sorts the host's short answers. CollectRequestFields
 * gathers the values from the program's globals and the stamp of the update type; BuildLineRequest
 * and BuildSocketRequest are two ways to write the same fields, and ClassifyServiceReply turns the
 * reply into a ServiceAnswer.
 */
#include "shell/update/ServiceRequests.h"

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/HostAddresses.h"
#include "common/system/ProductCode.h"
#include "common/text/Big5Text.h"
#include "common/updates/CodeUpdateStamp.h"
#include "platform/net/FileTransfer.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// "yyyy/mm/dd" of the build as "yymmdd".
std::string BuildDateStamp() {
  const std::string date = ProgramVersionDate();
  return date.substr(2, 2) + date.substr(5, 2) + date.substr(8, 2);
}

}  // namespace

ServiceRequestFields CollectRequestFields(int updateType, const std::string& siteCode) {
  ServiceRequestFields fields;
  std::string date;
  GetCodeUpdateStamp(updateType, date, fields.RequestPath);
  // Type 4 goes out without a data date, though its path still comes from the stamp.
  fields.DataDate = updateType == 4 ? std::string() : date;
  fields.Operator = Global.OPName;
  fields.Product = ProductCode();
  try {
    fields.Company = GetCompanyName();
  } catch (...) {
    fields.Company.clear();
  }
  fields.SiteCode = siteCode;
  fields.BuildDate = BuildDateStamp();
  return fields;
}

std::string BuildLineRequest(const ServiceRequestFields& fields) {
  // The line form carries the code without its slash: "/NC0" becomes "NC0" and fills the three
  // places.
  const std::string code =
      fields.RequestPath.starts_with('/') ? fields.RequestPath.substr(1) : fields.RequestPath;
  return PadRightSpaces(code, 3) + ":" + PadRightSpaces(fields.Operator, 10) + ":" +
         PadRightSpaces(fields.Product, 10) + ":" + PadRightSpaces(fields.Company, 40) + ":" +
         PadRightSpaces(fields.DataDate, 10) + ":" + PadRightSpaces(fields.SiteCode, 13) + ":" +
         PadRightSpaces(fields.BuildDate, 10) + "\n";
}

std::string BuildSocketRequest(const ServiceRequestFields& fields) {
  // Keeps the last eight characters, so "2024/03/15" is sent as "24/03/15".
  const std::string date =
      fields.DataDate.size() > 8 ? fields.DataDate.substr(fields.DataDate.size() - 8) : fields.DataDate;
  std::string version = "000+0" + fields.BuildDate + fields.Product;
  if (!fields.PluginVersion.empty()) version += "&&" + fields.PluginVersion;
  // An empty field still gets its CR LF, which keeps the later ones in their positions.
  const std::string text = TrimRight(fields.Operator) + "\r\n" + TrimRight(date) + "\r\n" +
                           TrimRight(fields.Product) + "\r\n" + TrimRight(fields.Company) + "\r\n" +
                           TrimRight(fields.RequestPath) + "\r\n" + TrimRight(version) + "\r\n" +
                           TrimRight(fields.SiteCode);
  return UrlEncode(text);
}

// The whole word must match, case included: "Yes" with blanks around it is Yes, "yes" is Other.
ServiceAnswer ClassifyServiceReply(const std::string& reply) {
  const std::string word = Trim(ApplyHostAddressesFromReply(Trim(reply)));
  if (word == "Yes") return ServiceAnswer::Yes;
  if (word == "No") return ServiceAnswer::No;
  if (word == "Busy") return ServiceAnswer::Busy;
  if (word == "Error") return ServiceAnswer::Error;
  return ServiceAnswer::Other;
}

}  // namespace vyr
