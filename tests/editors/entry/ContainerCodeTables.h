// The code tables of the container window in the main database: container
// types (VYR37, and VYR37A of XML master forms) and loading methods (VYR36).
#pragma once

#include "common/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// Types 22G1 (20GP), 42G1 (40GP) and L5G1 (45GP); method 1 (整裝, FCL).
inline void CreateContainerCodeTables(Database& db) {
  using namespace literals;
  for (const char* name : {"VYR37", "VYR37A"}) {
    TableDef types;
    types.Name = name;
    types.Field("Code", FieldKind::String, 4)
        .Field("CName", FieldKind::String, 20)
        .Field("Style", FieldKind::String, 4)
        .PrimaryKey("Code");
    db.CreateTable(types);
    Table rows(name, "");
    rows.Open();
    AppendRow(rows, {{"Code", "22G1"}, {"CName", "二十呎"_b5}, {"Style", "20GP"}});
    AppendRow(rows, {{"Code", "42G1"}, {"CName", "四十呎"_b5}, {"Style", "40GP"}});
    AppendRow(rows, {{"Code", "L5G1"}, {"CName", "四十五呎"_b5}, {"Style", "45GP"}});
  }
  TableDef methods;
  methods.Name = "VYR36";
  methods.Field("Code", FieldKind::String, 1)
      .Field("CName", FieldKind::String, 20)
      .Field("EName", FieldKind::String, 20);
  db.CreateTable(methods);
  Table methodRows("VYR36", "");
  methodRows.Open();
  AppendRow(methodRows, {{"Code", "1"}, {"CName", "整裝"_b5}, {"EName", "FCL"}});
}

}  // namespace vyr::test
