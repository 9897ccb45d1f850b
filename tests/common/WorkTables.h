// Work tables of a master form and a data file, created in a test folder with
// the columns the shared routines read.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace vyr::test {

inline void CreateWorkTable(const std::string& folder, TableDef def) {
  FindDatabase(folder)->CreateTable(def);
}

inline void CreateCB2F0(const std::string& folder) {
  TableDef def;
  def.Name = "CB2F0";
  def.Field("Code", FieldKind::String, 4)
      .Field("Type", FieldKind::String, 1)
      .Field("Description", FieldKind::String, 40)
      .Field("FieldType", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::Integer)
      .Field("DoIt", FieldKind::Boolean);
  CreateWorkTable(folder, def);
}

inline void CreateCB21(const std::string& folder) {
  TableDef def;
  def.Name = "CB21";
  def.Field("EntryNo", FieldKind::Integer)
      .Field("Note", FieldKind::String, 60)
      .Field("LookupMode", FieldKind::String, 1)
      .Field("LookupTable", FieldKind::String, 30)
      .Field("LookupField", FieldKind::String, 30)
      .PrimaryKey("EntryNo");
  CreateWorkTable(folder, def);
}

inline void CreateEntry(const std::string& folder, const std::string& name = "Entry") {
  TableDef def;
  def.Name = name;
  def.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
  CreateWorkTable(folder, def);
}

// A body table F1 ... Fn of texts, rows in entry order.
inline void CreateBody(const std::string& folder, const std::string& name, int fields) {
  TableDef def;
  def.Name = name;
  for (int i = 1; i <= fields; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 30);
  CreateWorkTable(folder, def);
}

inline void AppendRow(DataSet& table, const std::vector<std::pair<std::string, Variant>>& values) {
  table.Append();
  for (const auto& [name, value] : values) table.FieldByName(name).SetValue(value);
  table.Post();
}

// One row of a code table (Code, CName) of the main database.
inline void AppendCodeRow(const std::string& table, const std::string& code, const std::string& name) {
  Table rows(table);
  rows.Open();
  AppendRow(rows, {{"Code", Variant(code)}, {"CName", Variant(name)}});
}

}  // namespace vyr::test
