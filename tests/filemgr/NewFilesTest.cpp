#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/db/TableRoutines.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/NewFiles.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "session/openfile/DataImportHooks.h"
#include "session/openfile/OpenFile.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class NewFilesTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.OPName = "ANN";
    Global.IEType = "I";
  }
  void TearDown() override {
    InstallOpenDialog(nullptr);
    MainDatabaseTest::TearDown();
  }
  int RowsOf(const std::string& name) {
    Query count(MainDatabaseName());
    count.SetSQL("Select Count(*) as `CNT` from `FileMgr` Where Upper(`FileName`) = :n");
    count.ParamByName("n").SetAsString(name);
    count.Open();
    return static_cast<int>(count.FieldByName("CNT").AsInteger());
  }
};

TEST_F(NewFilesTest, AnAddedFileGetsOneRowAndIsReloadedOnlyWhenTheUserSaysSo) {
  const std::string path = WriteFile("lower case.DBD", "data");
  test::ScopedHooks hooks;
  int filled = 0;
  hooks.Install(&FileMgrHooks::UpdateFileMgrRowFromDBD,
                [&](DataSet& row, const std::string& from, std::string& type) {
                  if (++filled == 1) {
                    EXPECT_EQ(from, path);
                  }
                  row.Edit();
                  row.FieldByName("AppNo").SetAsString("AA12");
                  row.Post();
                  type = "E";
                  return true;
                });
  const RegisteredFile added = RegisterExistingFile(path, "ACME", true);
  EXPECT_TRUE(added.Ok);
  EXPECT_FALSE(added.Existed);
  EXPECT_EQ(added.Name, "lower case");
  EXPECT_EQ(added.Customer, "ACME");
  EXPECT_EQ(added.IEType, "E");
  EXPECT_EQ(filled, 1);

  // Registered already: the user keeps the row as it is, then reloads it.
  ui->Answer(mrNo);
  const RegisteredFile kept = RegisterExistingFile(path, "OTHER", true);
  EXPECT_TRUE(kept.Existed);
  EXPECT_EQ(filled, 1);
  ui->Answer(mrYes);
  RegisterExistingFile(Folder() + "LOWER CASE.DBD", "OTHER", true);
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(RowsOf("LOWER CASE"), 1);
}

TEST_F(NewFilesTest, ANewFileWritesUnsavedWorkFirstAndMakesNothingWhenThatFails) {
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "WORK.DBD";
  Global.OpenDataPath = Folder() + "WORK.DBD";
  Global.WorkFileSaved = false;
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer{Folder() + "NEW1.DBD", 1}; });
  test::ScopedHooks hooks;
  int writes = 0;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++writes;
                  return false;
                });
  Table rows("FileMgr");
  rows.Open();
  EXPECT_FALSE(FileToolOpenNewFile(rows, "ACME"));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "WORK.DBD");
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(RowsOf("NEW1"), 0);
}

TEST_F(NewFilesTest, TheNewFileIsMarkedAsBeingMadeWhileItIsRead) {
  Global.WorkFileSaved = true;
  InstallOpenDialog([&](const OpenDialogRequest&) {
    return OpenDialogAnswer{Folder() + "NEW2.XML", dfkVYRXML};
  });
  test::ScopedHooks hooks;
  int reads = 0;
  bool creating = false;
  hooks.Install(&ExchangeReaders::ReadVYRXMLFile, [&](const std::string&, const std::string&, bool, bool) {
    ++reads;
    creating = Global.CreatingDataFile;
    return false;
  });
  Table rows("FileMgr");
  rows.Open();
  EXPECT_FALSE(FileToolOpenNewFile(rows, "ACME"));
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(creating);
  EXPECT_FALSE(Global.CreatingDataFile);
}

TEST_F(NewFilesTest, TheWorkFolderNamesItsDataFileTypeAndMasterForm) {
  Global.LoadedMasterFormPath = "/forms/VYRI.DBT";
  Global.IEType = "E";
  ASSERT_TRUE(WriteWorkDataName(Folder(), "/data/新檔.DBD"_b5));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Folder() + "DataName.SYS", bytes));
  EXPECT_EQ(bytes, "/data/新檔.DBD\r\nE\r\n/forms/VYRI.DBT\r\n"_b5);
  EXPECT_FALSE(WriteWorkDataName(Folder() + "missing/", "/data/A.DBD"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtInformation);
  EXPECT_NE(ui->Messages()[0].Text.find("產生 DataName.SYS 時失敗 !"), std::string::npos);
}

}  // namespace
}  // namespace vyr
