// ReadSystemSettings: the key table walked in reading order, then the steps
// that do more than read one key (defaults that depend on other keys,
// folders that must exist, the freight mode's database).
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/NetworkPaths.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/ini/IniFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/startup/SettingKeys.h"
#include "shell/startup/SettingSection.h"
#include "shell/startup/StartupHosts.h"
#include "shell/startup/StartupSettings.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {
namespace fs = std::filesystem;

using namespace literals;

namespace {

// The hook lives in a local static, so it exists whenever it is first asked for. Until one is
// installed it is an empty function, which ScreenWidthPixels tests before calling.
ScreenWidthHook& ScreenWidth() {
  static ScreenWidthHook hook;
  return hook;
}

// The error code form keeps create_directories from throwing. Success is judged by whether the
// folder exists afterwards, so a folder that was already there counts too.
bool MakeFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(ToFsPath(folder), error);
  return FolderExists(folder);
}

bool IsLocalMode() { return Global.DatabaseMode == 2; }
bool IsAirMode() { return Global.AirEdition; }

// Values by key name (the table's spelling).
const SystemSettingKey& Key(const char* name) {
  const SystemSettingKey* key = FindSettingKey(name);
  // A name that is not in the table is a mistake in the program, not in the user's file, so it
  // throws instead of passing for an empty setting. The short accessors below all come through
  // here.
  if (key == nullptr) throw std::logic_error(std::string("unknown settings key ") + name);
  return *key;
}
bool On(const char* name) { return SettingSwitch(Key(name)); }
void SetOn(const char* name, bool on) { SetSettingSwitch(Key(name), on); }
std::string SystemText(const char* name) { return SettingText(Key(name)); }
void SetText(const char* name, const std::string& text) { SetSettingText(Key(name), text); }
double SystemNumber(const char* name) { return SettingNumber(Key(name)); }
void SetNumber(const char* name, double value) { SetSettingNumber(Key(name), value); }

// The text is parsed into 64 bits first, so a number beyond the int range, such as 3000000000, is
// refused rather than wrapped. On failure value stays untouched and the caller's preset holds.
bool ReadWhole(const std::string& text, int& value) {
  std::int64_t number = 0;
  if (!TryTextToInt(Trim(text), number) || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// "width,caption[,extra]": a positive width and a caption put the column in
// use; the extra text names the header field the column mirrors, which the
// registry updates read as a field number.
void ReadNoteColumn(const SystemSettingKey& key, const std::string& value) {
  // Traced for "80,Remark,12": width 80, caption "Remark", extra text "12", field number 12. A
  // text without a comma, or with a bad width or blank caption, leaves the column as it was.
  const std::size_t first = value.find(',');
  if (first == std::string::npos) return;
  const std::size_t second = value.find(',', first + 1);
  int width = 0;
  const std::string caption =
      Trim(value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
  if (!ReadWhole(value.substr(0, first), width) || width <= 0 || caption.empty()) return;
  const std::string name = key.Key;
  // The last character of the key picks the slot, "1" giving index 0, so the keys of this kind
  // must end in a single digit from 1 upward that fits the array.
  const auto index = static_cast<std::size_t>(name.back() - '1');
  auto& column = Global.FileMgrNoteColumns[index];
  column.Width = width;
  column.Caption = caption;
  if (second == std::string::npos) return;
  column.Extra = Trim(value.substr(second + 1));
  int field = 0;
  // An extra text that is no positive number is still kept in Extra, but the field number becomes
  // 0.
  Global.FileMgrNoteField[index] = ReadWhole(column.Extra, field) && field > 0 ? field : 0;
}

// One key by its kind's rules.
void ReadKey(const SystemSettingKey& key, const SettingSection& section, bool overridePass,
             const std::string& path) {
  // Custom keys are left to their own steps further down, and first-pass keys must not be changed
  // by an override file.
  if ((key.Flags & skCustom) != 0 || ((key.Flags & skFirstPassOnly) != 0 && overridePass)) return;
  bool present = section.Has(key.Key);
  std::string value = (key.Flags & skUncut) != 0 ? section.RawValue(key.Key) : section.Value(key.Key);
  if ((key.Flags & skSecret) != 0 && !overridePass) {
    // Passwords come from the owner-only store; an old VYR.INI value moves there.
    value = ReadSecretSetting(key.Key, path);
    // A password may be in the store while the file has no line for it. Counting it as present
    // keeps the test below from dropping it.
    present = present || !value.empty();
  }
  if ((key.Flags & skOnlyWhenPresent) != 0 && !present) return;
  // In the override pass a missing key and a key with nothing after "=" are alike: both leave the
  // value of the earlier pass. In the first pass the empty text goes on, so that the kind's
  // default can take hold.
  const bool changesNothing = overridePass && value.empty();

  switch (key.Kind) {
    case SettingKind::Text:
      if (!changesNothing) SetSettingText(key, value);
      break;
    case SettingKind::KeptText:
      if (!value.empty()) SetSettingText(key, value);
      break;
    case SettingKind::Number: {
      if (changesNothing) break;
      int number = 0;
      if (!ReadWhole(value, number)) {
        if ((key.Flags & skOnlyWhenPresent) != 0) break;
        number = static_cast<int>(key.Default);
      }
      // The test comes after the default is filled in, so a default below 1 is dropped as well and
      // the current value stays.
      if ((key.Flags & skPositiveOnly) != 0 && number < 1) break;
      SetSettingNumber(key, number);
      break;
    }
    case SettingKind::Decimal: {
      // An absent decimal keeps its start value. Text that is no number becomes 0 in the first
      // pass, but in the override pass it is ignored.
      if (!present || changesNothing) break;
      double number = 0;
      if (!TryTextToFloat(value, number)) {
        if (overridePass) break;
        number = 0;
      }
      SetSettingNumber(key, number);
      break;
    }
    case SettingKind::YesSwitch:
      if (!changesNothing) SetSettingSwitch(key, IsYesKeyOn(value));
      break;
    case SettingKind::NoSwitch:
      if (!changesNothing) SetSettingSwitch(key, IsNoKeyOn(value));
      break;
    case SettingKind::KeptSwitch:
      // Unlike a yes-switch, this kind is not turned off by an empty value in the first pass
      // either. Case does not matter, so "yes" turns it on.
      if (!value.empty()) SetSettingSwitch(key, Big5UpperCase(value) == "YES");
      break;
    case SettingKind::NoteColumn: ReadNoteColumn(key, value); break;
  }
}

// The table in reading order; keys of a group that hangs on a switch come
// after every switch has its value.
void ReadKeyTable(const SettingSection& section, bool overridePass, const std::string& path) {
  for (const auto& key : SystemSettingKeys())
    if (key.When == nullptr) ReadKey(key, section, overridePass, path);
  // The condition is tested against the switch as the program now holds it, so an override file
  // can give a dependent key although the switch itself was turned on by VYR.INI.
  for (const auto& key : SystemSettingKeys())
    if (key.When != nullptr && SettingConditionOn(key)) ReadKey(key, section, overridePass, path);
}

// An empty folder means "not set" and must stay empty, as later steps test for that.
std::string SettingFolderText(const std::string& folder) {
  return folder.empty() ? folder : AddPathBackslash(folder);
}

// A yes-switch whose kind depends on files of the program folder.
void ReadLibrarySwitch(const SettingSection& section, bool overridePass, const char* name, const char* first,
                       const char* second) {
  const std::string value = section.Value(name);
  if (overridePass && value.empty()) return;
  // The libraries decide what an empty value means in the first pass: with both files present only
  // "NO" turns the switch off, otherwise only "YES" turns it on.
  SetOn(name, ProgramFilesPresent(first, second) ? IsNoKeyOn(value) : IsYesKeyOn(value));
}

void ReadServiceHost() {
  // The host must be filled first, since the FTP address falls back on it here and MorvekHttpURL
  // is built from it later in ReadWebAddresses.
  if (Global.MorvekHostIP.empty()) Global.MorvekHostIP = kServiceHostAddress;
  if (Global.MorvekFTPIP.empty()) Global.MorvekFTPIP = Global.MorvekHostIP;
  if (SystemNumber("RGServerPort") == 0) SetNumber("RGServerPort", 1024);
  if (SystemText("UTCServerIP").empty()) SetText("UTCServerIP", kTimeServerAddress);
}

void ReadPdfExport(const SettingSection& section, bool overridePass) {
  // The form list may go on in up to four further keys; an override file
  // that gives none of them leaves the list as it stands.
  std::string more;
  for (const char* key :
       {"AutoCreatePDFForm1", "AutoCreatePDFForm2", "AutoCreatePDFForm3", "AutoCreatePDFForm4"}) {
    const std::string value = section.Value(key);
    if (!overridePass || !value.empty()) SetText(key, value);
    more += value;
  }
  const bool listGiven = !section.Value("AutoCreatePDFForm").empty();
  // The parts are joined with nothing between them, so separators must be in the values: "A,B" and
  // ",C" give "A,B,C". An override file that gives only a further key adds it to the list already
  // held.
  if (!overridePass || listGiven || !more.empty())
    SetText("AutoCreatePDFForm", SystemText("AutoCreatePDFForm") + more);

  const std::string value = section.Value("KestraneStartDate");
  if (overridePass && value.empty()) return;
  TDateTime date = 0;
  // A missing, unreadable or zero date becomes 1 November 2022. An empty override value has
  // already returned above, so it does not reset a date read earlier.
  if (value.empty() || !ParseDateText(value, date) || date == 0) date = EncodeDate(2022, 11, 1);
  SetNumber("KestraneStartDate", date);
}

void ReadWebAddresses(const SettingSection& section, bool overridePass) {
  // Only empty addresses are filled, so running this in both passes never replaces an address that
  // a file gave.
  for (const auto& [key, address] : DefaultWebAddresses())
    if (SystemText(key).empty()) SetText(key, address);
  if (SystemText("MorvekHttpURL").empty()) SetText("MorvekHttpURL", "http://" + Global.MorvekHostIP);
  // AppURL is judged by the text in the file, not by the value held, and only in the first pass.
  // Its fallback depends on the freight mode, which is why it is not in the table of web
  // addresses.
  if (!overridePass && section.Value("AppURL").empty())
    SetText("AppURL", IsAirMode() ? kAirManifestAddress : kSeaManifestAddress);
}

// This has to run before SetDatabaseSession, which uses any non-empty NetFileDir as the control
// folder. Clearing a folder that does not exist lets the session fall back on the database folder.
void CheckNetFileDir() {
  if (Global.NetFileDir.empty() || FolderExists(Global.NetFileDir)) return;
  ShowMessageBox("VYR.INI" + " 內 NetFileDir 所指的資料夾不存在 !"_b5 + "\r\n\r\n" +
                     "NetFileDir 回復使用系統預設值。"_b5,
                 mtWarning, mbOK);
  Global.NetFileDir.clear();
}

void ReadCustomerFtp() {
  Global.CustomerFTP = Big5UpperCase(Global.CustomerFTP);
  std::string& site = Global.CustomerFTPSite;
  const std::size_t open = site.find('[');
  const std::size_t close = open == std::string::npos ? std::string::npos : site.find(']', open);
  // The port starts at 21 in each pass and is then read from the brackets. They stay in the site
  // text, so an override file without a new site arrives at the same port.
  Global.CustomerFTPPort = 21;
  if (close != std::string::npos) {
    int port = 0;
    // "host[2121]" gives port 2121, and "host[abc]" keeps 21 and is rewritten as "host[21]". Text
    // after the closing bracket is dropped, and a site without a full pair of brackets is left
    // alone.
    if (ReadWhole(site.substr(open + 1, close - open - 1), port)) Global.CustomerFTPPort = port;
    // The save's upload reads "host[port]"; the port is written back checked.
    site = Trim(site.substr(0, open)) + "[" + std::to_string(Global.CustomerFTPPort) + "]";
  }
  if (!site.empty() && Global.CustomerFTP.empty()) Global.CustomerFTP = "FTP://";
}

void ReadDatabaseFolder(const SettingSection& section) {
  std::string folder = section.Value("DatabasePath");
  if (folder.empty()) folder = DefaultDatabaseFolder();
  Global.DatabasePath = AddPathBackslash(folder);
  // The two paths part ways later. BaseDatabasePath stays the place where the settings files of
  // the database folder are looked for, while DatabasePath can move to a freight folder or become
  // a server alias.
  Global.BaseDatabasePath = Global.DatabasePath;
  if (FolderExists(Global.BaseDatabasePath)) return;
  const std::string fallback = DefaultDatabaseFolder();
  const std::string question = Global.BaseDatabasePath + "\r\n" + "找不到此資料夾，要改回系統資料夾嗎 ?"_b5 +
                               "\r\n" + "目前系統資料夾為："_b5 + fallback;
  if (ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes) Global.BaseDatabasePath = fallback;
}

void ReadTradeShowDates(const SettingSection& section) {
  for (const char* key : {"eTradeStartShowDate", "eTradeEndShowDate"}) {
    const std::string value = section.Value(key);
    TDateTime date = 0;
    // 1899/12/30 is day zero of TDateTime, in effect an empty date, so it is passed over. An empty
    // or unreadable text likewise leaves the date as it stands.
    if (!value.empty() && value != "1899/12/30" && ParseDateText(value, date)) SetNumber(key, date);
  }
}

// Needs the folder from ReadDatabaseFolder, which stays in force when the freight folder is not
// set or does not exist. Only DatabasePath moves, so VYRData.INI and VYRNet.INI are still sought
// under BaseDatabasePath.
void SwitchFreightDatabase() {
  const char* key = IsAirMode() ? "DatabasePathForAir" : "DatabasePathForSea";
  const std::string folder = SystemText(key);
  if (folder.empty()) return;
  if (FolderExists(folder)) {
    Global.DatabasePath = AddPathBackslash(folder);
    return;
  }
  ShowMessageBox("VYR.INI 之 "_b5 + key + "\r\n" + "所設定的資料夾 ["_b5 + folder + "] 不存在 !"_b5 +
                     "\r\n\r\n" + "目前資料庫的資料夾還是使用下列之資料夾："_b5 + "\r\n" +
                     Global.DatabasePath,
                 mtWarning, mbOK);
}

// The eight file-manager and database switches: VYRData.INI's keys in the
// first pass, the file's own in the override pass.
void ReadDataSwitches(const SettingSection& section, bool overridePass) {
  // The first name is the key in the table, the second the key in VYRData.INI. They differ only
  // for UppercaseDatabase, which is called "Uppercase" there.
  static const std::pair<const char*, const char*> kSwitches[] = {
      {"AutoGetIEDate", "AutoGetIEDate"},     {"UseAdvanceCopy", "UseAdvanceCopy"},
      {"ShowOKFileFirst", "ShowOKFileFirst"}, {"IEDataAutoSaveToDBD", "IEDataAutoSaveToDBD"},
      {"UppercaseDatabase", "Uppercase"},     {"UppercaseFileName", "UppercaseFileName"},
      {"ExcludeGoodsNo", "ExcludeGoodsNo"},   {"UpdateVYRLog", "UpdateVYRLog"},
  };
  if (overridePass) {
    for (const auto& [name, dataKey] : kSwitches) {
      const std::string value = section.Value(name);
      if (!value.empty()) SetOn(name, IsYesKeyOn(value));
    }
    return;
  }
  const std::string dataFile = Global.BaseDatabasePath + "VYRData.INI";
  // Without VYRData.INI the switches keep the values they already have.
  if (!FolderExists(Global.BaseDatabasePath) || !LocalFileExists(dataFile)) return;
  const SettingSection data(IniFile(dataFile), "System");
  // All eight switches are set here, also those whose key is missing, which are decided from an
  // empty text. The override branch above skips empty values instead.
  for (const auto& [name, dataKey] : kSwitches) SetOn(name, IsYesKeyOn(data.Value(dataKey)));
  // This waits until the switches have been read and SwitchFreightDatabase has chosen the folder,
  // and it comes before SetDatabaseSession puts the path to use.
  Global.DatabasePath = ApplyUpperCaseOption(Global.DatabasePath);
}

void SetDatabaseSession() {
  if (!IsLocalMode()) {
    // The server's database goes by the alias the program connected: the
    // tables opened by this name reach it, not a folder of that name.
    Global.DatabasePath = Global.AliasName.empty() ? std::string("VYR") : Global.AliasName;
    Global.DatabaseIsShared = true;
    // DatabasePath is an alias by now and not a folder, so the control folder falls back on
    // BaseDatabasePath.
    Global.DatabaseNetControlFolder = Global.NetFileDir.empty() ? Global.BaseDatabasePath : Global.NetFileDir;
    return;
  }
  if (!FolderExists(Global.DatabasePath)) return;
  // Sharing is worked out from the folder in use, so this must follow the choice of the freight
  // folder. When the folder is not shared and NetFileDir is empty, the control folder is left
  // unchanged.
  Global.DatabaseIsShared = Global.DatabaseIsUNC = IsCurrentDatabaseUNC();
  if (!Global.NetFileDir.empty())
    Global.DatabaseNetControlFolder = Global.NetFileDir;
  else if (Global.DatabaseIsShared)
    Global.DatabaseNetControlFolder = Global.DatabasePath;
}

void ReadFolderDefaults(bool overridePass) {
  if (!overridePass && Global.VYRHostPath.empty())
    Global.VYRHostPath = DefaultHostFolder(Global.BaseDatabasePath);
  if (!overridePass && Global.UserImagePath.empty()) Global.UserImagePath = DefaultImageFolder();
  Global.UserImagePath = SettingFolderText(Global.UserImagePath);
  const std::string excel = SystemText("ExcelTableDir");
  // The setting may name a folder or a workbook. A text ending in ".xls" in either case is a file
  // and stays as it is, anything else gets a closing delimiter. The length test is needed because
  // size() - 4 would wrap for a shorter text and make substr throw.
  const std::string tail = excel.size() >= 4 ? Big5UpperCase(excel.substr(excel.size() - 4)) : std::string();
  if (!excel.empty() && tail != ".XLS") SetText("ExcelTableDir", AddPathBackslash(excel));
}

void CheckSpecifyWorkPath(const SettingSection& section, const std::string& path) {
  if (!Global.SpecifyWorkPath.empty()) {
    // A work path without an IsSpecifyWorkPath line in this file turns the switch on by itself,
    // provided the folder exists or can be made. A line that is there, whatever its value, is left
    // to decide.
    if (!section.Has("IsSpecifyWorkPath")) {
      if (!FolderExists(Global.SpecifyWorkPath)) MakeFolder(Global.SpecifyWorkPath);
      if (FolderExists(Global.SpecifyWorkPath)) Global.IsSpecifyWorkPath = true;
    }
    return;
  }
  if (!Global.IsSpecifyWorkPath) return;
  // The switch cannot stand without a path, so it is turned off and the user is told which file
  // asked for it.
  Global.IsSpecifyWorkPath = false;
  ShowMessageBox(
      path + "\r\n" + "IsSpecifyWorkPath 為 Yes，"_b5 + "\r\n" + "但是 SpecifyWorkPath 為空白 !"_b5,
      mtWarning, mbOK);
}

void ReadEdiLists(const SettingSection& section) {
  // Gaps in the numbering close up: with only EDIPath1 and EDIPath4 given, the list has two
  // entries.
  Global.EDIPaths.clear();
  for (int n = 1; n <= 10; ++n)
    if (const std::string folder = section.Value("EDIPath" + std::to_string(n)); !folder.empty())
      Global.EDIPaths.push_back(folder);
  Global.EDIPrograms = {"EDI.EXE", "EDISYS.EXE", "VYREDI.EXE"};
  // Given programs fill the list from the front, whatever their number. With only EDIProgram2 set,
  // its value replaces EDI.EXE and the other two defaults stay. Three keys at most keep place
  // within the three entries.
  std::size_t place = 0;
  for (int n = 1; n <= 3; ++n)
    if (const std::string program = section.Value("EDIProgram" + std::to_string(n)); !program.empty())
      Global.EDIPrograms[place++] = program;
}

void ReadPrinterOffsets(const SettingSection& section, bool overridePass) {
  for (const char* axis : {"V", "H"}) {
    const std::string base = std::string("Real") + axis + "Adjust";
    for (int n = 1; n <= 3; ++n) {
      const std::string name = base + std::to_string(n);
      const SystemSettingKey& key = Key(name.c_str());
      const std::string value = section.Value(name);
      double number = 0;
      // A readable number is used in both passes. In the first pass unreadable text gives 0 and a
      // missing key takes the common RealVAdjust or RealHAdjust. A key that is there but empty
      // keeps its value.
      if (!value.empty() && TryTextToFloat(value, number))
        SetSettingNumber(key, number);
      else if (!value.empty() && !overridePass)
        SetSettingNumber(key, 0);
      else if (!section.Has(name) && !overridePass)
        SetSettingNumber(key, SystemNumber(base.c_str()));
    }
  }
  // The model counts from 0 and the key names from 1, so model 1 copies RealVAdjust2 and
  // RealHAdjust2 into the common pair. This must follow the loop, which still needs the common
  // values as fallback. Other models leave the pair alone.
  const int model = static_cast<int>(SystemNumber("PrinterModel"));
  if (model < 0 || model > 2) return;
  const std::string set = std::to_string(model + 1);
  SetNumber("RealVAdjust", SystemNumber(("RealVAdjust" + set).c_str()));
  SetNumber("RealHAdjust", SystemNumber(("RealHAdjust" + set).c_str()));
}

void ReadPartnerGroups() {
  if (On("ExportHarnelSO")) {
    for (const auto& [key, value] : HarnelMailDefaults())
      if (SystemText(key).empty()) SetText(key, value);
  }
  if (On("DoVrundProject")) {
    // Closing delimiters are cut off, so a path made up only of them ends up empty and gets the
    // default folder as well.
    std::string folder = SystemText("VrundSenderPath");
    while (!folder.empty() && (folder.back() == kPathDelim || folder.back() == '\\')) folder.pop_back();
    if (folder.empty()) folder = UserFilesFolder() + "VrundSender";
    SetText("VrundSenderPath", folder);
    if (!FolderExists(folder)) MakeFolder(folder);
  }
  // The three batch exchanges share one folder and one registering switch.
  for (const char* name : {"Ostrel", "Faymor", "Grendal"}) {
    const std::string group = name;
    if (!On(("Is" + group).c_str())) continue;
    // When more than one of the three is on, the last in the list wins: with Ostrel and Grendal
    // on, the Grendal folder and switch are used.
    Global.BatchExchangePath = SystemText((group + "DBDPath").c_str());
    Global.BatchExchangeSaveFM = On((group + "SaveFM").c_str());
  }
}

void DeriveFileManagerValues() {
  // In local mode both switches are forced off, whatever the files say.
  if (IsLocalMode()) {
    SetOn("FileBakByYear", false);
    SetOn("DX5101HByYear", false);
  }
  if (SystemText("FileBakDate").empty()) SetText("FileBakDate", "CreateDate");
  Global.FileMgrSortDescending = Big5UpperCase(SystemText("OrderQuerySEQ")) == "DESC";
  if (SystemText("GlobalSortFName").empty()) SetText("GlobalSortFName", "Customer");
  // The path is stored with its closing delimiter before the folder is checked. If the user
  // declines to have it made, the setting stays and the folder is still missing.
  std::string folder = SystemText("RecvErrorLogPath");
  if (folder.empty()) return;
  folder = AddPathBackslash(folder);
  SetText("RecvErrorLogPath", folder);
  if (FolderExists(folder)) return;
  if (ShowMessageBox("找不到 RecvErrorLogPath 設定的資料夾 !"_b5 + "\r\n" + folder, mtWarning,
                     mbYes | mbNo) == mrYes)
    MakeFolder(folder);
}

void DeriveExportValues() {
  if (On("JRWAutoRelease")) {
    std::string format = SystemText("JRWReleaseFormat");
    // The empty case has to be settled first, because front and back must not be called on an
    // empty string.
    if (format.empty()) format = "/JRW/";
    if (format.front() != '/' && format.back() != '/') format = "/" + format + "/";
    SetText("JRWReleaseFormat", format);
  }
  // Zero and negative numbers count as not set and become 7 days.
  if (SystemNumber("CheckBackupDay") < 1) SetNumber("CheckBackupDay", 7);
  if (Global.SeaCargoSplitCode.empty()) Global.SeaCargoSplitCode = "/,";
}

void DeriveDateRanges() {
  // Asking for a default creation date without showing the date range turns the range on, from 15
  // days back up to today. If the range is already shown, its own settings hold.
  if (On("DefaultCreateDate") && !On("DoShowGenDate")) {
    SetOn("DoShowGenDate", true);
    SetOn("SGenDateDefaultRange", true);
    SetNumber("SGenDateBeforeDays", 15);
    SetNumber("SGenDateAfterDays", 0);
  }
  // The tests run from the shortest to the longest period, so the longest switch that is on wins:
  // 15 and 60 together give 60. They also replace the 15 set just above.
  if (On("DefaultCreate15")) SetNumber("SGenDateBeforeDays", 15);
  if (On("DefaultCreate30")) SetNumber("SGenDateBeforeDays", 30);
  if (On("DefaultCreate60")) SetNumber("SGenDateBeforeDays", 60);
  if (SystemNumber("CustomerEditorSize") < 1) SetNumber("CustomerEditorSize", 12);
  if (SystemNumber("GetMFTSaveMode") == 0) SetNumber("GetMFTSaveMode", 2);
}

// This section has no entries in the key table, so each value is changed only when its key is
// there, and the same code serves both passes.
void ReadPrinterSection(const IniFile& file) {
  const SettingSection printer(file, "Printer");
  const auto whole = [&printer](const char* key, int fallback) {
    int number = 0;
    return ReadWhole(printer.RawValue(key), number) ? number : fallback;
  };
  // Searching backwards from position 0 looks at the first character only, so "Yes" and "Y" turn
  // it on, but a small "y" does not.
  if (printer.Has("Color")) Global.PrinterColor = printer.RawValue("Color").rfind('Y', 0) == 0;
  if (printer.Has("PaperSize") && !printer.RawValue("PaperSize").empty())
    Global.PaperSize = printer.RawValue("PaperSize");
  if (printer.Has("TopMargin")) Global.TopMargin = whole("TopMargin", 0);
  if (printer.Has("BottomMargin")) Global.BottomMargin = whole("BottomMargin", 0);
  if (printer.Has("BottomMark")) Global.PrinterBottomMark = printer.RawValue("BottomMark").rfind('Y', 0) == 0;
  // Unreadable text keeps the present limit here, whereas the margins above fall to 0.
  if (printer.Has("MaxPreviewData")) Global.MaxPreviewData = whole("MaxPreviewData", Global.MaxPreviewData);
}

void ReadColors(const IniFile& file) {
  // The user's own colours come first, and section VYRColor of this file is read only when
  // LoadUserTempSettings reports none.
  if (LoadUserTempSettings("VYRColor", utColors)) return;
  ReadColorSettings(SettingSection(file, "VYRColor"));
}

// The export-to-database formats, with the single format of older
// installations set from section System.
void LoadExportFormats() {
  const std::string folder = Global.BaseDatabasePath;
  // Without JRWBase.INI the formats come from the table JRWForm alone, and the keys of section
  // System choose the default format, the alias and the current entry.
  if (!LocalFileExists(folder + "JRWBase.INI")) {
    // A database still without the format table gets it at its first start.
    if (!DbTableExists("JRWForm")) return;
    LoadExportDBaseEntries();
    if (SystemText("JRWDefault").empty() && Global.ExportDBaseEntryCount > 0)
      SetText("JRWDefault", Global.ExportDBaseEntries[0].Code);
    // Every entry gets the same alias, as section System holds only one.
    for (int i = 0; i < Global.ExportDBaseEntryCount; ++i)
      Global.ExportDBaseEntries[static_cast<std::size_t>(i)].DBAlias = SystemText("JRWAliasName");
    // A code that is not found gives a negative index, which must not be stored as the current
    // entry.
    if (const int index = FindExportDBaseEntry(SystemText("JRWCode")); index >= 0)
      Global.ExportDBaseEntryIndex = index;
    return;
  }
  if (!FolderExists(folder) && IsLocalMode()) return;
  if (DbTableExists("JRWForm")) LoadExportDBaseEntries();
  if (DbTableExists("JRWBody")) LoadExportDBaseBodies();
  LoadEDIToDBaseSettings();
}

}  // namespace

void InstallScreenWidthHook(ScreenWidthHook hook) { ScreenWidth() = std::move(hook); }

int ScreenWidthPixels() {
  const ScreenWidthHook& width = ScreenWidth();
  return width ? width() : 0;
}

// The key table comes first, because the later steps work on the values it set and fill in or
// correct them. The database steps form a chain: base folder, freight folder, data switches, then
// the session. Steps limited to the first pass would otherwise undo that choice or ask the user
// again. The remaining steps run in both passes and have to cope with values that are already set.
void ReadSystemSettings(const std::string& path, bool overridePass) {
  const IniFile file(path);
  const SettingSection section(file, "System");
  ReadKeyTable(section, overridePass, path);
  ReadLibrarySwitch(section, overridePass, "eTradeUVCByVYR", "libeay32.dll", "ssleay32.dll");
  ReadLibrarySwitch(section, overridePass, "eTradeTVByVYR", "tymcomm.exe", "tsdolsdc.dll");

  ReadServiceHost();
  ReadPdfExport(section, overridePass);
  ReadWebAddresses(section, overridePass);
  CheckNetFileDir();
  ReadCustomerFtp();
  if (!overridePass) ReadDatabaseFolder(section);
  ReadTradeShowDates(section);
  if (!overridePass) SwitchFreightDatabase();
  if (!overridePass) ReadDataSwitches(section, false);
  // It runs in the override pass too, since that file may have given another NetFileDir.
  SetDatabaseSession();
  ReadFolderDefaults(overridePass);
  CheckSpecifyWorkPath(section, path);
  if (!overridePass) ReadEdiLists(section);
  for (const char* key : {"ImportPath", "ExportPath", "AdjviewExportPath", "FMExportPath"})
    SetText(key, SettingFolderText(SystemText(key)));
  // Only 1 and 2 are valid, anything else becomes 2.
  if (const int usage = static_cast<int>(SystemNumber("KeyUsage")); usage != 1 && usage != 2)
    SetNumber("KeyUsage", 2);
  ReadPrinterOffsets(section, overridePass);
  // A screen 800 pixels wide or less cannot have the full-size editor, whatever the files say. An
  // unknown width is 0 and changes nothing.
  if (const int width = ScreenWidthPixels(); width > 0 && width < 801) SetOn("QWXBodyFullSize", false);
  ReadPartnerGroups();
  DeriveFileManagerValues();
  DeriveExportValues();
  if (Global.EDIUseCompanyEDI) LoadCompanyEdiPaths();
  // In air mode the air key replaces the common one, but only when this file gives it a value, so
  // an override file without it leaves F5_DoToEDI alone.
  if (IsAirMode() && !section.Value("AirF5_DoToEDI").empty()) SetOn("F5_DoToEDI", On("AirF5_DoToEDI"));
  DeriveDateRanges();
  if (overridePass) ReadDataSwitches(section, true);
  if (SystemText("XMLEDIeTradeSite").empty()) SetText("XMLEDIeTradeSite", "1");
  ReadPrinterSection(file);
  // Colours and export formats are loaded in the first pass only, and an override file ends here.
  if (overridePass) return;
  ReadColors(file);
  LoadExportFormats();
  // On a server these names refer to tables and not to files, so they go through StripTableExt.
  if (!IsLocalMode()) {
    Global.TWCOFileName = StripTableExt(Global.TWCOFileName);
    Global.UNCOFileName = StripTableExt(Global.UNCOFileName);
  }
}

}  // namespace vyr
