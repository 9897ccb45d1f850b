// The program-wide switches set once while the main window is created: the
// customs rule changes in force, the optional tables and folders, the EDI
// sender and the build date.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

struct MainWindowState;

// The build date and time of this program; the registered program date of
// VYREXEDate.INI is compared with its date part.
inline constexpr const char* kProgramBuildDateTime = "2025/08/20 12:00";

// Since20080501 ... Since20230808: today on or after each date.
void SetDateSwitches(TDateTime today);

// The tables the menus and subsystems depend on: MenuCCCRatio (unless the
// shared database is unreachable; a failed test leaves it), the table
// switches of the main database and the EDI 856 tables of the program's
// Database folder. A failed test leaves its switch off.
void SetTableSwitches(MainWindowState& state);

// HasQuenmarFolder and HasVelkorFolder.
void SetForwarderFolderSwitches();

// The first "EDIPath" folder holding one of the "EDIProgram" senders; empty
// folders and names are skipped. True when one exists.
bool FindEDIProgram();

// yymmdd of kProgramBuildDateTime.
std::string BuildVersionDate();

}  // namespace vyr
