// Data files with header entries and numbered item and packing rows, written
// by the program's own writer into a test folder, and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "filemgr/RegistryFilesFixture.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

class FileToolsTest : public RegistryFilesTest {
 protected:
  // Header entries of roles the loaded file keeps, and the shipping marks.
  static constexpr int kOperatorEntry = 10020, kFileNameEntry = 10034, kMarkEntry = 10070;
  static constexpr int kPlainEntry = 10100;

  void SetUp() override {
    RegistryFilesTest::SetUp();
    Global.OPName = "ANN";
    Global.IEType = "I";
    Global.Roles.IV[0] = "F1";
    Global.Roles.PK[0] = "F1";
    Global.Roles.EZ[93] = kOperatorEntry;
    Global.Roles.EZ[97] = kFileNameEntry;
    Global.Roles.EZ[36] = kMarkEntry;
    Global.WorkDataXPath = Folder() + "datax/";
    // Item and packing rows carry their item number in column 1 and a
    // description in column 2 (a row with nothing past its number is empty).
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    for (const auto& [type, no] : {std::pair{"I", 1}, {"I", 2}, {"P", 1}, {"P", 2}}) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString(type);
      cb22.FieldByName("FieldNo").SetAsInteger(no);
      cb22.FieldByName("FieldName").SetAsString("NO");
      cb22.FieldByName("FieldLength").SetAsInteger(5);
      cb22.FieldByName("Attribute").SetAsString("A");
      cb22.FieldByName("SumMode").SetAsString("X");
      cb22.Post();
    }
  }

  // Writes files/<name>.DBD; items and packing rows hold their item number
  // in F1 ("T" starts the total block).
  std::string MakeFile(const std::string& name, const std::map<int, std::string>& entries,
                       const std::vector<std::string>& items, const std::vector<std::string>& packing = {}) {
    const std::string folder = Folder() + "make/";
    std::filesystem::create_directories(ToFsPath(folder));
    ClearWorkFolder(folder);
    EXPECT_TRUE(MakeWorkTables(folder, false, false));
    Fill(folder, entries, items, packing);
    const std::string path = files + name + ".DBD";
    EXPECT_TRUE(datasave::WriteDBDFile(folder, path, false, false, false, false, false, false));
    return path;
  }
  static void Fill(const std::string& folder, const std::map<int, std::string>& entries,
                   const std::vector<std::string>& items, const std::vector<std::string>& packing) {
    Table entry("Entry", folder);
    entry.Open();
    for (const auto& [no, text] : entries) EXPECT_TRUE(WriteEntryField(entry, no, text));
    for (const auto& [table, rows] : {std::pair{"Item", items}, std::pair{"Packing", packing}}) {
      Table body(table, folder);
      body.Open();
      for (const std::string& value : rows) {
        body.Append();
        body.FieldByName("F1").SetAsString(value);
        body.FieldByName("F2").SetAsString("row");
        body.Post();
      }
    }
  }

  // The data file read into a folder of its own.
  std::string ReadBack(const std::string& path) {
    const std::string folder = Folder() + "check/";
    std::filesystem::create_directories(ToFsPath(folder));
    ClearWorkFolder(folder);
    EXPECT_TRUE(MakeWorkTables(folder, false, false));
    EXPECT_TRUE(ReadDBDToFolder(path, folder, false, false));
    return folder;
  }
  static std::vector<std::string> Column(const std::string& folder, const std::string& table) {
    std::vector<std::string> values;
    Table rows(table, folder);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) values.push_back(rows.FieldByName("F1").AsString());
    return values;
  }
  static std::string Entry(const std::string& folder, int no) {
    Table entry("Entry", folder);
    entry.Open();
    return entry.Locate("EntryNo", {Variant(no)}) ? entry.FieldByName("Data").AsString() : "<none>";
  }
  void Register(const std::string& name, const std::string& op = "ANN") {
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `OKDate`, `Times`, `Note`) "
        "Values (:p, :n, :o, 'C1', :d, 5, 'kept')");
    insert.ParamByName("p").SetAsString(files);
    insert.ParamByName("n").SetAsString(name);
    insert.ParamByName("o").SetAsString(op);
    insert.ParamByName("d").SetAsDate(40000);
    insert.ExecSQL();
  }
};

}  // namespace vyr::test
