// Reading and writing the settings the settings dialogs show: a key's
// program-wide value by its name, and one batch of writes into VYR.INI that
// keeps every secret out of it.
#pragma once

#include <string>

#include "platform/ini/IniFile.h"

namespace vyr {

// The program-wide value of a key of section System (the start-up key
// table, else the named settings slot).
bool SettingSwitchOf(const std::string& key);
void SetSettingSwitchOf(const std::string& key, bool on);
std::string SettingTextOf(const std::string& key);
void SetSettingTextOf(const std::string& key, const std::string& text);
double SettingNumberOf(const std::string& key);
void SetSettingNumberOf(const std::string& key, double value);

// Whether the main database holds the table; false when it cannot be asked.
bool MainTableExists(const std::string& table);
// The folder above (with its trailing delimiter); empty for a top folder.
std::string ParentFolderOf(const std::string& folder);

// Writes into one section of VYR.INI and saves once. Nothing is saved while
// the settings are read-only, when the file is missing, or (unless forced)
// before start-up completed. A secret key never reaches the file: it goes to
// the owner-only secret store.
class SystemINIBatch {
 public:
  explicit SystemINIBatch(std::string section = "System", bool force = false);
  void Write(const std::string& key, const std::string& value);
  void WriteBool(const std::string& key, bool on) { Write(key, on ? "Yes" : "No"); }
  void WriteNumber(const std::string& key, double value);
  void Erase(const std::string& key);
  void SetSection(std::string section) { section_ = std::move(section); }
  // True when the file was saved (or there was nothing to save).
  bool Save();

 private:
  IniFile file_;
  std::string section_;
  bool allowed_ = false;
  bool changed_ = false;
};

}  // namespace vyr
