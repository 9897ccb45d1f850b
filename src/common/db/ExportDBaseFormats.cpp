/*
 * Loads the database export formats and answers questions about them. The codes come from the
 * tables JRWForm and JRWBody, and the settings are then laid over them from the sections of the
 * same name in JRWBase.INI, whose keys end in a two-digit format number. The lists live in Global
 * with a separate count, and slots past that count are not in use. A table that cannot be read
 * switches the export off, which also stops later loads. The remaining functions purge leftover
 * query files, derive a container load mode and join texts.
 */
#include "common/db/ExportDBaseFormats.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>

#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Stands for "no restriction" on user and direction. ExportFormatApplies compares it as text, so
// the defaults and the test must both take it from here.
std::string AllText() { return LocalizeWording("全部"_b5); }

template <class Format>
void ResetFormat(Format& format) {
  format = Format{};
  format.LoginUser = AllText();
  format.ExportIE = AllText();
}

// count is the number of formats in use and may be smaller than the vector. With 5 slots all in
// use, the vector grows to 10, slot 5 is reset and count becomes 6, so the caller finds the new
// format at count - 1. Growing can move the vector, so references to earlier formats must not be
// kept across a call.
template <class Format>
void Grow(std::vector<Format>& formats, int& count) {
  if (count >= static_cast<int>(formats.size())) formats.resize(formats.size() + 5);
  // A slot reused from an earlier load starts afresh, so that no setting of
  // another format is carried over.
  ResetFormat(formats[count]);
  ++count;
}

// Looks at the first count slots alone, since those behind may hold formats of an earlier load.
// The code must match exactly, case included.
template <class Format>
int Find(const std::vector<Format>& formats, int count, const std::string& code) {
  for (int i = 0; i < count; ++i)
    if (formats[i].Code == code) return i;
  return -1;
}

// The values of one section of JRWBase.INI by upper-cased key, read once
// (the first line of a key counts), so that a hundred formats read fast.
using SectionValues = std::map<std::string, std::string>;

SectionValues ReadSectionValues(const IniFile& ini, const std::string& section) {
  SectionValues values;
  for (const std::string& line : ini.SectionLines(section)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    const std::size_t equals = Big5Find(line, "=");
    // A line without an equals sign sets nothing.
    if (equals == std::string::npos) continue;
    // emplace leaves a key that is already there untouched; assigning by index would let the last
    // line win.
    values.emplace(Big5UpperCase(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)));
  }
  return values;
}

// The keys of format nn in one section of JRWBase.INI.
class FormatKeys {
 public:
  // The values are held by reference, so the map must outlive this object.
  FormatKeys(const SectionValues& values, std::string nn) : values_(values), nn_(std::move(nn)) {}
  // The key and the number are joined before the lookup: "DBName" with "07" is sought as
  // "DBNAME07". A missing key reads as an empty text.
  std::string Text(const char* key) const {
    const auto found = values_.find(Big5UpperCase(key + nn_));
    return found == values_.end() ? std::string() : StripINIComment(found->second);
  }
  bool Yes(const char* key) const { return Big5UpperCase(Text(key)) == "YES"; }
  // Differs from Yes in what a missing key means: it counts as on here and as off there.
  bool NotNo(const char* key) const { return Big5UpperCase(Text(key)) != "NO"; }
  int Int(const char* key) const { return TextToIntDef(Text(key), 0); }

 private:
  const SectionValues& values_;
  std::string nn_;
};

// Sets every field listed, also when its key is missing, so earlier values do not survive. Code
// and DBCust are left to the caller.
void ReadKeys(const FormatKeys& keys, TExportDBaseEntry& format) {
  format.DBType = keys.Int("DBType");
  format.DBMode = keys.Int("DBMode");
  format.DBName = keys.Text("DBName");
  format.DBAlias = keys.Text("DBAlias");
  format.DBAuto = keys.Yes("DBAuto");
  format.LoginUser = keys.Text("LoginUser");
  if (format.LoginUser.empty()) format.LoginUser = AllText();
  format.ExportIE = keys.Text("ExportIE");
  if (format.ExportIE.empty()) format.ExportIE = AllText();
  format.ExportSYS = keys.Text("ExportSYS");
  // Empty texts for user, direction and system are read as no restriction, so that a format
  // without these keys is not shut out by ExportFormatApplies.
  if (format.ExportSYS.empty()) format.ExportSYS = "All";
  format.ByAppType = keys.Text("ByAppType");
  format.DBByEntry = keys.Yes("DBByEntry");
  format.DBEntryNo = keys.Int("DBEntryNo");
  format.DBClear = keys.Yes("DBClear");
  format.DBByField = keys.Yes("DBByField");
  format.DBDataField = keys.Text("DBDataField");
  format.DBExcelUseTemp = keys.NotNo("DBExcelUseTemp");
  format.DBExcelOutHead = keys.Yes("DBExcelOutHead");
  format.DBExcelOldMethod = keys.Yes("DBExcelOldMethod");
  format.DBExcelTemp = keys.Text("DBExcelTemp");
  format.DBExcelSheet = keys.Text("DBExcelSheet");
  format.DBExcelOutFile = keys.Text("DBExcelOutFile");
  format.DBExcelDelete = keys.Yes("DBExcelDelete");
}

void ReadKeys(const FormatKeys& keys, TExportDBaseBody& format) {
  // The cast picks the overload for the shared fields; without it the function would call itself
  // without end.
  ReadKeys(keys, static_cast<TExportDBaseEntry&>(format));
  format.DBBMark = keys.Yes("DBBMark");
  format.DBTotal = keys.Yes("DBTotal");
  format.DBSTotal = keys.Yes("DBSTotal");
  format.DBSpace = keys.Yes("DBSpace");
  format.DBPAKG = keys.Yes("DBPAKG");
  format.DBeTrade = keys.Yes("DBeTrade");
  format.DBBody = keys.Yes("DBBody");
  format.DBData = keys.Int("DBData");
  format.DBByWhat = keys.Int("DBByWhat");
}

// The customers of format nn from the raw lines of the section: the line
// "DBCust<nn>=" (its value "MaxNo" and a count is not read) opens the list,
// and each following "DBCust<nn><position>=<code>" line adds a code; the
// first other line ends it. The scan stays inside the section, so that the
// same key of the other family's section is never taken.
std::vector<std::string> ReadCustomers(const std::vector<std::string>& lines, const std::string& header,
                                       const std::string& nn) {
  // For nn "01", the lines "DBCust01=MaxNo2", "DBCust0101=A" and "DBCust0102=B" give the codes A
  // and B. Raw lines are needed because the order counts here, and the match is exact, case and
  // leading blanks included.
  const std::string prefix = "DBCust" + nn;
  std::vector<std::string> customers;
  bool inSection = false, open = false;
  for (const std::string& line : lines) {
    if (!inSection) {
      inSection = line.compare(0, header.size(), header) == 0;
      continue;
    }
    if (!line.empty() && line[0] == '[') break;
    if (line.compare(0, prefix.size(), prefix) == 0) {
      const std::size_t equals = line.find('=');
      // The equals sign right behind the prefix means that no position follows, which marks the
      // opening line. Position lines met before it are passed over.
      if (equals == std::string::npos || equals == prefix.size())
        open = true;
      else if (open)
        customers.push_back(line.substr(equals + 1));
      continue;
    }
    if (open) break;
  }
  return customers;
}

bool QueryCodes(const std::string& table, std::vector<std::string>& codes, std::string& error) {
  // Cleared first, because a retry after a failure halfway would otherwise add the codes twice.
  codes.clear();
  try {
    Query query;
    query.SetSQL("Select Distinct `Code` From `" + table + "` Order By `Code`");
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) codes.push_back(query.FieldByName("Code").AsString());
    return true;
  } catch (const std::exception& e) {
    error = e.what();  // the layer words its messages in Big5
    return false;
  }
}

// The codes of the format table; false (export off, message shown outside
// remote-desktop mode) when it cannot be read.
bool LoadCodes(const std::string& table, bool retry, std::vector<std::string>& codes) {
  std::string error;
  if (QueryCodes(table, codes, error)) return true;
  // In remote-desktop mode the failure stays silent, with no second attempt, and the flags below
  // remain as they were.
  if (Global.RemoteDesktopMode) return false;
  if (retry) {
    // Stale temporary query files left by a crashed run can block the table.
    PurgeOldQSFiles(0);
    if (QueryCodes(table, codes, error)) return true;
  }
  // A database whose format tables cannot be read is not to be trusted with
  // the settings either: no settings file is written for the rest of the run.
  Global.ExportDBaseOff = true;
  Global.SettingsReadOnly = true;
  ShowMessageBox("開啟 "_b5 + table + " 失敗 !"_b5 + "\r\n" + error, mtError, mbOK);
  return false;
}

template <class Format>
void ApplyINISettings(std::vector<Format>& formats, int count, const std::string& section) {
  const std::string path = ExportDBaseINIPath();
  const IniFile ini(path);
  // Without the file or the section, the formats keep the values they had on entry.
  if (!ini.Exists() || ini.Keys(section).empty()) return;
  std::vector<std::string> lines;
  // The file is read a second time as raw lines because ReadCustomers depends on the line order,
  // which the map of values does not keep.
  LoadTextLines(path, lines);
  const SectionValues values = ReadSectionValues(ini, section);
  // An empty number makes FormatKeys look up the plain key.
  const int maxFormNo = TextToIntDef(FormatKeys(values, "").Text("MaxFormNo"), 0);
  for (int n = 1; n <= maxFormNo; ++n) {
    // Formats above 99 carry only the last two digits of their number.
    const std::string nn = ZeroPad2(n % 100);
    const FormatKeys keys(values, nn);
    const int index = Find(formats, count, keys.Text("DBCode"));
    // A code missing from the table is skipped, so the settings file cannot add formats here. If
    // two numbers carry the same code, the later one replaces the settings of the earlier.
    if (index < 0) continue;
    ReadKeys(keys, formats[index]);
    formats[index].DBCust = ReadCustomers(lines, "[" + section + "]", nn);
  }
}

// Every format of the section with its settings, in the section's order;
// the codes come from the DBCode keys.
template <class Format>
std::vector<Format> ReadSectionFormats(const std::string& section) {
  // Works from the settings file alone and leaves the lists in Global untouched. In contrast to
  // ApplyINISettings, codes unknown to the table are included and a code given twice appears
  // twice.
  std::vector<Format> formats;
  const std::string path = ExportDBaseINIPath();
  const IniFile ini(path);
  if (!ini.Exists()) return formats;
  std::vector<std::string> lines;
  LoadTextLines(path, lines);
  const SectionValues values = ReadSectionValues(ini, section);
  const int maxFormNo = TextToIntDef(FormatKeys(values, "").Text("MaxFormNo"), 0);
  for (int n = 1; n <= maxFormNo; ++n) {
    const std::string nn = ZeroPad2(n % 100);
    const FormatKeys keys(values, nn);
    Format format;
    format.Code = keys.Text("DBCode");
    // A number without a code is a gap in the numbering, and the formats after it are still read.
    if (format.Code.empty()) continue;
    ReadKeys(keys, format);
    format.DBCust = ReadCustomers(lines, "[" + section + "]", nn);
    formats.push_back(std::move(format));
  }
  return formats;
}

}  // namespace

std::vector<TExportDBaseEntry> ReadExportDBaseEntrySettings() {
  return ReadSectionFormats<TExportDBaseEntry>("JRWForm");
}

std::vector<TExportDBaseBody> ReadExportDBaseBodySettings() {
  return ReadSectionFormats<TExportDBaseBody>("JRWBody");
}

// The name is appended directly, so DatabasePath has to end with its separator.
std::string ExportDBaseINIPath() { return Global.DatabasePath + "JRWBase.INI"; }

void GrowExportDBaseEntries() { Grow(Global.ExportDBaseEntries, Global.ExportDBaseEntryCount); }
void GrowExportDBaseBodies() { Grow(Global.ExportDBaseBodies, Global.ExportDBaseBodyCount); }

// Empties the vectors too, while loading resets the counts and reuses the slots.
void FreeExportDBaseFormats() {
  Global.ExportDBaseEntries.clear();
  Global.ExportDBaseEntryCount = 0;
  Global.ExportDBaseEntryIndex = 0;
  Global.ExportDBaseBodies.clear();
  Global.ExportDBaseBodyCount = 0;
  Global.ExportDBaseBodyIndex = 0;
}

int FindExportDBaseEntry(const std::string& code) {
  return Find(Global.ExportDBaseEntries, Global.ExportDBaseEntryCount, code);
}
int FindExportDBaseBody(const std::string& code) {
  return Find(Global.ExportDBaseBodies, Global.ExportDBaseBodyCount, code);
}

void LoadExportDBaseEntries() {
  // Reset before the first possible return, so a load that is switched off or fails leaves an
  // empty list instead of the previous one.
  Global.ExportDBaseEntryCount = 0;
  Global.ExportDBaseEntryIndex = 0;
  if (Global.ExportDBaseOff) return;
  std::vector<std::string> codes;
  if (!LoadCodes("JRWForm", true, codes)) return;
  for (const std::string& code : codes) {
    GrowExportDBaseEntries();
    Global.ExportDBaseEntries[Global.ExportDBaseEntryCount - 1].Code = code;
  }
  // Before JRWBase.INI there was one format, set in section System.
  const bool hasINI = LocalFileExists(ExportDBaseINIPath());
  // Once JRWBase.INI exists, each of these reads as empty and the formats start from blank
  // defaults; the old keys are not mixed with the new file.
  auto setting = [hasINI](const char* key) { return hasINI ? std::string() : ReadSystemINI("System", key); };
  const std::string dataName = setting("JRWDataName");
  const int type = TextToIntDef(setting("JRWType"), 0), mode = TextToIntDef(setting("JRWMode"), 0),
            entryNo = TextToIntDef(setting("JRWEntryNo"), 0);
  const bool autoMode = IsYesKeyOn(setting("JRWAuto")), byEntry = IsYesKeyOn(setting("JRWByEntry")),
             clear = IsYesKeyOn(setting("JRWClear"));
  for (int i = 0; i < Global.ExportDBaseEntryCount; ++i) {
    TExportDBaseEntry& format = Global.ExportDBaseEntries[i];
    format.DBName = dataName;
    format.DBType = type;
    format.DBMode = mode;
    format.DBEntryNo = entryNo;
    format.DBAuto = autoMode;
    format.DBByEntry = byEntry;
    format.DBClear = clear;
    format.DBAlias.clear();
    format.DBCust.clear();
  }
  // Comes last, because its values must replace the shared ones just set.
  ApplyINISettings(Global.ExportDBaseEntries, Global.ExportDBaseEntryCount, "JRWForm");
}

void LoadExportDBaseBodies() {
  Global.ExportDBaseBodyCount = 0;
  Global.ExportDBaseBodyIndex = 0;
  if (Global.ExportDBaseOff) return;
  try {
    // Asked beforehand because LoadCodes would treat a missing table as a failure, show a message
    // and switch the whole export off. Here a database without body formats just gives an empty
    // list.
    if (!FindDatabase("")->TableExists("JRWBody")) return;
  } catch (const std::exception&) {
    return;
  }
  std::vector<std::string> codes;
  // Passes false for retry, so no query files are purged and the first failure counts.
  if (!LoadCodes("JRWBody", false, codes)) return;
  for (const std::string& code : codes) {
    GrowExportDBaseBodies();
    Global.ExportDBaseBodies[Global.ExportDBaseBodyCount - 1].Code = code;
  }
  ApplyINISettings(Global.ExportDBaseBodies, Global.ExportDBaseBodyCount, "JRWBody");
}

void LoadEDIToDBaseSettings() {
  const IniFile ini(ExportDBaseINIPath());
  if (!ini.Exists()) return;
  auto text = [&ini](const char* section, const char* key) {
    return StripINIComment(ini.ReadValue(section, key));
  };
  // The release keys of DBD2File replace those of EDI2DBase.
  auto readRelease = [&text](const char* section) {
    // All three are assigned together, so a DBD2File section with any key in it replaces the whole
    // group. This relies on that section being read second.
    Global.ReleaseVYRITable = text(section, "ReleaseVYRITable");
    Global.ReleaseVYRETable = text(section, "ReleaseVYRETable");
    Global.ReleaseCondition = text(section, "ReleaseCondition");
  };
  // A section without keys counts as absent and leaves its settings in Global as they are.
  if (!ini.Keys("EDI2DBase").empty()) {
    const char* const s = "EDI2DBase";
    Global.EDI2DBaseOn = Big5UpperCase(text(s, "EDI2DBaseOn")) == "YES";
    Global.NewOracleAlias = text(s, "NewOracleAlias");
    Global.NewMySQLAlias = text(s, "NewMySQLAlias");
    Global.NewMSSQLAlias = text(s, "NewMSSQLAlias");
    Global.EDI2DBaseCustomer = text(s, "Customer");
    Global.EDI2DBaseType = text(s, "DBaseType");
    Global.EDI2DBaseAlias = text(s, "AliasName");
    Global.EDI2DBaseStoreMode = text(s, "StoreMode");
    Global.EDI2DBaseStoreTime = text(s, "StoreTime");
    Global.EDI2DBaseStoreEntry = text(s, "StoreEntry");
    readRelease(s);
    // The customers with a database export of their own take its alias from
    // the new-alias keys.
    if (Global.EDI2DBaseCustomer == "Kestrane" && !Global.NewOracleAlias.empty())
      Global.DedicatedExportAlias = Global.NewOracleAlias;
  }
  if (!ini.Keys("DBD2File").empty()) {
    const char* const s = "DBD2File";
    Global.DBD2FileOn = Big5UpperCase(text(s, "DBD2FileOn")) == "YES";
    Global.DBD2FilePath = text(s, "DBD2FilePath");
    Global.DBD2FileMode = text(s, "DBD2FileMode");
    Global.DBD2FileTime = text(s, "DBD2FileTime");
    readRelease(s);
  }
}

// User, direction and system must all fit. A format limited to one user is refused for every
// other, and one limited to 出口 is refused while Global.DataIEType is "I".
bool ExportFormatApplies(bool enabled, const std::string& loginUser, const std::string& exportIE,
                         const std::string& exportSYS) {
  if (!enabled) return false;
  const std::string all = AllText();
  if (loginUser != all && loginUser != Global.OPName) return false;
  if (exportIE != all) {
    const bool matches = (Global.DataIEType == "E" && exportIE == LocalizeWording("出口"_b5)) ||
                         (Global.DataIEType == "I" && exportIE == LocalizeWording("進口"_b5));
    if (!matches) return false;
  }
  // "All" is compared in its plain form, as ReadKeys writes it, and does not go through
  // LocalizeWording like the other two.
  return exportSYS == "All" || exportSYS == "VYR";
}

void PurgeOldQSFiles(int days) {
  // Counts back from midnight, not from the present moment. With days 0, a file last written
  // yesterday at 23:59 goes and one from 08:00 today stays, so the files of today's sessions are
  // not touched.
  const TDateTime limit = std::floor(Today()) - days;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty walk instead of
  // an exception.
  for (const auto& item : std::filesystem::directory_iterator(ToFsPath(Global.ProgramPath), error)) {
    const std::string name = FromFsPath(item.path().filename());
    // The dot is sought from position 3, right behind the "_QS" prefix; names without one are left
    // alone.
    if (name.compare(0, 3, "_QS") != 0 || name.find('.', 3) == std::string::npos) continue;
    struct stat info {};
    if (::stat(item.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // The file time is converted to local time and then to days, so that it can be compared with
    // limit.
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    const TDateTime stamp = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                            EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // A file that cannot be removed is passed over, and the walk goes on.
    if (stamp <= limit) std::filesystem::remove(item.path(), error);
  }
}

std::string GetContainerLoadMode(DataSet& entry) {
  bool yard = false, station = false, partial = false;
  const int entryNo = Global.Roles.EntryField("EZ41");
  // Without the field, or without its row in entry, no flag is set and the result is "CFS". The
  // cursor that Locate moves is not put back.
  if (entryNo > 0 && entry.Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) {
    for (const std::string& line : TextToLines(GetDataFieldText(entry))) {
      // The code sits in the 19th byte, so shorter lines have none and must be skipped before
      // line[18] is read.
      if (Trim(line).empty() || line.size() < 19) continue;
      switch (line[18]) {
        case '1':
        case '4': yard = true; break;
        case '2':
        case '3': station = true; break;
        case '5':
        case '6': partial = true; break;
        default: break;
      }
    }
  }
  // The order decides mixed loads: lines with 1 and 2 give "Over" even if a 5 is present, and
  // "Part" is returned when neither of the first two kinds occurs.
  if (yard && station) return "Over";
  if (yard) return "CY";
  if (station) return "CFS";
  if (partial) return "Part";
  return "CFS";
}

// Joins two texts and drops the repeat when the last four bytes of the first equal the first four
// of the second: "ABCDEFGH" and "EFGHIJ" give "ABCDEFGHIJ". If the fourth byte is the first half
// of a Big5 character, Big5SafeHead returns fewer than four bytes and the texts are joined in
// full, since cutting there would split the character.
std::string JoinSkipOverlap(const std::string& first, const std::string& second) {
  constexpr std::size_t kOverlap = 4;
  if (first.size() >= kOverlap && second.size() >= kOverlap &&
      first.compare(first.size() - kOverlap, kOverlap, second, 0, kOverlap) == 0 &&
      Big5SafeHead(second, kOverlap).size() == kOverlap)
    return first + second.substr(kOverlap);
  return first + second;
}

}  // namespace vyr
