/*
 * Saves parts of the program-wide state as INI keys, either in the system settings file or in the
 * Option text of the user's VYRPSW row. SaveUserSettings drives it: OpenUserRow decides the
 * target, WriteModeKeys changes the keys of one mode, and StoreInUserRow puts the complete text
 * back into the row. Apart from the arguments a, b and c, the values come from Global, so they
 * must be set there before saving.
 */
#include "common/system/UserSettings.h"

#include <cstdio>
#include <memory>

#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Key text and member pointer come from one name and cannot drift apart. Renaming a GlobalState
// colour therefore also renames its key, and values stored under the old key are no longer found
// by the new one.
#define VYR_COLOR(name) \
  ColorSetting { #name, &GlobalState::name }
// The size has to match the entries, here and in the header. One entry too many does not compile;
// one too few leaves a last element with a null Key and member pointer, which the usColors loop
// would then use.
const std::array<ColorSetting, 42> kColorSettings = {
    VYR_COLOR(BodyFixGridColor),     VYR_COLOR(BodyDataGridColor),    VYR_COLOR(BodyFormGridColor),
    VYR_COLOR(BodyDataTitleColor),   VYR_COLOR(BodyFormTitleColor),   VYR_COLOR(BodyReadOnlyColor),
    VYR_COLOR(BodyHasItemNoColor),   VYR_COLOR(BodyItemDataColor),    VYR_COLOR(BodyEmptyDataColor),
    VYR_COLOR(BodyBaseColor),        VYR_COLOR(BodyBoxColor),         VYR_COLOR(BodyButtonColor),
    VYR_COLOR(BodyMarkColor),        VYR_COLOR(BodyIsMColor),         VYR_COLOR(EntryDataTitleColor),
    VYR_COLOR(EntryFormTitleColor),  VYR_COLOR(EntryReadOnlyColor),   VYR_COLOR(EntryIndicatorColor),
    VYR_COLOR(EntryDataGridColor),   VYR_COLOR(EntryFormGridColor),   VYR_COLOR(EntryDataMemoColor),
    VYR_COLOR(EntryBaseColor),       VYR_COLOR(EntryBoxColor),        VYR_COLOR(EntryButtonColor),
    VYR_COLOR(EntryIsMColor),        VYR_COLOR(SysBackColor),         VYR_COLOR(SysHintColor),
    VYR_COLOR(SysPanelColor),        VYR_COLOR(SysEditColor),         VYR_COLOR(SysGridDoneColor),
    VYR_COLOR(SysGridTitleColor),    VYR_COLOR(MainBackColor),        VYR_COLOR(MainMasterPanelColor),
    VYR_COLOR(MainSelectedBtnColor), VYR_COLOR(MainSelectedFNTColor), VYR_COLOR(MainMasterBtnColor),
    VYR_COLOR(MainMasterFNTColor),   VYR_COLOR(MainBottomPanelColor), VYR_COLOR(MainTitleFontColor),
    VYR_COLOR(MainIETitleFontColor), VYR_COLOR(MainReadOnlyColor),    VYR_COLOR(MainBelongToColor),
};
#undef VYR_COLOR

namespace {

constexpr const char* kUserTable = "VYRPSW";
constexpr std::size_t kLoginIdLength = 8;

std::string SettingQuoted(const std::string& text) { return "\"" + text + "\""; }

void WriteModeKeys(IniFile& ini, int mode, const std::string& a, const std::string& b, const std::string& c) {
  const std::string& defaults = Global.DefaultSectionName;
  switch (mode) {
    case usWorkDefaults: {
      ini.WriteValue(defaults, "IEType", Global.IEType);
      ini.WriteValue(defaults, "DefaultTable", Global.DefaultTable);
      ini.WriteValue(defaults, "DefaultDataPath", Global.DefaultDataPath);
      ini.WriteValue(defaults, "DefaultDataName", Global.DefaultDataName);
      // An empty format is written as the word null, so the key does not stand empty.
      ini.WriteValue(defaults, "NewFileFormat", Global.NewFileFormat.empty() ? "null" : Global.NewFileFormat);
      ini.WriteValue(defaults, "NewFileMode", Global.NewFileMode);
      // The table, name and path are written a second time into a section for the kind of work, so
      // import and export each keep their own last values. With IEType "E" they go to the export
      // section; a type other than "I" or "E" writes them to the default section again.
      std::string work = defaults;
      if (Global.IEType == "I") work = LocalizeWording(Global.ImportSectionName);
      if (Global.IEType == "E") work = LocalizeWording(Global.ExportSectionName);
      ini.WriteValue(work, "DefaultTable", Global.DefaultTable);
      ini.WriteValue(work, "DefaultDataName", Global.DefaultDataName);
      ini.WriteValue(work, "DefaultDataPath", Global.DefaultDataPath);
      // An empty class name leaves the key as it was, instead of blanking it.
      if (!Global.EditFormClass.empty()) ini.WriteValue(work, "EditFormClass", Global.EditFormClass);
      ini.WriteValue(work, "WorkFormNo", std::to_string(Global.WorkFormNo));
      break;
    }
    case usWorkFormNo: ini.WriteValue(defaults, "WorkFormNo", std::to_string(Global.WorkFormNo)); break;
    case usTextTransfer:
      ini.WriteValue(defaults, "TXTransfer", a);
      ini.WriteValue(defaults, "TXDataPath", b);
      break;
    case usParadoxTransfer:
      ini.WriteValue(defaults, "PXTableName", a);
      ini.WriteValue(defaults, "PXTransfer", b);
      ini.WriteValue(defaults, "PXDataPath", c);
      break;
    case usDBaseTransfer:
      ini.WriteValue(defaults, "KXTableName", a);
      ini.WriteValue(defaults, "KXTransfer", b);
      ini.WriteValue(defaults, "KXDataPath", c);
      break;
    case usNamedKey: ini.WriteValue(defaults, a, b); break;
    case usColors:
      ini.WriteValue("VYRColor", "Defined", "Yes");
      for (const auto& color : kColorSettings)
        ini.WriteValue("VYRColor", color.Key, ColorSettingText(Global.*color.Value));
      break;
    case usSecondaryFiles:
      // Slot 0 is not written; slot 1 becomes File1, and so on. An empty slot still writes its
      // key, with an empty value, which clears a file remembered there earlier.
      for (int n = 1; n < kWorkFileSlotCount; ++n)
        ini.WriteValue("VYR2ndFile", "File" + std::to_string(n), SecondaryFileLine(Global.WorkFileSlots[n]));
      break;
    default: break;
  }
}

}  // namespace

std::unique_ptr<Table> OpenUserRow() {
  // UserTableFailed works as a latch: once it is set, this returns at once and the table is not
  // tried again while the flag stays on.
  if (!Global.PasswordSystem || Global.UserTableFailed) return nullptr;
  try {
    auto users = std::make_unique<Table>(kUserTable);
    if (!users->Exists()) return nullptr;
    // The filter is in place before the table opens, so Locate finds the login only among the rows
    // of the current VAN id. A supervisor searches all rows.
    if (Global.UserTableExists && !Global.Supervisor) {
      users->SetFilter("[VANID] = :VANID", {{"VANID", Variant(Global.VANID)}});
      users->SetFiltered(true);
    }
    users->Open();
    // An identity of 9 or more characters is turned away before the search. SaveUserSettings then
    // writes to the system settings file, as it does for each nullptr.
    if (Global.LoginID.size() > kLoginIdLength || !users->Locate("ID", {Variant(Global.LoginID)}))
      return nullptr;
    return users;
  } catch (const DbError& error) {
    // A missing connection may come back, so it does not set the latch and the next call tries
    // again.
    if (error.Kind() != DbErrorKind::NoConnection) Global.UserTableFailed = true;
    return nullptr;
  }
}

// The text starts with " and", so it must follow an existing Where condition. An unset id matches
// both Null and the empty string, as rows may hold either.
std::string VanIdRowCondition() {
  return Global.VANID.empty() ? " and ((`VANID` is Null) or (`VANID` = ''))" : " and (`VANID` = :vID)";
}

// Must go with the condition above: the parameter vID exists in the SQL only when VANID is not
// empty, and the same test decides here.
void BindVanIdRow(Query& query) {
  if (!Global.VANID.empty()) query.ParamByName("vID").SetAsString(Global.VANID);
}

void StoreInUserRow(Table& users, const std::string& text, const std::string& place) {
  // A row that is gone or held by another user has been reported by the
  // edit; only a failed post falls back to writing the column directly.
  if (!users.Locate("ID", {Variant(Global.LoginID)}) || !TryEditRecord(users)) return;
  std::string failure;
  try {
    users.FieldByName("Option").SetAsString(text);
    users.Post();
    return;
  } catch (const DbError& error) {
    failure = error.what();
  }
  try {
    // A failed post leaves the table in edit state, so the edit is dropped before the direct
    // update. An error while cancelling is swallowed so that the update still gets its turn.
    if (users.State() != DataSetState::Browse) users.Cancel();
  } catch (const DbError&) {
  }
  // Outside mode 1 there is no second way, so the first failure is shown, marked "1". In mode 1
  // that text is dropped, and a message marked "2" appears only if the update fails too.
  if (Global.DatabaseMode != 1) {
    ShowMessageBox("寫入密碼檔(VYRPSW)時發生錯誤("_b5 + place + "1) !" + "\r\n" + failure, mtWarning, mbOK);
    return;
  }
  try {
    // Under the VAN-id restriction a login has a row per VAN id: only the
    // row the user works in takes the text.
    const bool perVanId = Global.UserTableExists && !Global.Supervisor;
    std::string sql = "Update `VYRPSW` Set `Option` = :iStr Where (`ID` = :iID)";
    if (perVanId) sql += VanIdRowCondition();
    Query update;
    update.SetSQL(sql);
    update.ParamByName("iStr").SetAsString(text);
    update.ParamByName("iID").SetAsString(Global.LoginID);
    if (perVanId) BindVanIdRow(update);
    update.ExecSQL();
  } catch (const DbError& error) {
    ShowMessageBox("寫入密碼檔(VYRPSW)時發生錯誤("_b5 + place + "2) !" + "\r\n" + error.what(), mtWarning,
                   mbOK);
  }
}

std::string ColorSettingText(std::int32_t color) {
  char text[16];
  // The cast prints a negative colour by its bit pattern: 255 gives $000000FF and -1 gives
  // $FFFFFFFF. Both take 9 characters, well within the buffer.
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

std::string SecondaryFileLine(const TDBDInfo& slot) {
  if (slot.Name.empty()) return {};
  // The order of the nine parts is the format of the line. Free texts are quoted so that a comma
  // inside a folder or note does not look like a separator; IEType, the numbers and True or False
  // stay bare.
  return SettingQuoted(slot.Folder) + "," + SettingQuoted(slot.Name) + "," + SettingQuoted(slot.Customer) +
         "," + SettingQuoted(slot.Operator) + "," + slot.IEType + "," + SettingQuoted(slot.Note) + "," +
         std::to_string(slot.FormNo) + "," + std::to_string(slot.EntryNo) + "," +
         (slot.ReadOnlySetting ? "True" : "False");
}

void SaveUserSettings(int mode, const std::string& a, const std::string& b, const std::string& c) {
  std::string target = SystemINIPath();
  std::unique_ptr<Table> users = OpenUserRow();
  if (users) {
    target = Global.WorkDataPath + "VYRTemp.INI";
    // The user's present text is put into the file first. IniFile then changes only the keys of
    // this mode, and the other settings in the row survive the write-back.
    SaveSettingsText(target, users->FieldByName("Option").AsString());
  }
  IniFile ini(target);
  WriteModeKeys(ini, mode, a, b, c);
  SaveSettingsText(target, ini.Text());
  if (!users) return;

  std::string text;
  // The text is taken back from the file; if that cannot be read, the copy in memory is stored
  // instead.
  if (!ReadWholeFile(target, text)) text = ini.Text();
  StoreInUserRow(*users, text);
  users->Close();
  // Reached after a failed store as well, since StoreInUserRow shows database errors instead of
  // passing them on.
  ForceDeleteFile(target);
}

void SaveWorkDefaults() { SaveUserSettings(usWorkDefaults); }

void RememberWorkDefaults() {
  Global.DefaultTable = Global.MasterFormFile;
  // Without a current folder the earlier default path stays, while table and data name are
  // overwritten even by empty values.
  if (!Global.CurrentDataFolder.empty()) Global.DefaultDataPath = Global.CurrentDataFolder;
  Global.DefaultDataName = Global.OpenDataPath;
}

void SaveCurrentWorkDefaults() {
  // Has to come first, because saving reads the defaults from Global.
  RememberWorkDefaults();
  SaveWorkDefaults();
}

}  // namespace vyr
