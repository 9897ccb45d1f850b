/*
 * Collects what the update needs to reach its service, looking for most values first in the loaded
 * settings, then in section System of the settings file, then among the defaults. The service host
 * is settled first because the FTP host and the web address can be derived from it. The issue
 * number of the last list taken goes straight to and from the file.
 */
#include "shell/update/UpdateSettings.h"

#include <charconv>

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/text/Trim.h"
#include "shell/startup/StartupHosts.h"

namespace vyr {

namespace {

constexpr const char* kSection = "System";

// Keys the start-up settings read come from there (with the shared and
// per-user overrides applied); the update's own keys from the settings file.
std::string UpdateText(const char* key, const std::string& fallback = {}) {
  std::string value = Trim(Global.Settings.Text(key));
  if (value.empty()) value = Trim(ReadSystemINI(kSection, key));
  return value.empty() ? fallback : value;
}

// Zero in the loaded settings counts as not set, so the file is asked next. Leading digits are
// enough there: "1024x" gives 1024, while an empty text, "x" or a number too large for an int
// gives the fallback.
int UpdateNumber(const char* key, int fallback) {
  if (const int number = Global.Settings.Number(key); number != 0) return number;
  const std::string value = Trim(ReadSystemINI(kSection, key));
  int number = fallback;
  if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc()) return fallback;
  return number;
}

bool UpdateYes(const char* key) {
  // Either source can switch the option on; a "no" in the file does not override a yes in the
  // loaded settings.
  return Global.Settings.On(key) || IsYesKeyOn(Trim(ReadSystemINI(kSection, key)));
}

}  // namespace

UpdateServiceSettings ReadUpdateServiceSettings() {
  UpdateServiceSettings settings;
  settings.ServiceHost =
      UpdateText("MorvekIP", Global.MorvekHostIP.empty() ? kServiceHostAddress : Global.MorvekHostIP);
  settings.ServicePort = UpdateNumber("RGServerPort", 1024);
  settings.LinePort = UpdateNumber("TCPIPServerPort", 0);
  settings.FTPHost =
      UpdateText("MorvekFTPIP", Global.MorvekFTPIP.empty() ? settings.ServiceHost : Global.MorvekFTPIP);
  settings.FTPHost2 = UpdateText("MorvekFTPIP2");
  settings.HttpURL = UpdateText("MorvekHttpURL", "http://" + settings.ServiceHost + "/");
  if (!settings.HttpURL.ends_with('/')) settings.HttpURL += '/';
  settings.ActiveMode = UpdateYes("FromMKActiveMode");
  settings.PassiveMode = UpdateYes("FromMKPassiveMode");
  settings.DownloadByHttp = UpdateYes("DownloadByHttp");
  settings.FullHistoryCCCode = UpdateYes("FullHistoryCCCode");
  settings.FTPUser = UpdateText("MorvekFTPUser", "VYRFTP");
  const std::string password = ReadSecretSetting("MorvekFTPPassword");
  settings.FTPPassword = password.empty() ? settings.FTPUser + "27182818" : password;
  settings.PublicKey = UpdateText("UpdatePublicKey");
  settings.SiteCode = UpdateText("SiteCode");
  return settings;
}

void SaveSecondaryFTPHost(const std::string& value) { WriteSystemINI(kSection, "MorvekFTPIP2", value); }

// An empty, unreadable or overflowing number counts as 0, the same as no list taken yet.
std::int64_t ReadTakenUpdateListIssue() {
  const std::string value = Trim(ReadSystemINI(kSection, "UpdateListIssue"));
  std::int64_t issue = 0;
  if (std::from_chars(value.data(), value.data() + value.size(), issue).ec != std::errc()) return 0;
  return issue;
}

bool SaveTakenUpdateListIssue(std::int64_t issue) {
  return WriteINIString(SystemINIPath(), kSection, "UpdateListIssue", std::to_string(issue));
}

// Only the form of the name is tested; nothing is resolved or contacted.
bool UpdateServerSet(const UpdateServiceSettings& settings) {
  return !settings.ServiceHost.empty() && !settings.ServiceHost.ends_with(".invalid");
}

}  // namespace vyr
