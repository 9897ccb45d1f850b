/*
 * Covers the one-time move of stored orders from the FormSEQ table to FormSEQ2, and the choice of
 * the folder that holds them. The tests build an old table row by row, run UpgradeFormSEQTable and
 * read the outcome back through NewOrder.
 */
#include "session/FormSEQUpgrade.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class FormSEQUpgradeTest : public test::ProgramTest {
 protected:
  void AddOldOrder(const std::string& type, int formNo, const std::string& order) {
    Table older("FormSEQ", Folder());
    older.Open();
    older.Append();
    older.FieldByName("Type").SetAsString(type);
    older.FieldByName("FormNo").SetAsInteger(formNo);
    older.FieldByName("FieldNo").SetAsString(order);
    older.Post();
  }
  void CreateOldTable() {
    TableDef def;
    def.Name = "FormSEQ";
    def.Field("Type", FieldKind::String, 1)
        .Field("FormNo", FieldKind::Integer)
        .Field("FieldNo", FieldKind::String, 255)
        .PrimaryKey("Type;FormNo");
    FindDatabase(Folder())->CreateTable(def);
  }
  // "FieldNo1|HideNo1" of the row.
  std::string NewOrder(const std::string& type, int formNo) {
    Table newer("FormSEQ2", Folder());
    newer.Open();
    // A missing row reads "?", which keeps it apart from a row with empty orders, which reads
    // "||".
    if (!newer.Locate("Type;FormNo", {Variant(type), Variant(static_cast<std::int64_t>(formNo))})) return "?";
    return newer.FieldByName("FieldNo1").AsString() + "|" + newer.FieldByName("HideNo1").AsString() + "|" +
           newer.FieldByName("FieldNo2").AsString();
  }
};

TEST_F(FormSEQUpgradeTest, OldOrdersAreSplitAtTheirFirstColonOnce) {
  CreateOldTable();
  AddOldOrder("I", 11200, "1,2,3:4");
  AddOldOrder("E", 11200, "5,6");
  // Only the first colon divides: 7:8:9 gives 7 and 8:9, while 5,6 has none and leaves HideNo1
  // empty.
  AddOldOrder("I", 11300, "7:8:9");
  UpgradeFormSEQTable();
  EXPECT_EQ(NewOrder("I", 11200), "1,2,3|4|");
  EXPECT_EQ(NewOrder("E", 11200), "5,6||");
  EXPECT_EQ(NewOrder("I", 11300), "7|8:9|");
  // Added once FormSEQ2 exists, so a second copying run would betray itself by this row.
  AddOldOrder("E", 16000, "1");
  UpgradeFormSEQTable();
  EXPECT_EQ(NewOrder("E", 16000), "?") << "an existing FormSEQ2 is left alone";
}

TEST_F(FormSEQUpgradeTest, TheOrdersLiveInTheSettingsFolderNeverTheProgramFolder) {
  const std::filesystem::path program = FolderPath() / "program";
  const std::filesystem::path settings = FolderPath() / "settings";
  std::filesystem::create_directories(program);
  std::filesystem::create_directories(settings);
  // Two separate folders, so that a database created in the wrong one is noticed.
  Global.ProgramPath = Folder() + "program/";
  Global.WindowsPath = Folder() + "settings/";
  EXPECT_EQ(FormSEQFolder(), Global.WindowsPath);
  UpgradeFormSEQTable();
  EXPECT_TRUE(std::filesystem::exists(settings / "VYRDATA.DB"));
  EXPECT_TRUE(std::filesystem::is_empty(program));
}

}  // namespace
}  // namespace vyr
