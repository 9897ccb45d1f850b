// The settings files: where the system settings file VYR.INI is found, and
// reading and guarded writing of single values in it and in other INI files.
// Settings files are written owner-only (0600): they hold the passwords that
// the program must replay to servers.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

// The full path of the settings file of that name ("VYR", or the sibling
// product's "JRW"): in the folder named by the command-line key VYRINI, else
// in the folder named by a single command-line argument, else in the user's
// settings folder; when the file is not there, the program folder's copy is
// used when it exists. In remote-desktop mode (the template
// "VYR(RemoteDesktop).INI" in the program folder) every user gets
// "VYR(<user>).INI" in the program folder, first made from the template.
// Sets RemoteDesktopMode; in debug mode the path is traced in
// CurrentVYRINI.TXT of the program folder (the last 20 lines kept).
std::string LocateINIFile(const std::string& name);

// LocateINIFile("VYR"); a missing file is made empty (with its folder) first.
std::string SystemINIPath();

// The text before the first ";", trimmed; the text unchanged without ";".
std::string StripINIComment(const std::string& text);

// The key's value (everything after the first "="), comment cut; empty when
// the file, section or key is missing.
std::string ReadINIValue(const std::string& file, const std::string& section, const std::string& key);
// ReadINIValue of the system settings file; the default when empty.
std::string ReadSystemINI(const std::string& section, const std::string& key,
                          const std::string& defaultValue = {});

// Writes into the system settings file unless SettingsReadOnly is on or the
// file is missing; an unforced write waits until both StartupComplete and
// MainWindowReady are on. True when the value was saved.
bool WriteSystemINI(const std::string& section, const std::string& key, const std::string& value,
                    bool force = false);
bool WriteSystemINIBool(const std::string& section, const std::string& key, bool on);  // "Yes"/"No"
bool WriteSystemINIInt(const std::string& section, const std::string& key, std::int64_t value);

// Writes into the given INI file (made when missing) unless SettingsReadOnly
// is on. True when the value was saved.
bool WriteINIString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

// Saves the whole text as a settings file, owner-only; true when saved.
bool SaveSettingsText(const std::string& file, const std::string& text);

// The system's text for the last error of a system call (errno), without a
// trailing line end.
std::string LastWinErrorText();

// "從 Windows 剪貼簿暫存區拷貝資料時發生錯誤 !" as a warning with OK.
void ShowClipboardError();

}  // namespace vyr
