/*
 * Prepares the export of a database table to Excel: it loads and saves the user's choices, checks
 * them, and fills the request that the export itself works from. The source is either a table of
 * the main database or one in a folder, and a folder may hold a Paradox or dBase file or a
 * database of its own. Paradox and dBase files are first copied into a scratch database, so that
 * the export has only one kind of source to read. CheckTableToExcel and PrepareTableToExcelExport
 * look for the table in the same order, the old file formats before the folder's database.
 */
#include "dbadmin/excel/TableToExcel.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kExcelSection = "DBaseToExcel";

bool IsIniYes(const std::string& value) { return Big5UpperCase(value) == "YES"; }

const char* IniYesNo(bool on) { return on ? "Yes" : "No"; }

void ReadExcelSettingsFile(const std::string& file, TableToExcelChoices& choices, bool sharedMode) {
  auto value = [&](const char* key) { return Trim(ReadINIValue(file, kExcelSection, key)); };
  auto text = [&](const char* key, std::string& target) {
    // An empty or missing key keeps the value the caller already has, so defaults set beforehand
    // survive.
    if (std::string found = value(key); !found.empty()) target = std::move(found);
  };
  const std::string mode = value("DBaseMode");
  if (mode == "1") choices.FolderTable = true;
  // Mode 2, the main database, is accepted only in shared mode; otherwise the caller's own setting
  // of FolderTable stands, as it does for any value other than 1 or 2.
  if (mode == "2" && sharedMode) choices.FolderTable = false;
  text("DBasePath", choices.DatabaseFolder);
  text("DBaseTable", choices.TableName);
  text("DBaseSpec", choices.TablePattern);
  text("ExcelTempFile", choices.TemplateFile);
  text("ExcelSheet", choices.SheetName);
  text("ExcelSpec", choices.OutputPattern);
  text("ExcelOutFile", choices.OutputFile);
  text("DBaseDataField", choices.DataField);
  choices.ByField = IsIniYes(value("DBaseByField"));
  choices.WriteFieldNames = IsIniYes(value("ExcelOutHead"));
  choices.OldMethod = IsIniYes(value("ExcelOldMethod"));
  // The test is turned round compared with the three flags above: a missing key means the template
  // is used, and only NO switches it off.
  choices.UseTemplate = Big5UpperCase(value("ExcelUseTemp")) != "NO";
}

bool IsMainDatabaseFolder(const std::string& folder) {
  // The backslash is added on both sides so that a folder matches with or without a trailing one.
  // When no database path is set, no folder counts as the main one.
  return !Global.DatabasePath.empty() && AddPathBackslash(folder) == AddPathBackslash(Global.DatabasePath);
}

// The database of a folder without making one: "" for the main database,
// the folder when it holds a database file, else nothing.
bool FolderDatabase(const std::string& folder, std::string& database) {
  if (IsMainDatabaseFolder(folder)) {
    database.clear();
    return true;
  }
  // The output is set even when the result is false, so callers must test the result before using
  // it.
  database = AddPathBackslash(folder);
  return LocalFileExists(database + kFolderDatabaseFile);
}

bool DatabaseHasTable(const std::string& database, const std::string& table) {
  // The name is checked before the engine is asked, and an engine error counts as table not found,
  // so the caller sees one plain answer.
  const std::string name = BaseTableName(table);
  if (!IsValidIdentifier(name)) return false;
  try {
    return FindDatabase(database)->TableExists(name);
  } catch (const DbError&) {
    return false;
  }
}

bool TableFound(const TableToExcelChoices& choices) {
  const std::string table = Trim(choices.TableName);
  if (!choices.FolderTable) return DatabaseHasTable("", table);
  const std::string folder = Trim(choices.DatabaseFolder);
  // An old table file wins over a table of the same name in the folder's database, as it does in
  // PrepareTableToExcelExport. Keep both in step, or the table that was checked is not the one
  // exported.
  if (!FindLegacyTableFile(folder, table).empty()) return true;
  std::string database;
  return FolderDatabase(folder, database) && DatabaseHasTable(database, table);
}

FieldDef StagedColumnOf(const LegacyField& field) {
  // Starts as a text column and changes only the kind below. A text field without a size gets 255.
  FieldDef column{field.Name, FieldKind::String, field.Size > 0 ? field.Size : 255, false};
  switch (field.Kind) {
    case LegacyFieldKind::Text: break;
    case LegacyFieldKind::Memo: column.Kind = FieldKind::Memo; break;
    case LegacyFieldKind::Bytes: column.Kind = FieldKind::Memo; break;
    case LegacyFieldKind::Integer: column.Kind = FieldKind::Integer; break;
    case LegacyFieldKind::Number: column.Kind = FieldKind::Float; break;
    case LegacyFieldKind::Date: column.Kind = FieldKind::Date; break;
    case LegacyFieldKind::Time: column.Kind = FieldKind::Time; break;
    case LegacyFieldKind::DateTime: column.Kind = FieldKind::DateTime; break;
    case LegacyFieldKind::Boolean: column.Kind = FieldKind::Boolean; break;
  }
  // Only text columns carry a size: a text field of 30 stays 30, while a number field of 8 becomes
  // a Float with size 0.
  column.Size = column.Kind == FieldKind::String ? column.Size : 0;
  return column;
}

void SetLegacyValue(Field& target, const LegacyField& field, const LegacyValue& value) {
  // The appended row is left untouched here, so a null in the file does not become an empty text
  // or a zero.
  if (value.Null) return;
  // The cases have to agree with the column kinds chosen in StagedColumnOf. Date, time and
  // date-time values all reach the default case, where the number is stored as a date-time value.
  switch (field.Kind) {
    case LegacyFieldKind::Text:
    case LegacyFieldKind::Memo:
    case LegacyFieldKind::Bytes: target.SetAsString(value.Text); break;
    case LegacyFieldKind::Integer: target.SetAsInteger(static_cast<std::int64_t>(value.Number)); break;
    case LegacyFieldKind::Number: target.SetAsFloat(value.Number); break;
    case LegacyFieldKind::Boolean: target.SetAsBoolean(value.Number != 0); break;
    default: target.SetAsDateTime(value.Number); break;
  }
}

// Copies a Paradox or dBase file into a table of the scratch database folder.
bool StageLegacyTable(const std::string& path, const std::string& folder, const std::string& table,
                      std::string& error) {
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(path, error);
  if (!source) return false;
  TableDef def{table, {}, {}};
  for (const LegacyField& field : source->Fields()) {
    // The names become column names of the new table. They are checked before the folder is
    // cleared, so a rejected file leaves the earlier contents in place.
    if (!IsSafeIdentifier(field.Name)) {
      error = "資料欄名稱 ["_b5 + field.Name + "] 錯誤 !"_b5;
      return false;
    }
    def.Fields.push_back(StagedColumnOf(field));
  }
  std::error_code ignored;
  // Deletes everything in the folder, so it must be a scratch folder used for nothing else. It
  // comes before FindDatabase so that tables from an earlier run do not get in the way of creating
  // this one.
  std::filesystem::remove_all(ToFsPath(folder), ignored);
  std::filesystem::create_directories(ToFsPath(folder), ignored);
  try {
    std::shared_ptr<Database> db = FindDatabase(folder);
    CreateCheckedTable(*db, def);
    bool read = true;
    db->RunInTransaction([&] {
      Table target(table, folder);
      target.Open();
      // The result is carried out of the lambda because a read failure is reported by the return
      // value, not by an exception. Rows copied before the failure may remain in the scratch
      // database, but the false result stops the caller from exporting them.
      read = source->ForEachRow([&](const LegacyRow& row) {
        target.Append();
        // The columns were created in the order of the file's fields, so value i belongs in column
        // i.
        for (std::size_t i = 0; i < row.Values().size(); ++i)
          SetLegacyValue(target.Fields(static_cast<int>(i)), row.Fields()[i], row.Values()[i]);
        target.Post();
        return true;
      });
    });
    if (!read) error = source->LastError();
    return read;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace

void LoadTableToExcelSettings(TableToExcelChoices& choices, bool sharedMode) {
  // The machine's own file is read first and the shared one second, so a text set in the shared
  // file wins.
  ReadExcelSettingsFile(SystemINIPath(), choices, sharedMode);
  const std::string folder = Global.BaseDatabasePath.empty() ? Global.DatabasePath : Global.BaseDatabasePath;
  // The test for an empty folder keeps a bare file name from being looked up when no database path
  // is set.
  if (const std::string shared = AddPathBackslash(folder) + "VYRNet.INI";
      !folder.empty() && LocalFileExists(shared))
    ReadExcelSettingsFile(shared, choices, sharedMode);
}

void SaveTableToExcelSettings(const TableToExcelChoices& choices) {
  // Only the machine's own file is written, under the keys ReadExcelSettingsFile reads. A text
  // saved as empty is skipped on loading, so it brings back the caller's default and not an empty
  // value.
  const std::string file = SystemINIPath();
  auto write = [&](const char* key, const std::string& value) {
    WriteINIString(file, kExcelSection, key, value);
  };
  write("DBaseMode", choices.FolderTable ? "1" : "2");
  write("DBasePath", choices.DatabaseFolder);
  write("DBaseTable", choices.TableName);
  write("DBaseSpec", choices.TablePattern);
  write("ExcelTempFile", choices.TemplateFile);
  write("ExcelSheet", choices.SheetName);
  write("ExcelSpec", choices.OutputPattern);
  write("ExcelOutFile", choices.OutputFile);
  write("DBaseDataField", choices.DataField);
  write("DBaseByField", IniYesNo(choices.ByField));
  write("ExcelUseTemp", IniYesNo(choices.UseTemplate));
  write("ExcelOutHead", IniYesNo(choices.WriteFieldNames));
  write("ExcelOldMethod", IniYesNo(choices.OldMethod));
}

bool ApplyExcelNamePattern(const std::string& pattern, std::string& folder, std::string& name) {
  const std::string text = Trim(pattern);
  const std::string patternName = NameOfPath(text);
  // On false, folder and name keep what the caller had. A pattern that names a folder but no file
  // counts as no pattern.
  if (text.empty() || patternName.empty()) return false;
  const std::string built = BuildExportFileName(0, FolderOfPath(text), patternName, {}, {}, false, 0);
  // The built path is split again because BuildExportFileName returns folder and name as one text.
  folder = FolderOfPath(built);
  name = NameOfPath(built);
  return true;
}

// Reports the first problem found, as a message and the name of the input it concerns; an empty
// result means the choices can be used. Each value is tested for being empty before it is looked
// up, so the message tells a missing entry from a wrong one.
TableToExcelProblem CheckTableToExcel(const TableToExcelChoices& choices) {
  const std::string folder = Trim(choices.DatabaseFolder);
  if (choices.FolderTable) {
    if (folder.empty()) return {"資料庫的資料夾沒有定義 !"_b5, "DatabaseEdit"};
    if (!FolderExists(folder)) return {"資料庫的資料夾 ["_b5 + folder + "] 不存在 !"_b5, "DatabaseEdit"};
  }
  const std::string table = Trim(choices.TableName);
  if (table.empty()) return {"資料表名稱沒有定義 !"_b5, "TableNameEdit"};
  if (!TableFound(choices)) return {"資料表 ["_b5 + table + "] 不存在 !"_b5, "TableNameEdit"};
  if (choices.UseTemplate) {
    const std::string templateFile = Trim(choices.TemplateFile);
    if (templateFile.empty()) return {"Excel 樣本檔名稱沒有定義 !"_b5, "ExcelTempEdit"};
    if (!LocalFileExists(templateFile))
      return {"Excel 樣本檔 ["_b5 + templateFile + "] 不存在 !"_b5, "ExcelTempEdit"};
    if (Trim(choices.SheetName).empty()) return {"Excel 工作表名稱沒有定義 !"_b5, "SheetEdit"};
  }
  const std::string output = Trim(choices.OutputFile);
  if (output.empty())
    return {choices.ByField ? "Excel 匯出資料夾沒有定義 !"_b5 : "Excel 匯出檔名稱沒有定義 !"_b5,
            "OutExcelEdit"};
  // With one file per field value the output is a folder that must exist already. Otherwise it is
  // a file and needs a name besides its extension, so ".xls" alone is refused.
  if (choices.ByField) {
    if (!FolderExists(output)) return {"Excel 匯出資料夾 ["_b5 + output + "] 不存在 !"_b5, "OutExcelEdit"};
  } else if (Trim(RemoveFileExt(NameOfPath(output))).empty()) {
    return {"Excel 匯出檔名稱 ["_b5 + output + "] 沒有定義 !"_b5, "OutExcelEdit"};
  }
  return {};
}

std::string FindLegacyTableFile(const std::string& folder, const std::string& table) {
  if (folder.empty() || table.empty()) return {};
  const std::string base = AddPathBackslash(folder) + table;
  const std::string ending = Big5UpperCase(ExtractFileExt(table));
  // An extension in the table name settles the format: "CUST.DBF" is looked for only as .DBF.
  // Plain "CUST" is tried as .DB first and then as .DBF.
  if (ending == ".DB" || ending == ".DBF") return FindCompanionFile(base, ending);
  for (const char* candidate : {".DB", ".DBF"})
    if (std::string found = FindCompanionFile(base + candidate, candidate); !found.empty()) return found;
  return {};
}

bool PrepareTableToExcelExport(const TableToExcelChoices& choices, const std::string& stagingFolder,
                               DBToExcelExport& request, std::string& error) {
  request.SourceKind = 1;
  request.SourceName = BaseTableName(Trim(choices.TableName));
  // An empty database name means the main database; it stays so unless the table comes from a
  // folder other than the main one.
  request.SourceDatabase.clear();
  if (choices.FolderTable) {
    const std::string folder = Trim(choices.DatabaseFolder);
    if (const std::string file = FindLegacyTableFile(folder, Trim(choices.TableName)); !file.empty()) {
      const std::string staging = AddPathBackslash(stagingFolder);
      // The folder given for staging is cleared on each copy, so a request prepared earlier with
      // the same folder loses its source.
      if (!StageLegacyTable(file, staging, request.SourceName, error)) return false;
      request.SourceDatabase = staging;
    } else if (!FolderDatabase(folder, request.SourceDatabase)) {
      error = "資料表 ["_b5 + Trim(choices.TableName) + "] 不存在 !"_b5;
      return false;
    }
  }
  request.TemplateFile = Trim(choices.TemplateFile);
  request.OutputFile = Trim(choices.OutputFile);
  // The trailing backslash marks the output as a folder.
  if (choices.ByField) request.OutputFile = AddPathBackslash(request.OutputFile);
  request.SheetName = Trim(choices.SheetName);
  request.FileNameFields = Trim(choices.DataField);
  request.OneFilePerValue = choices.ByField;
  request.UseTemplate = choices.UseTemplate;
  request.WriteFieldNames = choices.WriteFieldNames;
  request.UseOldMethod = choices.OldMethod;
  return true;
}

}  // namespace vyr
