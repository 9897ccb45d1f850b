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
