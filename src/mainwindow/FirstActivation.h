// The first activation of the main window: the structure upgrade, the
// workstation's registration, the login and the user's work, the menus and
// the automation mode, the start-up warnings and the program date check.
#pragma once

#include <string>

#include "session/MainWindowHooks.h"

namespace vyr {

struct MainWindowState;

// The first-activation steps; does nothing once they ran (FirstActivation
// off). A refused structure upgrade leaves only the Start menu's exit.
void RunFirstActivation(MainWindowState& state, const MainWindowHooks& hooks);

// Enables the menus, puts the highlight back, and runs the automation mode
// of the command line; reminds of the backup.
void EnableMainMenus(MainWindowState& state, const MainWindowHooks& hooks);

// Opens the automation's data file (the automation file's folder and name
// with ".DBD"); createFirst makes it new and registers it first. Always true.
bool OpenAutomationDataFile(MainWindowState& state, const MainWindowHooks& hooks, bool createFirst);

// The special-data submenu and its copy: entries by settings and tables,
// the submenu shown when one of its entries is, at the place the setting
// ToolMenuAtMainPanel chooses.
void SetSpecialDataMenus(MainWindowState& state);

// Compares the program's build date with every "VYREXEDate=" line of
// VYREXEDate.INI in the shared settings folder and warns when one differs
// (a date that cannot be read differs). The file is only read.
void CheckProgramDate();

}  // namespace vyr
