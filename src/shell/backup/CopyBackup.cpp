/*
 * Copies the databases, master forms and data files to their backup folders and records when the
 * default backup was completed. Run first checks the folders, asking to create absent ones, and
 * then carries out the chosen steps. Local files pass one by one through BackupCopyFile, which
 * skips those whose time has not changed; a shared database is dumped by an external program
 * instead. Each step adds to one log and asks the user after a failed file. The two "yes to all"
 * answers and the master form failure flag are members, because they reach across several calls.
 */
#include "shell/backup/CopyBackup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/SqliteFileCopy.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;
namespace fs = std::filesystem;

namespace {

// An empty text means the failing call gave no reason of its own, so the system's last error is
// used.
std::string SystemErrorText(const std::string& error) { return error.empty() ? LastWinErrorText() : error; }

// The extension is compared in upper case, so photo.jpg counts like PHOTO.JPG.
bool IsDataFileKind(const std::string& name) {
  std::string ext = Big5UpperCase(FromFsPath(ToFsPath(name).extension()));
  return ext == ".DBD" || ext == ".DTX" || ext == ".BMP" || ext == ".TIF" || ext == ".JPG";
}

// Both tables start with Sunday at index 0. The Chinese names are UTF-8 and have to pass through
// Utf8ToBig5 before they join the Big5 texts.
constexpr const char* kEnglishDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kChineseDaysUtf8[] = {"週日", "週一", "週二", "週三", "週四", "週五", "週六"};

}  // namespace

std::vector<std::string> FolderFileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list rather than an exception; callers see it as
  // a folder without files.
  for (const auto& entry : fs::directory_iterator(ToFsPath(folder), ec)) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    std::string name = FromFsPath(entry.path().filename());
    if (!name.empty() && name[0] != '.') names.push_back(name);
  }
  // Directory order is not defined, so sorting keeps the copies and the log in the same order from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

bool MakeBackupFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(ToFsPath(folder), ec);
  // The folder itself is the test, because create_directories also returns false when there was
  // nothing to create.
  return FolderExists(folder);
}

namespace {

// The time a copy is compared by: a database file's changes may still sit in
// its write-ahead log, so the later of the two counts.
fs::file_time_type SourceTime(const fs::path& from, bool database, std::error_code& ec) {
  fs::file_time_type time = fs::last_write_time(from, ec);
  if (ec || !database) return time;
  // Without a log file walError is set and the database file's own time counts.
  std::error_code walError;
  const fs::file_time_type wal = fs::last_write_time(fs::path(from.string() + "-wal"), walError);
  return !walError && wal > time ? wal : time;
}

}  // namespace

// Gives the copy the time of its source, which is how the next run recognises an unchanged file.
// For a database this is the later time of file and log, so the same SourceTime value must serve
// both the comparison and the stamp.
BackupCopyResult BackupCopyFile(const std::string& source, const std::string& target, std::string& error) {
  error.clear();
  const fs::path from = ToFsPath(source);
  const fs::path to = ToFsPath(target);
  // The settings file is left out in any letter case, yet reported as up to date, so callers
  // neither ask nor count it as a failure.
  if (Big5UpperCase(FromFsPath(from.filename())) == "VYR.INI") return BackupCopyResult::UpToDate;
  const bool database = IsSqliteDatabaseFile(source);
  std::error_code ec;
  const auto sourceTime = SourceTime(from, database, ec);
  // If the source time could not be read, exists is not called and ec keeps that error for the
  // check after the copy.
  if (!ec && fs::exists(to, ec)) {
    std::error_code targetError;
    const auto targetTime = fs::last_write_time(to, targetError);
    // Any difference leads to a new copy, also when the target is the newer one.
    if (!targetError && targetTime == sourceTime) return BackupCopyResult::UpToDate;
  }
  try {
    std::error_code permError;
    // An error while adding the write permission is ignored; if it matters, the copy itself fails
    // and reports it.
    if (fs::exists(to, permError))
      fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, permError);
    // The copy is made beside the target and takes its name only when
    // complete, so a failed copy leaves the last good backup in place.
    bool copied = false;
    if (database) {
      // The copy goes through the database engine because a plain file copy would lack changes
      // still held in the write-ahead log.
      copied = CopySqliteDatabaseFile(source, target, error);
    } else {
      copied = WriteFileThroughTemporary(target, [&](const std::string& temporary) {
        std::error_code copyError;
        const bool ok = fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, copyError);
        if (copyError) error = copyError.message();
        return ok && !copyError;
      });
      if (!copied && error.empty()) error = SystemErrorText({});
    }
    if (!copied) return BackupCopyResult::Failed;
    std::error_code timeError;
    if (!ec) fs::last_write_time(to, sourceTime, timeError);
    // A copy without the right time counts as failed, since the next run could not tell that it is
    // current.
    if (ec || timeError) {
      error = (ec ? ec : timeError).message();
      return BackupCopyResult::Failed;
    }
    return BackupCopyResult::Copied;
  } catch (const std::exception& e) {
    // Exceptions become an ordinary failure, so the callers' loops can log the file and ask
    // whether to go on.
    error = e.what();
    return BackupCopyResult::Failed;
  }
}

std::string BackupResultText(BackupCopyResult result) {
  switch (result) {
    case BackupCopyResult::Copied: return LocalizeWording(" 備份成功。"_b5);
    case BackupCopyResult::UpToDate: return LocalizeWording(" 已經備份。"_b5);
    case BackupCopyResult::Failed: break;
  }
  // The texts start with a blank because callers append them directly to a file name.
  return " 備份失敗 !"_b5;
}

namespace {
std::string DayFolderNameOf(int day, bool english) {
  if (english) return kEnglishDays[day];
  return LocalizeWording(Utf8ToBig5(kChineseDaysUtf8[day]));
}

// A value of an option file, quoted, with its backslashes and quotes escaped.
std::string QuotedOption(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}
}  // namespace

std::string DayFolderName(TDateTime date, bool english) {
  // DayOfWeek counts from 1 for Sunday, the tables from 0: a Wednesday is 4, index 3, and gives
  // Wed.
  return DayFolderNameOf(DayOfWeek(date) - 1, english);
}

std::string DayCaptionSuffix(TDateTime date) {
  const int day = DayOfWeek(date) - 1;
  // For a Wednesday this reads [週三(Wed)].
  return LocalizeWording("["_b5 + Utf8ToBig5(kChineseDaysUtf8[day]) + "(" + kEnglishDays[day] + ")]");
}

bool EnsureDayFolders(const std::string& systemFolder, bool english) {
  for (int day = 0; day < 7; ++day) {
    const std::string folder = AddPathBackslash(systemFolder) + DayFolderNameOf(day, english);
    // Existing folders are left as they are, and the first one that cannot be made ends the loop.
    if (!FolderExists(folder) && !MakeBackupFolder(folder)) return false;
  }
  return true;
}

bool WriteBackupDateFile(const std::string& systemFolder, TDateTime now, const std::string& opName,
                         const std::string& computer) {
  // The order of the lines matters: the reminder reads the first as its date, and
  // LastBackupCaption shows the other three as time, user and computer.
  return WriteLineFile(
      AddPathBackslash(systemFolder) + kBakDateFile,
      {DateToDisplayText(now), FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now), opName, computer});
}

std::string LastBackupCaption(const std::string& systemFolder) {
  std::vector<std::string> lines;
  // A file written by the reminder alone has one line and therefore gives no caption.
  if (!ReadLineFile(AddPathBackslash(systemFolder) + kBakDateFile, lines) || lines.size() < 4) return {};
  if (lines[1].empty() || lines[2].empty() || lines[3].empty()) return {};
  return LocalizeWording(" (上次於 "_b5 + lines[1] + " 由 "_b5 + lines[2] + " 在 "_b5 + lines[3] +
                         " 備份)"_b5);
}

bool CopyBackupRun::CheckFolder(const std::string& folder) {
  // An empty folder passes, because the second place is optional; Run checks beforehand that at
  // least one is given.
  if (folder.empty() || FolderExists(folder)) return true;
  const int answer = ShowMessageBox(
      "["_b5 + folder + "] 資料夾不存在 !\r\n\r\n要建立請按 [是] 鈕，\r\n要取消請按 [取消] 鈕。"_b5,
      mtConfirmation, mbYes | mbCancel);
  if (answer == mrYes && !MakeBackupFolder(folder))
    ShowMessageBox("["_b5 + folder + "] 建立不成功 !"_b5, mtError, mbOK);
  // The result depends on the folder being there now, which covers a cancelled question and a
  // failed creation alike.
  return FolderExists(folder);
}

namespace {

// The journals of a database file are not copied: the copy of the database
// itself is made through the engine and holds what they hold.
bool IsDatabaseJournal(const std::string& folder, const std::string& name) {
  for (const std::string suffix : {"-wal", "-shm", "-journal"}) {
    // The name must be longer than the suffix, so that a file name remains in front of it.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    // The name alone is not enough: shop.db-wal is skipped only if shop.db is a SQLite database,
    // otherwise it is copied like any other file.
    return IsSqliteDatabaseFile(AddPathBackslash(folder) + name.substr(0, name.size() - suffix.size()));
  }
  return false;
}

}  // namespace

// Copies the files one by one and returns true only if none failed. The kind of question changes
// the wording of the messages, not the course of the copy.
bool CopyBackupRun::CopyFolderFiles(const std::string& source, const std::string& target, AskKind ask) {
  std::vector<std::string> names = FolderFileNames(source);
  // Journals are removed before the empty test, so a folder holding nothing but journals is
  // reported as a failure too.
  std::erase_if(names, [&](const std::string& name) { return IsDatabaseJournal(source, name); });
  if (names.empty()) {
    // A database folder without files is not a backup: report it so that the
    // backup date is not renewed.
    log_.push_back("  ["_b5 + source + "]" + " 失敗 !"_b5);
    return false;
  }
  bool ok = true;
  for (const std::string& name : names) {
    const std::string from = AddPathBackslash(source) + name;
    const std::string to = AddPathBackslash(target) + name;
    if (OnFile) OnFile(from);
    std::string error;
    const BackupCopyResult result = BackupCopyFile(from, to, error);
    if (result != BackupCopyResult::Failed) {
      log_.push_back("  " + name + BackupResultText(result));
      continue;
    }
    // The failure stays on record even if the user goes on, so the caller does not take the backup
    // for complete.
    ok = false;
    std::string question;
    if (ask == AskKind::DayFolder) {
      log_.push_back("  " + name + " 備份失敗 !"_b5);
      question = "備份資料庫時發生錯誤：\r\n"_b5 + SystemErrorText(error) + "\r\n" + "從："_b5 + from +
                 "\r\n" + "至："_b5 + to + "\r\n" + name +
                 " 沒有備份成功 !\r\n\r\n是否要繼續備份這個資料庫 ?"_b5;
    } else {
      log_.push_back("  " + name + " 失敗 !"_b5);
      question = SystemErrorText(error) + "\r\n" + name + " 沒有備份成功 !\r\n\r\n是否要繼續 ?"_b5;
    }
    if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) break;
  }
  return ok;
}

bool CopyBackupRun::BackupToDayFolder(const CopyBackupJob& job) {
  log_.push_back(job.DefaultCaption);
  // A shared database has no files to copy here and is dumped into the day folder.
  if (job.Shared) return CopyDatabaseToFolder(job, job.DayFolder);
  return CopyFolderFiles(job.SystemFolder, job.DayFolder, AskKind::DayFolder);
}

bool CopyBackupRun::CopyDatabaseToFolder(const CopyBackupJob& job, const std::string& target) {
  if (!job.Shared) return CopyFolderFiles(job.SystemFolder, target, AskKind::Database);
  if (OnFile) OnFile(job.Server.DatabaseName);
  std::string error;
  const bool ok = DumpSharedDatabase(job.Server, target, error);
  log_.push_back("  " + job.Server.DatabaseName + ".sql" +
                 (ok ? LocalizeWording(" 備份成功。"_b5) : " 備份失敗 !"_b5));
  // The reason gets a log line of its own, as no question is shown for a failed dump.
  if (!ok && !error.empty()) log_.push_back("  " + error);
  return ok;
}

// The returned count includes files that were already up to date. Since it cannot express a
// failure, that goes into masterFormFailed_, which Run resets beforehand and reads afterwards.
int CopyBackupRun::CopyMasterFormFiles(const std::string& masterFolder, const std::string& targetText,
                                       const std::string& kind) {
  const std::string target = Trim(targetText);
  // An unused place is passed over without a log line.
  if (target.empty()) return 0;
  log_.push_back(LocalizeWording("  備份 "_b5 + kind + " 檔案至 "_b5 + target));
  int count = 0;
  if (!masterFolder.empty()) {
    for (const std::string& name : FolderFileNames(masterFolder)) {
      if (!MatchesFileMask(name, "*." + kind)) continue;
      const std::string from = AddPathBackslash(masterFolder) + name;
      if (OnFile) OnFile(from);
      std::string error;
      const BackupCopyResult result = BackupCopyFile(from, AddPathBackslash(target) + name, error);
      if (result != BackupCopyResult::Failed) {
        log_.push_back("  " + name + BackupResultText(result));
        ++count;
        continue;
      }
      log_.push_back("  " + name + " 失敗 !"_b5);
      masterFormFailed_ = true;
      if (ShowMessageBox("["_b5 + name + "] 沒有備份成功 !\r\n"_b5 + SystemErrorText(error) +
                             "\r\n\r\n是否要繼續備份表單檔至指定位置 ?"_b5,
                         mtConfirmation, mbYes | mbNo) != mrYes)
        break;
    }
  }
  log_.push_back(LocalizeWording("  至 "_b5 + target) +
                 LocalizeWording(" 備份 "_b5 + std::to_string(count) + " 個 "_b5 + kind + " 檔案。"_b5));
  return count;
}

// Copies one folder level and then, if wanted, its subfolders. A false result climbs through all
// levels and ends the walk of this pair, leaving the files copied so far in place.
bool CopyBackupRun::WalkDataFolder(std::string source, std::string target, bool subfolders) {
  source = AddPathBackslash(source);
  target = AddPathBackslash(target);
  if (!FolderExists(target)) {
    if (!createWithoutAsking_) {
      const int answer = ShowMessageBox(
          "["_b5 + target + "] 資料夾不存在 !\r\n\r\n要建立請按 [是] 鈕，\r\n要取消請按 [取消] 鈕。"_b5,
          mtConfirmation, mbYes | mbCancel | mbYesToAll);
      // The answer holds for the remaining folders and pairs of this run, until Run resets it.
      if (answer == mrYesToAll) createWithoutAsking_ = true;
      if (answer != mrYes && answer != mrYesToAll) return false;
    }
    if (!MakeBackupFolder(target)) {
      const std::string text = LocalizeWording("["_b5 + target + "] 無法建立此資料夾 !"_b5);
      log_.push_back("  " + text);
      ShowMessageBox(text, mtError, mbOK);
      return false;
    }
  }
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ToFsPath(source), ec)) {
    const std::string name = FromFsPath(entry.path().filename());
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      // Subfolders are only collected here, so the files of a level are done before its subfolders
      // are entered.
      folders.push_back(name);
      continue;
    }
    if (!IsDataFileKind(name)) continue;
    const std::string from = source + name;
    if (OnFile) OnFile(from);
    std::string error;
    const BackupCopyResult result = BackupCopyFile(from, target + name, error);
    log_.push_back("  " + from + BackupResultText(result));
    // The log line is already written at this point, so a failure shows there even when no
    // question follows.
    if (result != BackupCopyResult::Failed || goOnWithoutAsking_) continue;
    const int answer = ShowMessageBox("["_b5 + from + "] 沒有備份成功 !\r\n"_b5 + SystemErrorText(error) +
                                          "\r\n\r\n是否要繼續備份資料檔至指定的位置 ?"_b5,
                                      mtConfirmation, mbYes | mbNo | mbYesToAll);
    if (answer == mrYesToAll) goOnWithoutAsking_ = true;
    if (answer != mrYes && answer != mrYesToAll) return false;
  }
  // A source that cannot be opened makes the loop run zero times; without this check it would pass
  // as a successful walk.
  if (ec) {
    log_.push_back("  ["_b5 + source + "] " + ec.message());
    return false;
  }
  if (subfolders) {
    // Sorted for the same order in every run, as the directory gives none.
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders)
      if (!WalkDataFolder(source + name, target + name, true)) return false;
  }
  return true;
}

bool CopyBackupRun::BackupDataFolders(const CopyBackupJob& job) {
  bool ok = true;
  for (const DataFolderPair& pair : job.Pairs) {
    log_.push_back(job.DBDCaption + " " + pair.Target);
    const bool walked = WalkDataFolder(pair.Source, pair.Target, pair.Subfolders);
    log_.push_back(LocalizeWording("  備份至 "_b5 + pair.Target) +
                   (walked ? LocalizeWording(" 成功。"_b5) : LocalizeWording(" 失敗 !"_b5)));
    // The pair has been walked before the values are combined, so one failed pair does not keep
    // the later ones from being copied.
    ok = ok && walked;
  }
  return ok;
}

// All input checks come before the first copy, so a false from them leaves the log empty and no
// file copied, though a folder may have been created on request. After that each chosen step runs
// even if an earlier one failed, and the result is true only if all succeeded.
bool CopyBackupRun::Run(const CopyBackupJob& job, TDateTime now, const std::string& opName,
                        const std::string& computer) {
  // Answers of "yes to all" are valid for one run only and must not carry over into the next.
  createWithoutAsking_ = false;
  goOnWithoutAsking_ = false;
  log_.clear();
  if (job.DBase) {
    if (Trim(job.DBasePath1).empty() && Trim(job.DBasePath2).empty()) {
      ShowMessageBox("[備份全部資料庫的其他位置]需要輸入 !"_b5, mtWarning, mbOK);
      return false;
    }
    if (!CheckFolder(job.DBasePath1) || !CheckFolder(job.DBasePath2)) return false;
  }
  if (job.DBT) {
    // Master forms need a loaded folder as their source, so this is checked before asking about
    // targets.
    if (job.MasterFormFolder.empty()) {
      ShowMessageBox("主表單檔尚未載入 !"_b5, mtWarning, mbOK);
      return false;
    }
    if (Trim(job.DBTPath1).empty() && Trim(job.DBTPath2).empty()) {
      ShowMessageBox("[備份表單檔的指定位置]需要輸入 !"_b5, mtWarning, mbOK);
      return false;
    }
    if (!CheckFolder(job.DBTPath1) || !CheckFolder(job.DBTPath2)) return false;
  }

  bool ok = true;
  // The reminder asks about the default place alone: its date is written as
  // soon as the day folder is complete, whatever the other steps do.
  if (job.Default) {
    ok = BackupToDayFolder(job);
    // An incomplete day folder leaves the old date in place, and the reminder goes on counting
    // from it.
    if (ok) ok = WriteBackupDateFile(job.SystemFolder, now, opName, computer);
  }
  if (job.DBase) {
    log_.push_back(job.DBaseCaption);
    // Each folder reports its own result; any failure fails the backup.
    for (const std::string& folder : {job.DBasePath1, job.DBasePath2}) {
      if (folder.empty()) continue;
      const bool copied = CopyDatabaseToFolder(job, folder);
      log_.push_back(LocalizeWording("備份資料庫至 "_b5) + folder +
                     (copied ? LocalizeWording(" 成功。"_b5) : LocalizeWording(" 失敗 !"_b5)));
      ok = ok && copied;
    }
  }
  if (job.DBT) {
    log_.push_back(job.DBTCaption);
    // CopyMasterFormFiles only ever sets this flag, so it has to be cleared before the loops over
    // both folders and the six file kinds.
    masterFormFailed_ = false;
    for (const std::string& folder : {job.DBTPath1, job.DBTPath2})
      for (const char* kind : {"DBT", "DBL", "XLS", "DTX", "TXT", "INI"})
        CopyMasterFormFiles(job.MasterFormFolder, folder, kind);
    ok = ok && !masterFormFailed_;
  }
  // The call stands to the left of && so that the data folders are copied even when ok is already
  // false.
  if (job.DBD) ok = BackupDataFolders(job) && ok;
  return ok;
}

// Writes the account into an option file, runs the dump program with it and removes the file
// again. The result is true only if the program ended with code 0 and its output took the final
// name; otherwise error holds a reason.
bool DumpSharedDatabase(const DatabaseParams& server, const std::string& targetFolder, std::string& error) {
  error.clear();
  const std::string folder = AddPathBackslash(targetFolder);
  // The account goes through an owner-only option file of the temporary
  // folder: never on the command line, never beside the backup.
  const std::string optionFile =
      FromFsPath(fs::temp_directory_path() / ("vyrdump-" + std::to_string(getpid()) + ".cnf"));
  std::string options = "[client]\r\n";
  // Empty fields are left out, so the dump program falls back to its own defaults for them; port 0
  // counts as not given.
  if (!server.User.empty()) options += "user=" + server.User + "\r\n";
  if (!server.Password.empty()) options += "password=" + QuotedOption(server.Password) + "\r\n";
  if (!server.Socket.empty()) options += "socket=" + server.Socket + "\r\n";
  if (!server.Host.empty()) options += "host=" + server.Host + "\r\n";
  if (server.Port != 0) options += "port=" + std::to_string(server.Port) + "\r\n";
  if (!SaveSettingsText(optionFile, options)) {
    error = LastWinErrorText();
    return false;
  }
  // The dump goes to a temporary file beside last week's and takes its name
  // only when the dump program ended well: a failed dump never replaces it.
  const std::string dumpFile = folder + server.DatabaseName + ".sql";
  const bool dumped = WriteFileThroughTemporary(dumpFile, [&](const std::string& temporary) {
    ProcessRequest request;
    request.Program = "mariadb-dump";
    // The dump program accepts --defaults-extra-file only as its first argument.
    // --single-transaction reads transactional tables from one consistent state without locking
    // them, and --routines adds stored procedures and functions.
    request.Arguments = {"--defaults-extra-file=" + optionFile, "--single-transaction", "--routines",
                         "--result-file=" + FromFsPath(fs::path(temporary)), server.DatabaseName};
    const ProcessResult result = CurrentProcessLauncher().Run(request);
    if (!result.Started) {
      error = result.Error;
      return false;
    }
    // Besides a program that did not start, one that broke off or returned a code other than 0
    // also makes the temporary file worthless.
    if (!result.Finished || result.ExitCode != 0) {
      error = "mariadb-dump " + std::to_string(result.ExitCode);
      return false;
    }
    return true;
  });
  // The option file holds the password, so it is removed after a failed dump as well as after a
  // good one.
  ForceDeleteFile(optionFile);
  // If the dump step left no reason, the failure lies in writing or renaming the file, so its name
  // is given.
  if (!dumped && error.empty()) error = "cannot write " + dumpFile;
  return dumped;
}

}  // namespace vyr
