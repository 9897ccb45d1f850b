#include "exchange/dbexport/ExportTargetView.h"

#include <algorithm>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

std::string FindFormatCodeByFields(const std::string& formatTable, const std::string& first,
                                   const std::string& second) {
  if (formatTable != "JRWForm" && formatTable != "JRWBody") return {};
  Query rows("");
  rows.SetSQL("Select `Code`, `FieldName` From `" + formatTable + "` Order By `Code`, `SEQ`");
  rows.Open();
  std::string previousCode, previousName;
  while (!rows.Eof()) {
    const std::string code = rows.FieldByName("Code").AsString();
    const std::string name = rows.FieldByName("FieldName").AsString();
    if (code == previousCode && Big5SameText(previousName, first) && Big5SameText(name, second)) return code;
    previousCode = code;
    previousName = name;
    rows.Next();
  }
  return {};
}

bool ReadExportTargetView(const std::string& path, const std::string& formatTable, ExportTargetView& view,
                          std::string& error) {
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  if (!table) return false;
  view = {};
  for (const LegacyField& field : table->Fields()) {
    view.FieldNames.push_back(field.Name);
    view.Titles.push_back(field.Name);
    view.Memo.push_back(field.Kind == LegacyFieldKind::Memo);
  }
  if (!table->ForEachRow([&view](const LegacyRow& row) {
        std::vector<std::string> cells;
        for (const std::string& name : view.FieldNames) cells.push_back(row.Text(name));
        view.Rows.push_back(std::move(cells));
        return true;
      })) {
    error = table->LastError();
    return false;
  }
  if (view.FieldNames.size() < 2) return true;
  try {
    view.FormatCode = FindFormatCodeByFields(formatTable, view.FieldNames[0], view.FieldNames[1]);
    if (view.FormatCode.empty()) return true;
    Query rows("");
    rows.SetSQL("Select `FieldName`, `ShowName` From `" + formatTable +
                "` Where `Code` = :Code Order By `SEQ`");
    rows.ParamByName("Code").SetAsString(view.FormatCode);
    rows.Open();
    while (!rows.Eof()) {
      const std::string name = rows.FieldByName("FieldName").AsString();
      const std::string title = rows.FieldByName("ShowName").AsString();
      for (std::size_t i = 0; i < view.FieldNames.size(); ++i)
        if (Big5SameText(view.FieldNames[i], name)) view.Titles[i] = title.empty() ? "(未命名)"_b5 : title;
      rows.Next();
    }
  } catch (const DbError&) {
    // Without the format the field names stay the titles.
  }
  return true;
}

bool CopyExportTargetToTable(const std::string& path, const std::string& folder, const std::string& table,
                             std::string& error) {
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(path, error);
  if (!source) return false;
  TableDef def;
  def.Name = table;
  for (const LegacyField& field : source->Fields()) {
    switch (field.Kind) {
      case LegacyFieldKind::Text: def.Field(field.Name, FieldKind::String, std::max(field.Size, 1)); break;
      case LegacyFieldKind::Integer: def.Field(field.Name, FieldKind::Integer); break;
      case LegacyFieldKind::Number: def.Field(field.Name, FieldKind::Float); break;
      case LegacyFieldKind::Date: def.Field(field.Name, FieldKind::Date); break;
      case LegacyFieldKind::Time: def.Field(field.Name, FieldKind::Time); break;
      case LegacyFieldKind::DateTime: def.Field(field.Name, FieldKind::DateTime); break;
      case LegacyFieldKind::Boolean: def.Field(field.Name, FieldKind::Boolean); break;
      default: def.Field(field.Name, FieldKind::Memo); break;
    }
  }
  try {
    std::shared_ptr<Database> db = FindDatabase(folder);
    if (db->TableExists(table)) Table(table, folder).DeleteTable();
    db->CreateTable(def);
    Table copy(table, folder);
    copy.Open();
    const bool read = source->ForEachRow([&](const LegacyRow& row) {
      copy.Append();
      for (const LegacyField& field : source->Fields()) {
        if (row.IsNull(field.Name)) continue;
        Field& target = copy.FieldByName(field.Name);
        switch (field.Kind) {
          case LegacyFieldKind::Integer:
            target.SetAsInteger(static_cast<std::int64_t>(row.Number(field.Name)));
            break;
          case LegacyFieldKind::Number: target.SetAsFloat(row.Number(field.Name)); break;
          case LegacyFieldKind::Date:
          case LegacyFieldKind::Time:
          case LegacyFieldKind::DateTime: target.SetAsDateTime(row.Date(field.Name)); break;
          case LegacyFieldKind::Boolean: target.SetAsBoolean(row.Boolean(field.Name)); break;
          default: target.SetAsString(row.Text(field.Name)); break;
        }
      }
      copy.Post();
      return true;
    });
    if (!read) {
      error = source->LastError();
      return false;
    }
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  return true;
}

}  // namespace vyr
