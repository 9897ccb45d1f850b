/*
 * Loads, checks and stores the environment settings. CurrentEnvironmentContext fixes what the
 * installation allows, LoadEnvironmentValues turns settings into the values shown, and
 * RememberEnvironmentOpening keeps the state before editing. After CheckEnvironmentValues accepts
 * the input, StoreEnvironmentValues updates the running settings first, writes them to the INI in
 * one batch, and then compares them with the opening to start follow-up work such as locks or
 * registry updates. The opening therefore has to be taken before storing, which overwrites the
 * same Global values.
 */
#include "shell/settings/EnvironmentSettings.h"

#include <cmath>
#include <cstdlib>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/FieldChecks.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/NetworkPaths.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SystemNames.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/settings/ClearanceInfo.h"
#include "shell/settings/EnvironmentSwitches.h"
#include "shell/settings/SettingsAccess.h"
#include "shell/startup/StartupSettings.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Limits each of the two EDI lists and is also the highest number of the EDIPathN and EDIProgramN
// keys that StoreFolders writes or erases.
constexpr int kMaxEDIEntries = 32;

// Constructed at first use, so the hook can be installed before other statics of this file exist.
// StoreEnvironmentValues skips it while it is empty.
TimeCorrectionMarkHook& TimeCorrectionMark() {
  static TimeCorrectionMarkHook hook;
  return hook;
}

bool EndsWithXLS(const std::string& text) {
  // Upper-casing has to know Big5, because the second byte of a character can equal an ASCII
  // letter. The length test keeps the position from wrapping below zero. "list.xls" matches;
  // "list.xlsx" does not, as its last four characters are "XLSX".
  const std::string upper = Big5UpperCase(text);
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".XLS") == 0;
}

// The number a text holds; false when it holds none.
bool ParseSettingNumber(const std::string& text, double& value) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  char* end = nullptr;
  // The output is assigned even when the result is false: "3x" leaves 3 in it because the rest of
  // the text is refused. Callers must use their fallback then. Infinity and NaN are refused too.
  value = std::strtod(trimmed.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

double SettingNumberOr(const std::string& text, double fallback) {
  double value = 0;
  return ParseSettingNumber(text, value) ? value : fallback;
}

std::string EnvironmentNumberText(double value) { return FloatToPlainText(value); }

// The key a box stands for in this mode: the F5 send switch has its own key
// in the air edition.
std::string StoredKey(const EnvironmentSwitch& box, const EnvironmentContext& context) {
  // The Boxes map stays keyed by box.Key in both editions; only the setting that is read or
  // written changes. Loading and storing both go through here, so that they meet at the same key.
  const std::string key = box.Key;
  if (key == "F5_DoToEDI" && context.AirMode) return "AirF5_DoToEDI";
  return key;
}

bool BoxOf(const EnvironmentValues& values, const char* key) {
  // A key missing from the map counts as off, so a caller need not fill in each switch.
  const auto it = values.Boxes.find(key);
  return it != values.Boxes.end() && it->second;
}

// Checks one folder edit: must not be empty (unless allowed), must exist.
bool CheckFolder(const std::string& folder, const char* name, bool mayBeEmpty, bool mustExist) {
  // The two flags are independent: the log folder may be empty but must exist when named, while
  // the PlugIn folder must be named but need not exist.
  const std::string trimmed = Trim(folder);
  if (trimmed.empty()) {
    if (mayBeEmpty) return true;
    ShowMessageBox(Utf8ToBig5(name) + "的資料夾不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  if (mustExist && !FolderExists(trimmed)) {
    ShowMessageBox("[" + trimmed + "]\r\n" + "找不到"_b5 + Utf8ToBig5(name) + "的資料夾 !"_b5, mtError, mbOK);
    return false;
  }
  return true;
}

// Every non-empty trimmed line, with the count message for each line past
// the limit.
std::vector<std::string> ListFromLines(const std::vector<std::string>& lines, bool folders,
                                       const char* what) {
  std::vector<std::string> list;
  for (const std::string& line : lines) {
    const std::string entry = Trim(line);
    if (entry.empty()) continue;
    // The limit counts accepted entries, so blank lines do not use it up: 32 folders with blank
    // lines between them pass without a message, and the 33rd folder is left out.
    if (static_cast<int>(list.size()) >= kMaxEDIEntries) {
      ShowMessageBox(Utf8ToBig5(what) + std::to_string(kMaxEDIEntries) + " 個。"_b5, mtWarning, mbOK);
      continue;
    }
    list.push_back(folders ? AddPathBackslash(entry) : entry);
  }
  return list;
}

}  // namespace

EnvironmentContext CurrentEnvironmentContext() {
  EnvironmentContext context;
  // Without the user table nobody counts as administrator, whatever Global.Supervisor says.
  const bool userTable = MainTableExists("VYRPSW");
  context.Administrator = userTable && Global.Supervisor;
  context.AEOMode = Global.AEOMode;
  // Taken as a snapshot: a PlugIn folder stored later does not change the mode in which the same
  // values are checked and stored.
  context.PlugInMode = !Global.PlugInPath.empty();
  context.HasSpecifyBrokerBox = SettingSwitchOf("HasSpecifyBrokerBox");
  context.FileMgrEditAllowed = MainTableExists("FileMgr") && Global.CanAgent;
  context.RepSpecExists = Global.RepSpecExists;
  context.SharedMode = Global.DatabaseMode == 1;
  context.AirMode = Global.AirEdition;
  return context;
}

const std::vector<std::string>& PrinterPortItems() {
  // The order matters: positions are used as PortIndex, and PortNeedsBaudRate expects the serial
  // ports to begin at index 3.
  static const std::vector<std::string> items = {"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:"};
  return items;
}

const std::vector<int>& BaudRateItems() {
  // Positions are used as BaudIndex. The last rate, 1200, is the one that loading and storing fall
  // back to, so it has to stay at the end, after three others.
  static const std::vector<int> items = {9600, 4800, 2400, 1200};
  return items;
}

const std::vector<const char*>& PrinterModelItems() {
  // The position is stored as PrinterModel, and position + 1 is the number of the model's own
  // offset keys, so reordering would change the meaning of stored settings.
  static const std::vector<const char*> items = {"普美印表機", "富士通 DL 系列", "EPSON 系列"};
  return items;
}

const std::vector<const char*>& WordFontNameItems() {
  static const std::vector<const char*> items = {"細明體",         "標楷體",       "Courier New",
                                                 "Lucida Console", "Courier10 BT", "Monospac821 BT",
                                                 "Pica10 BT",      "Prestige12 BT"};
  return items;
}

bool PortNeedsBaudRate(int portIndex) { return portIndex >= 3; }

EnvironmentValues LoadEnvironmentValues(const EnvironmentContext& context) {
  EnvironmentValues values;
  for (const EnvironmentSwitch& box : EnvironmentSwitches()) {
    bool on = false;
    if ((box.Flags & esNoSetting) != 0)
      on = false;
    else if (std::string(box.Key) == "KeyUsage")
      on = SettingNumberOf("KeyUsage") == 1;
    else
      on = SettingSwitchOf(StoredKey(box, context));
    // Some boxes are worded as the opposite of their setting. The flip here is undone by the same
    // flip in StoreSwitchesAndPrinter. It applies to boxes without a setting as well, so such a
    // box with both flags starts ticked.
    if ((box.Flags & esOpposite) != 0) on = !on;
    values.Boxes[box.Key] = on;
  }
  values.DisplayDefaultFont = Global.DisplayDefaultFont;
  values.CheckBackupDay = EnvironmentNumberText(SettingNumberOf("CheckBackupDay"));
  values.VYRDBDLogPath = Global.VYRDBDLogPath;
  if (SettingSwitchOf("NearDeclDays"))
    values.NearDeclDaysInt = EnvironmentNumberText(SettingNumberOf("NearDeclDaysInt"));
  values.SpecifyBrokerBox = SettingTextOf("SpecifyBrokerBox");
  const int fixedColumn = static_cast<int>(SettingNumberOf("FixedColNo"));
  // Zero shows that no valid column is stored; saving it without a choice writes 1.
  values.FixedColNo = fixedColumn >= 1 && fixedColumn <= 3 ? fixedColumn : 0;

  // The stored text is trimmed and upper-cased to match the list, so "lpt2:" selects index 1. An
  // unknown port leaves PortIndex at its initial value.
  const std::string port = Big5UpperCase(Trim(SettingTextOf("LocalPrinterPort")));
  const auto& ports = PrinterPortItems();
  for (std::size_t i = 0; i < ports.size(); ++i)
    if (ports[i] == port) values.PortIndex = static_cast<int>(i);
  const auto& rates = BaudRateItems();
  // Starts at the last entry, so a rate that is not listed shows as 1200: 4800 gives index 1,
  // 19200 gives index 3.
  values.BaudIndex = static_cast<int>(rates.size()) - 1;
  for (std::size_t i = 0; i < rates.size(); ++i)
    if (rates[i] == Global.ComBaudRate) values.BaudIndex = static_cast<int>(i);
  const int model = static_cast<int>(SettingNumberOf("PrinterModel"));
  // A number outside the list gives -1, no model chosen. Storing then writes model 0 and leaves
  // the active offsets alone.
  values.PrinterModelIndex = model >= 0 && model < static_cast<int>(PrinterModelItems().size()) ? model : -1;
  for (int i = 0; i < 3; ++i) {
    // The arrays count from 0 and the keys from 1: index 0 belongs to RealVAdjust1.
    values.RealVAdjust[i] = EnvironmentNumberText(SettingNumberOf("RealVAdjust" + std::to_string(i + 1)));
    values.RealHAdjust[i] = EnvironmentNumberText(SettingNumberOf("RealHAdjust" + std::to_string(i + 1)));
  }
  values.SleepTime = EnvironmentNumberText(SettingNumberOf("PrinterSleepTime"));
  values.WinVAdjust = EnvironmentNumberText(SettingNumberOf("WinVAdjust"));
  values.WinHAdjust = EnvironmentNumberText(SettingNumberOf("WinHAdjust"));
  values.FaxVAdjust = EnvironmentNumberText(SettingNumberOf("FaxVAdjust"));
  values.FaxHAdjust = EnvironmentNumberText(SettingNumberOf("FaxHAdjust"));

  // In shared mode the edit shows the base folder, since StoreFolders changes only that one then
  // and leaves Global.DatabasePath untouched.
  values.DatabasePath = context.SharedMode ? Global.BaseDatabasePath : Global.DatabasePath;
  values.VYRHostPath = Global.VYRHostPath;
  values.UserImagePath = Global.UserImagePath;
  values.PlugInPath = Global.PlugInPath;
  values.WordFontName = SettingTextOf("ToWordFontName");
  values.WordFontSize = EnvironmentNumberText(SettingNumberOf("ToWordFontSize"));
  values.PDFCharSpacing = EnvironmentNumberText(SettingNumberOf("PDFCharSpacing"));
  values.ExcelExport = SettingTextOf("ExcelTableDir");
  values.PreviewSpec = SettingTextOf("PreviewFileSpec");
  values.VYRXMLExportPath = SettingTextOf("VYRXMLFilePath");
  values.VYRTXTExportPath = SettingTextOf("VYRTextFilePath");
  // With the EDI folders taken from the company data, the lists stay empty here, and StoreFolders
  // skips them so that these empty lists do not erase the stored keys.
  if (!Global.EDIUseCompanyEDI) {
    values.EDIPathLines = Global.EDIPaths;
    values.EDINameLines = Global.EDIPrograms;
  }
  return values;
}

EnvironmentOpening RememberEnvironmentOpening(const EnvironmentValues& shown) {
  EnvironmentOpening opening;
  opening.SetDBDToReadOnly = Global.SetDBDToReadOnly;
  opening.FileManager = Global.FileManager;
  opening.FileMgrUseStatus = SettingSwitchOf("FileMgrUseStatus");
  opening.AutoGetIEDate = SettingSwitchOf("AutoGetIEDate");
  opening.EDIUseCompanyEDI = Global.EDIUseCompanyEDI;
  opening.UsageAEOPassword = Global.UsageAEOPassword;
  opening.Uppercase = Global.Uppercase;
  // Taken from the shown text, not from Global, so that WarnMissingDatabaseFolder compares like
  // with like.
  opening.DatabaseFolder = Trim(shown.DatabasePath);
  return opening;
}

bool EnvironmentBoxVisible(const std::string& key, const EnvironmentContext& context) {
  const EnvironmentSwitch* box = FindEnvironmentSwitch(key);
  // An unknown key counts as not visible, and EnvironmentBoxEnabled treats it as disabled, so a
  // misspelt key hides its box instead of failing.
  if (box == nullptr || (box->Flags & esHidden) != 0) return false;
  if ((box->Flags & esAEOOnly) != 0 && !context.AEOMode) return false;
  if ((box->Flags & esBrokerBox) != 0 && !context.HasSpecifyBrokerBox) return false;
  return true;
}

bool EnvironmentBoxEnabled(const std::string& key, const EnvironmentContext& context) {
  const EnvironmentSwitch* box = FindEnvironmentSwitch(key);
  if (box == nullptr || (box->Flags & esDisabled) != 0) return false;
  if ((box->Flags & esAdministrator) != 0 && !context.Administrator) return false;
  // Reached only after the flag tests, so these two conditions restrict a box further and cannot
  // enable one that its flags disabled.
  if (key == "DataEditFileMgr") return context.FileMgrEditAllowed;
  if (key == "GenReportSpec") return context.RepSpecExists;
  return true;
}

bool EDIListsEditable(const EnvironmentContext& context) {
  return context.Administrator && !Global.EDIUseCompanyEDI;
}

EnvironmentCheck CheckEnvironmentValues(const EnvironmentValues& values, const EnvironmentOpening& opening,
                                        const EnvironmentContext& context) {
  (void)opening;
  // Stops at the first problem and names the control it belongs to. The message has been shown by
  // then, so the caller need not show another.
  const auto fail = [](const char* control) { return EnvironmentCheck{false, control}; };
  if (!CheckFolder(values.VYRHostPath, "主機", false, true)) return fail("VYRHostPathEdit");
  if (!CheckFolder(values.DatabasePath, "資料庫", false, true)) return fail("DatabasePathEdit");
  if (!CheckFolder(values.UserImagePath, "圖庫", false, true)) return fail("UserImagePathEdit");
  if (context.AEOMode && !CheckFolder(values.VYRDBDLogPath, "DBD log 檔", true, true))
    return fail("VYRDBDLogPathEdit");
  if (context.PlugInMode && !CheckFolder(values.PlugInPath, "PlugIn", false, false))
    return fail("PlugInPathEdit");

  if (values.HostPathEdited) {
    const std::string host = AddPathBackslash(Trim(values.VYRHostPath));
    if (!Big5SameText(host, ParentFolderOf(AddPathBackslash(Trim(values.DatabasePath))))) {
      const std::string text = "發現主機資料夾不是\r\n"_b5 +
                               (context.SharedMode ? "網路共用資料夾"_b5 : "系統資料庫資料夾"_b5) +
                               "的上一層，\r\n請確定是否正確 ?"_b5;
      if (ShowMessageBox(text, mtConfirmation, mbYes | mbNo) != mrYes) return fail("VYRHostPathEdit");
    }
  }

  const std::string excel = Trim(values.ExcelExport);
  // The ending decides what the text names: with .xls it is a definition file that must exist,
  // otherwise a folder, which may be left empty.
  if (!EndsWithXLS(excel)) {
    if (!excel.empty() && !FolderExists(excel)) {
      ShowMessageBox("[" + excel + "]\r\n" + "找不到 Excel 匯出定義檔的資料夾 !"_b5, mtError, mbOK);
      return fail("ExcelExportEdit");
    }
  } else if (!LocalFileExists(excel)) {
    ShowMessageBox("[" + excel + "]\r\n" + "找不到 Excel 匯出定義檔 !"_b5, mtError, mbOK);
    return fail("ExcelExportEdit");
  }

  // Lists the user cannot edit are not checked; a folder missing from them would otherwise block
  // the dialog with no way to correct it. Only folders are tested, not the program names.
  if (EDIListsEditable(context)) {
    for (const std::string& line : values.EDIPathLines) {
      const std::string folder = Trim(line);
      if (folder.empty() || FolderExists(folder)) continue;
      ShowMessageBox("[" + folder + "]\r\n" + "找不到此 EDI 資料夾 !"_b5, mtError, mbOK);
      return fail("EDIPathMemo");
    }
  }
  return {};
}

void WarnMissingDatabaseFolder(const std::string& databaseFolder, const EnvironmentOpening& opening) {
  const std::string folder = Trim(databaseFolder);
  // An unchanged folder gives no warning, even when it is missing.
  if (folder == opening.DatabaseFolder || FolderExists(folder)) return;
  ShowMessageBox("[" + folder + "]\r\n" + "找不到資料庫的資料夾 !"_b5, mtError, mbOK);
}

void InstallTimeCorrectionMarkHook(TimeCorrectionMarkHook hook) { TimeCorrectionMark() = std::move(hook); }

bool WriteSettingValue(const std::string& key, const std::string& value) {
  // Secret keys take their own way and must not reach the plain INI text, so a single setting
  // should be written through this function.
  if (IsSecretSettingKey(key)) return WriteSecretSetting(key, value);
  return WriteSystemINI(Global.SystemSection, key, value);
}

namespace {

void StoreFolders(const EnvironmentValues& values, const EnvironmentOpening& opening,
                  const EnvironmentContext& context, SystemINIBatch& ini) {
  // The database folder: the default one is stored as an empty text.
  const std::string defaultFolder = DefaultDatabaseFolder();
  const std::string entered = Trim(values.DatabasePath);
  // An empty edit means the default folder.
  const std::string folder = entered.empty() ? defaultFolder : AddPathBackslash(entered);
  std::string stored;
  if (!Big5SameText(folder, defaultFolder)) {
    Global.BaseDatabasePath = opening.Uppercase ? Big5UpperCase(folder) : folder;
    stored = folder;
  } else {
    Global.BaseDatabasePath = defaultFolder;
  }
  if (context.SharedMode) {
    // Shared mode replaces the empty text with the real folder, so there the default folder is
    // stored by name too. Only the base path changes; Global.DatabasePath keeps its value.
    stored = Global.BaseDatabasePath;
    Global.DatabaseIsShared = true;
  } else {
    Global.DatabasePath = Global.BaseDatabasePath;
    // Asked after Global.DatabasePath has its new value, because the question concerns the current
    // database.
    Global.DatabaseIsShared = Global.DatabaseIsUNC = IsCurrentDatabaseUNC();
  }
  ini.Write("DatabasePath", stored);

  const std::string excel = Trim(values.ExcelExport);
  // The same ending test as in the check: a definition file is kept as typed, while a folder gets
  // its closing backslash.
  SetSettingTextOf("ExcelTableDir", EndsWithXLS(excel) ? excel : AddPathBackslash(excel));
  SetSettingTextOf("PreviewFileSpec", values.PreviewSpec);

  // Decided by the state at opening, because it determined whether the lists were filled at all. A
  // switch changed in the same dialog affects them only after a restart.
  if (!opening.EDIUseCompanyEDI) {
    Global.EDIPaths = ListFromLines(values.EDIPathLines, true, "EDI 資料夾的個數超過 ");
    Global.EDIPrograms = ListFromLines(values.EDINameLines, false, "EDI 程式名稱的個數超過 ");
  }

  // The picture folder: the default one is stored as an empty text.
  const std::string defaultImage = Big5UpperCase(DefaultImageFolder());
  const std::string image = AddPathBackslash(Trim(values.UserImagePath));
  std::string storedImage;
  // Compared in upper case, so the default folder typed in another case still counts as the
  // default and is stored as empty.
  if (!image.empty() && Big5UpperCase(image) != defaultImage) {
    Global.UserImagePath = image;
    storedImage = image;
  } else {
    Global.UserImagePath = DefaultImageFolder();
  }

  Global.VYRHostPath = AddPathBackslash(Trim(values.VYRHostPath));
  SetSettingTextOf("VYRXMLFilePath", Trim(values.VYRXMLExportPath));
  SetSettingTextOf("VYRTextFilePath", Trim(values.VYRTXTExportPath));
  Global.VYRDBDLogPath = Trim(values.VYRDBDLogPath);
  Global.PlugInPath = AddPathBackslash(Trim(values.PlugInPath));

  if (context.PlugInMode) ini.Write("PlugInPath", Global.PlugInPath);
  ini.Write("VYRHostPath", Global.VYRHostPath);
  ini.Write("UserImagePath", storedImage);
  ini.Write("ExcelTableDir", SettingTextOf("ExcelTableDir"));
  ini.Write("PreviewFileSpec", SettingTextOf("PreviewFileSpec"));
  ini.Write("VYRXMLFilePath", SettingTextOf("VYRXMLFilePath"));
  ini.Write("VYRTextFilePath", SettingTextOf("VYRTextFilePath"));
  ini.Write("VYRDBDLogPath", Global.VYRDBDLogPath);
  if (!opening.EDIUseCompanyEDI) {
    // Goes through all 32 numbers so that a shortened list leaves no old entries: with three
    // folders, EDIPath1 to EDIPath3 are written and EDIPath4 to EDIPath32 erased.
    for (int i = 1; i <= kMaxEDIEntries; ++i) {
      const std::string pathKey = "EDIPath" + std::to_string(i);
      const std::string programKey = "EDIProgram" + std::to_string(i);
      if (i <= static_cast<int>(Global.EDIPaths.size()))
        ini.Write(pathKey, Global.EDIPaths[i - 1]);
      else
        ini.Erase(pathKey);
      if (i <= static_cast<int>(Global.EDIPrograms.size()))
        ini.Write(programKey, Global.EDIPrograms[i - 1]);
      else
        ini.Erase(programKey);
    }
  }
}

void StoreSwitchesAndPrinter(const EnvironmentValues& values, const EnvironmentContext& context,
                             SystemINIBatch& ini) {
  const auto& ports = PrinterPortItems();
  const std::string port = values.PortIndex >= 0 && values.PortIndex < static_cast<int>(ports.size())
                               ? ports[values.PortIndex]
                               : std::string("LPT1:");
  SetSettingTextOf("LocalPrinterPort", port);
  const auto& rates = BaudRateItems();
  // Index 3 is 1200 itself, and an index outside the list gets the same rate.
  const int rate = values.BaudIndex >= 0 && values.BaudIndex < 3 ? rates[values.BaudIndex] : 1200;
  SetSettingNumberOf("ComBaudRate", rate);
  // This setting is a number, 1 for on and 2 for off, and is therefore left out of both switch
  // loops below.
  SetSettingNumberOf("KeyUsage", BoxOf(values, "KeyUsage") ? 1 : 2);

  // Only the running settings change here. Writing waits for the second loop, after the exclusion
  // of the two booking messages has been settled. Without the broker box its switches are skipped,
  // so the setting behind a box that is not shown keeps its value.
  for (const EnvironmentSwitch& box : EnvironmentSwitches()) {
    if ((box.Flags & esNoSetting) != 0 || std::string(box.Key) == "KeyUsage") continue;
    if ((box.Flags & esBrokerBox) != 0 && !context.HasSpecifyBrokerBox) continue;
    bool on = BoxOf(values, box.Key);
    if ((box.Flags & esOpposite) != 0) on = !on;
    SetSettingSwitchOf(StoredKey(box, context), on);
  }
  // The two booking messages exclude each other.
  if (SettingSwitchOf("UsageKZWSOXML")) SetSettingSwitchOf("UsageGTNSOXML", false);
  if (context.HasSpecifyBrokerBox) SetSettingTextOf("SpecifyBrokerBox", values.SpecifyBrokerBox);
  if (Global.SetDisplayDefaultFont) Global.DisplayDefaultFont = values.DisplayDefaultFont;
  SetSettingNumberOf("FixedColNo", values.FixedColNo >= 1 && values.FixedColNo <= 3 ? values.FixedColNo : 1);

  const int model = values.PrinterModelIndex;
  SetSettingNumberOf("PrinterModel", model >= 0 ? model : 0);
  // The offsets of all three models are stored, whichever is chosen, so changing the model later
  // finds its own set. A text that is no number becomes 0.
  for (int i = 0; i < 3; ++i) {
    SetSettingNumberOf("RealVAdjust" + std::to_string(i + 1), SettingNumberOr(values.RealVAdjust[i], 0));
    SetSettingNumberOf("RealHAdjust" + std::to_string(i + 1), SettingNumberOr(values.RealHAdjust[i], 0));
  }
  for (const auto& [key, text] :
       {std::pair<const char*, const std::string*>{"WinVAdjust", &values.WinVAdjust},
        {"WinHAdjust", &values.WinHAdjust},
        {"FaxVAdjust", &values.FaxVAdjust},
        {"FaxHAdjust", &values.FaxHAdjust},
        {"PDFCharSpacing", &values.PDFCharSpacing}})
    SetSettingNumberOf(key, SettingNumberOr(*text, 0));
  // The active offsets are the set of the printer model.
  if (model >= 0 && model <= 2) {
    // Copies from the numbered settings, so it has to follow the loop that stores them: model
    // index 1 makes RealVAdjust2 the active RealVAdjust.
    SetSettingNumberOf("RealVAdjust", SettingNumberOf("RealVAdjust" + std::to_string(model + 1)));
    SetSettingNumberOf("RealHAdjust", SettingNumberOf("RealHAdjust" + std::to_string(model + 1)));
  }
  // Rounded to whole numbers, halves away from zero: "2.5" is stored as 3.
  SetSettingNumberOf("PrinterSleepTime", std::round(SettingNumberOr(values.SleepTime, 0)));
  SetSettingNumberOf("ToWordFontSize", std::round(SettingNumberOr(values.WordFontSize, 0)));
  SetSettingTextOf("ToWordFontName", values.WordFontName);
  // An empty or unreadable number of days becomes 30. Loading fills the edit only while
  // NearDeclDays is on.
  SetSettingNumberOf("NearDeclDaysInt", SettingNumberOr(values.NearDeclDaysInt, 30));

  for (const char* key :
       {"KeyUsage",     "LocalPrinterPort", "RealVAdjust",      "RealHAdjust",    "RealVAdjust1",
        "RealVAdjust2", "RealVAdjust3",     "RealHAdjust1",     "RealHAdjust2",   "RealHAdjust3",
        "WinVAdjust",   "WinHAdjust",       "FaxVAdjust",       "FaxHAdjust",     "PDFCharSpacing",
        "PrinterModel", "ComBaudRate",      "PrinterSleepTime", "ToWordFontSize", "NearDeclDaysInt"})
    ini.WriteNumber(key, SettingNumberOf(key));
  // Has to stay after the number loop, which names the same key; the port is a text such as
  // "LPT1:".
  ini.Write("LocalPrinterPort", SettingTextOf("LocalPrinterPort"));
  ini.Write("ToWordFontName", SettingTextOf("ToWordFontName"));
  if (Global.SetDisplayDefaultFont) ini.Write("DisplayDefaultFont", Global.DisplayDefaultFont);
  ini.WriteNumber("FixedColNo", SettingNumberOf("FixedColNo"));
  if (context.HasSpecifyBrokerBox) ini.Write("SpecifyBrokerBox", SettingTextOf("SpecifyBrokerBox"));
  for (const EnvironmentSwitch& box : EnvironmentSwitches()) {
    // esDataINI switches go to VYRData.INI in StoreEnvironmentValues, and esRunningOnly ones last
    // only for the running program, so neither belongs in this file.
    if ((box.Flags & (esNoSetting | esDataINI | esRunningOnly)) != 0 || std::string(box.Key) == "KeyUsage")
      continue;
    if ((box.Flags & esBrokerBox) != 0 && !context.HasSpecifyBrokerBox) continue;
    const std::string key = StoredKey(box, context);
    ini.WriteBool(key, SettingSwitchOf(key));
  }
  double days = 1;
  // The second assignment is needed because a refused text such as "3x" leaves 3 in days. The
  // setting and its key are touched only when the rounded number differs from the current one.
  if (!ParseSettingNumber(values.CheckBackupDay, days)) days = 1;
  days = std::round(days);
  if (days != SettingNumberOf("CheckBackupDay")) {
    SetSettingNumberOf("CheckBackupDay", days);
    ini.WriteNumber("CheckBackupDay", days);
  }
}

// Gives every user of the user table without a password date today's date.
void DatePasswordsFromToday() {
  try {
    if (!MainTableExists("VYRPSW")) return;
    Query query;
    query.SetSQL("Update `VYRPSW` Set `SetDate` = :iDate Where (`SetDate` is Null)");
    // The floor drops the time of day, leaving the date alone. Users who already have a date are
    // excluded by the Where clause.
    query.ParamByName("iDate").SetValue(SQLDateValue(std::floor(CurrentClock().Now())));
    query.ExecSQL();
  } catch (const std::exception&) {
    // A failed date leaves the users to the next password change.
  }
}

}  // namespace

void StoreEnvironmentValues(const EnvironmentValues& values, const EnvironmentOpening& opening,
                            const EnvironmentContext& context) {
  // Both steps write into one batch, which is saved once before the follow-up work below begins.
  SystemINIBatch ini(Global.SystemSection);
  StoreFolders(values, opening, context, ini);
  StoreSwitchesAndPrinter(values, context, ini);
  ini.Save();

  // Uses the base folder that StoreFolders has just set, so after a change the switches go into
  // the new database folder.
  const std::string dataINI = Global.BaseDatabasePath + "VYRData.INI";
  for (const EnvironmentSwitch& box : EnvironmentSwitches())
    if ((box.Flags & esDataINI) != 0)
      WriteINIString(dataINI, "System", box.Key, SettingSwitchOf(box.Key) ? "Yes" : "No");

  if (!context.SharedMode) {
    // The data path is checked only when the folder changed apart from letter case, but the alias
    // is ensured on each store in this mode.
    if (!Big5SameText(Global.DatabasePath, AddPathBackslash(opening.DatabaseFolder)))
      CheckDataPathINI(Global.DatabasePath);
    EnsureMainAlias(Global.DatabasePath);
  }
  // A "yes to all" given to the copy question holds only until the settings change.
  ResetCopyYesToAll();
  // Only turning the switch on reads the response tables; saving again with it already on does not
  // repeat the work.
  if (!opening.AutoGetIEDate && SettingSwitchOf("AutoGetIEDate")) ReadClearanceInformation();
  if (opening.EDIUseCompanyEDI != Global.EDIUseCompanyEDI)
    ShowMessageBox("更改 [EDI 資料夾設定在公司基本資料] 設定值，\r\n需離開 VYR 再重新進入，才會生效。"_b5,
                   mtInformation, mbOK);
  if (opening.SetDBDToReadOnly != Global.SetDBDToReadOnly) {
    if (Global.SetDBDToReadOnly) {
      CreateDataFileUserLock();
    } else {
      // The lock is released as the switch that made it: with it still on.
      Global.SetDBDToReadOnly = true;
      ReleaseDataFileUserLock();
      Global.SetDBDToReadOnly = false;
    }
  }
  // While the file manager was off, the numbers typed into the headers
  // never reached the registry; a customs reply finds a declaration by it.
  if (!opening.FileManager && Global.FileManager) {
    // The message appears only when at least one registry row was filled.
    if (const int filled = FillMissingRegistryDeclNos(); filled > 0)
      ShowMessageBox(LocalizeWording("檔案管理員已由 "_b5 + std::to_string(filled) +
                                     " 個資料檔的表頭補上報單號碼等資料。"_b5),
                     mtInformation, mbOK);
  }
  // Existing users without a date would have no start for their password's age once the switch is
  // on, so they are dated from the day it is turned on.
  if (!opening.UsageAEOPassword && Global.UsageAEOPassword) DatePasswordsFromToday();
  if (context.PlugInMode) SetupPlugInFolders();
  // Called on each store, not only after a change, and with the switch inverted: the hook gets
  // true when automatic time setting is off.
  if (TimeCorrectionMark()) TimeCorrectionMark()(!SettingSwitchOf("AutoSetUTCTime"));
}

void MoveSecretsOutOfSystemINI() {
  // The keys are listed from this loaded copy, so writes made during the loop do not disturb the
  // walk through them.
  const IniFile ini(SystemINIPath());
  for (const std::string& key : ini.Keys(Global.SystemSection)) {
    if (!IsSecretSettingKey(key)) continue;
    const std::string value = ini.ReadValue(Global.SystemSection, key);
    // An empty entry is only read, so that it does not go in as a new, empty secret; a non-empty
    // one is handed on for storing.
    if (value.empty())
      ReadSecretSetting(key);
    else
      WriteSecretSetting(key, value);
  }
}

void ViewSystemINI(bool supervisor) {
  // Runs before the editor so that secret values are moved before the text is shown, and again
  // afterwards for secret keys that were typed in.
  MoveSecretsOutOfSystemINI();
  std::string path = SystemINIPath();
  EditTextFileDialog(path, true, "編輯系統環境設定檔"_b5, 1214, !supervisor);
  MoveSecretsOutOfSystemINI();
}

}  // namespace vyr
