// The item commands over a small item body: F1 the item number, F4 the
// description; an item is its numbered row and the unmarked rows below.
#include "editors/body/ItemCommands.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/ItemCommandDialogs.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// The checks go through Load() and Rows(), which use one short row notation, so a body before and
// after a command can be compared as plain lists.
class ItemCommandsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.TextRole("IV01") = "F5";
    *Global.Roles.TextRole("IV09") = "F6";
    // Off here, so that each test starts with these choices unset; NewItemAndCopy and
    // AutoItemRenumber are set again, case by case, where they matter.
    for (const char* setting : {"NewItemAndCopy", "AltJCopyPriorItem", "AltJCopySpaceLine", "CopyDescription",
                                "AutoItemRenumber", "NotAutoCreateBMark"})
      Global.Settings.Switches[setting] = false;
  }
  // "mark:description" rows.
  void Load(const std::vector<std::string>& rows) {
    // Without this the rows of the previous case would stay in front of the new ones.
    item->EmptyTable();
    std::vector<std::vector<std::string>> values;
    for (const std::string& row : rows) {
      // Split at the first colon: "2:x" gives F1 "2" and F4 "x", ":a" an unmarked row. Without a
      // colon the whole string is the mark and F4 stays empty, so "" makes a blank row.
      const std::size_t colon = row.find(':');
      values.push_back(
          {row.substr(0, colon), "", "", colon == std::string::npos ? "" : row.substr(colon + 1)});
    }
    AddRows(values);
  }
  // Reads the body back in Load()'s notation. The colon is left out when F4 is empty, so a row
  // loaded as "1" comes back as "1". Only F1 and F4 are compared; a change in another field does
  // not show.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      const std::string description = Trim(At(row, 4));
      rows.push_back(Trim(At(row, 1)) + (description.empty() ? "" : ":" + description));
    }
    return rows;
  }
  using Rows_ = std::vector<std::string>;
};

TEST_F(ItemCommandsTest, NewItems) {
  struct Case {
    const char* name;
    Rows_ before;
    int row;
    bool copyAbove;
    Rows_ after;
    int cursor;
  };
  // In the second case the cursor is on row 4, item 3, whose rows end at row 5. The new item
  // becomes 4 at row 6, and the old 4 and 5 turn into 5 and 6.
  const Case cases[] = {
      {"an empty body gets item 1", {}, 0, false, {"1"}, 1},
      {"after item 3 of 5 the later items move up",
       {"1", ":a", "2", "3", ":b", "4", "5"},
       4,
       false,
       {"1", ":a", "2", "3", ":b", "4", "5", "6"},
       6},
      {"the last item gets a new row at the end", {"1", "2:x"}, 2, false, {"1", "2:x", "3"}, 3},
      {"a blank last row keeps its number", {"1", "2:x", "3"}, 3, false, {"1", "2:x", "3"}, 3},
      {"an unnumbered blank last row is numbered", {"1", "2:x", ""}, 3, false, {"1", "2:x", "3"}, 3},
      {"with NewItemAndCopy the new item copies the one above",
       {"1:a", ":b", "2:c"},
       1,
       true,
       {"1:a", ":b", "2:a", ":b", "3:c"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.before);
    // Row 0 stands for the empty body, which has no record to go to.
    if (c.row > 0) item->SetRecNo(c.row);
    // Set in both directions, so a case does not inherit the switch from the one before.
    Global.Settings.Switches["NewItemAndCopy"] = c.copyAbove;
    InsertOneItem(*editor);
    // The cursor is read before Rows() goes through the body, so that the reading cannot influence
    // it.
    EXPECT_EQ(item->RecNo(), c.cursor);
    EXPECT_EQ(Rows(), c.after);
  }
}

TEST_F(ItemCommandsTest, DeletingAnItemRenumbersTheLaterOnes) {
  Load({"1", "2:a", ":b", "3:c"});
  // Row 3 is the second row of item 2. The command still removes the whole item, rows 2 and 3, and
  // item 3 moves up as number 2.
  item->SetRecNo(3);
  DeleteOneItem(*editor);
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_EQ(Rows(), (Rows_{"1", "2:c"}));
  // The last item has no follower, so the cursor ends on the row before it.
  item->SetRecNo(2);
  DeleteOneItem(*editor);
  EXPECT_EQ(item->RecNo(), 1);
  EXPECT_EQ(Rows(), (Rows_{"1"}));
}

TEST_F(ItemCommandsTest, NextItemOrANewOneAtTheEnd) {
  Load({"1", ":a", "2"});
  item->SetRecNo(1);
  JumpToNextItem(*editor);
  EXPECT_EQ(item->RecNo(), 3);
  // Item 2 is the last one, so this second jump appends item 3 at row 4 instead of only moving.
  JumpToNextItem(*editor);
  EXPECT_EQ(item->RecNo(), 4);
  EXPECT_EQ(Rows(), (Rows_{"1", ":a", "2", "3"}));
  // Under a heading alone there is no number to follow.
  Load({"B:heading", ":a"});
  // The cursor is on the unmarked row below the heading; the unchanged row count shows that no
  // item was added.
  item->SetRecNo(2);
  JumpToNextItem(*editor);
  EXPECT_EQ(item->RecordCount(), 2);
}

TEST_F(ItemCommandsTest, CopiesOfTheItemAbove) {
  struct Case {
    const char* name;
    Rows_ before;
    int row;
    bool renumber;
    Rows_ after;
  };
  // With renumbering off the first case leaves number 2 twice. In the second the two rows of item
  // 1 go in before row 3, and the copy becomes item 2 while the old item 2 becomes 3.
  const Case cases[] = {
      {"a blank row under the last item gets the copy before it, no extra row",
       {"1:a", ":b", "2:c", ""},
       4,
       false,
       {"1:a", ":b", "2:c", "2:c", ""}},
      {"on an item's first row the item above is copied before it, then renumbered",
       {"1:a", ":b", "2:c"},
       3,
       true,
       {"1:a", ":b", "2:a", ":b", "3:c"}},
      {"the first row copies nothing", {"1:a", "2:c"}, 1, false, {"1:a", "2:c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.before);
    item->SetRecNo(c.row);
    Global.Settings.Switches["AutoItemRenumber"] = c.renumber;
    CopyOneItem(*editor);
    EXPECT_EQ(Rows(), c.after);
  }
}

// Ctrl+M: the field of the rows above copied into new rows or new cells.
TEST_F(ItemCommandsTest, CopiesOfAFieldFromTheRowsAbove) {
  // The field copies work on the editor's current field, here the description.
  editor->CurFieldName = "F4";
  Load({"1:a", ":b", "2:c"});
  item->SetRecNo(3);
  // The new rows take "a" and "b" in their old order but no mark, so item 1 is not started a
  // second time.
  InsertRowsCopyField(*editor, 5);  // cut to the two rows above
  EXPECT_EQ(item->RecNo(), 3);
  EXPECT_EQ(Rows(), (Rows_{"1:a", ":b", ":a", ":b", "2:c"}));

  Load({"1:a", ":b", ":c", "2:d"});
  item->SetRecNo(2);
  // The "a" above enters row 2, while "b" and "c" each move down one row. The body grows to five
  // rows, and item 2 keeps its number and text together.
  InsertCellsCopyField(*editor, 1);
  EXPECT_EQ(Rows(), (Rows_{"1:a", ":a", ":b", ":c", "2:d"}));

  item->SetRecNo(1);
  InsertRowsCopyField(*editor, 1);
  EXPECT_EQ(item->RecordCount(), 5) << "nothing above the first row";
}

TEST_F(ItemCommandsTest, TheDeletionDialogsChoices) {
  struct Case {
    const char* name;
    Rows_ before;
    BodyDeleteDialog choices;
    bool ran;
    Rows_ after;
  };
  // The bounds are text, as in the dialog, which lets a case pass "x" as a number.
  const auto items = [](const char* from, const char* to, bool headings) {
    BodyDeleteDialog d;
    d.DeleteItems = true;
    d.FromItem = from;
    d.ToItem = to;
    d.WithHeadings = headings;
    return d;
  };
  BodyDeleteDialog all;
  all.DeleteAll = true;
  BodyDeleteDialog fields;
  fields.DeleteFields = true;
  // Both ends name the same field, so the range is this one field, F4 in the body; the marks in F1
  // stay.
  fields.FromField = "004 品名";
  fields.ToField = "004 品名";
  BodyDeleteDialog subtotals;
  subtotals.DeleteSubtotals = true;
  BodyDeleteDialog blanks;
  blanks.DeleteBlankRows = true;
  // In the first case rows 2 to 4 go together with the "T" row. Item 4 keeps its number: unlike
  // DeleteOneItem, this deletion leaves a gap in the numbering.
  const Case cases[] = {
      {"items 2 to 3 and the total block",
       {"1:a", "2:b", ":c", "3:d", "4:e", "T:sum"},
       items("2", "3", true),
       true,
       {"1:a", "4:e"}},
      {"a heading in the range stays without its box",
       {"1:a", "2:b", "B:head", "3:d", "4:e"},
       items("2", "3", false),
       true,
       {"1:a", "B:head", "4:e"}},
      {"a reversed range deletes nothing", {"1:a", "2:b"}, items("2", "1", true), false, {"1:a", "2:b"}},
      {"a range that is no number deletes nothing",
       {"1:a", "2:b"},
       items("x", "2", true),
       false,
       {"1:a", "2:b"}},
      {"the field range is emptied", {"1:a", "2:b"}, fields, true, {"1", "2"}},
      {"subtotals and totals", {"1:a", "S:s", "2:b", "T:t"}, subtotals, true, {"1:a", "2:b"}},
      {"blank rows", {"1:a", "", "2:b", ""}, blanks, true, {"1:a", "2:b"}},
      {"everything", {"1:a", "2:b"}, all, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.before);
    // False means that the choices were refused, and then the rows have to be the ones loaded.
    EXPECT_EQ(ApplyBodyDeleteChoices(*editor, c.choices), c.ran);
    EXPECT_EQ(Rows(), c.after);
  }
}

TEST_F(ItemCommandsTest, AReadOnlyFileKeepsItsItems) {
  editor->CurFieldName = "F4";
  BodyDeleteDialog all;
  all.DeleteAll = true;
  const std::function<void()> commands[] = {
      [&] { InsertOneItem(*editor); },
      [&] { DeleteOneItem(*editor); },
      [&] { CopyOneItem(*editor); },
      [&] { InsertRowsCopyField(*editor, 1); },
      [&] { InsertCellsCopyField(*editor, 1); },
      [&] { ApplyBodyDeleteChoices(*editor, all); },
      [&] { JumpToNextItem(*editor); },
  };
  Load({"1:a", "2:b"});
  editor->ReadOnlyData = true;
  for (const auto& command : commands) {
    // On row 2 each command would have something to do: there is a row above to copy from, and no
    // next item, so a jump would otherwise append one.
    item->SetRecNo(2);
    command();
    EXPECT_EQ(Rows(), (Rows_{"1:a", "2:b"}));
  }
}

TEST_F(ItemCommandsTest, JumpToAnItemNumber) {
  Load({"1", ":a", "3", "5"});
  // Nobody has number 2, so the jump goes to the next higher item, 3 at row 3. Past the highest
  // number it stops at the last item.
  JumpToOneItem(*editor, 2);
  EXPECT_EQ(item->RecNo(), 3);
  JumpToOneItem(*editor, 9);
  EXPECT_EQ(item->RecNo(), 4);
}

}  // namespace
}  // namespace vyr
