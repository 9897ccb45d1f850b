/*
 * Reads setting texts into decisions about what accompanies a printed form; nothing here writes,
 * prints or sends. The PDF plan checks the disk through the two callbacks its caller passes in,
 * and the caller acts on the returned outcome. The FTP reader and the password remover split the
 * setting with the same helper, so both count its fields alike. The functions share no state and
 * can be called in any order.
 */
#include "print/printing/AfterOutput.h"

#include <charconv>
#include <vector>

#include "common/dates/DateFormats.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool SettingHolds(const std::string& setting, const std::string& token) {
  return Big5Find(setting, token) != std::string::npos;
}

// The form's own entry of the list: from the reference to the next ",".
std::string OwnFormEntry(const std::string& setting, const std::string& formRef) {
  // The comma put before both texts lets a match begin only where an entry begins. It also cancels
  // out in the position: for "AB,CD[b]" and "CD" the match in ",AB,CD[b]" is at 3, which is where
  // "CD" starts in the setting itself.
  const std::size_t at = Big5Find("," + setting, "," + formRef);
  if (at == std::string::npos) return {};
  const std::size_t end = Big5Find(setting, ",", at);
  return setting.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::vector<std::string> CommaFields(const std::string& text, std::size_t count) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Splitting stops one field short of count, so the last field keeps any further commas:
  // "a,b,c,d" with count 3 gives "a", "b" and "c,d". Missing fields come back empty, so callers
  // may index up to count - 1.
  while (fields.size() + 1 < count) {
    const std::size_t comma = Big5Find(text, ",", start);
    if (comma == std::string::npos) break;
    fields.push_back(Trim(text.substr(start, comma - start)));
    start = comma + 1;
  }
  fields.push_back(Trim(text.substr(std::min(start, text.size()))));
  fields.resize(count);
  return fields;
}

}  // namespace

AutoPdfCopyPlan PlanAutoPdfCopy(const AutoPdfCopyRequest& request,
                                const std::function<bool(const std::string&)>& folderExists,
                                const std::function<bool(const std::string&)>& fileExists) {
  AutoPdfCopyPlan plan;
  if (request.Folder.empty()) return plan;
  if (!folderExists(request.Folder)) {
    plan.Result = AutoPdfCopyPlan::Outcome::MissingFolder;
    return plan;
  }
  const std::string ask = "[詢問]"_b5, overwrite = "[覆寫]"_b5;
  std::string setting = request.FormList;
  std::string list = setting;
  // Stripping the tokens leaves bare references, so "AB[B],CD" is searched as ",AB,CD," and only
  // whole entries match. The setting keeps its tokens for the tests below.
  for (const std::string& token :
       {ask, overwrite, std::string("[TIME]"), std::string("[time]"), std::string("[B]"), std::string("[b]")})
    list = Big5ReplaceAll(list, token, "");
  // This firm's declaration forms always keep a copy, with their background
  // pictures, overwriting the last one.
  if (request.CompanyShortName == "Kestrane") {
    for (const char* prefix : {"NX5105T", "N5203T", "NX5105C", "N5203C"}) {
      if (request.FormRef.rfind(prefix, 0) != 0) continue;
      list = request.FormRef;
      setting = request.FormRef + "[B]" + overwrite;
      break;
    }
  }
  if (Big5Find("," + list + ",", "," + request.FormRef + ",") == std::string::npos) return plan;
  plan.Ask = SettingHolds(setting, ask);
  plan.Background =
      SettingHolds(setting, "[B]") || SettingHolds(OwnFormEntry(setting, request.FormRef), "[b]");
  std::string folder = request.Folder;
  if (folder.back() != '/') folder += '/';
  std::string base = request.BaseName;
  if (!request.XmlRule && SettingHolds(setting, "[TIME]"))
    base += FormatDateTimeGeneral("_yyyymmdd_hhnnss", request.Now);
  plan.FileName = folder + base + ".pdf";
  if (!SettingHolds(setting, overwrite)) {
    // The plain name is tried first, then "-1" to "-99". After TooManyCopies FileName still holds
    // the taken "-99" name, so Result must be looked at before the name is used.
    for (int n = 1; fileExists(plan.FileName); ++n) {
      if (n >= 100) {
        plan.Result = AutoPdfCopyPlan::Outcome::TooManyCopies;
        return plan;
      }
      plan.FileName = folder + base + "-" + std::to_string(n) + ".pdf";
    }
  }
  plan.Result = AutoPdfCopyPlan::Outcome::Write;
  return plan;
}

XmlFtpRule ReadXmlFtpRule(const std::string& setting, const std::string& programFolder) {
  const std::vector<std::string> f = CommaFields(setting, 10);
  XmlFtpRule rule;
  rule.FormRef = f[0];
  rule.ConversionTable = f[1];
  rule.Pattern = f[2].empty() ? "沒有定義檔名格式[yyyymmddhhmmss].xml"_b5 : f[2];
  // The first slash parts server from folder: "host/a/b" gives "host" and "a/b". A backslash
  // counts only when there is no "/" at all.
  std::size_t slash = Big5Find(f[3], "/");
  if (slash == std::string::npos) slash = Big5Find(f[3], "\\");
  rule.Server = f[3].substr(0, slash);
  rule.RemoteFolder = slash == std::string::npos ? "/" : f[3].substr(slash + 1);
  if (rule.RemoteFolder.empty()) rule.RemoteFolder = "/";
  int port = 0;
  const auto [end, error] = std::from_chars(f[4].data(), f[4].data() + f[4].size(), port);
  // The whole field must be a number; "2121x" falls back to 21 just as a blank one does.
  rule.Port = f[4].empty() || error != std::errc() || end != f[4].data() + f[4].size() ? 21 : port;
  rule.User = f[5];
  rule.Password = f[6];
  rule.Passive = f[7] == "被動式"_b5;
  rule.LocalFolder = f[8];
  rule.DeleteAfter = Big5UpperCase(f[9]) != "NO";
  // This test must come before the folder defaults below, which would hide that none was given. A
  // numbered pattern then overrules it and keeps the file.
  if (rule.LocalFolder.empty()) rule.DeleteAfter = true;
  // A numbered name keeps its file, so that the numbers go on from it.
  if (SettingHolds(rule.Pattern, "序號"_b5)) {
    rule.DeleteAfter = false;
    if (rule.LocalFolder.empty()) rule.LocalFolder = programFolder + "XMLFile";
  }
  if (rule.LocalFolder.empty()) rule.LocalFolder = programFolder;
  if (!rule.LocalFolder.empty() && rule.LocalFolder.back() != '/') rule.LocalFolder += '/';
  return rule;
}

std::string XmlFtpRuleWithoutPassword(const std::string& setting, std::string& password) {
  std::vector<std::string> f = CommaFields(setting, 10);
  password = f[6];
  if (password.empty()) return setting;
  f[6].clear();
  std::string rule;
  // The trailing commas dropped below are no loss, since CommaFields fills missing fields with
  // empty ones.
  for (const std::string& field : f) rule += field + ",";
  while (!rule.empty() && rule.back() == ',') rule.pop_back();
  return rule;
}

bool IsSoExportForm(const std::string& formRef, const std::string& formName) {
  for (const std::string& name : {formRef, formName})
    if (name == "SO" || name == "SO.*") return true;
  return formRef.substr(0, formRef.find('.')) == "SO";
}

}  // namespace vyr
