/*
 * Gives the upgrade rules their means to inspect and change columns. Probes read the columns from
 * the database and return nothing when they cannot; AddColumn and WidenColumn make a change, probe
 * again where needed and ask the user for a manual change if it did not take. Failures end up in
 * pass.Failed rather than reaching the caller as exceptions, apart from the few that
 * AddColumnIfMissing does not catch.
 */
#include "shell/upgrade/UpgradePass.h"

#include <filesystem>
#include <system_error>

#include "common/MessageBox.h"
#include "common/files/PathOptions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The reason block of the hand-made-change messages.
std::string ReasonText(const std::string& error) {
  if (error.empty()) return {};
  return "\r\n\r\n" + "以下是可能的原因："_b5 + "\r\n" + error;
}

std::string ErrorText(const std::exception& error) { return error.what(); }

}  // namespace

std::optional<std::vector<FieldDef>> OpenForProbe(UpgradePass& pass, Database& db, const std::string& table) {
  std::string actualName;
  try {
    if (!db.TableExists(table)) return std::nullopt;
    // Describe supplies the name as the database lists it, which ColumnsForProbe needs and which
    // may be spelled differently from the one asked for.
    actualName = db.Describe(table).Name;
  } catch (const std::exception&) {
    pass.Failed = true;
    return std::nullopt;
  }
  return ColumnsForProbe(pass, db, actualName);
}

std::optional<std::vector<FieldDef>> ColumnsForProbe(UpgradePass& pass, Database& db,
                                                     const std::string& actualName) {
  try {
    std::vector<FieldDef> columns;
    for (const ColumnInfo& column : db.Columns(actualName))
      if (!IsHiddenColumn(column.Def.Name)) columns.push_back(column.Def);
    return columns;
  } catch (const std::exception&) {
    pass.Failed = true;
    return std::nullopt;
  }
}

std::optional<std::vector<FieldDef>> OpenForProbe(UpgradePass& pass, const std::string& table) {
  return OpenForProbe(pass, *pass.Db, table);
}

const FieldDef* ProbeColumn(const std::vector<FieldDef>& columns, const std::string& name, int minWidth) {
  for (const FieldDef& column : columns) {
    if (!SameName(column.Name, name)) continue;
    // A text column that is too narrow is answered as if missing: size 20 with minWidth 64 gives
    // null. A size of 0 passes.
    if (minWidth > 0 && column.Kind == FieldKind::String && column.Size > 0 && column.Size < minWidth)
      return nullptr;
    // The pointer leads into the caller's vector, which must outlive it.
    return &column;
  }
  return nullptr;
}

FieldDef ColumnFromTypeText(const std::string& name, const std::string& typeText) {
  return ParseColumnType(name, typeText);
}

bool AddColumn(UpgradePass& pass, const std::string& table, const std::string& column,
               const std::string& typeText) {
  // The probe found it missing: the pass runs once more to see it present.
  pass.Failed = true;
  std::string error;
  try {
    pass.Db->AddColumns(table, {ColumnFromTypeText(column, typeText)});
  } catch (const std::exception& e) {
    error = ErrorText(e);
  }
  // The second probe decides, not the exception: if the column is there after all, the error text
  // is dropped and the result is true.
  const auto columns = OpenForProbe(pass, table);
  if (columns && ProbeColumn(*columns, column)) return true;
  ShowMessageBox("無法自動建立 "_b5 + table + " 的 "_b5 + column + " 欄位 !"_b5 + "\r\n" +
                     "請用手動自行增加 !"_b5 + "\r\n" + "欄位的型態是 "_b5 + typeText + ReasonText(error),
                 mtWarning, mbOK);
  return false;
}

bool WidenColumn(UpgradePass& pass, const std::string& table, const std::string& column, int width) {
  // Set even if the widening succeeds, so the pass runs once more.
  pass.Failed = true;
  std::string error;
  try {
    FieldDef field;
    field.Name = column;
    field.Kind = FieldKind::String;
    field.Size = width;
    // Takes over the existing spelling of the name; if the probe finds nothing, the name passed in
    // is used.
    if (const auto columns = OpenForProbe(pass, table))
      if (const FieldDef* existing = ProbeColumn(*columns, column)) field.Name = existing->Name;
    pass.Db->ModifyColumn(table, field);
  } catch (const std::exception& e) {
    error = ErrorText(e);
  }
  // The local tables are changed without a check of their own.
  if (!pass.Shared) return error.empty();
  // On the server a statement without an error is not enough; the column must now really have the
  // width.
  const auto columns = OpenForProbe(pass, table);
  if (columns && ProbeColumn(*columns, column, width)) return true;
  ShowMessageBox("無法自動更改 "_b5 + table + " 的 "_b5 + column + " 欄位長度 !"_b5 + "\r\n" +
                     "請用手動自行更改長度為 "_b5 + std::to_string(width) + " !" + ReasonText(error),
                 mtWarning, mbOK);
  return false;
}

void AddColumnIfMissing(UpgradePass& pass, Database& db, const std::string& table, const FieldDef& column) {
  const auto columns = OpenForProbe(pass, db, table);
  if (!columns) return;
  // Unlike AddColumn, a column already present or added without error leaves Failed as it was.
  if (ProbeColumn(*columns, column.Name)) return;
  try {
    db.AddColumns(table, {column});
  } catch (const DbError&) {
    pass.Failed = true;
  }
}

void DeletePerUserCacheFile(const std::string& fileName) {
  std::error_code error;
  // This overload reports through the error code instead of throwing, so a missing or locked file
  // does not interrupt the caller.
  std::filesystem::remove(ToFsPath(PerUserFilePath(fileName)), error);
}

}  // namespace vyr
