/*
 * Takes a start from the folder checks through recovery, structure and column steps to the flags
 * that describe the finished structure. RunStartupUpgrade makes one TInitialFrm, whose pass_
 * carries the database, its kind and the failure flag from step to step. The full pass runs only
 * when the recorded date sorts below this build's key, and an error during it withholds the new
 * date, so that it is due again. The flags in Global are set late because they are read from the
 * tables as the earlier steps left them.
 */
#include "shell/upgrade/StartupUpgrade.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/dates/DateFormats.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/NetworkPaths.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SystemNames.h"
#include "common/tables/IsoCodeTables.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/StructureLock.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/CatalogueUpgrade.h"
#include "shell/upgrade/ColumnUpgrades.h"
#include "shell/upgrade/FirstStart.h"
#include "shell/upgrade/KeyUpgrades.h"
#include "shell/upgrade/NewTables.h"
#include "shell/upgrade/TableRebuilds.h"
#include "shell/upgrade/TableSwap.h"
#include "shell/upgrade/UpgradeHooks.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The maker's own company name; its first 8 bytes mark the maker's site.
const std::string& MakerCompanyName() {
  static const std::string name = "維宇資訊股份有限公司"_b5;
  return name;
}

std::string SettingText(const char* key) { return ReadSystemINI("System", key); }

char ModeLetter(bool shared) { return shared ? 'M' : 'P'; }

// The recorded pass date, empty when it was recorded for the other database kind.
std::string RecordedPassDate(bool shared) {
  // The last character tells the database kind: 20230620M was recorded on a shared database,
  // 20230620P on a local one. A date with the other letter comes back empty, which sorts below
  // every key and so makes the pass due.
  std::string date = SettingText("LastUpgradeDate");
  if (date.empty() || date.back() != ModeLetter(shared)) date.clear();
  return date;
}

// Key and recorded date have the same form, so comparing them as strings orders them by date:
// 20230619M is below 20230620M, while 20230620M itself is not and needs no pass.
std::string PassDateKey(bool shared) { return std::string(kUpgradeDateKey) + ModeLetter(shared); }

// Sets the flag to whether the table's VANID column is exactly 10 wide; a
// table or column that cannot be read leaves it as it was.
void SetWideVanIdFlag(UpgradePass& pass, const char* table, bool& flag) {
  // The probe works on a copy, so that a failure it may note does not reach the caller's pass.
  UpgradePass quiet = pass;
  const auto columns = OpenForProbe(quiet, table);
  if (!columns) return;
  if (const FieldDef* vanId = ProbeColumn(*columns, "VANID"))
    flag = vanId->Kind == FieldKind::String && vanId->Size == 10;
}

// A DbError counts as absence, so a flag set from this becomes false instead of the error ending
// the start.
bool TableIsThere(Database& db, const char* table) {
  try {
    return db.TableExists(table);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

bool RunStartupUpgrade() {
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
  } catch (const std::exception&) {
  }
  // Only server mode gives up here. In the other modes the missing database may be a matter of the
  // folder, which CheckStartupFolders lets the user change.
  if (!db && Global.DatabaseMode == 1) {
    ShowMessageBox("連接不上 MySQL 主機 !"_b5, mtError, mbOK);
    return false;
  }
  bool result = false;
  try {
    TInitialFrm form;
    result = form.RunUpgrade();
  } catch (const UpgradeAborted&) {
    return false;
  }
  Global.RepSpecExists = db && TableIsThere(*db, "RepSpec");
  return result;
}

void TInitialFrm::LocalizeProgramFolders() {
  if (Global.LocaleCountryCode != "86") return;
  auto rename = [](const std::string& folder, const std::string& name) {
    // A name that the wording leaves unchanged is skipped. The error code keeps a failed rename
    // from throwing, so the folder then simply keeps its old name.
    const std::string to = LocalizeWording(name);
    std::error_code error;
    if (to != name && FolderExists(folder + name))
      std::filesystem::rename(ToFsPath(folder + name), ToFsPath(folder + to), error);
  };
  // The user's own folders; the program folder is never renamed into.
  for (const char* name : {"進口", "出口", "備份資料夾"}) rename(UserDataFolder(), Utf8ToBig5(name));
  const std::string weekdays = UserDataFolder() + "Database" + kPathDelim;
  for (const char* name : {"週日", "週一", "週二", "週三", "週四", "週五", "週六"})
    rename(weekdays, Utf8ToBig5(name));
}

int TInitialFrm::AskForFolder(const std::string& message, const std::string& path, std::string& suggestion) {
  const int answer =
      ShowMessageBox("[" + path + "]\r\n" + message + "\r\n\r\n" + "要重試請按 [重試]。"_b5 + "\r\n" +
                         "要改成 ["_b5 + suggestion + "] 請按 [是]。"_b5 + "\r\n" +
                         "要重選資料夾請按 [確定]。"_b5 + "\r\n" + "要放棄執行請按 [取消]。"_b5,
                     mtError, mbYes | mbOK | mbCancel | mbRetry);
  // Only OK goes on to choose a folder. Yes returns with the suggestion as it was given, Retry and
  // Cancel without any use of it.
  if (answer != mrOk) return answer;
  SaveDialogRequest request;
  request.Title = "選擇資料夾"_b5;
  // The save dialog serves as a folder picker: this text fills the file name so that the user can
  // save at once, and only the parent folder of the result is used.
  request.FileName = "選擇資料夾後直接按存檔"_b5;
  request.InitialFolder = UserDataFolder();
  request.PromptOverwrite = false;
  request.PathMustExist = true;
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return mrCancel;
  suggestion = AddPathBackslash(FromFsPath(ToFsPath(chosen).parent_path()));
  return mrYes;
}

// Each check is a loop that tests, asks and tests again, so an answer is never taken on trust and
// only giving up leaves with false. The order matters: the database folder must be found before an
// empty database can be filled, and filling it makes the Company table and logo that the later
// checks look for.
bool TInitialFrm::CheckStartupFolders() {
  const bool local = Global.DatabaseMode != 1;
  // The folders suggested are the user's own; the program's Image folder is
  // only read for the logo.
  const std::string userDatabase = ApplyUpperCaseOption(UserDataFolder() + "Database" + kPathDelim);
  const std::string userImage = UserDataFolder() + "Image" + kPathDelim;
  const std::string programImage = Global.ProgramPath + "Image" + kPathDelim;
  // A folder question: false when the user gave up (the application is then
  // told to end).
  auto ask = [&](const std::string& message, const std::string& path, std::string suggestion,
                 const std::function<void(const std::string&)>& use) {
    // The suggestion is this lambda's own copy. A folder picked in one round does not replace the
    // default offered in the next.
    const int answer = AskForFolder(message, path, suggestion);
    // Retry changes nothing and lets the caller's loop test the same path again, for instance
    // after a drive was connected.
    if (answer == mrRetry) return true;
    if (answer == mrYes) {
      use(suggestion);
      return true;
    }
    TerminateApplication();
    return false;
  };
  auto useDatabaseFolder = [](const std::string& folder) {
    Global.DatabasePath = AddPathBackslash(folder);
    // The alias and the UNC flag follow only a folder that exists. For any other the path alone
    // changes, and the loop that asked tests it again.
    if (FolderExists(Global.DatabasePath)) {
      Global.DatabaseIsUNC = IsCurrentDatabaseUNC();
      EnsureMainAlias(Global.DatabasePath);
    }
  };
  while (local && !FolderExists(Global.DatabasePath))
    if (!ask("找不到資料庫資料夾 !"_b5, Global.DatabasePath, userDatabase, useDatabaseFolder)) return false;
  // The program ships no database: the first start makes it.
  try {
    // An error here is not reported at this point. On a local database the Company check below
    // then fails and puts the question to the user.
    if (auto db = FindDatabase(""); db) {
      if (IsEmptyDatabase(*db)) PrepareEmptyDatabase(*db);
      // A database of the program (it has its company table) gets the code
      // tables catalogued since it was made, and its empty international
      // code lists are filled from the iso-codes package.
      if (db->TableExists("Company")) PrepareCustomsCodeTables(*db);
    }
  } catch (const std::exception&) {
  }
  // The user's own picture folder is made, not asked for.
  if (!FolderExists(Global.UserImagePath) && AddPathBackslash(Global.UserImagePath) == userImage) {
    // A failure needs no handling of its own, since the loop below finds the folder still missing
    // and asks.
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(Global.UserImagePath), error);
  }
  while (!FolderExists(Global.UserImagePath))
    if (!ask("找不到圖庫資料夾 !"_b5, Global.UserImagePath, userImage,
             [](const std::string& folder) { Global.UserImagePath = AddPathBackslash(folder); }))
      return false;
  auto companyThere = [] {
    try {
      return FindDatabase("")->TableExists("Company");
    } catch (const std::exception&) {
      return false;
    }
  };
  while (local && !companyThere())
    if (!ask("找不到公司基本資料檔 !\r\n\r\n請確定您的資料庫位置是否正確，"_b5,
             Global.DatabasePath + "Company.DB", userDatabase, useDatabaseFolder))
      return false;
  const std::string logo = Global.LogoName + ".BMP";
  // The program's copy is used only when the user's folder has no logo, so a picture the firm put
  // there is never overwritten. A failed copy shows up in the loop below as a missing file.
  if (!LocalFileExists(Global.UserImagePath + logo) && LocalFileExists(programImage + logo)) {
    std::error_code error;
    std::filesystem::copy_file(ToFsPath(programImage + logo), ToFsPath(Global.UserImagePath + logo),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  while (!LocalFileExists(Global.UserImagePath + logo))
    if (!ask("找不到基本圖形檔 !\r\n\r\n請確定您的圖庫位置是否正確。"_b5, Global.UserImagePath + logo,
             userImage, [](const std::string& folder) { Global.UserImagePath = AddPathBackslash(folder); }))
      return false;
  return true;
}

void TInitialFrm::ComputeSiteFlags() {
  try {
    const std::string name = GetCompanyName();
    // The first 8 bytes are four Big5 characters of two bytes each; whatever follows them in the
    // name does not matter.
    Global.MakerSite = name.size() >= 8 && name.compare(0, 8, MakerCompanyName(), 0, 8) == 0;
    // This flag is only ever switched on here. A value already true stays, and so does the old
    // value when the name cannot be read.
    if (!Global.DesignPartnerSite)
      Global.DesignPartnerSite = name.starts_with("Wexby") || name.starts_with("Pellor");
  } catch (const std::exception&) {
    Global.MakerSite = false;
  }
}

void TInitialFrm::RunEveryStartChecks() {
  for (const char* table : {"FileMgr", "FileXRep", "X000Base", "EDIBase", "VYRPSW", "Transfer"})
    CheckTableColumns(pass_, table);
  if (pass_.Shared && IsYesKeyOn(SettingText("FileBakByYear"))) {
    // With yearly archives only the last table of the list is checked at every start; RunFullPass
    // checks them all.
    const std::vector<std::string> years = YearArchiveTables(*pass_.Db);
    if (!years.empty()) CheckTableColumns(pass_, years.back());
  } else {
    CheckTableColumns(pass_, "FileBak");
  }
}

void TInitialFrm::AlignRegistryArchives(bool byYear) {
  if (byYear) {
    for (const std::string& year : YearArchiveTables(*pass_.Db)) {
      // The two calls run in opposite directions, so registry and archive each receive the columns
      // the other has.
      AlignTableColumns(pass_, "FileMgr", *pass_.Db, year);
      AlignTableColumns(pass_, year, *pass_.Db, "FileMgr");
    }
  } else if (pass_.Db->TableExists("FileBak")) {
    AlignTableColumns(pass_, "FileMgr", *pass_.Db, "FileBak");
    AlignTableColumns(pass_, "FileBak", *pass_.Db, "FileMgr");
  }
  // The repair copies exist for local databases only and are aligned one way, from the registry.
  // Coming last, they also get columns the registry has just taken from FileBak.
  if (!pass_.Shared && FolderExists(RepairFolder(pass_))) {
    auto repair = FindDatabase(RepairFolder(pass_));
    for (const char* target : {"FileMgr", "FileBak"})
      if (repair->TableExists(target)) AlignTableColumns(pass_, "FileMgr", *repair, target);
  }
}

void TInitialFrm::RunFullPass(int minExpMsgColumns) {
  // Errors noted earlier in this start are cleared, so that only the steps of this pass decide
  // whether its date is recorded.
  pass_.Failed = false;
  const bool byYear = pass_.Shared && IsYesKeyOn(SettingText("FileBakByYear"));
  const std::vector<std::string> years = byYear ? YearArchiveTables(*pass_.Db) : std::vector<std::string>{};
  for (const std::string& year : years) CheckTableColumns(pass_, year);
  for (const char* table :
       {"X102Base", "X402Base", "X901Base", "X902Base", "XS01Base", "XS02Base", "X101_12",  "XFTPID",
        "ExpMsg",   "Recovery", "CCCode2d", "FileSpec", "Company",  "TWCO",     "X101TWCO", "UNCO",
        "ECFAUnit", "ExpApp",   "CurrPool", "CB21",     "CB22",     "DXFTPID"})
    CheckTableColumns(pass_, table);
  UpgradeCCCodeKey(pass_);
  UpgradeXFTPIDKey(pass_);
  if (IsYesKeyOn(SettingText("AutoUpgradeTable"))) RunTableRebuilds(pass_, minExpMsgColumns);
  AddColumnIfMissing(pass_, *pass_.Db, "TWCO", ColumnFromTypeText("IDNo", "varChar(8)"));
  AlignRegistryArchives(byYear);
  // Leaving before the date is written keeps the pass due, so every step above must bear being run
  // again on tables it has already changed.
  if (pass_.Failed) return;
  // The date is the day of the run, not the build's key, with the letter that RecordedPassDate
  // checks.
  const std::string date = FormatDateTimeGeneral("yyyymmdd", Now()) + ModeLetter(pass_.Shared);
  WriteSystemINI("System", "LastUpgradeDate", date, true);
}

void TInitialFrm::RecordOptionalTables() {
  const struct {
    const char* Table;
    bool* Flag;
  } vanTables[] = {{"TWCO", &Global.TWCOHasVanId},         {"UNCO", &Global.UNCOHasVanId},
                   {"Customer", &Global.CustomerHasVanId}, {"Goods", &Global.GoodsHasVanId},
                   {"Company", &Global.CompanyHasVanId},   {"VYRPSW", &Global.VYRPSWHasVanId},
                   {"Transfer", &Global.TransferHasVanId}, {"EMailFTP", &Global.EMailFTPHasVanId},
                   {"EmailLog", &Global.EmailLogHasVanId}};
  // A table that cannot be probed or has no VANID keeps its flag's earlier value; a VANID of
  // another width sets the flag to false.
  for (const auto& table : vanTables) SetWideVanIdFlag(pass_, table.Table, *table.Flag);
  {
    UpgradePass quiet = pass_;
    if (const auto columns = OpenForProbe(quiet, "EMailFTP"))
      if (const FieldDef* address = ProbeColumn(*columns, "Address"))
        Global.EMailFTPAddressWidth = address->Size;
  }
  LoadTariffRules();
  Database& db = *pass_.Db;
  // A table made now gets the columns and key of this build at once, not
  // only at the next start's pass.
  if (!TableIsThere(db, "XFTPID") && CreateXFTPIDTable(pass_)) {
    // Errors in finishing the new table stay in this copy and do not mark the pass itself.
    UpgradePass fresh = pass_;
    CheckTableColumns(fresh, "XFTPID");
    UpgradeXFTPIDKey(fresh);
  }
  if (!TableIsThere(db, "VRDisk")) CreateVRDiskTable(pass_);
  Global.HasCCC2StatTable = TableIsThere(db, "CCC2Stat");
  if (!TableIsThere(db, "LoginSNo")) CreateLoginSNoTable(pass_);
  // Asked again after the attempt to create it, so one test covers a table that was there, one
  // just made and one that could not be made.
  Global.HasLoginSNoTable = TableIsThere(db, "LoginSNo");
  Global.HasASKPageTable = TableIsThere(db, "ASKPage");
  Global.HasCCCode2dTable = TableIsThere(db, "CCCode2d");
  Global.HasGTMIDPSWTable = TableIsThere(db, "GTMIDPSW");
  Global.HasX601Son1Table = TableIsThere(db, "X601Son1");
  Global.HasX601Son2Table = TableIsThere(db, "X601Son2");
  CreateCustomsReplyTables(pass_);
}

// The order of the steps carries the logic: the lock comes before the first one that may create
// tables, recovery before anything reads them, and the flags after the last column was added.
// False comes only from the folder checks.
bool TInitialFrm::RunUpgrade() {
  LocalizeProgramFolders();
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) ClearWorkFileSlot(slot);
  // Of several workstations starting at once on one database, one makes or
  // upgrades its tables at a time; the next finds them done.
  std::unique_ptr<StructureLock> structureLock;
  if (Global.DatabaseMode == 1 || FolderExists(Global.DatabasePath)) {
    try {
      // The lock is held until this method returns, so it also covers the filling of an empty
      // database in CheckStartupFolders. On a DbError the start goes on without it.
      structureLock = std::make_unique<StructureLock>(*FindDatabase(""));
    } catch (const DbError&) {
    }
  }
  if (!CheckStartupFolders()) return false;
  if (Global.ExportDBaseOff) return true;
  EnsureMainAlias(Global.DatabasePath);
  try {
    pass_.Db = FindDatabase("");
  } catch (const std::exception&) {
    // Without a database there is nothing to upgrade, yet the start is not refused.
    return true;
  }
  pass_.Shared = pass_.Db->IsShared();
  pass_.DatabaseFolder = pass_.Shared ? std::string() : Global.DatabasePath;
  // The number is only handed through RunFullPass to RunTableRebuilds, which runs when the
  // AutoUpgradeTable setting is on.
  const int minExpMsgColumns = LocalFileExists(Global.ProgramPath + "VYRT.EXE") ? 5 : 4;
  ComputeSiteFlags();
  try {
    // A rebuild that a crash cut short is put right before anything reads the table.
    RecoverInterruptedRebuilds(*pass_.Db);
  } catch (const std::exception&) {
    pass_.Failed = true;
  }
  // Before the column rules, so that the flags they leave describe the
  // structure this start ends with.
  BringCataloguedStructure(pass_);
  RunEveryStartChecks();
  const std::string key = PassDateKey(pass_.Shared);
  if (RecordedPassDate(pass_.Shared) < key && Global.MainWindowReady) RunFullPass(minExpMsgColumns);
  // Every start, whatever the pass date: the columns a later build
  // catalogued, before the flags below are read from the structure. The
  // registry's archives follow the registry's new columns at once.
  const std::vector<std::string> added = BringCataloguedColumns(pass_);
  // The search text has a leading blank and a closing dot, so a longer table name that merely
  // contains FileMgr does not match. It relies on the log lines writing a blank before
  // table.column; other wording would leave the archives without the new columns until the next
  // full pass.
  if (std::any_of(added.begin(), added.end(),
                  [](const std::string& line) { return line.find(" FileMgr.") != std::string::npos; })) {
    AlignRegistryArchives(pass_.Shared && IsYesKeyOn(SettingText("FileBakByYear")));
  }
  if (Global.MainWindowReady) {
    RecordOptionalTables();
    if (RecordedPassDate(pass_.Shared) < key) UpgradeX101ContactColumns(pass_);
  }
  return true;
}

}  // namespace vyr
