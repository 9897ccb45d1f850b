/*
 * Holds the sender's settings and several jobs that hang on them. LoadETradeSettings and
 * SaveETradeSettings move them between the struct and the "System" section, and
 * CheckSettingsFolders names the first folder that will not do. PurgePatterns turns the folders
 * into patterns for PurgeTransferFiles, with DefaultPurgeDate proposing the last day. Apart from
 * these stand the defaults for new VAN accounts, adding a column to a table, a wrapping search in
 * customer lines, and filling empty customer columns of the message log from the data files.
 */
#include "edi/etrade/ETradeSettings.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/forms/DataSetHelpers.h"
#include "common/messages/XNoMapFields.h"
#include "common/system/SettingsFiles.h"
#include "common/system/VanAccounts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kSection = "System";
constexpr const char* kMakerFolder = "Morvek";

// Only "yes", in any letter case, turns such a switch on; other text leaves it off.
bool ReadETradeSwitch(const char* key) { return Big5UpperCase(ReadSystemINI(kSection, key)) == "YES"; }

// The switches that are on unless the settings say "No".
bool ReadETradeSwitchOn(const char* key) { return Big5UpperCase(ReadSystemINI(kSection, key)) != "NO"; }

std::string ReadETradeText(const char* key) { return ReadSystemINI(kSection, key); }

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The date of a file's last change as a day count; -1 when it cannot be read.
TDateTime FileDay(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  std::tm parts{};
  // Local time is used, so the day is the one the user sees for the file. tm counts years from
  // 1900 and months from 0.
  localtime_r(&info.st_mtime, &parts);
  TDateTime day = -1;
  TryEncodeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, day);
  return day;
}

}  // namespace

ETradeSettings LoadETradeSettings() {
  ETradeSettings settings;
  settings.VANID = ReadSystemINI(kSection, "eTradeVANID", "1");
  settings.DataPath = ReadETradeText("eTradeDataPath");
  settings.DTXPath = ReadETradeText("eTradeDTXPath");
  settings.ASKPath = ReadETradeText("eTradeASKPath");
  settings.JUVCPath = ReadETradeText("eTradeJUVCPath");
  settings.TVSendMode = ReadETradeSwitch("eTradeTVSendMode");
  settings.UVCSendMode = ReadETradeSwitch("eTradeUVCSendMode");
  settings.TVReceiveMode = ReadETradeSwitch("eTradeTVReceiveMode");
  settings.UVCReceiveMode = ReadETradeSwitch("eTradeUVCReceiveMode");
  settings.TVByVYR = ReadETradeSwitchOn("eTradeTVByVYR");
  settings.UVCByVYR = ReadETradeSwitchOn("eTradeUVCByVYR");
  settings.EditBeforeSent = ReadETradeSwitch("eTradeEditBeforeSent");
  settings.DoSeaCargo = ReadETradeSwitchOn("DoSeaCargo");
  settings.DoSVTPolicy = ReadETradeSwitch("DoSVTPolicy");
  settings.DoKOVAPolicy = ReadETradeSwitch("DoKOVAPolicy");
  settings.DoHVMRPolicy = ReadETradeSwitch("DoHVMRPolicy");
  settings.SeaCargoByVYR = ReadETradeSwitchOn("SeaCargoByVYR");
  settings.XSEADataPath = ReadETradeText("XSEADataPath");
  settings.XSEAASKPath = ReadETradeText("XSEAASKPath");
  // atoi gives 0 for empty text or text that does not start with a number.
  settings.HVMRMode = std::atoi(ReadETradeText("HVMRMode").c_str());
  settings.KOVAReceiverID = ReadETradeText("KOVAReceiverID");
  settings.HVMRTargetNamespace = ReadETradeText("HVMRTargetNamespace");
  settings.HVMRApiNamespace = ReadETradeText("HVMRApiNamespace");
  return settings;
}

// The HVMR mode and namespaces and the KOVA receiver are read by LoadETradeSettings but not
// written here, so a save leaves them as they are in the settings.
bool SaveETradeSettings(const ETradeSettings& settings) {
  bool saved = WriteSystemINI(kSection, "eTradeVANID", settings.VANID);
  const auto text = [&](const char* key, const std::string& value) {
    // The write stands before "&& saved", so one failure does not keep the later values from being
    // written; the function still returns false at the end.
    saved = WriteSystemINI(kSection, key, value) && saved;
  };
  const auto flag = [&](const char* key, bool on) { saved = WriteSystemINIBool(kSection, key, on) && saved; };
  text("eTradeDataPath", settings.DataPath);
  text("eTradeDTXPath", settings.DTXPath);
  text("eTradeASKPath", settings.ASKPath);
  // Written only for VAN "2", so saving with another VAN keeps the path stored earlier.
  if (settings.VANID == "2") text("eTradeJUVCPath", settings.JUVCPath);
  flag("eTradeTVSendMode", settings.TVSendMode);
  flag("eTradeUVCSendMode", settings.UVCSendMode);
  flag("eTradeTVReceiveMode", settings.TVReceiveMode);
  flag("eTradeUVCReceiveMode", settings.UVCReceiveMode);
  flag("eTradeTVByVYR", settings.TVByVYR);
  flag("eTradeUVCByVYR", settings.UVCByVYR);
  flag("eTradeEditBeforeSent", settings.EditBeforeSent);
  flag("DoSeaCargo", settings.DoSeaCargo);
  flag("DoSVTPolicy", settings.DoSVTPolicy);
  flag("DoKOVAPolicy", settings.DoKOVAPolicy);
  flag("DoHVMRPolicy", settings.DoHVMRPolicy);
  flag("SeaCargoByVYR", settings.SeaCargoByVYR);
  text("XSEADataPath", settings.XSEADataPath);
  text("XSEAASKPath", settings.XSEAASKPath);
  return saved;
}

// Stops at the first folder that is empty or missing, returns its message and puts the name of its
// edit control in field. Empty text and an empty field mean that the folders passed.
std::string CheckSettingsFolders(const ETradeSettings& settings, std::string& field) {
  struct Folder {
    const char* Field;
    const char* Label;
    const std::string* Value;
  };
  std::vector<Folder> folders = {{"eTradeDataPathEdit", "貿易便捷化匯出資料夾", &settings.DataPath},
                                 {"eTradeDTXPathEdit", "貿易便捷化 DTX 資料夾", &settings.DTXPath},
                                 {"eTradeASKPathEdit", "貿易便捷化回訊資料夾", &settings.ASKPath}};
  // These folders are required only when the partner formats are in use and SeaCargoByVYR is off;
  // otherwise they may stay empty.
  if (settings.PartnerFormats() && !settings.SeaCargoByVYR) {
    folders.push_back({"XSEADataPathEdit", "電子要保書匯出資料夾", &settings.XSEADataPath});
    folders.push_back({"XSEAASKPathEdit", "電子要保書回訊資料夾", &settings.XSEAASKPath});
  }
  if (settings.VANID == "2" && !settings.UVCByVYR)
    folders.push_back({"eTradeJUVCPathEdit", "汎宇 JUVC 所在資料夾", &settings.JUVCPath});
  for (const Folder& folder : folders) {
    // This exact value is accepted in any of the folders without looking for it on disk.
    if (*folder.Value == kMakerFolder) continue;
    field = folder.Field;
    if (folder.Value->empty()) return Utf8ToBig5(folder.Label) + "不可為空白 !"_b5;
    if (!FolderExists(*folder.Value)) return Utf8ToBig5(folder.Label) + "不存在 !"_b5;
  }
  field.clear();
  return {};
}

// Gives the last day of the month four months back. 15 May 2024 gives 31 January 2024; a day in
// February 2024 gives month -2, which becomes October 2023 and so 31 October.
TDateTime DefaultPurgeDate(TDateTime today) {
  const DateParts parts = DecodeDate(today);
  // Three months back, then the month before it.
  int month = parts.Month - 4;
  int year = parts.Year;
  while (month < 1) {
    month += 12;
    --year;
  }
  return EncodeDate(year, month, DaysInMonth(year, month));
}

// Only VANs "1" and "2" have patterns. Others get an empty list, with which PurgeTransferFiles
// deletes nothing.
std::vector<PurgePattern> PurgePatterns(const ETradeSettings& settings, const std::string& van) {
  const std::string data = WithSlash(settings.DataPath), ask = WithSlash(settings.ASKPath);
  if (van == "1") return {{data + "Backup/", "X*.*"}, {ask + "Original/", "*.*"}, {ask + "Backup/", "BX*.*"}};
  if (van != "2") return {};
  std::vector<PurgePattern> patterns = {{ask + "Backup/", "*.XML"}, {data + "Backup/", "*.XML"}};
  const std::string juvc = WithSlash(settings.JUVCPath);
  if (!settings.JUVCPath.empty() && FolderExists(juvc)) {
    for (const auto& [folder, pattern] : {std::pair<const char*, const char*>{"In", "*.XML"},
                                          {"OrgIn", "*.gz"},
                                          {"Out", "*.out"},
                                          {"OrgOut", "*.XML"}})
      patterns.push_back({juvc + "Backup/" + folder + "/", pattern});
    patterns.push_back({juvc + "log/", "*.log"});
  }
  return patterns;
}

// Deletes matching files last changed on or before lastDay, that day included, and returns how
// many were really removed. Subfolders are not entered, and a folder that cannot be opened is
// skipped.
int PurgeTransferFiles(const std::vector<PurgePattern>& patterns, TDateTime lastDay) {
  int deleted = 0;
  for (const PurgePattern& purge : patterns) {
    std::error_code error;
    std::filesystem::directory_iterator files(ToFsPath(purge.Folder), error);
    if (error) continue;
    // "*.*" of the old file dialogs matches names without a dot too.
    const std::string pattern = purge.Pattern == "*.*" ? "*" : purge.Pattern;
    for (const auto& entry : files) {
      // is_regular_file follows links, so links need a test of their own to be left alone.
      if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
      const std::string name = entry.path().filename().string();
      // Letter case is ignored, so "*.XML" also takes "a.xml".
      if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
      const TDateTime day = FileDay(entry.path());
      // An unreadable date comes back as -1, which would count as earlier than any last day;
      // without the first test such a file would be deleted.
      if (day < 0 || day > lastDay) continue;
      if (std::filesystem::remove(entry.path(), error)) ++deleted;
    }
  }
  return deleted;
}

// VANs without a branch below, such as "3" and "L", get the mode "All" and no host or port of
// their own. "G", "O" and "M" get a port but no host, which is left for the user to enter.
VanAccountDefaults NewVanAccountDefaults(const std::string& van) {
  VanAccountDefaults defaults;
  defaults.XMode = van == "M" ? "Pemrak" : van == "G" ? "E304" : van == "O" ? "Ruvo" : "All";
  if (van == "1") {
    defaults.Host = ReadSystemINI(kSection, "eTradeTVHost");
    defaults.Port = "6600";
  } else if (van == "2") {
    defaults.Host = UvcDefaultHost();
    defaults.Port = "443";
  } else if (van == "4") {
    defaults.Host = Global.MorvekFTPIP;
    defaults.Port = "21";
  } else if (van == "G" || van == "O" || van == "M") {
    defaults.Port = "21";
  }
  return defaults;
}

bool AddOneFieldToTable(const std::string& table, const std::string& column, int width, std::string& error) {
  try {
    auto db = FindDatabase("");
    if (!db->TableExists(table)) {
      error = "開啟 "_b5 + table + " 時發生錯誤 !"_b5;
      return false;
    }
    // A column that is already there counts as success, so the call can be repeated; its width is
    // not compared.
    if (TableHasField(table, column)) return true;
    // The inner try gives a failed column its own message, apart from the one for a table that
    // cannot be opened.
    try {
      db->AddColumns(table, {FieldDef{column, FieldKind::String, width, false}});
    } catch (const DbError& failure) {
      error = "增加 "_b5 + table + " 欄位 "_b5 + column + " 時發生錯誤 !\r\n"_b5 + failure.what();
      return false;
    }
    return true;
  } catch (const DbError& failure) {
    error = "開啟 "_b5 + table + " 時發生錯誤 !\r\n"_b5 + failure.what();
    return false;
  }
}

int SearchCustomerLines(const std::vector<std::string>& lines, int codeWidth, const std::string& text,
                        bool partial, int after) {
  const std::string wanted = Big5UpperCase(text);
  // With no lines the remainder below would divide by zero, and an empty text would match the
  // first line tried.
  if (wanted.empty() || lines.empty()) return -1;
  const int count = static_cast<int>(lines.size());
  for (int step = 1; step <= count; ++step) {
    const int index = (after + step) % count;
    const std::string line = Big5UpperCase(lines[static_cast<std::size_t>(index)]);
    // A partial search takes the text anywhere in the line. Otherwise it must begin the line or
    // stand right after the code and one separator: with codeWidth 6 that is byte 0 or byte 7.
    const bool found =
        partial ? Big5Find(line, wanted) != std::string::npos
                : line.rfind(wanted, 0) == 0 ||
                      (line.size() > static_cast<std::size_t>(codeWidth + 1) &&
                       line.compare(static_cast<std::size_t>(codeWidth + 1), wanted.size(), wanted) == 0);
    if (found) return index;
  }
  return -1;
}

// Returns the number of log rows updated, 0 when the table has neither column, or -1 with the
// message for a bad date. DbError is caught only around the work on a single row; one raised while
// the log is read goes to the caller.
int FillLogCustomers(const std::string& startDate, const std::string& workFolder,
                     const std::function<bool(int done, int total, const std::string& file)>& stop,
                     std::string& error) {
  TDateTime from = 0;
  if (!ParseDateText(startDate, from)) {
    error = "開始的申請日期格式錯誤 !"_b5;
    return -1;
  }
  const bool hasCustomer = TableHasField("X000Base", "Customer");
  const bool hasUnit = TableHasField("X000Base", "APUnit");
  if (!hasCustomer && !hasUnit) return 0;
  std::string missing;
  if (hasCustomer) missing = "`Customer` Is Null";
  // With both columns present this gives "`Customer` Is Null Or `APUnit` Is Null". The query puts
  // it in brackets, without which the Or would let rows past the date and file conditions.
  if (hasUnit) missing += std::string(missing.empty() ? "" : " Or ") + "`APUnit` Is Null";
  struct Row {
    std::string MsgID, Path;
  };
  std::vector<Row> rows;
  {
    // The rows are collected first and the query goes out of scope before the updates, so the
    // table is not changed under an open cursor and the total is known for stop.
    Query log;
    log.SetSQL(
        "Select `MsgID`, `DBDFilePath`, `DBDFileName` From `X000Base` Where `SendDate` >= :From And "
        "`DBDFilePath` Is Not Null And `DBDFileName` Is Not Null And (" +
        missing + ")");
    log.ParamByName("From").SetAsDate(from);
    log.Open();
    for (log.First(); !log.Eof(); log.Next())
      rows.push_back(
          {log.FieldByName("MsgID").AsString(), DBDFilePathOf(log.FieldByName("DBDFilePath").AsString(),
                                                              log.FieldByName("DBDFileName").AsString())});
  }
  int filled = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Called before each file with a count starting at 1. Returning true ends the run, and rows
    // already filled stay filled.
    if (stop && stop(static_cast<int>(i) + 1, static_cast<int>(rows.size()), rows[i].Path)) break;
    if (!LocalFileExists(rows[i].Path)) continue;
    try {
      // Emptied for each file so that values of the previous one cannot be read as belonging to
      // this row.
      ClearWorkFolder(workFolder);
      std::string customer, unit;
      // When the file cannot be unpacked both values stay empty, and the row is passed over below.
      if (MakeWorkTables(workFolder, true, true) && ReadDBDToFolder(rows[i].Path, workFolder, true, false)) {
        const int customerField = Global.Roles.EntryField("EY93");
        if (customerField > 0) customer = Trim(ReadEntryFieldIn(workFolder, customerField));
        const int unitField = XNoMapKeyToFieldNo("X101010");
        if (unitField > 0) unit = Trim(ReadEntryFieldIn(workFolder, unitField));
      }
      // This placeholder text counts as no customer, so the column stays null and a later run
      // looks at the row again.
      if (customer == "未定"_b5) customer.clear();
      if (customer.empty() && unit.empty()) continue;
      Query update;
      std::string set;
      // The Set list names only columns that exist and have a value. The parameters further down
      // are bound under the same conditions, which must change together with these, as a parameter
      // has to occur in the SQL.
      if (hasCustomer && !customer.empty()) set = "`Customer` = :Customer";
      if (hasUnit && !unit.empty()) set += std::string(set.empty() ? "" : ", ") + "`APUnit` = :APUnit";
      // Reached when the value found belongs to a column the table does not have.
      if (set.empty()) continue;
      update.SetSQL("Update `X000Base` Set " + set + " Where `MsgID` = :MsgID");
      if (hasCustomer && !customer.empty()) update.ParamByName("Customer").SetAsString(customer);
      if (hasUnit && !unit.empty()) update.ParamByName("APUnit").SetAsString(unit);
      update.ParamByName("MsgID").SetAsString(rows[i].MsgID);
      update.ExecSQL();
      ++filled;
    } catch (const DbError&) {
      // A row that cannot be filled keeps what it has.
    }
  }
  // The last file's tables would otherwise stay in the work folder.
  ClearWorkFolder(workFolder);
  return filled;
}

}  // namespace vyr
