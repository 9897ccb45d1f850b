/*
 * Checks copying items by number range and the choices for blank and heading rows, each on a small
 * body written out in the test. Reset() replaces the rows, the command under test changes them,
 * and Rows() reads them back as text for comparison. The commands work from the table's current
 * row, so a test places the cursor after Reset() and before the call.
 */
#include "editors/body/ItemCopies.h"

#include <gtest/gtest.h>

#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// F1 is the row mark, F2 a description.
class ItemCopiesTest : public test::BodyFixture {
 protected:
  // Each row as "mark:text".
  std::vector<std::string> Rows() {
    // The walk moves the table's own cursor, so the row is remembered and restored; the tests
    // check RecNo() after calling this.
    std::vector<std::string> rows;
    const int here = item->RecNo();
    for (item->First(); !item->Eof(); item->Next())
      rows.push_back(Trim(item->FieldByName("F1").AsString()) + ":" +
                     Trim(item->FieldByName("F2").AsString()));
    if (here > 0) item->SetRecNo(here);
    return rows;
  }
  void Reset(const std::vector<std::vector<std::string>>& rows) {
    item->First();
    while (!item->IsEmpty()) item->Delete();
    AddRows(rows);
  }
};

// Items 3 to 4 with item 4's continuation rows, copied twice before the
// current row; with skip blank the blank continuation row stays behind.
TEST_F(ItemCopiesTest, CopiesItemsByNumber) {
  const std::vector<std::vector<std::string>> body = {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"},
                                                      {"", "d2"}, {"", ""},   {"5", "e"}};
  struct Case {
    bool skipBlank;
    std::vector<std::string> rows;
  } cases[] = {
      {false, {"1:a", "3:c", "4:d", ":d2", ":", "3:c", "4:d", ":d2", ":", "2:b"}},
      {true, {"1:a", "3:c", "4:d", ":d2", "3:c", "4:d", ":d2", "2:b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skipBlank);
    Reset(body);
    // A marked block is set up first, so that the -1 below shows that the copy cleared it.
    editor->BlockStart = editor->BlockEnd = 1;
    item->SetRecNo(2);
    // Items 3 and 4 cover four rows, so two copies make 8; without the blank row it is three rows
    // and 6.
    EXPECT_EQ(CopyItemsByNumber(*editor, 3, 4, c.skipBlank, 2), c.skipBlank ? 6 : 8);
    std::vector<std::string> rows = Rows();
    // Only the rows up to the old item 2 are compared; the untouched rest is cut off.
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(item->RecNo(), 2) << "on the first copied row";
    EXPECT_EQ(editor->BlockStart, -1);
  }
}

// The lines keep their order before the current row; empty and reversed
// ranges and numbers nobody has copy nothing.
TEST_F(ItemCopiesTest, CopyLinesKeepTheirOrder) {
  Reset({{"1", "a"}, {"2", "b"}, {"5", "e"}, {"", "e2"}});
  item->SetRecNo(2);
  // Only the first and fourth line copy something: one row of item 1 and two of item 5, which
  // gives the count of 3.
  const std::vector<ItemCopyLine> lines = {{1, 1, 1}, {0, 3, 1}, {4, 2, 1}, {5, 5, 1}, {7, 9, 1}};
  EXPECT_EQ(CopyItemLines(*editor, lines, false), 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:a", "1:a", "5:e", ":e2", "2:b", "5:e", ":e2"}));
}

TEST_F(ItemCopiesTest, BlankRowChoices) {
  // Item 2 has two blank rows above it and item 3 has one. Removing one above each item therefore
  // leaves a single blank row, and five of the seven rows remain.
  const std::vector<std::vector<std::string>> body = {{"1", "a"}, {"", ""}, {"", ""},  {"2", "b"},
                                                      {"", "b2"}, {"", ""}, {"3", "c"}};
  struct Case {
    const char* name;
    BlankRowChoice choice;
    int count;
    std::vector<std::string> rows;
  } cases[] = {
      {"a heading before each item",
       BlankRowChoice::HeadingRowsBeforeItems,
       1,
       {"B:", "1:a", ":", ":", "B:", "2:b", ":b2", ":", "B:", "3:c"}},
      {"no count, no headings",
       BlankRowChoice::HeadingRowsBeforeItems,
       0,
       {"1:a", ":", ":", "2:b", ":b2", ":", "3:c"}},
      {"one blank row above each item removed",
       BlankRowChoice::DeleteBlankRowsAbove,
       1,
       {"1:a", ":", "2:b", ":b2", "3:c"}},
      {"every blank row removed", BlankRowChoice::DeleteAllBlankRows, 0, {"1:a", "2:b", ":b2", "3:c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(body);
    // Starts away from the first row, so that the cursor check below proves a move.
    item->SetRecNo(5);
    ApplyBlankRowChoice(*editor, c.choice, c.count);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(item->RecNo(), 1);
  }
}

}  // namespace
}  // namespace vyr
