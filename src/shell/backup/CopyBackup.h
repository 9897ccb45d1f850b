// The copy backup: files copied to backup folders only when the copy there is
// missing or has another modification time, the weekday folders of the
// default place, the data-file folder walk and the backup date file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/system/DateTime.h"
#include "shell/backup/BackupSettings.h"

namespace vyr {

// The plain files of a folder (no subfolders), names beginning with "."
// left out, sorted.
std::vector<std::string> FolderFileNames(const std::string& folder);

// Makes the folder with its missing parents; true when it exists afterwards.
bool MakeBackupFolder(const std::string& folder);

enum class BackupCopyResult { Copied, UpToDate, Failed };

// The copy rule for one file: a target with the source's modification time is
// up to date, and so is the settings file VYR.INI, which is never copied; a
// read-only target is made writable and overwritten, and the copy keeps the
// source's modification time. The copy is written beside the target and takes
// its name only when complete; a local database file is copied through the
// engine's online backup (its journals are never copied on their own). error
// receives the system's reason of a failure.
BackupCopyResult BackupCopyFile(const std::string& source, const std::string& target, std::string& error);

// " 備份成功。" or " 已經備份。" (through LocalizeWording); " 備份失敗 !" for a failure.
std::string BackupResultText(BackupCopyResult result);

// The weekday folder's name of the date: "Sun" ... "Sat" with English
// weekday names, else "週日" ... "週六" through LocalizeWording.
std::string DayFolderName(TDateTime date, bool english);
// "[週三(Wed)]" for a Wednesday, through LocalizeWording.
std::string DayCaptionSuffix(TDateTime date);
// Makes the seven weekday folders missing in the system database folder;
// false when one cannot be made.
bool EnsureDayFolders(const std::string& systemFolder, bool english);

inline constexpr const char* kBakDateFile = "BakDate.SYS";
// Writes BakDate.SYS anew with the date in display form, the time as
// "yyyy/mm/dd hh:mm:ss", the operator and the computer.
bool WriteBackupDateFile(const std::string& systemFolder, TDateTime now, const std::string& opName,
                         const std::string& computer);
// " (上次於 <time> 由 <operator> 在 <computer> 備份)" when BakDate.SYS has all
// three lines, else empty.
std::string LastBackupCaption(const std::string& systemFolder);

// What a copy backup does; the folders as the form holds them.
struct CopyBackupJob {
  bool Default = false;  // all of the database to today's weekday folder
  std::string DefaultCaption;
  std::string DayFolder;
  std::string SystemFolder;  // the system database folder
  bool DBase = false;        // the database to the other folders
  std::string DBaseCaption;
  std::string DBasePath1, DBasePath2;
  bool DBT = false;  // the master-form files
  std::string DBTCaption;
  std::string MasterFormFolder;  // empty when no master form is loaded
  std::string DBTPath1, DBTPath2;
  bool DBD = false;  // the data-file folders
  std::string DBDCaption;
  std::vector<DataFolderPair> Pairs;
  // In shared-database mode the database is dumped by the server's dump
  // program rather than copied file by file.
  bool Shared = false;
  DatabaseParams Server;
};

// One run of the copy backup with its log and its two Yes-to-all switches.
class CopyBackupRun {
 public:
  // Called with the path of each file in work (labels, progress, messages).
  std::function<void(const std::string& path)> OnFile;

  // Offers to make a missing folder; true when it exists at the end.
  bool CheckFolder(const std::string& folder);

  // Runs the job: the folder checks of the other database and master-form
  // folders first (a failure stops the job before anything is copied), then
  // the copies. BakDate.SYS is written when the default place was chosen and
  // every file of it was copied or up to date. True when everything succeeded.
  bool Run(const CopyBackupJob& job, TDateTime now, const std::string& opName, const std::string& computer);

  // The steps, usable one by one.
  bool BackupToDayFolder(const CopyBackupJob& job);
  bool CopyDatabaseToFolder(const CopyBackupJob& job, const std::string& target);
  int CopyMasterFormFiles(const std::string& masterFolder, const std::string& target,
                          const std::string& kind);
  bool WalkDataFolder(std::string source, std::string target, bool subfolders);
  bool BackupDataFolders(const CopyBackupJob& job);

  const std::vector<std::string>& Log() const { return log_; }

 private:
  enum class AskKind { DayFolder, Database };
  bool CopyFolderFiles(const std::string& source, const std::string& target, AskKind ask);

  std::vector<std::string> log_;
  bool createWithoutAsking_ = false;
  bool goOnWithoutAsking_ = false;
  bool masterFormFailed_ = false;  // a master-form file of this run was not copied
};

// The dump of a shared database into a folder: the server's dump program in
// one consistent transaction, its output file <database>.sql in the folder,
// written under a temporary name and renamed onto the previous dump only
// when the program ended well.
// The password goes through an owner-only option file, never the command line.
bool DumpSharedDatabase(const DatabaseParams& server, const std::string& targetFolder, std::string& error);

}  // namespace vyr
