/*
 * Keeps passwords in section System of a per-user file, apart from the shared settings. A read
 * asks the store first and falls back to the shared file; a write goes to the store and then
 * clears the shared copy. Both save before they erase, so a refused save leaves the shared copy in
 * place. While Global.SettingsReadOnly is set nothing is stored: a read still returns the old
 * value and a write reports false.
 */
#include "shell/startup/SecretSettings.h"

#include <array>

#include "common/Global.h"
#include "common/SettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

constexpr const char* kSecretSection = "System";

constexpr std::array<const char*, 6> kSecretKeys = {
    "SQLPassword",     "RemoteSQLPassword", "CustomerFTPPSW",
    "ToMSSQLPassword", "DrevinTextFTPPSW",  "YorvelTaiwanFTPPSW",
};

bool SameKey(const std::string& a, const char* b) {
  std::size_t i = 0;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (; i < a.size() && b[i] != 0; ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  // Equal only when both strings end together: "SQLPass" runs out before "SQLPassword" does and
  // fails here.
  return i == a.size() && b[i] == 0;
}

// Erases the key from section System of a shared settings file.
void EraseFromSettingsFile(const std::string& file, const std::string& key) {
  if (file.empty()) return;
  IniFile ini(file);
  if (!ini.Exists() || !ini.HasKey(kSecretSection, key)) return;
  ini.EraseKey(kSecretSection, key);
  SaveSettingsText(file, ini.Text());
}

bool StoreSecret(const std::string& key, const std::string& value) {
  if (Global.SettingsReadOnly) return false;
  const std::string path = SecretSettingsPath();
  IniFile store(path);
  // An empty value drops the key, after which a read falls through to the shared file again; that
  // is why WriteSecretSetting clears the key there as well.
  if (value.empty())
    store.EraseKey(kSecretSection, key);
  else
    store.WriteValue(kSecretSection, key, value);
  return SaveSettingsText(path, store.Text());
}

}  // namespace

std::string SecretSettingsPath() { return UserConfigFolder() + "VYRSecrets.INI"; }

bool IsSecretSettingKey(const std::string& key) {
  for (const char* secret : kSecretKeys)
    if (SameKey(key, secret)) return true;
  return false;
}

std::string ReadSecretSetting(const std::string& key, const std::string& legacyFile) {
  IniFile store(SecretSettingsPath());
  if (store.HasKey(kSecretSection, key)) return store.ReadValue(kSecretSection, key);

  // A value an older program wrote into the shared file moves to the store
  // the first time it is read.
  const std::string legacy = legacyFile.empty() ? LocateINIFile("VYR") : legacyFile;
  const std::string value = ReadINIValue(legacy, kSecretSection, key);
  // An empty value is not moved, so a missing key leaves no entry in the store.
  if (!value.empty() && StoreSecret(key, value)) EraseFromSettingsFile(legacy, key);
  return value;
}

bool WriteSecretSetting(const std::string& key, const std::string& value) {
  if (!StoreSecret(key, value)) return false;
  EraseFromSettingsFile(LocateINIFile("VYR"), key);
  return true;
}

}  // namespace vyr
