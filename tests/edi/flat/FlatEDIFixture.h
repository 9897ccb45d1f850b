// A small data folder (Entry and Item), a main database and layout rows
// built in the test, for the flat EDI writer, blocks and checks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "edi/flat/EDILayout.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// One layout row: attribute, length, fixed text, type, field, line, part, width, start.
inline EDIAppRec Row(const std::string& attribute, int length = 0, const std::string& fix = "",
                     const std::string& type = "", int fieldNo = 0, int lineNo = 0,
                     const std::string& part = "", int width = 0, int startPos = 0) {
  EDIAppRec row;
  row.EDINo = "TEST";
  row.Attribute = attribute;
  row.Length = length;
  row.FixString = fix;
  row.Type = type;
  row.FieldNo = fieldNo;
  row.LineNo = lineNo;
  row.Part = part;
  row.Width = width;
  row.StartPos = startPos;
  return row;
}

inline EDIAppRec Checked(EDIAppRec row, const std::string& rule) {
  row.LogicalCheck = rule;
  return row;
}

class FlatEDITest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    data = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(data));
    CreateEntry(data);
    CreateBody(data, "Item", 6);
    Global.Roles.IV[0] = "F1";
  }
  void CreateMainTable(const std::string& name) { db->CreateTable(*TableCatalogue().Find(name)); }
  void PutEntry(int entryNo, const std::string& text) {
    Table entry("Entry", data);
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, entryNo, text));
  }
  // Body rows, cells F1, F2 ... in order.
  void PutBody(const std::vector<std::vector<std::string>>& rows) {
    Table item("Item", data);
    item.Open();
    for (const auto& cells : rows) {
      item.Append();
      for (std::size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].empty()) item.FieldByName("F" + std::to_string(c + 1)).SetAsString(cells[c]);
      item.Post();
    }
  }
  // A row of a main-database table; a table the catalogue lacks (the customs
  // code tables) is made from the columns given, Code in the width customs uses.
  void PutCode(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values) {
    if (!db->TableExists(table)) {
      if (TableCatalogue().Find(table)) {
        CreateMainTable(table);
      } else {
        TableDef def;
        def.Name = table;
        for (const auto& [name, value] : values) {
          int width = 20;
          if (name == "Code")
            width = table == "VYR01" || table == "VYR47" || table == "VYR0242" ? 2
                    : table == "VYR06" || table == "VYR28"                     ? 3
                                                                               : 10;
          def.Field(name, FieldKind::String, width);
        }
        db->CreateTable(def);
      }
    }
    Table t(table);
    t.Open();
    t.Append();
    for (const auto& [name, value] : values) t.FieldByName(name).SetAsString(value);
    t.Post();
  }

  // A row of the layout table EDIApp (made at the first row): a header field
  // row when fieldNo is above 0.
  void AddLayoutRow(const std::string& code, int seq, const std::string& attribute, int length,
                    const std::string& fix, int fieldNo = 0, const std::string& check = "") {
    if (!db->TableExists("EDIApp")) CreateMainTable("EDIApp");
    Table layout("EDIApp");
    layout.Open();
    layout.Append();
    layout.FieldByName("EDINo").SetAsString(code);
    layout.FieldByName("RecName").SetAsString("01");
    layout.FieldByName("SEQ").SetAsInteger(seq);
    layout.FieldByName("Attribute").SetAsString(attribute);
    layout.FieldByName("Length").SetAsInteger(length);
    layout.FieldByName("FixString").SetAsString(fix);
    layout.FieldByName("Type").SetAsString(fieldNo > 0 ? "E" : "");
    layout.FieldByName("FieldNo").SetAsInteger(fieldNo);
    layout.FieldByName("LogicalCheck").SetAsString(check);
    layout.Post();
  }

  // The conversion form's ground in the import mode: the air import message
  // offered, the EDI folder the test folder and an empty registry.
  void OfferAirImportMessage() {
    Global.IEType = Global.DataIEType = "I";
    Global.EDIPaths = {Folder()};
    Global.Settings.Switches["AirEDIAMode"] = true;
    PutCode("EDIMsg", {{"EDINo", "5105A"}, {"CName", "AIR IMPORT"}, {"Mode", "R"}, {"Reference", "S"}});
    CreateMainTable("FileMgr");
  }

  std::string data;
};

}  // namespace vyr::test
