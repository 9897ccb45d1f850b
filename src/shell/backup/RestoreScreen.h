// What the backup form shows of a restore: the message panel with its state
// number, the error memo and the two buttons' "errors shown" state. The form
// draws these after each call; the decisions are made here.
#pragma once

#include <string>
#include <vector>

#include "shell/backup/BackupFileReader.h"

namespace vyr {

class Database;

// The message panel's states; 2 is not used.
enum class MessagePanelState { Hidden = 0, Message = 1, Running = 3, StopAsked = 4 };

class RestoreScreen {
 public:
  MessagePanelState Panel = MessagePanelState::Hidden;
  std::string PanelText;
  // The error lines of the last restore, as the memo shows them.
  std::vector<std::string> ErrorLines;
  bool MemoShown = false;
  // ExecSBtn reads "存 檔" and saves the error lines; ExitSBtn hides the memo
  // first. Leaving the memo with ExitSBtn keeps ExecSBtn offering to save.
  bool ExecSaves = false;
  bool ExitHidesMemo = false;

  // Reads the backup files of the folder into the database, the panel in
  // the running state meanwhile; the progress's Label and StopRequested are
  // served by the panel, Step is passed on.
  void Run(Database& db, const std::string& folder, const BackupTableFilter& filter,
           const BackupProgress& progress = {});
  // A click on the panel: a message is hidden, a running restore is asked to
  // stop before its next file.
  void PanelClick();
  // ExecSBtn in the errors-shown state: the error lines go to
  // JsonImportDB.log in the given folder and both buttons return to the
  // normal state. False when the log could not be saved (the state stays).
  bool SaveErrorLog(const std::string& folder);
  // ExitSBtn in the errors-shown state: hides the memo; false when the form
  // is to close instead.
  bool ExitClick();
  // A double click on the memo hides it.
  void MemoDoubleClick() { MemoShown = false; }

 private:
  void Finish(const BackupRestoreResult& result);
};

}  // namespace vyr
