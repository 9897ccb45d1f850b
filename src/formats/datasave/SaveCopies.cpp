/*
 * Copies finished data files, once onto the save's target and once under a dated backup name. Both
 * copies read the whole source into memory and hand the bytes to WriteFileAtomically. Only the
 * copy onto the target is tried again; a backup copy gets a single try.
 */
#include "formats/datasave/SaveCopies.h"

#include <chrono>
#include <system_error>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedFolders.h"

namespace vyr::datasave {

namespace {

constexpr int kCopyTries = 10;
constexpr std::chrono::milliseconds kCopyPause{500};

}  // namespace

CopyOutcome CopyOntoTarget(const std::string& source, const std::string& target) {
  CopyOutcome outcome;
  std::string bytes;
  for (int attempt = 1; attempt <= kCopyTries; ++attempt) {
    // The pause stands before every try but the first, so ten failing tries wait nine times, 4.5
    // seconds in all, and none follows the last.
    if (attempt > 1) CurrentClock().Wait(kCopyPause);
    outcome.Tries = attempt;
    if (!ReadWholeFile(source, bytes)) {
      outcome.LastError = "cannot read " + source;
      continue;
    }
    const AtomicWriteResult written = WriteFileAtomically(target, bytes);
    if (written.Ok) {
      outcome.Ok = true;
      return outcome;
    }
    outcome.LastError = written.Error;
  }
  return outcome;
}

std::string BackupFolderOf(const std::string& target) {
  if (!Global.SaveDBDBackupDir.empty()) return AddPathBackslash(Global.SaveDBDBackupDir);
  return FolderOfPath(target) + "DBDBackup/";
}

std::string BackupCopyPath(const std::string& target, TDateTime when) {
  // In the pattern mm is the month and nn the minutes.
  return BackupFolderOf(target) + RemoveFileExt(NameOfPath(target)) + "(" +
         FormatDateTimeGeneral("yyyymmddhhnnss", when) + ").DBDBak";
}

bool MakeBackupCopy(const std::string& source, const std::string& backupPath, std::string& error) {
  std::error_code code;
  // The code is not looked at: if the folder is still missing, the write below fails and its text
  // reaches the caller.
  CreateSharedFolders(ToFsPath(FolderOfPath(backupPath)), code);
  std::string bytes;
  if (!ReadWholeFile(source, bytes)) {
    error = "cannot read " + source;
    return false;
  }
  const AtomicWriteResult written = WriteFileAtomically(backupPath, bytes);
  error = written.Error;
  return written.Ok;
}

}  // namespace vyr::datasave
