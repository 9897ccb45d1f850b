#include "edi/flat/LayoutEditing.h"

#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/LayoutPrint.h"

namespace vyr {
namespace {

class LayoutEditingTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("EDIApp");
  }
  static EDIAppRec Rec(int seq, const std::string& name, const std::string& attribute, int length = 2) {
    EDIAppRec row = test::Row(attribute, length);
    row.EDINo = "5105A";
    row.RecName = "01";
    row.SEQ = seq;
    row.CName = name;
    return row;
  }
};

TEST_F(LayoutEditingTest, PostingRefusesRowsWithoutAttributeOrWithATakenKey) {
  EXPECT_EQ(PostLayoutRow(Rec(10, "", "A"), nullptr), LayoutPost::Cancelled);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(PostLayoutRow(Rec(10, "Name", ""), nullptr), LayoutPost::NoAttribute);
  EXPECT_EQ(ui->Texts().back(), "屬性必須先定義 !");
  EXPECT_EQ(PostLayoutRow(Rec(10, "Name", "A"), nullptr), LayoutPost::Posted);
  EXPECT_EQ(PostLayoutRow(Rec(20, "Next", "N", 6), nullptr), LayoutPost::Posted);
  EXPECT_EQ(PostLayoutRow(Rec(10, "Again", "A"), nullptr), LayoutPost::DuplicateKey);
  EXPECT_EQ(ui->Texts().back(), "這個記錄名稱及序號的資料已經存在 !");
  // An edit of a row keeps its place; an insert at the first row proposes a SEQ before it.
  const EDIAppRec original = Rec(20, "Next", "N", 6);
  EXPECT_EQ(PostLayoutRow(Rec(20, "Renamed", "N", 6), &original), LayoutPost::Posted);
  EXPECT_EQ(ProposeLayoutSeq("5105A", "01", 10), 5);
  const std::vector<EDIAppRec> rows = LoadLayoutRows("5105A");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].CName, "Renamed");
  ui->Answer(mrNo);
  EXPECT_FALSE(DeleteLayoutRowAsked(rows[0]));
  ui->Answer(mrYes);
  EXPECT_TRUE(DeleteLayoutRowAsked(rows[0]));
  EXPECT_EQ(LoadLayoutRows("5105A").size(), 1u);
}

TEST_F(LayoutEditingTest, ThePrintoutCountsPositionsPerRecord) {
  std::vector<EDIAppRec> rows = {Rec(10, "A", "X", 2), Rec(20, "B", "A", 6), Rec(30, "C", "E", 0)};
  EDIAppRec other = Rec(10, "D", "X", 3);
  other.RecName = "02";
  other.Part = "P";
  other.Width = 4;
  rows.push_back(other);
  rows.push_back(Rec(20, "E", "N", 5));
  rows.back().RecName = "02";
  RowListSource source = LayoutPrintRows(rows, false);
  std::vector<std::string> positions, parts;
  for (source.First(); !source.Eof(); source.Next()) {
    positions.push_back(source.Value(source.FieldIndex("Pos")).Text);
    parts.push_back(source.Value(source.FieldIndex("Part")).Text);
  }
  EXPECT_EQ(positions, (std::vector<std::string>{"1", "3", "9", "1", "4"}));
  EXPECT_EQ(parts[3], "4");
  Report report = BuildLayoutPrintReport("5105A", "X", true);
  EXPECT_NE(report.FindComponent("QRCheck"), nullptr);
}

}  // namespace
}  // namespace vyr
