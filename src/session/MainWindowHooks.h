// The forms and the not yet connected subsystems that start-up, the user
// session, the main-command dispatch and shutdown call: the window installs
// them. Every default does nothing visible, except the two program steps at
// the end, which default to the program's own routines.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "session/workfiles/DefaultWork.h"
#include "shell/backup/BackupReminder.h"
#include "shell/upgrade/StartupUpgrade.h"

namespace vyr {

// The file manager's values written to section System at shutdown.
struct FileManagerCloseValues {
  std::string DefaultFilter;    // FileMgrDefaultFilter
  std::string MAWBNoHAWBNo;     // DefaultMAWBNoHAWBNo
  std::string GlobalSortFName;  // GlobalSortFName
  int QueryOrder = 0;           // 128: ascending
};

// Runs the handler of one main command by its letter of "TIVDUCBSOPLMXNA"
// (never X: the dispatcher closes the window itself).
using MainCommandRunner = std::function<void(char letter)>;

struct MainWindowHooks {
  // Rebuilds the damaged user table VYRPSW (the data-repair form).
  std::function<void()> RepairPasswordTable = [] {};
  // Shows the login dialog modally; true when a user logged in.
  std::function<bool()> LoginDialog = [] { return false; };
  // Shows (true) or frees (false) the splash shown while the default work
  // loads after a login.
  std::function<void(bool show)> WorkSplash = [](bool) {};
  // Repaints the window in the colour settings just read.
  std::function<void()> ApplyMainColours = [] {};
  // Runs the header formulas of a mode ("I": a new file) on a work folder.
  std::function<void(const std::string& mode, const std::string& folder)> RunEntryFormulars =
      [](const std::string&, const std::string&) {};
  // The SI(95a) export of automation mode 3.
  std::function<void()> Export95a = [] {};
  // Asks the service host for the time (first activation) and stops its
  // channel (shutdown).
  std::function<void()> RequestServiceTime = [] {};
  std::function<void()> StopServiceChannel = [] {};
  // The file manager's values to keep at shutdown; none: nothing written.
  std::function<std::optional<FileManagerCloseValues>()> FileManagerValues = [] {
    return std::optional<FileManagerCloseValues>();
  };
  // Lets the window process pending messages before the pause of the
  // dispatcher's save.
  std::function<void()> ProcessMessages = [] {};
  // The handlers of the main commands.
  MainCommandRunner RunCommand = [](char) {};

  // The program's own steps, replaceable in tests: the database-structure
  // upgrade, loading the default work (master form and data file) of a
  // profile section (useCommandLine: the command line's master form and data
  // file come first) and the backup reminder.
  std::function<bool()> StartupUpgrade = [] { return RunStartupUpgrade(); };
  std::function<void(MainWindowState& state, const std::string& profile, bool useCommandLine)>
      LoadDefaultWork = [](MainWindowState& state, const std::string& profile, bool useCommandLine) {
        vyr::LoadDefaultWork(state, profile, useCommandLine);
      };
  std::function<void()> BackupReminder = [] { RemindBackup(); };
};

}  // namespace vyr
