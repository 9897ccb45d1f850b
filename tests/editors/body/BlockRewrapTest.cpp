/*
 * Tests how a wrapped column is rebuilt over a block of rows: the texts of an item are joined with
 * a space, broken again at the column's width, and rows are added or deleted to match the lines.
 * One entry point takes the marked block, the other a given row range.
 */
#include "editors/body/BlockRewrap.h"

#include <gtest/gtest.h>

#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class BlockRewrapTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    DefineField(4, "X", 10, 0, 0);
  }
  std::vector<std::string> Column(int fieldNo) {
    std::vector<std::string> values;
    for (int row = 1; row <= item->RecordCount(); ++row) values.push_back(Trim(At(row, fieldNo)));
    return values;
  }
};

using Texts = std::vector<std::string>;

TEST_F(BlockRewrapTest, AnItemThatFitsOneLineLosesItsEmptiedRow) {
  AddRows({{"1", "", "", "HELLO"}, {"", "", "", "WORLD"}, {"2", "", "", "NEXT"}});
  item->SetRecNo(1);
  EXPECT_TRUE(RewrapMarkedBlock(*editor, "F4"));
  EXPECT_EQ(Column(4), (Texts{"HELLO", "WORLD", "NEXT"}));  // 11 bytes do not fit 10

  AddRows({{"3", "", "", "AB"}, {"N", "", "", "CD"}});
  editor->BlockStart = 4;
  editor->BlockEnd = 5;
  // AB CD is 5 bytes and fits the width of 10, so row 5 keeps nothing but its N and is deleted.
  EXPECT_TRUE(RewrapMarkedBlock(*editor, "F4"));
  EXPECT_EQ(Column(4), (Texts{"HELLO", "WORLD", "NEXT", "AB CD"}));
  EXPECT_EQ(editor->BlockStart, -1);
  EXPECT_EQ(item->RecNo(), 4);
}

TEST_F(BlockRewrapTest, ExtraLinesGetRowsBeforeTheNextItem) {
  AddRows({{"1", "", "", "AAAA BBBB"},
           {"N", "7", "", "CCCC DDDD EEEE"},
           {"2", "", "", "X"},
           {"", "", "", "Y"},
           {"", "", "", ""}});
  // The N row counts with item 1: its 24 bytes joined give three lines, one more than its two
  // rows. X Y needs one line, so two of item 2's three rows go.
  EXPECT_TRUE(RewrapFieldBlock(*editor, "F4", 1, 5));
  EXPECT_EQ(Column(1), (Texts{"1", "N", "", "2"}));
  EXPECT_EQ(Column(4), (Texts{"AAAA BBBB", "CCCC DDDD", "EEEE", "X Y"}));
  // A row that keeps other values stays, without the wrapped text.
  AddRows({{"3", "", "", "P"}, {"N", "5", "", "Q"}});
  EXPECT_TRUE(RewrapFieldBlock(*editor, "F4", 5, 6));
  EXPECT_EQ(Column(4), (Texts{"AAAA BBBB", "CCCC DDDD", "EEEE", "X Y", "P Q", ""}));
  EXPECT_EQ(Trim(At(6, 2)), "5");
  EXPECT_FALSE(RewrapFieldBlock(*editor, "F99", 1, 2));  // no such field
}

}  // namespace
}  // namespace vyr
