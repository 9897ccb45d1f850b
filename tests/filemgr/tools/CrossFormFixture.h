// A data file of an older master form, written with that master form, to be
// copied into the loaded master form's numbering.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/datafile/RoleFields.h"
#include "filemgr/tools/CrossFormCopy.h"
#include "filemgr/tools/FileToolsFixture.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"

namespace vyr::test {

class CrossFormTest : public FileToolsTest {
 protected:
  void SetUp() override {
    FileToolsTest::SetUp();
    Global.WorkLibraryPath = Folder() + "library/";
    target = Folder() + "target/";
    std::filesystem::create_directories(ToFsPath(target));
    WriteOldMasterForm();
  }

  // The older master form: two header entries, items numbered in F1 with a
  // description in F2 and a quantity in F3, packing rows numbered in F1.
  void WriteOldMasterForm() {
    const std::string folder = Folder() + "oldform/";
    std::filesystem::create_directories(ToFsPath(folder));
    ASSERT_TRUE(CreateDBTTables(folder));
    FillCB2F0Defaults(folder);
    {
      Table cb21("CB21", folder);
      cb21.Open();
      for (const auto& [no, name] : {std::pair{kPlainEntry, "GOODS"}, {10200, "PORT"}}) {
        cb21.Append();
        cb21.FieldByName("EntryNo").SetAsInteger(no);
        cb21.FieldByName("EntryName").SetAsString(name);
        cb21.Post();
      }
      Table cb22("CB22", folder);
      cb22.Open();
      // The quantity and the packing number carry a unit length of their own,
      // which a copied field definition brings along.
      for (const auto& [type, no, name, unit] :
           {std::tuple{"I", 1, "NO", 0}, {"I", 2, "DESC", 0}, {"I", 3, "QTY", 7}, {"P", 1, "PNO", 7}}) {
        cb22.Append();
        cb22.FieldByName("Type").SetAsString(type);
        cb22.FieldByName("FieldNo").SetAsInteger(no);
        cb22.FieldByName("FieldName").SetAsString(name);
        cb22.FieldByName("UnitLength").SetAsInteger(unit);
        cb22.FieldByName("FieldLength").SetAsInteger(8);
        cb22.FieldByName("Attribute").SetAsString("A");
        cb22.FieldByName("SumMode").SetAsString("X");
        cb22.Post();
      }
    }
    oldForm = files + "Old.DBT";
    ASSERT_TRUE(SaveDBTFile(folder, oldForm, false));
    // A data file of that form.
    const std::string make = Folder() + "oldfile/";
    std::filesystem::create_directories(ToFsPath(make));
    ASSERT_TRUE(datafile::BuildWorkTables(make, folder, false, false));
    {
      Table entry("Entry", make);
      entry.Open();
      ASSERT_TRUE(WriteEntryField(entry, kPlainEntry, "bolts"));
      ASSERT_TRUE(WriteEntryField(entry, 10200, "TPE"));
      Table items("Item", make);
      items.Open();
      for (const auto& [no, desc, qty] :
           {std::tuple{"1", "apple", "10"}, {"2", "pear", "20"}, {"T", "", "30"}}) {
        items.Append();
        items.FieldByName("F1").SetAsString(no);
        items.FieldByName("F2").SetAsString(desc);
        items.FieldByName("F3").SetAsString(qty);
        items.Post();
      }
      Table packing("Packing", make);
      packing.Open();
      packing.Append();
      packing.FieldByName("F1").SetAsString("1");
      packing.Post();
    }
    oldFile = files + "OldFile.DBD";
    ASSERT_TRUE(datasave::WriteDBDFile(make, oldFile, false, false, false, false, false, false));
  }

  static void Map(const std::string& ieType, const std::string& type, int from, int to) {
    ASSERT_TRUE(PostMappingRow(ieType, std::nullopt, {type, from, to}));
  }
  static std::vector<std::string> Mapping(const std::string& ieType) {
    std::vector<std::string> rows;
    for (const MappingEntry& row : LoadMapping(ieType))
      rows.push_back(row.Type + std::to_string(row.SrcNo) + ">" + std::to_string(row.ObjNo));
    return rows;
  }
  static std::vector<std::string> Items(const std::string& folder, const std::string& table = "Item") {
    std::vector<std::string> rows;
    Table body(table, folder);
    body.Open();
    for (body.First(); !body.Eof(); body.Next())
      rows.push_back(body.FieldByName("F1").AsString() + "|" + body.FieldByName("F2").AsString());
    return rows;
  }
  // The unit length the folder's field definition gives the field; -1 without one.
  static int UnitLength(const std::string& folder, const std::string& type, int no) {
    Table defs("CB22D", folder);
    defs.Open();
    return defs.Locate("Type;FieldNo", {Variant(type), Variant(std::int64_t{no})})
               ? static_cast<int>(defs.FieldByName("UnitLength").AsInteger())
               : -1;
  }

  std::string target, oldForm, oldFile;
};

}  // namespace vyr::test
