// What the import tests share: work tables made for an import, and reading
// back header fields and body rows.
#pragma once

#include <string>
#include <vector>

#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"

#include "platform/db/Table.h"

namespace vyr::test {

// The Data of the header field in the folder's Entry table; "<none>" without a row.
inline std::string EntryData(const std::string& folder, int entryNo) {
  Table entry("Entry", folder);
  entry.Open();
  return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
}

// CB22D and Entry, and Item and Packing with F1 (5), F2 (10) and F3 (8)
// defined in CB22D for each of the types.
inline void CreateSmallBodyTables(const std::string& folder, const std::vector<std::string>& types) {
  auto db = FindDatabase(folder);
  db->CreateTable(datafile::CB22DDefinition());
  db->CreateTable(datafile::EntryDefinition());
  for (const char* name : {"Item", "Packing"}) {
    TableDef def;
    def.Name = name;
    def.Field("F1", FieldKind::String, 5)
        .Field("F2", FieldKind::String, 10)
        .Field("F3", FieldKind::String, 8);
    db->CreateTable(def);
  }
  Table cb22d("CB22D", folder);
  cb22d.Open();
  for (const std::string& type : types) {
    for (int no : {1, 2, 3}) {
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString(type);
      cb22d.FieldByName("FieldNo").SetAsInteger(no);
      cb22d.FieldByName("FieldLength").SetAsInteger(no == 1 ? 5 : no == 2 ? 10 : 8);
      cb22d.FieldByName("UnitLength").SetAsInteger(no == 3 ? 3 : 0);
      cb22d.Post();
    }
  }
}

// CB22D and Entry, and a body table with fields F1, F2 ... of the widths
// defined in CB22D for the type; unit lengths above 0 stand right of the number.
struct TestBodyField {
  int Length = 0;
  int UnitLength = 0;
};
inline void CreateBodyTable(const std::string& folder, const std::string& name, const std::string& type,
                            const std::vector<TestBodyField>& fields) {
  auto db = FindDatabase(folder);
  db->CreateTable(datafile::CB22DDefinition());
  db->CreateTable(datafile::EntryDefinition());
  TableDef def;
  def.Name = name;
  for (std::size_t i = 0; i < fields.size(); ++i)
    def.Field("F" + std::to_string(i + 1), FieldKind::String, fields[i].Length);
  db->CreateTable(def);
  Table cb22d("CB22D", folder);
  cb22d.Open();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    cb22d.Append();
    cb22d.FieldByName("Type").SetAsString(type);
    cb22d.FieldByName("FieldNo").SetAsInteger(static_cast<int>(i + 1));
    cb22d.FieldByName("FieldLength").SetAsInteger(fields[i].Length);
    cb22d.FieldByName("UnitLength").SetAsInteger(fields[i].UnitLength);
    cb22d.FieldByName("UnitPosition").SetAsString(fields[i].UnitLength > 0 ? "R" : "");
    cb22d.Post();
  }
}

// Every column of each row, joined by "|".
inline std::vector<std::string> AllColumns(const std::string& folder, const char* name) {
  Table table(name, folder);
  table.Open();
  std::vector<std::string> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    std::string row;
    for (int f = 0; f < table.FieldCount(); ++f) row += (f ? "|" : "") + table.Fields(f).AsString();
    rows.push_back(row);
  }
  return rows;
}

// The first three columns of each row, joined by "|".
inline std::vector<std::string> FirstColumns(const std::string& folder, const char* name) {
  Table table(name, folder);
  table.Open();
  std::vector<std::string> rows;
  for (table.First(); !table.Eof(); table.Next())
    rows.push_back(table.Fields(0).AsString() + "|" + table.Fields(1).AsString() + "|" +
                   table.Fields(2).AsString());
  return rows;
}

}  // namespace vyr::test
