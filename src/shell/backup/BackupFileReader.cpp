#include "shell/backup/BackupFileReader.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/text/Wording.h"
#include "formats/tablenames/TableNames.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/backup/BackupColumnTypes.h"
#include "shell/backup/BackupJsonText.h"
#include "shell/upgrade/ColumnUpgrades.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct FileColumn {
  std::string Name;
  std::string Type;  // upper case
};

// What the header of a backup file says about its table.
struct BackupHeader {
  std::string DatabaseName, TableName;
  bool Utf8 = false;
  std::vector<FileColumn> Columns;
  std::vector<std::string> KeyFields;
  std::size_t FirstRowLine = 0;
};

class WrongSourceKind {};

std::string TakeKey(std::string& line) { return Big5UpperCase(TakeJSONToken(line, ':', false).value_or("")); }

// The names between the quote characters of a text: ["A","B"] or (`A`,`B`).
std::vector<std::string> QuotedNames(std::string_view text, char quote) {
  std::vector<std::string> names;
  for (std::size_t open = text.find(quote); open != std::string_view::npos; open = text.find(quote, open)) {
    const std::size_t close = text.find(quote, open + 1);
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

// The key columns named by the index section (the local primary index's key
// list, or the server's primary-key statement); i is left on the section's end.
std::vector<std::string> ReadIndexSection(const std::vector<std::string>& lines, std::size_t& i) {
  std::vector<std::string> keys;
  for (++i; i < lines.size(); ++i) {
    const std::string line = UnescapeJSONLine(Trim(lines[i]), false);
    if (line.starts_with("]")) break;
    std::string rest = line;
    const std::string key = TakeKey(rest);
    if (key == "KEYFIELDS")
      keys = QuotedNames(rest, '"');
    else if (key == "MYSQLCREATESQL" && Big5UpperCase(rest).find("PRIMARY KEY (") != std::string::npos)
      keys = QuotedNames(rest.substr(Big5UpperCase(rest).find("PRIMARY KEY (")), '`');
  }
  return keys;
}

std::vector<FileColumn> ReadColumnSection(const std::vector<std::string>& lines, std::size_t& i) {
  std::vector<FileColumn> columns;
  for (++i; i < lines.size(); ++i) {
    std::string line = Trim(lines[i]);
    const std::string key = TakeKey(line);
    if (key.starts_with("]")) break;
    const std::string value = TakeJSONToken(line, ',', false).value_or("");
    if (key == "FIELDNAME")
      columns.push_back({value, {}});
    else if (key == "DATATYPE" && !columns.empty())
      columns.back().Type = Big5UpperCase(value);
  }
  return columns;
}

void CheckSourceKind(const std::string& value, const Database& db) {
  const std::string source = Big5UpperCase(value);
  std::string message;
  if (source == "MYSQL") {
    if (db.IsShared()) return;
    message = "備份來源檔為 MySQL 資料，目前使用資料庫不是 MySQL，\n\r\t\t不提供轉換功能！"_b5;
  } else if (source == "PARADOX") {
    if (!db.IsShared()) return;
    message = "備份來源檔為 Paradox 資料，目前使用資料庫不是 Paradox，\n\r\t\t不提供轉換功能！"_b5;
  } else {
    message = "備份來源檔為 "_b5 + value + "資料庫，不提供轉換功能！"_b5;
  }
  ShowMessageBox(message, mtError, mbOK);
  throw WrongSourceKind{};
}

// Reads the header; none when the file is not a backup file.
std::optional<BackupHeader> ReadHeader(const std::vector<std::string>& lines, const Database& db,
                                       const BackupProgress& progress) {
  if (lines.size() <= 12 || Trim(lines.front()) != "{" || Trim(lines.back()) != "}" ||
      lines[1].find("\"VYRVersionTime\"") == std::string::npos ||
      lines[2].find("\"BackupDateTime\"") == std::string::npos)
    return std::nullopt;
  BackupHeader header;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (progress.Step) progress.Step(static_cast<int>(i), static_cast<int>(lines.size()));
    std::string line = UnescapeJSONLine(lines[i], false);
    const std::string key = TakeKey(line);
    const std::string value = TakeJSONToken(line, ',', false).value_or("");
    if (key == "DATABASENAME") {
      header.Columns.clear();
      header.DatabaseName = value;
    } else if (key == "TABLENAME") {
      header.TableName = value;
    } else if (key == "ENCODING") {
      header.Utf8 = value == "UTF-8";
    } else if (key == "SOURCEDBASE") {
      CheckSourceKind(value, db);
    } else if (key == "INDEXES") {
      header.KeyFields = ReadIndexSection(lines, i);
    } else if (key == "COLUMNS") {
      header.Columns = ReadColumnSection(lines, i);
    } else if (key == "ROWS") {
      header.FirstRowLine = i + 1;
      return header;
    }
  }
  return std::nullopt;
}

// The table the rows go into: the table as the database has it now; a
// catalogued table the database lacks is first made from the catalogue and
// given the columns the start-up upgrade adds, so that a restore never
// narrows a table to an older structure; any other table the database lacks
// (a yearly table, one of another program version) is built from the file's
// column list. Names are checked, so nothing read from the file reaches a
// statement unchecked.
std::optional<TableDef> RestoreDefinition(Database& db, const BackupHeader& header, std::string& problem) {
  if (!IsValidIdentifier(header.TableName)) {
    problem = "資料表名稱不合法"_b5;
    return std::nullopt;
  }
  const TableDef* catalogued = TableCatalogue().Find(header.TableName);
  const std::string name = catalogued ? catalogued->Name : CanonicalTableName(header.TableName);
  if (!db.TableExists(name) && catalogued) {
    db.CreateTable(*catalogued);
    UpgradePass pass;
    pass.Db = FindDatabase(db.Name());
    pass.Shared = db.IsShared();
    pass.DatabaseFolder = db.IsShared() ? std::string() : Global.DatabasePath;
    // A column the upgrade could not add has had its message; the file's
    // values of it are then reported with the columns that cannot be kept.
    if (!CheckTableColumns(pass, name)) {
      problem = "無法補上升級後的欄位"_b5;
      return std::nullopt;
    }
  }
  if (db.TableExists(name)) return db.Definition(name);
  TableDef def;
  def.Name = name;
  for (const FileColumn& column : header.Columns) {
    std::optional<FieldDef> field = FieldFromTypeName(column.Name, column.Type);
    if (!IsValidIdentifier(column.Name) || !field) {
      problem = "欄位型態不明: "_b5 + column.Name + " " + column.Type;
      return std::nullopt;
    }
    def.Fields.push_back(*field);
  }
  std::string keys;
  for (const std::string& key : header.KeyFields)
    if (def.FindField(key)) AppendListItem(keys, key, ";");
  if (!keys.empty()) def.PrimaryKey(keys);
  return def;
}

// The file's columns the table has no place for: their values are not
// restored, and the error memo says so.
void ReportDroppedColumns(const TableDef& def, const BackupHeader& header, std::vector<std::string>& errors) {
  for (const FileColumn& column : header.Columns) {
    if (def.FindField(column.Name) || column.Type == "AUTOINC") continue;
    errors.push_back(header.TableName + " 的欄位 "_b5 + column.Name +
                     " 在目前的資料表中沒有，這個欄位的資料無法回存。"_b5);
  }
}

void SetFieldValue(Field& field, const FileColumn& column, const std::string& value) {
  if (field.DataType() == FieldKind::Bytes)
    field.SetAsString(DecodeHexValue(value));
  else if (column.Type == "DATE" || column.Type == "TIME" || column.Type == "DATETIME" ||
           column.Type == "TIMESTAMP")
    field.SetAsDateTime(ParseDateAnyPattern(value));
  else
    field.SetAsString(value);
}

// Appends the file's rows; false when the rows section is malformed.
bool InsertRows(Table& table, const BackupHeader& header, const std::vector<std::string>& lines,
                std::vector<std::string>& errors, const BackupProgress& progress) {
  for (std::size_t i = header.FirstRowLine; i < lines.size(); i += 3) {
    if (progress.Step) progress.Step(static_cast<int>(i), static_cast<int>(lines.size()));
    const std::string opening = Trim(lines[i]);
    if (opening == "]") return true;
    if (opening != "[" || i + 2 >= lines.size()) return false;
    // Escapes are undone on the UTF-8 bytes, where no byte of a Chinese
    // character can be taken for a backslash.
    std::string values = header.Utf8 ? Utf8ToBig5(UnescapeJSONLine(lines[i + 1], false))
                                     : UnescapeJSONLine(lines[i + 1], true);
    try {
      table.Append();
      for (const FileColumn& column : header.Columns) {
        const std::optional<std::string> value = TakeJSONToken(values, ',', true);
        Field* field = table.FindField(column.Name);
        if (!value || !field || column.Type == "AUTOINC" || field->DataType() == FieldKind::AutoInc) continue;
        SetFieldValue(*field, column, *value);
      }
      table.Post();
    } catch (const DbError& error) {
      table.Cancel();
      errors.push_back(header.TableName + " 寫入資料檔時發生錯誤 ! ("_b5 + std::to_string(i + 2) + ")  " +
                       error.what());
    }
  }
  return false;
}

std::string TemporaryName(const std::string& table) { return table + "_Restore"; }

// Puts the filled temporary table in the place of the old one. The old table
// is only moved aside until the new one has its name, and comes back when
// that fails.
void ReplaceTable(Database& db, const std::string& temporary, const std::string& name) {
  if (!db.TableExists(name)) {
    db.RenameTable(temporary, name);
    return;
  }
  const std::string aside = name + "_Replaced";
  if (db.TableExists(aside)) db.DeleteTable(aside);
  db.RenameTable(name, aside);
  try {
    db.RenameTable(temporary, name);
  } catch (const DbError&) {
    db.RenameTable(aside, name);
    throw;
  }
  db.DeleteTable(aside);
}

void RestoreTable(Database& db, const BackupHeader& header, const std::vector<std::string>& lines,
                  BackupRestoreResult& result, const BackupProgress& progress) {
  std::string problem;
  std::optional<TableDef> def = RestoreDefinition(db, header, problem);
  if (!def) {
    result.ErrorLines.push_back(header.TableName + " 建立資料檔時發生錯誤 !\r\n"_b5 + problem);
    return;
  }
  ReportDroppedColumns(*def, header, result.ErrorLines);
  const std::string name = def->Name;
  const std::string temporary = TemporaryName(name);
  try {
    if (db.TableExists(temporary)) db.DeleteTable(temporary);
    def->Name = temporary;
    db.CreateTable(*def);
  } catch (const DbError& error) {
    result.ErrorLines.push_back(header.TableName + " 建立資料檔時發生錯誤 !\r\n"_b5 + error.what());
    return;
  }
  bool complete = false;
  {
    Table table(temporary, db.Name());
    table.SetOpenMode(OpenMode::Exclusive);
    table.Open();
    db.StartTransaction();
    try {
      complete = InsertRows(table, header, lines, result.ErrorLines, progress);
      db.Commit();
    } catch (...) {
      db.Rollback();
      throw;
    }
    table.Close();
  }
  if (!complete) {
    db.DeleteTable(temporary);
    result.ErrorLines.push_back(header.TableName + " 備份檔的資料列格式錯誤，資料表未變更。"_b5);
    return;
  }
  ReplaceTable(db, temporary, name);
  result.RestoredTables.push_back(name);
}

std::vector<std::string> BackupFiles(const std::string& folder, const BackupTableFilter& filter) {
  std::string pattern = "*.json";
  if (!filter.All) {
    pattern = Trim(filter.SelectText);
    const std::size_t dot = pattern.rfind('.');
    pattern = (dot == std::string::npos ? pattern : pattern.substr(0, dot)) + ".json";
  }
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    if (entry.is_directory(error)) continue;
    const std::string name = FromFsPath(entry.path().filename());
    if (MatchesFileMask(name, pattern)) files.push_back(folder + name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

BackupRestoreResult RestoreFromBackupFiles(Database& db, const std::string& folder,
                                           const BackupTableFilter& filter, const BackupProgress& progress) {
  BackupRestoreResult result;
  const std::string source = AddPathBackslash(folder);
  const std::vector<std::string> files = BackupFiles(source, filter);
  if (files.empty()) {
    result.End = RestoreEnd::NoFiles;
    return result;
  }
  for (const std::string& file : files) {
    if (progress.StopRequested && progress.StopRequested()) {
      result.End = RestoreEnd::Stopped;
      return result;
    }
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) continue;
    const std::vector<std::string> lines = SplitFileLines(bytes);
    std::optional<BackupHeader> header;
    try {
      header = ReadHeader(lines, db, progress);
    } catch (const WrongSourceKind&) {
      result.End = RestoreEnd::WrongSource;
      return result;
    }
    if (!header) {
      result.ErrorLines.push_back(file + " 不是可回存的備份檔，已略過。"_b5);
      continue;
    }
    if (header->Columns.empty()) continue;
    if (header->Utf8) header->TableName = Utf8ToBig5(header->TableName);
    if (progress.Label)
      progress.Label(LocalizeWording("轉換 "_b5 + header->TableName + " 中.......中斷目前工作！"_b5));
    try {
      RestoreTable(db, *header, lines, result, progress);
    } catch (const DbError& error) {
      result.ErrorLines.push_back(header->TableName + " 建立資料檔時發生錯誤 !\r\n"_b5 + error.what());
    }
  }
  return result;
}

}  // namespace vyr
