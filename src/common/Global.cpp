/*
 * Holds the one program-wide state and puts it into its start values. InitialGlobalState builds a
 * complete state from the member defaults, the sea edition and an empty login; the same function
 * serves static initialisation and every reset. After a reset the paths are empty again, so
 * SetUpProgramPaths has to follow, as it does in main. The remaining functions change one part of
 * the state or read a settings value.
 */
#include "common/Global.h"

#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/EditRights.h"
#include "common/files/XmlTableCarry.h"
#include "common/forms/EditorScreenModes.h"
#include "common/system/SessionPassword.h"
#include "platform/db/ServerOutage.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

const char* const kSystemChineseName = "報關作業系統";

std::string FolderOf(const std::string& file) {
  const auto slash = file.find_last_of(kPathDelim);
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string SettingValue(const std::string& value) {
  std::string text = value;
  // The cut comes before trimming, so blanks in front of the comment go too: " yes ; note" gives
  // "YES".
  if (const auto semicolon = text.find(';'); semicolon != std::string::npos) text.resize(semicolon);
  return Big5UpperCase(Trim(text));
}

void SetEdition(GlobalState& g, bool airEdition) {
  g.AirEdition = airEdition;
  g.SeaEdition = !airEdition;
  g.ProductShortName = "VYR";
  // Set before the file name and the title, which are built from it.
  g.EditionCode = airEdition ? "DAZU" : "VYR";
  g.ProgramFileName = g.EditionCode + ".EXE";
  g.ProductTitle = g.EditionCode + " " + Utf8ToBig5(kSystemChineseName);
  if (airEdition) g.ProductTitle += "(空運)"_b5;
  // The air edition keeps its settings in sections of its own, such as "Air_Default" beside
  // "Default".
  const std::string prefix = airEdition ? "Air_" : "";
  g.DefaultSectionName = prefix + "Default";
  g.ImportSectionName = prefix + "進口"_b5;
  g.ExportSectionName = prefix + "出口"_b5;
}

void ClearLogin(GlobalState& g) {
  g.LoginID.clear();
  // The password lives outside GlobalState, so replacing the state would not clear it; each call
  // of this function does, whichever state it is given.
  SessionPassword().clear();
  // Needs WindowsUserName to be filled already. In a fresh state that is empty and so is the
  // operator name, until ResetLoginState runs after the name is known.
  g.OPName = std::string(Big5SafeHead(g.WindowsUserName, 8));
  g.Supervisor = g.CanUpdate = g.CanUpdateEDI = g.CanDelete = g.CanAgent = false;
  g.CanDBMgr = g.CanDBase = g.CanTable = g.CanLIB = g.CanDTX = false;
  g.CanPrint = g.CanPrintDB = g.CanEDI = g.CanExport = g.CanImport = g.CanHelp = false;
  g.TeamStr.clear();
  g.VANID.clear();
  g.TeamOperatorNames.clear();
  g.TeamOperatorSQL.clear();
  g.TeamOperatorFilter.clear();
}

GlobalState InitialGlobalState() {
  GlobalState g;
  g.CompanyName = "VYR";
  g.LogoName = "VYRLOGO";
  g.SystemSection = "System";
  g.AliasName = "VYR";
  g.DefaultFontName = "細明體"_b5;
  g.TabStopPatterns = {"^_    ^_    ^_     ^__     ^____", "^_  ^_  ^_", "^__  ^_  ^_", "^_  ^_  ^_  ^_  ^_",
                       "^__  ^_  ^_  ^_  ^_"};
  g.DateFormatText = "eee/mm/dd";
  g.PowerOfAttorneyLabel = "長期委任書編號："_b5;
  SetEdition(g, false);
  ClearLogin(g);
  return g;
}

}  // namespace

// Runs before main, so nothing called from InitialGlobalState may depend on a global of another
// file that is itself initialised at run time.
GlobalState Global = InitialGlobalState();

void ResetGlobalState() {
  Global = InitialGlobalState();
  // These records are kept outside Global and would otherwise survive the reset and describe data
  // files and servers of the earlier state.
  ForgetAllSlotUserLocks();
  ForgetSlotHolds();
  ForgetDataFileStamps();
  ForgetServerOutages();
  ForgetEditorScreenModes();
  ForgetCarriedXmlTableSettings();
}

void ApplyEdition(bool airEdition) { SetEdition(Global, airEdition); }

void SetUpProgramPaths(const std::string& executableFile) {
  Global.ProgramPath = FolderOf(executableFile);
  Global.WindowsPath = UserConfigFolder();
  Global.DatabasePath = UserDataFolder() + "Database" + kPathDelim;
  // All three database paths start on the same folder; the settings may later move them apart.
  Global.BaseDatabasePath = Global.DatabasePath;
  Global.UserImagePath = UserDataFolder() + "Image" + kPathDelim;
  Global.VYRHostPath = Global.BaseDatabasePath;
}

void ResetLoginState() { ClearLogin(Global); }

bool IsMainlandMode() { return Global.LocaleCountryCode == "86"; }

bool IsYesKeyOn(const std::string& value) { return SettingValue(value) == "YES"; }

// An empty or misspelt value leaves a No-key on, whereas IsYesKeyOn reads the same value as off.
bool IsNoKeyOn(const std::string& value) { return SettingValue(value) != "NO"; }

}  // namespace vyr
