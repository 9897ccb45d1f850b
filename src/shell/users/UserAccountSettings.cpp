#include "shell/users/UserAccountSettings.h"

#include <cstdlib>

#include "common/Global.h"
#include "common/SettingsFiles.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

constexpr const char* kSystem = "System";

// The hash of the support password, made with the interactive limits.
constexpr const char* kDefaultServiceHash =
    "$argon2id$v=19$m=65536,t=2,p=1$/QU8I9+FqCNWTfjVvGzZag$u5z7dMhuDHQMxWohvi0MWBmk1pOf5Dk5uXeuvhXiSHI";

std::uint64_t NumberSetting(const std::string& key) {
  const std::string text = ReadSystemINI(kSystem, key);
  return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 10);
}

}  // namespace

ServiceAccountSettings ReadServiceAccountSettings() {
  ServiceAccountSettings settings;
  settings.On = IsNoKeyOn(ReadSystemINI(kSystem, "ServiceAccount"));
  settings.ID = ReadSystemINI(kSystem, "ServiceAccountID", "TopVYR");
  settings.PasswordHash = ReadSystemINI(kSystem, "ServiceAccountHash", kDefaultServiceHash);
  return settings;
}

std::string ServiceAccountOPName() { return "Morvek客服"_b5; }

void LoadPasswordHashSettings() {
  Global.PasswordHashOps = NumberSetting("PasswordHashOps");
  Global.PasswordHashMemory = static_cast<std::size_t>(NumberSetting("PasswordHashMemory"));
}

}  // namespace vyr
