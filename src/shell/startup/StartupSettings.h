// The start-up settings: the system settings file VYR.INI, the shared
// VYRNet.INI and VYRData.INI of the database folder, read into the
// program-wide state while the main window is created.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Reads the settings at program start (once, after the database mode is
// known and before the work folders are set up). Without VYR.INI the
// default folders hold. Switches off the features whose tables are missing
// and prepares the program-wide values other subsystems read at start.
void LoadStartupSettings();

// Reads section System (and section Printer) of one settings file. The
// first pass gives every key its value or default; the override pass
// (VYRNet.INI, the user's VYRTemp.INI) changes only what the file gives.
void ReadSystemSettings(const std::string& path, bool overridePass);

// The screen width in pixels, installed by the front end; 0 (the default)
// when unknown, which leaves the full-size line-item editor as set.
using ScreenWidthHook = std::function<int()>;
void InstallScreenWidthHook(ScreenWidthHook hook);
// The width the installed hook gives; 0 without one.
int ScreenWidthPixels();

// The default folders of a workstation without settings: the database and
// the picture folders.
std::string DefaultDatabaseFolder();
std::string DefaultImageFolder();
// The host folder of the master forms: the parent of the database folder.
std::string DefaultHostFolder(const std::string& databaseFolder);

}  // namespace vyr
