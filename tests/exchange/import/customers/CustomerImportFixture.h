// The program database with the file registry and the HAWB map, a master
// form's field definitions in the work folder Main, the work folders Source
// and Data, and data files written by the program's own writer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// One row of a CB22 table. The defaults let a plain field be written with four values, while {"I",
// 3, 10, "R", 2, 3, "R"} also sets 2 decimals and a unit of length 3. The texts are bare pointers,
// so give literals or strings that outlive the list.
struct MasterField {
  const char* Type;
  int FieldNo;
  int Length;
  const char* Attribute;
  int Decimal = 0;
  int UnitLength = 0;
  const char* UnitPosition = "";
};

class CustomerImportTest : public MainDatabaseTest {
 protected:
  // Derived fixtures call this before anything else, since MakeMasterForm writes to the
  // WorkMainPath set here.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"FileMgr", "HAWB"}) db->CreateTable(*TableCatalogue().Find(table));
    Global.OPName = "ME";
    Global.WorkMainPath = Sub("main/");
    Global.WorkSourcePath = Sub("source/");
    Global.WorkDataPath = Sub("data/");
    Global.ProgramPath = Sub("program/");
  }
  // Give the name with its closing "/", because callers append file names directly to the result.
  // A folder that already exists is simply returned.
  std::string Sub(const std::string& name) const {
    const std::string folder = Folder() + name;
    std::filesystem::create_directories(ToFsPath(folder));
    return folder;
  }
  // Field names follow from the numbers, so 998 becomes "F998", the same form that AddRow and
  // Column use to address a column.
  void MakeMasterForm(const std::vector<MasterField>& fields) {
    auto main = FindDatabase(Global.WorkMainPath);
    main->CreateTable(MasterFormTableDef("CB22"));
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    for (const MasterField& f : fields) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString(f.Type);
      cb22.FieldByName("FieldNo").SetAsInteger(f.FieldNo);
      cb22.FieldByName("FieldName").SetAsString("F" + std::to_string(f.FieldNo));
      cb22.FieldByName("FieldLength").SetAsInteger(f.Length);
      cb22.FieldByName("Attribute").SetAsString(f.Attribute);
      cb22.FieldByName("Decimal").SetAsInteger(f.Decimal);
      cb22.FieldByName("UnitLength").SetAsInteger(f.UnitLength);
      cb22.FieldByName("UnitPosition").SetAsString(f.UnitPosition);
      cb22.Post();
    }
  }
  // A fresh working set in a folder of its own.
  std::string NewWorkSet(const std::string& name) {
    const std::string folder = Sub(name + "/");
    // EXPECT and not ASSERT, because a gtest ASSERT can only leave a function that returns void.
    EXPECT_TRUE(datafile::MakeWorkTables(folder, false, false));
    return folder;
  }
  void AddRow(const std::string& folder, const std::string& table,
              const std::vector<std::pair<int, std::string>>& values) {
    Table body(table, folder);
    body.Open();
    body.Append();
    // Columns that are not listed stay unset.
    for (const auto& [no, value] : values) body.FieldByName("F" + std::to_string(no)).SetAsString(value);
    body.Post();
  }
  void Save(const std::string& folder, const std::string& path) {
    // A failure here leaves Save but not its caller, so the caller's next steps still run.
    ASSERT_TRUE(datasave::SaveFolderToDBD(folder, path, false, false, false, true, false, false)) << path;
  }
  // The creation date is a parameter so that a test can register a file as older than it is.
  void Register(const std::string& folder, const std::string& name, TDateTime created) {
    Table fileMgr("FileMgr");
    fileMgr.Open();
    fileMgr.Append();
    fileMgr.FieldByName("FilePath").SetAsString(folder);
    fileMgr.FieldByName("FileName").SetAsString(name);
    fileMgr.FieldByName("OPName").SetAsString("ME");
    fileMgr.FieldByName("CreateDate").SetAsDateTime(created);
    fileMgr.Post();
  }
  // "column=value" of the rows of a body table, one text per row, only the
  // columns given.
  std::vector<std::string> Column(const std::string& folder, const std::string& table, int no) {
    Table body(table, folder);
    body.Open();
    // Holds the bare values in record order. A blank field still adds an entry, so expected lists
    // must have one element per row of the table.
    std::vector<std::string> values;
    for (body.First(); !body.Eof(); body.Next())
      values.push_back(body.FieldByName("F" + std::to_string(no)).AsString());
    return values;
  }
  // Opens the table anew for each call, so the count includes rows written since the last one.
  int FileMgrRows() {
    Table fileMgr("FileMgr");
    fileMgr.Open();
    return fileMgr.RecordCount();
  }
};

}  // namespace vyr::test
