// Putting a saved data file in place: the copy of the finished temporary file
// onto the target, tried again while another program holds the target, and
// the time-stamped .DBDBak copy of every save.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr::datasave {

struct CopyOutcome {
  bool Ok = false;
  int Tries = 0;          // tries made
  std::string LastError;  // the system's text of the last failed try
};

// Copies source onto target in at most ten tries, 500 ms apart. Each try
// writes the bytes to a new file beside the target, flushes it and only then
// renames it onto the target, so a failed try leaves the old target whole.
CopyOutcome CopyOntoTarget(const std::string& source, const std::string& target);

// The folder of the .DBDBak copies: the setting SaveDBDBackupDir, else
// DBDBackup/ in the target's folder.
std::string BackupFolderOf(const std::string& target);
// <backup folder><target name without extension>(yyyymmddhhmmss).DBDBak
std::string BackupCopyPath(const std::string& target, TDateTime when);

// Copies source to backupPath, creating its folder; false with the system's
// text in error when that failed.
bool MakeBackupCopy(const std::string& source, const std::string& backupPath, std::string& error);

}  // namespace vyr::datasave
