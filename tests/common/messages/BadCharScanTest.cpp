#include "common/messages/BadCharScan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/files/ErrorLogs.h"
#include "common/system/NetworkDrives.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class BadCharScanTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    test::CreateBody(Folder(), "Item", 3);
    test::CreateEntry(Folder());
    TableDef cb22;
    cb22.Name = "CB22";
    cb22.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("FieldName", FieldKind::String, 20);
    test::CreateWorkTable(Folder(), cb22);
    Table defs("CB22", Folder());
    defs.Open();
    test::AppendRow(defs, {{"Type", "I"}, {"FieldNo", 2}, {"FieldName", "品名"_b5}});
    test::AppendRow(defs, {{"Type", "S"}, {"FieldNo", 3}, {"FieldName", "other"}});
  }
  void AddItem(const std::string& f1, const std::string& f2, const std::string& f3) {
    Table item("Item", Folder());
    item.Open();
    test::AppendRow(item, {{"F1", f1}, {"F2", f2}, {"F3", f3}});
  }
  void AddEntry(int no, const std::string& data) {
    Table entry("Entry", Folder());
    entry.Open();
    test::AppendRow(entry, {{"EntryNo", no}, {"Data", data}});
  }
};

TEST_F(BadCharScanTest, CleanTablesPassWithoutAQuestion) {
  AddItem("1", "螺絲"_b5, "PCS");
  AddEntry(16004, "^_^_\r\nAA BB");
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(BadCharScanTest, EachFindingAsksAndTheAnswerDecides) {
  AddItem("1", "螺"_b5 + std::string("\xB5"), "PCS");  // a lone lead byte at the end
  AddItem("2", "OK", "A\tB\tC");
  AddEntry(16004, "fine\r\nbad\x01line");

  ui->Answer(mrCancel);  // go on: the two tabs, then the header line
  ui->Answer(mrCancel);
  ui->Answer(mrCancel);
  ui->Answer(mrCancel);
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].substr(0, texts[0].find("\r\n")), "表身資料第 1 行的 [F2.品名]");
  EXPECT_EQ(texts[1].substr(0, texts[1].find("\r\n")), "表身資料第 2 行的 F3");
  EXPECT_EQ(texts[3].substr(0, texts[3].find("\r\n")), "表頭尾資料的 <16004>");
  EXPECT_NE(texts[3].find("資料內容：[ bad\x01line ]\r\n發現上述字串有不合格式的字碼。"), std::string::npos);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbOK | mbCancel);

  ui->Answer(mrYes);
  EXPECT_FALSE(ScanTableForBadChars(Folder(), bcItem));
  ui->Answer(mrOk);
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  EXPECT_EQ(ui->Messages().size(), 6u);
}

TEST_F(BadCharScanTest, NetworkDrivesAreLeftToTheSystem) {
  Global.ProgramPath = Folder();
  DatabaseParams params;
  params.Folder = Folder();
  RegisterDatabase("VYR", params);
  EXPECT_FALSE(MapVirtualDrives());
  TableDef def;
  def.Name = "VRDisk";
  def.Field("Disk", FieldKind::String, 1)
      .Field("Path", FieldKind::String, 80)
      .Field("UserName", FieldKind::String, 20)
      .Field("Password", FieldKind::String, 20);
  test::CreateWorkTable(Folder(), def);
  Table drives("VRDisk", Folder());
  drives.Open();
  test::AppendRow(
      drives, {{"Disk", "K"}, {"Path", "\\\\server\\data"}, {"UserName", "clerk"}, {"Password", "s3cret"}});
  EXPECT_FALSE(MapVirtualDrives());
  std::string log;
  ASSERT_TRUE(ReadWholeFile(Folder() + kErrorLogName, log));
  EXPECT_NE(log.find("K: \\\\server\\data"), std::string::npos);
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  EXPECT_EQ(log.find("clerk"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "VYRSetV.bat"));
  UnregisterDatabase("VYR");
}

}  // namespace
}  // namespace vyr
