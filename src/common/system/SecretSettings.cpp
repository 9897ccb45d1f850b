#include "common/system/SecretSettings.h"

#include <array>
#include <functional>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/FieldDefs.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

constexpr const char* kSecretSection = "System";

constexpr std::array<const char*, 8> kSecretKeys = {
    "SQLPassword",      "RemoteSQLPassword",  "CustomerFTPPSW",    "ToMSSQLPassword",
    "DrevinTextFTPPSW", "YorvelTaiwanFTPPSW", "MorvekFTPPassword", "SupportSMTPPassword",
};

// Erases the key from a section of a shared settings file.
void EraseFromSettingsFile(const std::string& file, const std::string& section, const std::string& key) {
  if (file.empty()) return;
  IniFile ini(file);
  if (!ini.Exists() || !ini.HasKey(section, key)) return;
  ini.EraseKey(section, key);
  SaveSettingsText(file, ini.Text());
}

bool StoreSecret(const std::string& section, const std::string& key, const std::string& value) {
  if (Global.SettingsReadOnly) return false;
  const std::string path = SecretSettingsPath();
  IniFile store(path);
  if (value.empty())
    store.EraseKey(section, key);
  else
    store.WriteValue(section, key, value);
  return SaveSettingsText(path, store.Text());
}

// The secret from the store; failing that, legacyValue (what the shared file
// legacy holds) is moved into the store.
std::string ReadStoredSecret(const std::string& section, const std::string& key, const std::string& legacy,
                             const std::function<std::string()>& legacyValue) {
  IniFile store(SecretSettingsPath());
  if (store.HasKey(section, key)) {
    // A stale copy an older program left in the shared file goes.
    if (!Global.SettingsReadOnly) EraseFromSettingsFile(legacy, section, key);
    return store.ReadValue(section, key);
  }

  // A value an older program wrote into the shared file moves to the store
  // the first time it is read.
  const std::string value = legacyValue();
  if (!value.empty() && StoreSecret(section, key, value)) EraseFromSettingsFile(legacy, section, key);
  return value;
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
  return ReadStoredSecret(kSecretSection, key, legacy,
                          [&] { return ReadINIValue(legacy, kSecretSection, key); });
}

bool WriteSecretSetting(const std::string& key, const std::string& value) {
  return WriteSecretValue(kSecretSection, key, value);
}

std::string ReadSecretValue(const std::string& section, const std::string& key) {
  const std::string legacy = LocateINIFile("VYR");
  return ReadStoredSecret(section, key, legacy, [&] { return IniFile(legacy).ReadValue(section, key); });
}

bool WriteSecretValue(const std::string& section, const std::string& key, const std::string& value) {
  if (!StoreSecret(section, key, value)) return false;
  EraseFromSettingsFile(LocateINIFile("VYR"), section, key);
  return true;
}

}  // namespace vyr
