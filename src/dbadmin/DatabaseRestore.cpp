/*
 * Restores saved copies of the database, the form files and the data files, and keeps a line for
 * each result in log_. Settings are merged from two INI files, the second overriding the first. A
 * run calls CheckJob, which rewrites the job's folder texts into the form the later steps rely on,
 * then RunDatabaseAndForms, then RunDataFiles. File by file copies go through CopyOne, while the
 * shared server is restored table by table from backup files. The log only grows, so one
 * RestoreRun object that serves two runs shows the lines of both.
 */
#include "dbadmin/DatabaseRestore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/backup/BackupFileReader.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/CopyBackup.h"

namespace vyr {

using namespace vyr::literals;
namespace fs = std::filesystem;

namespace {

// The test is for the key, not for its text: a key present with nothing after the equals sign
// replaces the value so far with an empty one. "D:\Save ; old disk" comes out as "D:\Save".
std::string KeptValue(const IniFile& ini, const char* section, const char* key, const std::string& current) {
  if (!ini.HasKey(section, key)) return current;
  return Trim(StripINIComment(ini.ReadValue(section, key)));
}

void ReadRestorePass(const IniFile& ini, bool firstPass, RestoreSettings& s) {
  s.DBasePath = KeptValue(ini, kDBaseRestoreSection, "Path", s.DBasePath);
  s.DBTPath = KeptValue(ini, kDBTRestoreSection, "Path", s.DBTPath);
  s.DBDSrcPath = KeptValue(ini, kDBDRestoreSection, "SrcPath", s.DBDSrcPath);
  s.DBDObjPath = KeptValue(ini, kDBDRestoreSection, "ObjPath", s.DBDObjPath);
  // Runs after the paths are read, because a missing DoIt takes its value from them. That default
  // applies in the first pass only: if VYR.INI has neither key and VYRNet.INI gives just a Path,
  // the path is taken but the step stays off.
  auto doIt = [&](const char* section, bool given, bool& target) {
    if (ini.HasKey(section, "DoIt"))
      target = BackupYes(StripINIComment(ini.ReadValue(section, "DoIt")));
    else if (firstPass)
      target = given;
  };
  doIt(kDBaseRestoreSection, !s.DBasePath.empty(), s.DBaseDoIt);
  doIt(kDBTRestoreSection, !s.DBTPath.empty(), s.DBTDoIt);
  doIt(kDBDRestoreSection, !s.DBDSrcPath.empty() || !s.DBDObjPath.empty(), s.DBDDoIt);
}

std::string RestoreYesNo(bool on) { return on ? "Yes" : "No"; }

// These are the endings SQLite gives the side files of a database. The name must be longer than
// the ending and case is ignored, so "main.db-wal" matches while a file called just "-wal" does
// not.
bool IsJournalName(const std::string& name) {
  const std::string upper = Big5UpperCase(name);
  for (const char* suffix : {"-WAL", "-SHM", "-JOURNAL"}) {
    const std::string tail(suffix);
    if (upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  }
  return false;
}

// "[<caption>]需要輸入 !" and "[<folder>] 資料夾不存在 !".
bool FolderGiven(std::string& folder, const char* caption) {
  // The trimmed text, and later the delimiter, go back into the caller's string. Code that joins
  // folder and file name without a separator depends on this.
  folder = Trim(folder);
  if (folder.empty()) {
    ShowMessageBox("["_b5 + Utf8ToBig5(caption) + "]需要輸入 !"_b5, mtWarning, mbOK);
    return false;
  }
  folder = AddPathBackslash(folder);
  if (!FolderExists(folder)) {
    ShowMessageBox("["_b5 + folder + "] 資料夾不存在 !"_b5, mtError, mbOK);
    return false;
  }
  return true;
}

std::string Outcome(bool ok) { return LocalizeWording(ok ? "成功。"_b5 : "失敗 !"_b5); }

}  // namespace

// The order of the passes decides the precedence: what the second file names wins, and what it
// leaves out keeps the value of the first. An empty or missing netIni simply skips the second
// pass.
RestoreSettings LoadRestoreSettings(const std::string& systemIni, const std::string& netIni) {
  RestoreSettings settings;
  ReadRestorePass(IniFile(systemIni), true, settings);
  if (!netIni.empty() && LocalFileExists(netIni)) ReadRestorePass(IniFile(netIni), false, settings);
  return settings;
}

// Only the system INI is written, with the merged values, so a path that was loaded from
// VYRNet.INI ends up in VYR.INI as well. In the read-only mode the call returns silently.
void SaveRestoreSettings(const std::string& systemIni, const RestoreSettings& s) {
  if (Global.SettingsReadOnly) return;
  IniFile ini(systemIni);
  ini.WriteValue(kDBaseRestoreSection, "DoIt", RestoreYesNo(s.DBaseDoIt));
  ini.WriteValue(kDBaseRestoreSection, "Path", s.DBasePath);
  ini.WriteValue(kDBTRestoreSection, "DoIt", RestoreYesNo(s.DBTDoIt));
  ini.WriteValue(kDBTRestoreSection, "Path", s.DBTPath);
  ini.WriteValue(kDBDRestoreSection, "DoIt", RestoreYesNo(s.DBDDoIt));
  ini.WriteValue(kDBDRestoreSection, "SrcPath", s.DBDSrcPath);
  ini.WriteValue(kDBDRestoreSection, "ObjPath", s.DBDObjPath);
  SaveSettingsText(ini.Path(), ini.Text());
}

// Wraps a single file copy: announces the source through OnFile, copies, and turns the result into
// the outcome used for the log. The error text is filled only for a failure that the copy itself
// left unexplained.
RestoreRun::CopyOutcome RestoreRun::CopyOne(const std::string& from, const std::string& to,
                                            std::string& error) {
  if (OnFile) OnFile(from);
  std::error_code ec;
  // Has to be asked before the copy; afterwards the target exists in either case and Replaced
  // could not be told from Copied.
  const bool existed = fs::exists(ToFsPath(to), ec);
  switch (BackupCopyFile(from, to, error)) {
    case BackupCopyResult::UpToDate: return CopyOutcome::Same;
    case BackupCopyResult::Copied: return existed ? CopyOutcome::Replaced : CopyOutcome::Copied;
    case BackupCopyResult::Failed: break;
  }
  // The system's last error is read at once, since a further system call could overwrite it.
  if (error.empty()) error = LastWinErrorText();
  return CopyOutcome::Failed;
}

void RestoreRun::LogFile(const std::string& name, CopyOutcome outcome) {
  // A file of the same date counts as restored without being copied.
  log_.push_back("   " + name +
                 LocalizeWording(outcome == CopyOutcome::Failed ? " 失敗 !"_b5 : " 成功。"_b5));
}

// Stops at the first problem, after its message has been shown. The weekday folder and the
// data-file folders are not looked at here; RestoreDataFiles tests its own target folder when it
// runs.
bool RestoreRun::CheckJob(RestoreJob& job) {
  if (job.DBase && !FolderGiven(job.DBasePath, "由其他位置還原資料庫的位置")) return false;
  if (job.DBT) {
    if (job.MasterFormFolder.empty()) {
      ShowMessageBox("主表單檔尚未載入 !"_b5, mtWarning, mbOK);
      return false;
    }
    if (!FolderGiven(job.DBTPath, "由指定位置還原表單檔的位置")) return false;
  }
  return true;
}

// Takes one of two ways. In the shared mode the user must first confirm that the others have left,
// and the tables are then read from the backup files of the folder. In the local mode the files of
// the folder are copied over those of the system folder, with a question after each failure.
bool RestoreRun::RestoreDatabaseFrom(const RestoreJob& job, const std::string& folderText, bool dayFolder) {
  const std::string folder = AddPathBackslash(folderText);
  if (job.Shared) {
    if (ShowMessageBox(
            "即將還原資料庫，請同網域\r\n的其他使用者結束 VYR 才可繼續 !\r\n\r\n在準備好時按 [是] 鈕以繼續。"_b5,
            mtInformation, mbYes | mbCancel) != mrYes)
      return false;
    auto db = FindDatabase(MainDatabaseName());
    const BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, BackupTableFilter{});
    for (const std::string& table : result.RestoredTables)
      log_.push_back("   " + table + LocalizeWording(" 成功。"_b5));
    for (const std::string& line : result.ErrorLines) log_.push_back("   " + line);
    // Both conditions count: a run that reached its end but reported an error line for some table
    // is still logged as failed.
    return result.End == RestoreEnd::Finished && result.ErrorLines.empty();
  }
  // The database file is replaced: the program's connections let go of the
  // old one first and open the restored one at their next use.
  CloseAllDatabases();
  bool ok = true;
  for (const std::string& name : FolderFileNames(folder)) {
    // The side files describe the state of the saved database at one moment and are not restored
    // as files of their own.
    if (IsJournalName(name)) continue;
    std::string error;
    const std::string target = AddPathBackslash(job.SystemFolder) + name;
    const CopyOutcome outcome = CopyOne(folder + name, target, error);
    LogFile(name, outcome);
    if (outcome != CopyOutcome::Failed) continue;
    // Stays false for the rest of the loop, so a Yes to go on does not turn a weekday restore with
    // one failed file into a success.
    ok = false;
    // The weekday folder's question says where from and where to.
    const std::string question = dayFolder ? "還原資料庫時發生錯誤：\r\n"_b5 + error + "\r\n" + "從："_b5 +
                                                 folder + name + "\r\n" + "至："_b5 + target + "\r\n" + name +
                                                 " 沒有還原成功 !\r\n\r\n是否要繼續還原這個資料庫 ?"_b5
                                           : error + "\r\n" + name + " 沒有還原成功 !\r\n\r\n是否要繼續 ?"_b5;
    // A No only ends the loop; the files already copied stay in the system folder.
    if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) break;
  }
  // From another folder the step counts as done, the failures named in the log.
  return dayFolder ? ok : true;
}

// The folder must already end in its delimiter, because the name is appended directly; CheckJob
// sees to that for DBTPath. The count includes files passed over for having the same date, and a
// No to the question returns the count reached so far.
int RestoreRun::RestoreTemplateFiles(const RestoreJob& job, const std::string& folder,
                                     const std::string& pattern) {
  int count = 0;
  for (const std::string& name : FolderFileNames(folder)) {
    if (!MatchesFileMask(name, pattern)) continue;
    std::string error;
    const CopyOutcome outcome = CopyOne(folder + name, AddPathBackslash(job.MasterFormFolder) + name, error);
    LogFile(name, outcome);
    if (outcome != CopyOutcome::Failed) {
      ++count;
      continue;
    }
    if (ShowMessageBox(
            "["_b5 + name + "] 沒有還原成功 !\r\n"_b5 + error + "\r\n\r\n是否要繼續還原表單檔至指定位置 ?"_b5,
            mtConfirmation, mbYes | mbNo) != mrYes)
      break;
  }
  return count;
}

// False is returned only for a missing target folder or a No to the question. A failed file
// followed by Yes shows in its own log line but leaves the result true.
bool RestoreRun::RestoreDataFiles(const std::string& caption, const std::string& sourceText,
                                  const std::string& targetText) {
  const std::string source = AddPathBackslash(Trim(sourceText));
  const std::string target = AddPathBackslash(Trim(targetText));
  if (!FolderExists(target)) {
    ShowMessageBox("["_b5 + target + "] 資料夾不存在 !"_b5, mtError, mbOK);
    return false;
  }
  const std::vector<std::string> names = FolderFileNames(source);
  if (names.empty()) return true;
  log_.push_back(caption + " (" + source + " 至 "_b5 + target + ")");
  for (const std::string& name : names) {
    // Upper case makes "rates.dbd" pass like "RATES.DBD"; other files in the source are skipped
    // without a log line.
    const std::string ext = Big5UpperCase(ExtractFileExt(name));
    if (ext != ".DBD" && ext != ".DTX") continue;
    std::string error;
    const CopyOutcome outcome = CopyOne(source + name, target + name, error);
    LogFile(name, outcome);
    if (outcome != CopyOutcome::Failed) continue;
    if (ShowMessageBox("["_b5 + source + name + "] 沒有還原成功 !\r\n"_b5 + error +
                           "\r\n\r\n是否要繼續還原資料檔至指定的位置 ?"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return false;
  }
  return true;
}

// The weekday folder comes first and the other folder second, so with both switched on the second
// restore works on top of the first.
void RestoreRun::RunDatabaseAndForms(const RestoreJob& job) {
  if (job.Default) {
    log_.push_back(job.DefaultCaption + " (" + job.DayFolder + ")");
    const bool ok = RestoreDatabaseFrom(job, job.DayFolder, true);
    log_.push_back(LocalizeWording("  由 "_b5 + job.DayFolder + " 還原資料庫"_b5) + Outcome(ok));
  }
  if (job.DBase) {
    log_.push_back(job.DBaseCaption + " (" + job.DBasePath + ")");
    const bool ok = RestoreDatabaseFrom(job, job.DBasePath, false);
    log_.push_back(LocalizeWording("  由 "_b5 + job.DBasePath + " 還原資料庫"_b5) + Outcome(ok));
  }
  if (job.DBT) {
    // Each kind is a separate pass with its own heading and count: a folder with three DBT files
    // and no DBL file logs 3 and then 0.
    for (const char* kind : {"DBT", "DBL"}) {
      log_.push_back(job.DBTCaption + " (" + job.DBTPath + "*." + kind + ")");
      const int n = RestoreTemplateFiles(job, job.DBTPath, std::string("*.") + kind);
      log_.push_back(LocalizeWording("  由 "_b5 + job.DBTPath + " 還原 "_b5 + std::to_string(n) + " 個 "_b5 +
                                     kind + " 檔案。"_b5));
    }
  }
}

void RestoreRun::RunDataFiles(const RestoreJob& job) {
  if (!job.DBD) return;
  // When the source folder lists no files, the closing line still reports success, though no
  // heading was logged before it.
  const bool ok = RestoreDataFiles(job.DBDCaption, job.DBDSrcPath, job.DBDObjPath);
  log_.push_back(LocalizeWording("  由 "_b5 + job.DBDSrcPath + " 還原 DBD 資料檔"_b5) + Outcome(ok));
}

}  // namespace vyr
