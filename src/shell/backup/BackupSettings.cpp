/*
 * Loads and saves the backup folders and switches of the settings files. Loading runs the same
 * pass over the system file and then, if it exists, over the shared one; both passes work on one
 * structure, so what the second file leaves out keeps its earlier value. Saving changes an IniFile
 * in memory and hands it to SaveIni once at the end. The folder pairs travel as alternating source
 * and target lines, which ParseDataFolderPairs turns into pairs to walk.
 */
#include "shell/backup/BackupSettings.h"

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Settings kept read-only (a shared program folder) are never written.
bool SaveIni(const IniFile& ini) {
  // Gives false both for read-only settings and for a failed write.
  return !Global.SettingsReadOnly && SaveSettingsText(ini.Path(), ini.Text());
}

// The key's value with its comment cut; the current text when the key is
// missing, so that a second pass keeps what the first one read.
std::string ReadKept(const IniFile& ini, const char* section, const char* key, const std::string& current) {
  // A key that is present but empty counts as given and clears the earlier text.
  if (!ini.HasKey(section, key)) return current;
  return StripINIComment(ini.ReadValue(section, key));
}

// The paths of a section must be read before its DoIt, because an empty DoIt is derived from them.
void ReadPass(const IniFile& ini, bool firstPass, BackupSettings& s) {
  s.SrcDatabasePath = ReadKept(ini, kDBaseBackupSection, "SrcDatabasePath", s.SrcDatabasePath);
  s.DBasePath1 = ReadKept(ini, kDBaseBackupSection, "Path1", s.DBasePath1);
  s.DBasePath2 = ReadKept(ini, kDBaseBackupSection, "Path2", s.DBasePath2);
  s.BackupJSON = ReadKept(ini, kDBaseBackupSection, "DBaseBackupJSON", s.BackupJSON);
  auto doIt = [&](const char* section, const std::string& p1, const std::string& p2, bool& target) {
    std::string value = StripINIComment(ini.ReadValue(section, "DoIt"));
    // Only the first pass derives the switch. In the second pass an empty DoIt leaves the earlier
    // decision standing, even if that file brought other folders.
    if (firstPass && value.empty()) value = (!p1.empty() || !p2.empty()) ? "Yes" : "No";
    if (!value.empty()) target = BackupYes(value);
  };
  doIt(kDBaseBackupSection, s.DBasePath1, s.DBasePath2, s.DBaseDoIt);
  // This runs in both passes, so an empty entry in the second file also ends up as the default
  // folder.
  if (s.SrcDatabasePath.empty()) s.SrcDatabasePath = "C:\\MySQL\\";
  s.DBTPath1 = ReadKept(ini, kDBTBackupSection, "Path1", s.DBTPath1);
  s.DBTPath2 = ReadKept(ini, kDBTBackupSection, "Path2", s.DBTPath2);
  doIt(kDBTBackupSection, s.DBTPath1, s.DBTPath2, s.DBTDoIt);
}

// Lines with an arrow are pairs, the others are looked through for the two switches. Path1=C:\Data
// (Y) ==> D:\Bak becomes the source line "C:\Data (Y)" and the target line "  ==> D:\Bak".
void ReadPairsPass(const IniFile& ini, bool firstPass, DataFolderPairs& pairs) {
  bool doItSeen = false;
  bool doIt = false;
  bool firstPair = true;
  for (const std::string& raw : ini.SectionLines(kDBDBackupSection)) {
    std::string line = StripINIComment(raw);
    std::size_t arrow = line.find(kPairArrow);
    if (arrow == std::string::npos) {
      std::string upper = Big5UpperCase(line);
      if (upper == "INCLUDEDIR=NO") pairs.IncludeDir = false;
      if (upper == "DOIT=YES" || upper == "DOIT=NO") {
        doItSeen = true;
        doIt = upper == "DOIT=YES";
      }
      continue;
    }
    // Clearing waits for the first pair, so a shared file without pairs leaves the own ones in
    // place.
    if (!firstPass && firstPair) pairs.Lines.clear();  // the shared file's pairs replace the own ones
    firstPair = false;
    std::string head = line.substr(0, arrow);
    std::size_t eq = head.find('=');
    if (eq == std::string::npos) continue;
    // The leading blanks have to go, because ParseDataFolderPairs takes a line that starts with a
    // blank for a target.
    pairs.Lines.push_back(TrimLeft(head.substr(eq + 1)));
    pairs.Lines.push_back(" " + line.substr(arrow));
  }
  // An explicit switch wins in either pass; without one, the first pass turns the copy on when it
  // found pairs, and the second changes nothing.
  if (doItSeen)
    pairs.DoIt = doIt;
  else if (firstPass)
    pairs.DoIt = !pairs.Lines.empty();
}

}  // namespace

bool BackupYes(const std::string& value) { return Big5UpperCase(Trim(value)) == "YES"; }

BackupSettings LoadBackupSettings(const std::string& systemIni, const std::string& netIni) {
  BackupSettings settings;
  ReadPass(IniFile(systemIni), true, settings);
  if (!netIni.empty() && LocalFileExists(netIni)) ReadPass(IniFile(netIni), false, settings);
  return settings;
}

void SaveBackupSettings(const std::string& systemIni, const BackupSettings& s) {
  IniFile ini(systemIni);
  auto yesNo = [](bool on) { return std::string(on ? "Yes" : "No"); };
  ini.WriteValue(kDBaseBackupSection, "SrcDatabasePath", AddPathBackslash(s.SrcDatabasePath));
  ini.WriteValue(kDBaseBackupSection, "DoIt", yesNo(s.DBaseDoIt));
  ini.WriteValue(kDBaseBackupSection, "Path1", s.DBasePath1);
  ini.WriteValue(kDBaseBackupSection, "Path2", s.DBasePath2);
  ini.WriteValue(kDBaseBackupSection, "DBaseBackupJSON", AddPathBackslash(s.BackupJSON));
  ini.WriteValue(kDBTBackupSection, "DoIt", yesNo(s.DBTDoIt));
  ini.WriteValue(kDBTBackupSection, "Path1", s.DBTPath1);
  ini.WriteValue(kDBTBackupSection, "Path2", s.DBTPath2);
  SaveIni(ini);
}

DataFolderPairs LoadDataFolderPairs(const std::string& systemIni, const std::string& netIni) {
  DataFolderPairs pairs;
  ReadPairsPass(IniFile(systemIni), true, pairs);
  if (!netIni.empty() && LocalFileExists(netIni)) ReadPairsPass(IniFile(netIni), false, pairs);
  return pairs;
}

void SaveDataFolderSwitches(const std::string& systemIni, bool includeDir, bool doIt) {
  IniFile ini(systemIni);
  ini.WriteValue(kDBDBackupSection, "IncludeDir", includeDir ? "Yes" : "No");
  ini.WriteValue(kDBDBackupSection, "DoIt", doIt ? "Yes" : "No");
  SaveIni(ini);
}

std::vector<DataFolderPair> ParseDataFolderPairs(const std::vector<std::string>& lines, bool includeDir) {
  std::vector<DataFolderPair> pairs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Target lines start with a blank and are read together with their source, so they are passed
    // over here, as are empty sources.
    if (line.empty() || line[0] == ' ') continue;
    if (i + 1 >= lines.size()) break;
    DataFolderPair pair;
    pair.Source = line;
    pair.Subfolders = includeDir;
    // The mark is compared exactly, with its blank and capital letter; anything else stays part of
    // the folder name. "C:\Data (N)" gives C:\Data without subfolders, whatever includeDir says.
    if (pair.Source.size() >= 4) {
      std::string suffix = pair.Source.substr(pair.Source.size() - 4);
      if (suffix == " (Y)" || suffix == " (N)") {
        pair.Subfolders = suffix == " (Y)";
        pair.Source.resize(pair.Source.size() - 4);
      }
    }
    const std::string& next = lines[i + 1];
    // Two blanks, the arrow and one blank make six characters, so the folder starts at index 6. A
    // shorter line gives an empty target.
    pair.Target = next.size() > 6 ? next.substr(6, 255) : std::string();
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::vector<std::string> ReadDataFolderPairTexts(const std::string& systemIni) {
  std::vector<std::string> texts;
  for (const std::string& line : IniFile(systemIni).SectionLines(kDBDBackupSection)) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // The text is taken raw, without cutting a comment, and can be handed to
    // WriteDataFolderPairTexts again.
    if (value.find("==>") != std::string::npos) texts.push_back(value);
  }
  return texts;
}

bool WriteDataFolderPairTexts(const std::string& systemIni, bool includeDir,
                              const std::vector<std::string>& texts) {
  IniFile ini(systemIni);
  // Erasing also removes old paths beyond the new count, and the DoIt line with them. Until
  // SaveDataFolderSwitches writes DoIt again, a load derives it from whether there are pairs.
  ini.EraseSection(kDBDBackupSection);
  ini.WriteValue(kDBDBackupSection, "IncludeDir", includeDir ? "Yes" : "No");
  for (std::size_t i = 0; i < texts.size(); ++i)
    ini.WriteValue(kDBDBackupSection, "Path" + std::to_string(i + 1), texts[i]);
  return SaveIni(ini);
}

void EraseBackupSection(const std::string& systemIni, const std::string& section) {
  IniFile ini(systemIni);
  ini.EraseSection(section);
  SaveIni(ini);
}

}  // namespace vyr
