/*
 * Looks up and changes program-wide settings by key name and gathers writes to VYR.INI into one
 * save. The six accessors ask the start-up key table first and fall back to the maps of
 * Global.Settings, so a caller need not know where a value lives. SystemINIBatch works on file_ in
 * memory; Write and Erase mark it changed, and nothing reaches VYR.INI until Save.
 */
#include "shell/settings/SettingsAccess.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "shell/startup/SettingKeys.h"

namespace vyr {

bool SettingSwitchOf(const std::string& key) {
  if (const SystemSettingKey* known = FindSettingKey(key)) return SettingSwitch(*known);
  return Global.Settings.On(key);
}

void SetSettingSwitchOf(const std::string& key, bool on) {
  if (const SystemSettingKey* known = FindSettingKey(key))
    SetSettingSwitch(*known, on);
  else
    Global.Settings.Switches[key] = on;
}

std::string SettingTextOf(const std::string& key) {
  if (const SystemSettingKey* known = FindSettingKey(key)) return SettingText(*known);
  return Global.Settings.Text(key);
}

void SetSettingTextOf(const std::string& key, const std::string& text) {
  if (const SystemSettingKey* known = FindSettingKey(key))
    SetSettingText(*known, text);
  else
    Global.Settings.Texts[key] = text;
}

double SettingNumberOf(const std::string& key) {
  if (const SystemSettingKey* known = FindSettingKey(key)) return SettingNumber(*known);
  if (Global.Settings.Numbers.count(key) != 0) return Global.Settings.Number(key);
  return Global.Settings.Decimal(key);
}

void SetSettingNumberOf(const std::string& key, double value) {
  if (const SystemSettingKey* known = FindSettingKey(key))
    SetSettingNumber(*known, value);
  else
    Global.Settings.Decimals[key] = value;
}

bool MainTableExists(const std::string& table) {
  try {
    const std::shared_ptr<Database> main = FindDatabase("");
    return main != nullptr && main->TableExists(table);
  } catch (const std::exception&) {
    return false;
  }
}

// Trailing delimiters go first, or the cut would only strip the last one: "C:\VYR\DB\" becomes
// "C:\VYR\DB", is cut after index 6 and gives "C:\VYR\". "C:\" shrinks to "C:", has no delimiter
// left and gives an empty text.
std::string ParentFolderOf(const std::string& folder) {
  std::string path = folder;
  while (!path.empty() && (path.back() == kPathDelim || path.back() == '\\')) path.pop_back();
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

SystemINIBatch::SystemINIBatch(std::string section, bool force)
    : file_(SystemINIPath()), section_(std::move(section)) {
  // Decided once, when the batch is built; a later change of these conditions does not affect a
  // batch already open.
  allowed_ = file_.Exists() && !Global.SettingsReadOnly &&
             (force || (Global.StartupComplete && Global.MainWindowReady));
}

void SystemINIBatch::Write(const std::string& key, const std::string& value) {
  if (IsSecretSettingKey(key)) {
    if (allowed_) WriteSecretSetting(key, value);
    // The key is erased even though it was never written here, so that a plain copy from earlier
    // leaves the file with the next Save.
    file_.EraseKey(section_, key);
    changed_ = true;
    return;
  }
  file_.WriteValue(section_, key, value);
  changed_ = true;
}

void SystemINIBatch::WriteNumber(const std::string& key, double value) {
  Write(key, FloatToPlainText(value));
}

void SystemINIBatch::Erase(const std::string& key) {
  // An absent key leaves changed_ alone, so a batch of needless erasures does not rewrite the
  // file.
  if (!file_.HasKey(section_, key)) return;
  file_.EraseKey(section_, key);
  changed_ = true;
}

bool SystemINIBatch::Save() {
  if (!allowed_) return false;
  if (!changed_) return true;
  changed_ = false;
  return file_.Save().Ok;
}

}  // namespace vyr
