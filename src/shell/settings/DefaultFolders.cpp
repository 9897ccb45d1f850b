/*
 * Carries the default form, data file and folder names between a settings file, the running Global
 * values and the dialog's DefaultFolderValues. OpenDefaultsFile chooses the file and, when the
 * user has a row, unpacks the row's Option text into a temporary INI. ReadDefaultFolderValues
 * parses that file, and afterwards either StoreDefaultFolderValues or DiscardDefaultsFile has to
 * run, because they close the row and delete the temporary file. The remaining functions keep the
 * two side form names, list the conversion tables and check names typed into the edits.
 */
#include "shell/settings/DefaultFolders.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/system/UserSettings.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/settings/SettingsAccess.h"
#include "shell/settings/WorkReload.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr const char* kUserDefaultsName = "VYRTemp.INI";

// A function-local static is constructed at its first use, so an editor can be installed at
// whatever point of the start-up. It stays empty until then.
ConversionTableEditor& ConversionEditor() {
  static ConversionTableEditor editor;
  return editor;
}

std::string Value(const IniFile& ini, const std::string& section, const char* key) {
  return StripINIComment(ini.ReadValue(section, key));
}

void WriteSide(IniFile& ini, const std::string& section, const std::string& table, const std::string& data,
               const std::string& folder) {
  ini.WriteValue(section, "DefaultTable", Trim(table));
  ini.WriteValue(section, "DefaultDataName", Trim(data));
  ini.WriteValue(section, "DefaultDataPath", AddPathBackslash(folder));
}

}  // namespace

// These members are defined here because the header only forward-declares Table, and destroying or
// moving the unique_ptr to it needs the complete type.
DefaultsFile::DefaultsFile() = default;
DefaultsFile::DefaultsFile(DefaultsFile&&) noexcept = default;
DefaultsFile& DefaultsFile::operator=(DefaultsFile&&) noexcept = default;
DefaultsFile::~DefaultsFile() = default;

std::string DefaultsSection() { return Global.DefaultSectionName; }
std::string ImportDefaultsSection() { return LocalizeWording(Global.ImportSectionName); }
std::string ExportDefaultsSection() { return LocalizeWording(Global.ExportSectionName); }

DefaultsFile OpenDefaultsFile() {
  // The file shows the work as it stands: the master form and data file open
  // now, not the ones remembered when the program started.
  SaveCurrentWorkDefaults();
  DefaultsFile file;
  // The row stays open in the returned struct until the dialog ends. A null row means that the
  // settings file shared by all is edited directly.
  file.UserRow = OpenUserRow();
  if (file.UserRow) {
    file.PerUser = true;
    file.Path = Global.WorkDataPath + kUserDefaultsName;
    SaveSettingsText(file.Path, file.UserRow->FieldByName("Option").AsString());
  } else {
    file.Path = LocateINIFile("VYR");
  }
  return file;
}

DefaultFolderValues ReadDefaultFolderValues(const DefaultsFile& file) {
  const IniFile ini(file.Path);
  DefaultFolderValues values;
  const std::string work = DefaultsSection();
  values.WTable = Value(ini, work, "DefaultTable");
  values.WData = Value(ini, work, "DefaultDataName");
  values.WDataPath = Value(ini, work, "DefaultDataPath");
  values.NewFileFormat = Value(ini, work, "NewFileFormat");
  if (values.NewFileFormat == "null") values.NewFileFormat.clear();
  const std::string mode = Value(ini, work, "NewFileMode");
  // A missing mode counts as "1", numbering in the same folder; another value, such as "2", turns
  // it off.
  values.SameDirNumbering = mode.empty() || mode == "1";
  const std::string import = ImportDefaultsSection();
  values.ITable = Value(ini, import, "DefaultTable");
  values.IData = Value(ini, import, "DefaultDataName");
  values.IDataPath = Value(ini, import, "DefaultDataPath");
  const std::string exportSide = ExportDefaultsSection();
  values.ETable = Value(ini, exportSide, "DefaultTable");
  values.EData = Value(ini, exportSide, "DefaultDataName");
  values.EDataPath = Value(ini, exportSide, "DefaultDataPath");
  // These two are kept in section System and not in the defaults file, so they come from the
  // running values.
  values.SpecifyDir = Global.SpecifyWorkPath;
  values.SpecifyDirOn = Global.IsSpecifyWorkPath;
  return values;
}

void StoreDefaultFolderValues(const DefaultFolderValues& values, DefaultsFile& file) {
  ReloadMasterForm(values.WTable);
  ReloadDataFile(values.WData);

  Global.DefaultDataPath = AddPathBackslash(values.WDataPath);
  Global.NewFileFormat = values.NewFileFormat;
  Global.NewFileMode = values.SameDirNumbering ? "1" : "2";

  // The whole file is loaded and only the keys below are replaced, so other sections and keys
  // survive when ini.Text() is saved.
  IniFile ini(file.Path);
  const std::string work = DefaultsSection();
  ini.WriteValue(work, "DefaultTable", Trim(values.WTable));
  ini.WriteValue(work, "DefaultDataName", Trim(values.WData));
  ini.WriteValue(work, "DefaultDataPath", Global.DefaultDataPath);
  ini.WriteValue(work, "NewFileFormat",
                 values.NewFileFormat.empty() ? std::string("null") : values.NewFileFormat);
  ini.WriteValue(work, "NewFileMode", Global.NewFileMode);
  ini.WriteValue(work, "IEType", Global.IEType);
  WriteSide(ini, ImportDefaultsSection(), values.ITable, values.IData, values.IDataPath);
  WriteSide(ini, ExportDefaultsSection(), values.ETable, values.EData, values.EDataPath);
  // Read-only settings protect the shared file only. The per-user file is still written, because
  // its text goes into the user's row below.
  if (!Global.SettingsReadOnly || file.PerUser) SaveSettingsText(file.Path, ini.Text());

  Global.SpecifyWorkPath = values.SpecifyDir;
  Global.IsSpecifyWorkPath = values.SpecifyDirOn;
  SystemINIBatch system(Global.SystemSection);
  system.Write("SpecifyWorkPath", Global.SpecifyWorkPath);
  system.WriteBool("IsSpecifyWorkPath", Global.IsSpecifyWorkPath);
  system.Save();

  if (!file.PerUser) return;
  std::string text;
  // The row receives the file as it was saved; the text in memory is the substitute when the file
  // cannot be read back.
  if (!ReadWholeFile(file.Path, text)) text = ini.Text();
  if (file.UserRow) {
    StoreInUserRow(*file.UserRow, text, "SetDef-");
    file.UserRow->Close();
    file.UserRow.reset();
  }
  // Deleted only after the text has been handed to the row, and never for the shared file, which
  // returned above.
  ForceDeleteFile(file.Path);
}

void DiscardDefaultsFile(DefaultsFile& file) {
  // The PerUser test keeps the shared settings file from being deleted on cancel. After a
  // completed store the file is gone and the row is null, so a further call finds nothing to do.
  if (file.PerUser && LocalFileExists(file.Path)) ForceDeleteFile(file.Path);
  if (file.UserRow) {
    file.UserRow->Close();
    file.UserRow.reset();
  }
}

void SaveSideMasterFormNames(const DefaultFolderValues& values) {
  const std::string import = Trim(values.ITable);
  const std::string exportSide = Trim(values.ETable);
  // An empty name leaves the saved one as it was. A given name goes both to the running setting
  // and to the INI, so that the two agree without a restart.
  if (!import.empty()) {
    SetSettingTextOf("SavedImportDBTName", import);
    WriteSystemINI(Global.SystemSection, "SavedImportDBTName", import);
  }
  if (!exportSide.empty()) {
    SetSettingTextOf("SavedExportDBTName", exportSide);
    WriteSystemINI(Global.SystemSection, "SavedExportDBTName", exportSide);
  }
}

void ReadSideMasterFormNames(DefaultFolderValues& values) {
  const std::string import = SettingTextOf("SavedImportDBTName");
  const std::string exportSide = SettingTextOf("SavedExportDBTName");
  if (!import.empty()) values.ITable = import;
  if (!exportSide.empty()) values.ETable = exportSide;
  // The working form follows the side being worked on: IEType "E" takes the export name and
  // anything else the import name. An empty saved name keeps what the caller had.
  const std::string& working = Global.IEType == "E" ? exportSide : import;
  if (!working.empty()) values.WTable = working;
}

std::vector<std::string> ConversionTableItems() {
  std::vector<std::string> items;
  try {
    Table transfer("Transfer");
    if (!transfer.Exists()) return items;
    SetTransferTableFilter(transfer);
    transfer.Open();
    for (transfer.First(); !transfer.Eof(); transfer.Next()) {
      std::string name = transfer.FieldByName("CName").AsString();
      std::string path = transfer.FieldByName("FilePath").AsString();
      // Big5SafeHead cuts without splitting a two-byte character: five such characters are 10
      // bytes, so four of them (8 bytes) remain and one space pads the name to 9.
      // ConversionTableFile relies on this fixed width.
      name = std::string(Big5SafeHead(name, 9));
      name.resize(9, ' ');
      path = std::string(Big5SafeHead(path, 65));
      path.resize(65, ' ');
      items.push_back(name + path);
    }
  } catch (const DbError&) {
    // No conversion tables to offer.
  }
  return items;
}

std::string ConversionTableFile(const std::string& item) {
  // The file starts at byte 9, right after the padded name. The size test also keeps substr from
  // throwing on an item shorter than the name column.
  return item.size() > 9 ? Trim(item.substr(9, 64)) : std::string();
}

void InstallConversionTableEditor(ConversionTableEditor editor) { ConversionEditor() = std::move(editor); }

bool EditConversionTables() { return ConversionEditor() ? ConversionEditor()() : false; }

bool CheckFileNameExists(const std::string& name) {
  const std::string trimmed = Trim(name);
  // An empty edit passes, since no file was named; only a named file has to exist.
  if (trimmed.empty() || LocalFileExists(trimmed)) return true;
  ShowMessageBox("檔案 ["_b5 + trimmed + "] 不存在 !"_b5, mtWarning, mbOK);
  return false;
}

void OfferToCreateFolder(const std::string& folder) {
  const std::string trimmed = Trim(folder);
  if (trimmed.empty() || FolderExists(trimmed)) return;
  if (ShowMessageBox("資料夾 ["_b5 + trimmed + "] 不存在 !\r\n\r\n需要為此建立新資料夾嗎 ?"_b5, mtInformation,
                     mbYes | mbNo) != mrYes)
    return;
  std::error_code error;
  // The error_code overload reports a failed creation through error instead of throwing out of the
  // edit's exit handling.
  std::filesystem::create_directories(ToFsPath(trimmed), error);
}

}  // namespace vyr
