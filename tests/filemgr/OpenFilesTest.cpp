#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "filemgr/OpenFiles.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class OpenFilesTest : public test::ProgramTest {};

TEST_F(OpenFilesTest, UnsavedWorkThatCannotBeWrittenIsNotReplaced) {
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "WORK.DBD";
  Global.OpenDataPath = Folder() + "WORK.DBD";
  Global.WorkFileSaved = false;
  const std::string other = WriteFile("OTHER.DBD");
  int writes = 0;
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++writes;
                  return false;
                });
  int reads = 0;
  hooks.Install(&DataFileHooks::ReadDBDToFolder, [&](const std::string&, const std::string&, bool, bool) {
    ++reads;
    return true;
  });
  EXPECT_FALSE(OpenRegisteredDataFile(Folder(), "OTHER"));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "WORK.DBD");
  EXPECT_FALSE(Global.WorkFileSaved);
}

class OpenRowTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Global.IEType = "E";
    Global.WorkDataPath = Folder() + "Data/";
    hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
    hooks.Install(&DataSaveServices::ReadDBDFile, [this](const std::string&, const std::string&, bool, bool) {
      ++reads;
      return true;
    });
  }
  // The registry row of a lower-case data file of the type.
  void AddRow(const std::string& name, const std::string& type) {
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("IEType").SetAsString(type);
    rows.FieldByName("Customer").SetAsString("ACME");
    rows.FieldByName("OPName").SetAsString("BEN");
    rows.FieldByName("CreateDate").SetAsDateTime(EncodeDate(2026, 3, 7));
    rows.Post();
  }
  Table rows{"FileMgr"};
  test::ScopedHooks hooks;
  int reads = 0;
};

TEST_F(OpenRowTest, ARowOfAnotherTypeOpensOnlyWhenTheUserAgrees) {
  WriteFile("imp1.dbd");
  AddRow("imp1", "I");
  ui->Answer(mrNo);
  EXPECT_FALSE(OpenFileMgrDataFile(rows));
  EXPECT_EQ(reads, 0);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "您確定要在 [出口] 的狀態下，\r\n載入 [進口] 的資料檔嗎 ?");
  EXPECT_EQ(rows.FieldByName("IEType").AsString(), "I");

  ui->Answer(mrYes);
  Global.DataCreateMonthDay = "1218";
  ASSERT_TRUE(OpenFileMgrDataFile(rows));
  EXPECT_EQ(Global.DataCreateMonthDay, "0307");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(rows.FieldByName("IEType").AsString(), "E");
  EXPECT_EQ(Global.DataIEType, "E");
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "ACME");
  EXPECT_EQ(Global.OpenDataPath, Folder() + "imp1.dbd");
}

TEST_F(OpenRowTest, ARowWithoutATypeTakesTheCurrentOneAndAMissingFileIsSaid) {
  AddRow("gone", "");
  EXPECT_FALSE(OpenFileMgrDataFile(rows));
  EXPECT_EQ(rows.FieldByName("IEType").AsString(), "E");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("gone.DBD] 這個檔案不存在 !"), std::string::npos);
  EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace vyr
