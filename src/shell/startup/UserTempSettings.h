// The settings beside the system settings: the colour scheme, the recently
// opened data files, the per-user options kept in the user table, and the
// database logins of the shared mode.
#pragma once

#include <string>

namespace vyr {

class SettingSection;

// Kinds of LoadUserTempSettings.
enum UserTempKind : int {
  utWorkDefaults = 0,   // the defaults section or the import/export section
  utTextTransfer = 2,   // TXTransfer, TXDataPath of section Default
  utColors = 3,         // section VYRColor, only when Defined is "YES"
  utOpenFileSlots = 4,  // "File1" ... "File10" of section VYR2ndFile
  utSystem = 6,         // section System in the override pass
};

// Sets the colours from the section; a key without a whole number keeps
// its colour. The button colours follow the base colours; the report
// preview takes the Sys colours.
void ReadColorSettings(const SettingSection& section);

// Gives the colours their start values (before any settings are read).
void ApplyColorStartValues();

// The report preview's grid, panel and window colours take the Sys colours.
void CopyPreviewColors();

// Fills the work-file slot from its key "File<slot>" of the section.
void ReadOpenFileSlot(int slot, const SettingSection& section);

// Reads the section of the user's options (from the user table when logins
// are on, else VYR.INI) by kind. False when there is no settings file, and
// for colours when none are defined there.
bool LoadUserTempSettings(const std::string& section, int kind);

// The logins of the shared database (SQLUserName, RemoteSQLUserName; the
// passwords from the secret store).
void ReadSQLAccountSettings();

}  // namespace vyr
