// The fixture of the tests that work on registry rows' data files while
// another data file is open: rows whose files hold a customer in their
// header, the open file's state, and the check that it is as before.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/HeaderWorkFolder.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

class RegistryFilesTest : public MainDatabaseTest {
 public:
  // The header entry the rows' files hold their customer in.
  static constexpr int kCustomerEntry = 10093;

 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    files = Folder() + "files/";
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(files));
    MakeDataFileWorkFolders(Folder());
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    ResetDataFileServices();
    MainDatabaseTest::TearDown();
  }

  // The open data file, with its own work folder and options (after the
  // rows, whose files are written through a work folder of their own).
  void StandOnOpenFile() {
    Global.OpenDataFolder = files;
    Global.OpenDataName = "Open.DBD";
    Global.WorkDataPath = work;
    Global.WorkFileSlots[0].Folder = files;
    Global.WorkFileSlots[0].Name = "Open";
    Global.WorkFileSlots[0].WorkFolder = work;
    Global.WorkFileSlots[0].Modified = true;
    Global.DataFileReadOnly = true;
  }
  void ExpectOpenFileKept() {
    EXPECT_EQ(Global.OpenDataFolder, files);
    EXPECT_EQ(Global.OpenDataName, "Open.DBD");
    EXPECT_EQ(Global.WorkDataPath, work);
    EXPECT_EQ(Global.WorkFileSlots[0].Name, "Open");
    EXPECT_EQ(Global.WorkFileSlots[0].WorkFolder, work);
    EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
    EXPECT_TRUE(Global.DataFileReadOnly);
  }
  // A registry row; a customer writes its data file, holding that customer.
  void AddRow(const std::string& name, const std::string& customer, const std::string& toDo = "") {
    if (!customer.empty()) {
      const std::string folder = Folder() + "make/";
      std::filesystem::create_directories(ToFsPath(folder));
      ASSERT_TRUE(MakeWorkTables(folder, false, false));
      {
        Table entry("Entry", folder);
        entry.Open();
        ASSERT_TRUE(WriteEntryField(entry, kCustomerEntry, customer));
      }
      ASSERT_TRUE(
          datasave::WriteDBDFile(folder, files + name + ".DBD", false, false, false, false, false, false));
    }
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `ToDoList`) "
        "Values (:p, :n, 'ANN', :c, :t)");
    insert.ParamByName("p").SetAsString(files);
    insert.ParamByName("n").SetAsString(name);
    insert.ParamByName("c").SetAsString(customer);
    insert.ParamByName("t").SetAsString(toDo);
    insert.ExecSQL();
  }
  // The bookmarks of the named rows, in the order given.
  std::vector<std::string> Marks(Table& rows, const std::vector<std::string>& names) {
    std::vector<std::string> marks;
    for (const std::string& name : names) {
      EXPECT_TRUE(rows.Locate("FileName", {Variant(name)}));
      marks.push_back(rows.GetBookmark());
    }
    return marks;
  }

  std::string files, work;
};

}  // namespace vyr::test
