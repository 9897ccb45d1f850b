// Passwords the program must replay to servers (SQL logins, FTP accounts of
// customers and partners, VAN accounts) are kept in an owner-only settings
// file of the user's configuration folder, never in the shared settings file
// VYR.INI.
#pragma once

#include <string>

namespace vyr {

// The owner-only store: "VYRSecrets.INI" in the user's settings folder
// (WindowsPath, the configuration folder).
std::string SecretSettingsPath();

// The secret of section System under that key. When the store has none and
// the system settings file still holds one (written by an older program),
// that value is moved: written into the store and erased from VYR.INI.
// legacyFile names the settings file to move from (default VYR.INI).
std::string ReadSecretSetting(const std::string& key, const std::string& legacyFile = {});
// Stores the secret (an empty value erases it) and erases any copy from
// VYR.INI. True when the store was written (never while SettingsReadOnly).
bool WriteSecretSetting(const std::string& key, const std::string& value);

// The same for a secret of another section (VANPassword: one per VAN
// account). The value an older program left in that section of VYR.INI is
// taken whole, since a password may hold ";".
std::string ReadSecretValue(const std::string& section, const std::string& key);
bool WriteSecretValue(const std::string& section, const std::string& key, const std::string& value);

// True for the keys whose values are secrets (SQLPassword, CustomerFTPPSW ...).
bool IsSecretSettingKey(const std::string& key);

}  // namespace vyr
