#include "shell/startup/SecretSettings.h"

#include <array>

#include "common/Global.h"
#include "common/SettingsFiles.h"
#include "platform/db/FieldDefs.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

constexpr const char* kSecretSection = "System";

constexpr std::array<const char*, 7> kSecretKeys = {
    "SQLPassword",      "RemoteSQLPassword",  "CustomerFTPPSW",    "ToMSSQLPassword",
    "DrevinTextFTPPSW", "YorvelTaiwanFTPPSW", "MorvekFTPPassword",
};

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
  if (value.empty())
    store.EraseKey(kSecretSection, key);
  else
    store.WriteValue(kSecretSection, key, value);
  return SaveSettingsText(path, store.Text());
}

}  // namespace

std::string SecretSettingsPath() {
  const std::string folder = Global.WindowsPath.empty() ? UserConfigFolder() : Global.WindowsPath;
  return folder + "VYRSecrets.INI";
}

bool IsSecretSettingKey(const std::string& key) {
  for (const char* secret : kSecretKeys)
    if (SameName(key, secret)) return true;
  return false;
}

std::string ReadSecretSetting(const std::string& key, const std::string& legacyFile) {
  const std::string legacy = legacyFile.empty() ? LocateINIFile("VYR") : legacyFile;
  IniFile store(SecretSettingsPath());
  if (store.HasKey(kSecretSection, key)) {
    // A stale copy an older program left in the shared file goes.
    if (!Global.SettingsReadOnly) EraseFromSettingsFile(legacy, key);
    return store.ReadValue(kSecretSection, key);
  }

  // A value an older program wrote into the shared file moves to the store
  // the first time it is read.
  const std::string value = ReadINIValue(legacy, kSecretSection, key);
  if (!value.empty() && StoreSecret(key, value)) EraseFromSettingsFile(legacy, key);
  return value;
}

bool WriteSecretSetting(const std::string& key, const std::string& value) {
  if (!StoreSecret(key, value)) return false;
  EraseFromSettingsFile(LocateINIFile("VYR"), key);
  return true;
}

}  // namespace vyr
