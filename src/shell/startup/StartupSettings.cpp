#include "shell/startup/StartupSettings.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/forms/DataSetHelpers.h"
#include "common/messages/SingleWindowCodes.h"
#include "common/messages/XNoMapFields.h"
#include "common/printing/RawPrinting.h"
#include "common/system/NetworkPaths.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "shell/startup/SettingKeys.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {

namespace {

// Whether the main database has every table; an error leaves the answer open.
bool TablesPresent(std::initializer_list<const char*> tables, bool& present) {
  try {
    auto database = FindDatabase(MainDatabaseName());
    present = true;
    for (const char* table : tables) present = present && database->TableExists(table);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A feature stays on only while its tables are in the database.
void SwitchOffFeaturesWithoutTables() {
  static const struct {
    const char* Switch;
    std::initializer_list<const char*> Tables;
  } kFeatures[] = {
      {"DoSeaCargo", {"XS01Base", "XS02Base"}},
      {"DoSVTPolicy", {"si_cpi", "si_scac"}},
      {"DoKOVAPolicy", {"KovaGoods", "KovaTerms"}},
      {"DoHVMRPolicy", {"HVGoods", "HVByWay"}},
  };
  for (const auto& feature : kFeatures) {
    const SystemSettingKey* key = FindSettingKey(feature.Switch);
    bool present = false;
    if (key != nullptr && SettingSwitch(*key) && TablesPresent(feature.Tables, present) && !present)
      SetSettingSwitch(*key, false);
  }
}

// The program-wide values that the settings carry into a fresh data file.
void KeepUnderlineDefaults() {
  Global.DefaultPrintUnderLine = Global.PrintUnderLine;
  Global.DefaultBigBPrintUnderline = Global.BigBPrintUnderline;
  Global.DefaultUnderLineKeepPos = Global.UnderLineKeepPos;
}

// What the other subsystems take from the database and the settings once
// the settings are read: the customs rule dates, the field map of the
// trade-facilitation messages, the registry's optional columns, the raw
// printer ports, the tariff rules and whether report layouts are stored.
// The message kind of a declaration type from the code table VYR111 of the
// main database; empty without the table or the type.
std::string LookUpDeclTypeKind(const std::string& declType) {
  if (!DbTableExists("VYR111")) return {};
  Query query;
  query.SetSQL("Select `Type` From `VYR111` Where `Code` = :iCode");
  query.ParamByName("iCode").SetAsString(declType);
  query.Open();
  if (query.IsEmpty()) return {};
  query.First();
  return Trim(query.FieldByName("Type").AsString());
}

void PrepareProgramWideValues() {
  Global.PermitRuleSwitch = Today() >= EncodeDate(2023, 7, 3);
  Global.XNoMap2Found = AddXNoMap2DeclItemRow();
  LoadETradeFieldNumbers();
  Global.RepSpecExists = DbTableExists("RepSpec");
  DetectRegistryColumns();
  ReadRawPortSettings();
  LoadTariffRules();
  InstallDeclTypeKindLookup(LookUpDeclTypeKind);
}

}  // namespace

std::string DefaultDatabaseFolder() { return UserDataFolder() + "Database" + kPathDelim; }
// The user's pictures (the logo among them) live with the user's data; the
// program's own Image folder is only read.
std::string DefaultImageFolder() { return UserDataFolder() + "Image" + kPathDelim; }

std::string DefaultHostFolder(const std::string& databaseFolder) {
  std::string text = databaseFolder;
  while (!text.empty() && text.back() == kPathDelim) text.pop_back();
  const std::size_t slash = text.find_last_of(kPathDelim);
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

void LoadStartupSettings() {
  ApplySettingStartValues();
  ApplyColorStartValues();
  const std::string path = LocateINIFile("VYR");
  if (!LocalFileExists(path)) {
    Global.DatabasePath = Global.BaseDatabasePath = DefaultDatabaseFolder();
    Global.UserImagePath = DefaultImageFolder();
    Global.VYRHostPath = DefaultHostFolder(Global.DatabasePath);
    KeepUnderlineDefaults();
    if (!FolderExists(Global.DatabasePath)) return;
    Global.DatabaseIsShared = Global.DatabaseIsUNC = IsCurrentDatabaseUNC();
    Global.DatabaseNetControlFolder =
        !Global.NetFileDir.empty() ? Global.NetFileDir : (Global.DatabaseIsShared ? Global.DatabasePath : "");
    PrepareProgramWideValues();
    return;
  }
  ReadSystemSettings(path, false);
  const std::string shared = Global.BaseDatabasePath + "VYRNet.INI";
  if (LocalFileExists(shared)) ReadSystemSettings(shared, true);
  KeepUnderlineDefaults();
  // Without a database to query the feature switches stay as the files set them.
  if (!Global.ExportDBaseOff) SwitchOffFeaturesWithoutTables();
  PrepareProgramWideValues();
}

}  // namespace vyr
