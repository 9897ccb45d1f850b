#include "shell/update/UpdateSettings.h"

#include <charconv>

#include "common/Global.h"
#include "common/SettingsFiles.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr const char* kSection = "System";

std::string Text(const char* key, const std::string& fallback = {}) {
  const std::string value = Trim(ReadSystemINI(kSection, key));
  return value.empty() ? fallback : value;
}

int Number(const char* key, int fallback) {
  const std::string value = Text(key);
  int number = fallback;
  if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc()) return fallback;
  return number;
}

bool Yes(const char* key) { return IsYesKeyOn(Text(key)); }

}  // namespace

UpdateServiceSettings ReadUpdateServiceSettings() {
  UpdateServiceSettings settings;
  settings.ServiceHost = Text("MorvekIP", Global.MorvekHostIP.empty() ? "localhost" : Global.MorvekHostIP);
  settings.ServicePort = Number("RGServerPort", 1024);
  settings.LinePort = Number("TCPIPServerPort", 0);
  settings.FTPHost =
      Text("MorvekFTPIP", Global.MorvekFTPIP.empty() ? settings.ServiceHost : Global.MorvekFTPIP);
  settings.FTPHost2 = Text("MorvekFTPIP2");
  settings.HttpURL = Text("MorvekHttpURL", "http://" + settings.ServiceHost + "/");
  if (!settings.HttpURL.ends_with('/')) settings.HttpURL += '/';
  settings.ActiveMode = Yes("FromMKActiveMode");
  settings.PassiveMode = Yes("FromMKPassiveMode");
  settings.DownloadByHttp = Yes("DownloadByHttp");
  settings.FullHistoryCCCode = Yes("FullHistoryCCCode");
  settings.FTPUser = Text("MorvekFTPUser", "VYRFTP");
  settings.FTPPassword = Text("MorvekFTPPassword", settings.FTPUser + "27182818");
  settings.PublicKey = Text("UpdatePublicKey");
  settings.SiteCode = Text("SiteCode");
  return settings;
}

void SaveSecondaryFTPHost(const std::string& value) { WriteSystemINI(kSection, "MorvekFTPIP2", value); }

}  // namespace vyr
