// The backup folders kept in the settings: the database and master-form
// folders of the copy backup, the folder of the table backup files, and the
// data-file folder pairs. VYR.INI is read first; VYRNet.INI of the system
// database folder, when present, is read as a second pass whose values win.
// Writing goes to VYR.INI only.
#pragma once

#include <string>
#include <vector>

namespace vyr {

inline constexpr const char* kDBaseBackupSection = "DBaseBackupPath";
inline constexpr const char* kDBTBackupSection = "DBTBackupPath";
inline constexpr const char* kDBDBackupSection = "DBDBackupPath";
// The separator of a data-file folder pair: source " ==> " target.
inline constexpr const char* kPairArrow = " ==> ";

struct BackupSettings {
  std::string SrcDatabasePath;  // the database server's installation folder
  bool DBaseDoIt = false;       // copy the database to the other folders
  std::string DBasePath1, DBasePath2;
  std::string BackupJSON;  // folder of the table backup files
  bool DBTDoIt = false;    // copy the master-form files
  std::string DBTPath1, DBTPath2;
};

// "YES" in any letter case.
bool BackupYes(const std::string& value);

// Both passes. An empty DoIt of the first pass is on when a folder is given.
BackupSettings LoadBackupSettings(const std::string& systemIni, const std::string& netIni);
// Into VYR.INI: the installation and backup-file folders trimmed with a
// trailing delimiter, the others as they stand.
void SaveBackupSettings(const std::string& systemIni, const BackupSettings& settings);

// The data-file folder pairs as the backup form lists them: for each pair a
// source line ("folder (Y)", "folder (N)" or "folder") followed by a target
// line ("  ==> folder").
struct DataFolderPairs {
  bool IncludeDir = true;
  bool DoIt = false;
  std::vector<std::string> Lines;
};
DataFolderPairs LoadDataFolderPairs(const std::string& systemIni, const std::string& netIni);
// Writes IncludeDir and DoIt of the data-file section ("Yes"/"No").
void SaveDataFolderSwitches(const std::string& systemIni, bool includeDir, bool doIt);

// One pair to walk, taken from the listed lines.
struct DataFolderPair {
  std::string Source;
  std::string Target;
  bool Subfolders = false;
};
// A source with " (Y)" or " (N)" decides by itself; without, includeDir does.
// A source line without a target line is skipped.
std::vector<DataFolderPair> ParseDataFolderPairs(const std::vector<std::string>& lines, bool includeDir);

// The pair texts of the folders dialog: the text after the first "=" of each
// key=value line of the data-file section of VYR.INI that holds "==>".
std::vector<std::string> ReadDataFolderPairTexts(const std::string& systemIni);
// Erases the data-file section and writes IncludeDir, then Path1, Path2 ...
// with the texts in order. True when the file was saved.
bool WriteDataFolderPairTexts(const std::string& systemIni, bool includeDir,
                              const std::vector<std::string>& texts);

// Erases a whole section of VYR.INI (the clear buttons of the backup form).
void EraseBackupSection(const std::string& systemIni, const std::string& section);

}  // namespace vyr
