// The restore of the database, the master-form files and the data files from
// saved copies, with its settings in VYR.INI (VYRNet.INI of the system
// folder overriding) and the work log shown at the end. Same-date files are
// passed over and count as restored.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

inline constexpr const char* kDBaseRestoreSection = "DBaseRestorePath";
inline constexpr const char* kDBTRestoreSection = "DBTRestorePath";
inline constexpr const char* kDBDRestoreSection = "DBDRestorePath";

struct RestoreSettings {
  bool DBaseDoIt = false;
  std::string DBasePath;
  bool DBTDoIt = false;
  std::string DBTPath;
  bool DBDDoIt = false;
  std::string DBDSrcPath, DBDObjPath;
};

// VYR.INI first, then VYRNet.INI when it exists: each key read keeps the
// value so far as its default, values are cut at ";" and trimmed. A DoIt
// missing from VYR.INI is on when its folder is given.
RestoreSettings LoadRestoreSettings(const std::string& systemIni, const std::string& netIni);
void SaveRestoreSettings(const std::string& systemIni, const RestoreSettings& settings);

struct RestoreJob {
  bool Default = false;  // the whole database from today's weekday folder
  std::string DefaultCaption;
  std::string DayFolder;
  bool DBase = false;  // the whole database from another folder
  std::string DBaseCaption;
  std::string DBasePath;
  bool DBT = false;  // master forms and libraries into the loaded form's folder
  std::string DBTCaption;
  std::string DBTPath;
  std::string MasterFormFolder;  // empty when no master form is loaded
  bool DBD = false;              // data files from one folder into another
  std::string DBDCaption;
  std::string DBDSrcPath, DBDObjPath;
  std::string SystemFolder;  // where the local database file lives
  bool Shared = false;       // the server database: table backup files only
};

class RestoreRun {
 public:
  // Called with each file in work (label and progress of the form).
  std::function<void(const std::string& path)> OnFile;

  // The checks before anything is copied (folders trimmed and given their
  // delimiter); false after the warning.
  bool CheckJob(RestoreJob& job);
  // The whole run in the order of the form; the settings are saved by the
  // caller between the checks and the data-file step.
  void RunDatabaseAndForms(const RestoreJob& job);
  void RunDataFiles(const RestoreJob& job);

  // The local database from the files of the folder, or on the server from
  // the table backup files of the folder after a confirmation. False when
  // the user declined, or a copy from the weekday folder (dayFolder) failed.
  bool RestoreDatabaseFrom(const RestoreJob& job, const std::string& folder, bool dayFolder);
  // The files of the pattern ("*.DBT") into the master form's folder; the
  // number restored.
  int RestoreTemplateFiles(const RestoreJob& job, const std::string& folder, const std::string& pattern);
  // The .DBD and .DTX files of the source into the target folder, logged
  // under caption unless the source folder is empty.
  bool RestoreDataFiles(const std::string& caption, const std::string& source, const std::string& target);

  const std::vector<std::string>& Log() const { return log_; }

 private:
  enum class CopyOutcome { Failed, Copied, Replaced, Same };
  CopyOutcome CopyOne(const std::string& from, const std::string& to, std::string& error);
  void LogFile(const std::string& name, CopyOutcome outcome);

  std::vector<std::string> log_;
};

}  // namespace vyr
