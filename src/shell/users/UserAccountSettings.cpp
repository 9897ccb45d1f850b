#include "shell/users/UserAccountSettings.h"

#include <cstdlib>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

constexpr const char* kSystem = "System";

// The hash of the support password, made with the interactive limits.
constexpr const char* kDefaultServiceHash =
    "$argon2id$v=19$m=65536,t=2,p=1$/QU8I9+FqCNWTfjVvGzZag$u5z7dMhuDHQMxWohvi0MWBmk1pOf5Dk5uXeuvhXiSHI";

// Sets the value from the key when the key holds one.
template <typename T>
void NumberSetting(const std::string& key, T& value) {
  const std::string text = ReadSystemINI(kSystem, key);
  if (!text.empty()) value = static_cast<T>(std::strtoull(text.c_str(), nullptr, 10));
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
  NumberSetting("PasswordHashOps", Global.PasswordHashOps);
  NumberSetting("PasswordHashMemory", Global.PasswordHashMemory);
}

}  // namespace vyr
