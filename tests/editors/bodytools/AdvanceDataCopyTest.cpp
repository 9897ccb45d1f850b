#include "editors/bodytools/AdvanceDataCopy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AdvanceDataCopyTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "data/";
    Global.WorkSourcePath = Folder() + "source/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkSourcePath})
      std::filesystem::create_directories(ToFsPath(folder));
    Global.Roles.IV[0] = "F1";
    TableDef item;
    item.Name = "Item";
    item.Field("F1", FieldKind::String, 5).Field("F2", FieldKind::String, 20).Field("FA", FieldKind::Boolean);
    test::CreateWorkTable(Global.WorkDataPath, item);
    target = std::make_unique<Table>("Item", Global.WorkDataPath);
    target->Open();
    test::AppendRow(*target, {{"F1", "9"}, {"F2", "OLD"}});
    // The open file's own bodies are the source.
    ASSERT_TRUE(PrepareAdvanceCopySource(""));
    source = std::make_unique<Table>("Item", Global.WorkSourcePath);
    source->Open();
    source->EmptyTable();
    for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
             {"1", "A"}, {"", "A2"}, {"", ""}, {"2", "B"}, {"T", "TOTAL"}, {"3", "C"}})
      test::AppendRow(*source, {{"F1", key}, {"F2", text}});
  }
  static std::string Texts(Table& table, const char* field) {
    std::string text;
    table.Refresh();
    for (table.First(); !table.Eof(); table.Next()) {
      if (!text.empty()) text += ",";
      text += field == std::string("FA") ? (table.FieldByName("FA").AsBoolean() ? "x" : "-")
                                         : Trim(table.FieldByName(field).AsString());
    }
    return text;
  }
  std::unique_ptr<Table> target, source;
};

TEST_F(AdvanceDataCopyTest, SelectionsAllAndItemNumbers) {
  AdvanceDataCopier copier(*target, *source, 0);
  // A chosen row brings the rest of its item; blank rows are left out and
  // unmarked; the total row is marked but never copied.
  EXPECT_EQ(copier.CopySelected({4, 2, 3}, {false, true}), 2);
  EXPECT_EQ(Texts(*target, "F2"), "OLD,A2,B");
  EXPECT_EQ(Texts(*source, "FA"), "-,x,-,x,-,-");

  // Before the current row, in source order.
  target->First();
  copier.CopyAll({true, false});
  EXPECT_EQ(Texts(*target, "F2"), "A,A2,,B,C,OLD,A2,B");
  EXPECT_EQ(Texts(*source, "FA"), "x,x,x,x,x,x");

  // Whole items by number: the total row between them is passed over.
  target->Last();
  EXPECT_EQ(copier.CopyItemsByNumber(2, 3, false, {false, false}), 2);
  EXPECT_EQ(Texts(*target, "F2"), "A,A2,,B,C,OLD,A2,B,B,C");
  // The marks stay in the source copy.
  EXPECT_EQ(Texts(*target, "FA"), "-,-,-,-,-,-,-,-,-,-");
}

TEST_F(AdvanceDataCopyTest, ACancelPutsTheBodyBack) {
  KeepAdvanceCopyUndo(0);
  AdvanceDataCopier copier(*target, *source, 0);
  copier.CopyItemsByNumber(1, 1, true, {false, false});
  EXPECT_EQ(Texts(*target, "F2"), "OLD,A,A2");
  target->Close();
  RestoreAdvanceCopyUndo();
  target->Open();
  EXPECT_EQ(Texts(*target, "F2"), "OLD");
}

// Subtotal rows are marked taken and never copied, blank rows are skipped
// unmarked, and a range can go before the target's current row.
TEST_F(AdvanceDataCopyTest, ARangePassesOverSubtotalsAndBlankRows) {
  source->SetRecNo(5);
  source->Edit();
  source->FieldByName("F1").SetAsString("S");
  source->Post();
  AdvanceDataCopier copier(*target, *source, 0);
  EXPECT_EQ(copier.CopyRowRange(3, 6, 0, {false, true}), 2);
  EXPECT_EQ(Texts(*target, "F2"), "OLD,B,C");
  EXPECT_EQ(Texts(*source, "FA"), "-,-,-,x,x,x");
  EXPECT_EQ(copier.CopyRowRange(1, 1, 2, {true, false}), 1);
  EXPECT_EQ(Texts(*target, "F2"), "OLD,A,B,C");
}

// A cancel that puts the bodies back takes a header copy back as well.
TEST_F(AdvanceDataCopyTest, ACancelPutsTheHeaderBackWithTheBody) {
  for (const std::string& folder : {Global.WorkDataPath, Global.WorkSourcePath}) test::CreateEntry(folder);
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  test::AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("OLD NAME")}});
  {
    Table from("Entry", Global.WorkSourcePath);
    from.Open();
    test::AppendRow(from, {{"EntryNo", Variant(12)}, {"Data", Variant("NEW NAME")}});
    test::AppendRow(from, {{"EntryNo", Variant(13)}, {"Data", Variant("ADDED")}});
    test::AppendRow(from, {{"EntryNo", Variant(14)}, {"Data", Variant("")}});
  }
  entry.Close();
  CopyAdvanceHeaderEntries();
  entry.Open();
  EXPECT_EQ(Texts(entry, "Data"), "NEW NAME,ADDED");
  KeepAdvanceCopyUndo(0);
  AdvanceDataCopier(*target, *source, 0).CopyAll({false, false});
  entry.Close();
  target->Close();
  RestoreAdvanceCopyUndo();
  entry.Open();
  target->Open();
  EXPECT_EQ(Texts(entry, "Data"), "OLD NAME");
  EXPECT_EQ(Texts(*target, "F2"), "OLD");
}

}  // namespace
}  // namespace vyr
