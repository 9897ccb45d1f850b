/*
 * Exercises the body editor on a small item table: finding the rows of an item or quantity group,
 * adding, copying and deleting rows, formatting values by the definitions in cb22, and batches
 * that hold a transaction. Rows are built with AddRows, whose first value is F1, and read back
 * with At(row, field). Many checks look at RecNo afterwards, because a method that walks the table
 * must put the user back on the same record.
 */
#include "editors/body/BodyEditor.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "editors/BodyFixture.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class BodyEditorTest : public test::BodyFixture {};

TEST_F(BodyEditorTest, ItemBoundsFollowTheRowMarks) {
  AddRows({{"1"}, {""}, {"2"}, {"N"}, {""}, {"T"}, {""}});
  struct Case {
    int row, first, last;
  };
  // An item takes in the blank row below its number and stops at the next mark: row 1 gives 1 to
  // 2, but row 3 gives 3 to 3 because an N follows. Blank rows below an N or a T, such as 5 and 7,
  // stand alone.
  const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {7, 7, 7}};
  for (const Case& c : cases) {
    item->SetRecNo(c.row);
    int first = 0, last = 0;
    editor->GetItemBounds(first, last);
    EXPECT_EQ(first, c.first) << "row " << c.row;
    EXPECT_EQ(last, c.last) << "row " << c.row;
    EXPECT_EQ(item->RecNo(), c.row);
  }
}

TEST_F(BodyEditorTest, SetFieldAtRowAddsTheRowsAnItemLacks) {
  AddRows({{"1", "a"}, {"", "b"}, {"2", "c"}});
  // "3" on an item of two rows: a third row before the next item.
  item->SetRecNo(1);
  // An unsigned number counts from the item's first row, not from the top of the table: table row
  // 3 was item 2, which moves down to row 4.
  editor->SetFieldAtRow("F2", "third", "3");
  EXPECT_EQ(item->RecordCount(), 4);
  EXPECT_EQ(At(3, 2), "third");
  EXPECT_EQ(At(4, 1), "2");
  // "+1" on the last row of the last item appends.
  item->SetRecNo(4);
  editor->SetFieldAtRow("F2", "next", "+1");
  EXPECT_EQ(item->RecordCount(), 5);
  EXPECT_EQ(At(5, 2), "next");
  // "-1" writes into the row above and the position comes back.
  item->SetRecNo(2);
  editor->SetFieldAtRow("F3", "up", "-1");
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_EQ(At(1, 3), "up");
  // "F0", a spec that is no number and a read-only file write nothing.
  item->SetRecNo(1);
  editor->SetFieldAtRow("F0", "x", "+1");
  editor->SetFieldAtRow("F2", "x", "next");
  editor->SetFieldText("F0", "x");
  editor->ReadOnlyData = true;
  editor->SetFieldText("F2", "x");
  EXPECT_EQ(item->RecordCount(), 5);
  EXPECT_EQ(At(1, 2), "a");
  EXPECT_EQ(At(2, 2), "b");
}

// The outermost batch holds one transaction; it ends with the batch, also
// when the work inside fails (which undoes the whole batch, the inner part
// too) or the editor goes first.
TEST_F(BodyEditorTest, TheOutermostBatchUpdateHoldsOneTransaction) {
  AddRows({{"1", "A"}});
  const auto db = item->Db();
  // The outer batch lives inside the try, so its destructor runs while the exception unwinds and
  // rolls back. The inner batch had already ended normally, yet its B is undone too, since it had
  // no transaction of its own.
  try {
    BatchUpdate outer(*editor);
    ASSERT_TRUE(db->InTransaction());
    {
      BatchUpdate inner(*editor);
      editor->SetFieldText("F2", "B");
    }
    EXPECT_TRUE(db->InTransaction()) << "the inner end keeps it";
    ThrowDbError(DbErrorKind::General, "failed");
  } catch (const DbError&) {
  }
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(At(1, 2), "A");
  editor->SetFieldText("F2", "C");
  EXPECT_EQ(At(1, 2), "C") << "the editor goes on after an undone batch";
  // No matching end follows, so destroying the editor has to end the transaction. The database is
  // held in db and can still be asked afterwards.
  editor->BeginBatchUpdate();
  EXPECT_TRUE(db->InTransaction());
  editor.reset();
  EXPECT_FALSE(db->InTransaction());
}

TEST_F(BodyEditorTest, NestedBatchUpdatesTurnTheGatesOnOnlyAtTheOutermostEnd) {
  AddRows({{"1"}});
  // The outermost end turns the gates on instead of restoring their earlier values, so this one is
  // true afterwards.
  editor->EnterOnScroll = false;
  // The open edit is posted when the batch begins, which is why the state is Browse and the value
  // survives.
  item->Edit();
  item->FieldByName("F2").SetAsString("posted");
  {
    BatchUpdate outer(*editor);
    EXPECT_EQ(item->State(), DataSetState::Browse);
    EXPECT_TRUE(item->ControlsDisabled());
    {
      BatchUpdate inner(*editor);
      EXPECT_EQ(editor->BatchUpdateCount(), 2);
    }
    EXPECT_FALSE(editor->ExitOnPost);
    EXPECT_TRUE(item->ControlsDisabled());
  }
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
  EXPECT_TRUE(editor->ExitOnPost);
  EXPECT_TRUE(editor->EnterOnScroll);
  EXPECT_FALSE(item->ControlsDisabled());
  EXPECT_EQ(editor->RowEntryValue("F2"), "posted");
  editor->EndBatchUpdate();  // an unmatched end does nothing
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
}

TEST_F(BodyEditorTest, StatusLineAndTheRowsTheWriterWouldDrop) {
  std::vector<std::vector<std::string>> rows(12, std::vector<std::string>{"", "x"});
  AddRows(rows);
  item->SetRecNo(5);
  EXPECT_EQ(Big5ToUtf8(editor->StatusLineText(true, " [12/1]", true)),
            "(第 5 行 / 共有 12 行) INS [12/1] <已修改>");
  item->Append();
  EXPECT_EQ(Big5ToUtf8(editor->StatusLineText(false, "", false)), "(新行 / 共有 12 行) OVR");
  // An untouched appended row goes; a typed one stays.
  EXPECT_TRUE(editor->DropUntouchedAppendedRow());
  EXPECT_EQ(item->RecordCount(), 12);
  item->Append();
  item->FieldByName("F3").SetAsString("typed");
  EXPECT_FALSE(editor->DropUntouchedAppendedRow());
  item->Post();

  // The typed row above became row 13, so these are rows 14 to 16. Rows 14 and 16 hold only an
  // item number and are listed; the blank row 15 is not, nor are the rows with a value in F2.
  AddRows({{"7"}, {""}, {"8"}});
  item->SetRecNo(2);
  const std::vector<LostBodyRow> lost = ListRowsLostOnSave(*item, "I");
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].Row, 14);
  EXPECT_EQ(lost[0].Item, "7");
  EXPECT_EQ(lost[1].Item, "8");
  EXPECT_EQ(lost[1].BodyType, "I");
  EXPECT_EQ(item->RecNo(), 2);
}

TEST_F(BodyEditorTest, FormListFilterBindsTheClass) {
  FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB20"));
  Table cb20("CB20", Folder());
  cb20.Open();
  auto form = [&](int no, const std::string& type, const std::string& formClass) {
    cb20.Append();
    cb20.FieldByName("FormNo").SetAsInteger(no);
    cb20.FieldByName("FormType").SetAsString(type);
    cb20.FieldByName("MasterForm").SetAsBoolean(true);
    cb20.FieldByName("Class").SetAsString(formClass);
    cb20.Post();
  };
  form(1, "I", "A");
  form(2, "I", "B");
  form(3, "E", "A");
  // The quotes belong to the class name. Pasted into filter text they would read as A or B; bound
  // as a value they match form 4 alone.
  form(4, "I", "A' or 'B");
  FilterFormList(cb20, "A", false, 0);
  EXPECT_EQ(cb20.RecordCount(), 1);
  FilterFormList(cb20, "A' or 'B", false, 0);
  EXPECT_EQ(cb20.RecordCount(), 1);
  EXPECT_EQ(cb20.FieldByName("FormNo").AsInteger(), 4);
  FilterFormList(cb20, "B", true, 1);
  EXPECT_EQ(cb20.RecordCount(), 2);
  // This class name, meaning all, lifts the class condition but not the type: forms 1, 2 and 4
  // remain and the E form stays out.
  FilterFormList(cb20, "全部"_b5, false, 0);
  EXPECT_EQ(cb20.RecordCount(), 3);
}

TEST_F(BodyEditorTest, FormatsByTheDefinitionsWithTheUnitOfTheRowsAbove) {
  DefineField(5, "R", 14, 4, 2, "PCS", "#7' copies the quantity");
  AddRows({{"1", "", "", "", "10.00SET"}, {"", "", "", "", ""}, {"2"}});
  item->SetRecNo(2);
  // Row 2 has no unit, so SET comes from the 10.00SET above it and not from the default PCS. The
  // result fills the field's 14 characters: five blanks, 12.50, SET and a closing blank.
  EXPECT_EQ(editor->FormatFieldText("12.5", "F5"), "     12.50SET ");
  EXPECT_EQ(editor->CurAttr().Formular, "#7");
  EXPECT_EQ(item->RecNo(), 2);
  editor->InheritUnit = false;
  EXPECT_EQ(editor->FormatFieldText("12.5"), "     12.50PCS ");
  // A field without definition takes the defaults and its size in the table.
  const TCellParam& plain = editor->LoadFieldAttributes("F6");
  EXPECT_EQ(plain.FieldLength, 20);
  EXPECT_EQ(plain.Attribute, "X");
  EXPECT_EQ(plain.FormularMode, "N");
}

TEST_F(BodyEditorTest, LoadingAnotherFileClosesTheDatasetsOfAnOpenEditor) {
  AddRows({{"1", "typed"}});
  editor->ShareDatasets();
  item->Edit();
  item->FieldByName("F3").SetAsString("pending");
  CloseSharedTables();
  EXPECT_FALSE(item->Active());
  EXPECT_FALSE(entryTable->Active());
  item->Open();
  EXPECT_EQ(At(1, 3), "pending");
  editor->ShareDatasets();
  editor.reset();
  // The slots must be empty once the editor is gone, or they would still refer to the datasets of
  // an editor that no longer exists.
  for (const auto& slot : Global.SharedEditorDatasets) EXPECT_FALSE(slot);
}

TEST_F(BodyEditorTest, RowServicesOfTheFormulas) {
  AddRows({{"1", "", "A"}, {"", "", ""}, {"", "x", ""}});
  item->SetRecNo(3);
  // F3 is empty on row 2, so the search goes on up to row 1. For F2 it reaches the top without a
  // value and gives an empty text.
  EXPECT_EQ(editor->GetValueAbove("F3"), "A");
  EXPECT_EQ(item->RecNo(), 3);
  EXPECT_TRUE(editor->ExitOnPost);
  EXPECT_EQ(editor->GetValueAbove("F2"), "");
  // The number in #35(3) picks the field to test: on row 3, F3 is empty while F2 holds x. A
  // formula without #35 has no guard, so the answer is false.
  EXPECT_TRUE(editor->Op35GuardIsEmpty("#6;#35(3)"));
  EXPECT_FALSE(editor->Op35GuardIsEmpty("#35(2)"));
  EXPECT_FALSE(editor->Op35GuardIsEmpty("#6"));

  editor->MarkNoteRow("F2");  // not being edited: nothing
  EXPECT_EQ(At(3, 1), "");
  item->SetRecNo(3);
  item->Edit();
  editor->MarkNoteRow("F2");
  item->Post();
  EXPECT_EQ(At(3, 1), "N");

  struct Case {
    int start, end, row, newStart, newEnd;
  };
  // A row inserted inside block 3 to 5 makes it one longer, one above shifts both ends, one below
  // changes nothing, and -1 stays as it is.
  const Case cases[] = {{3, 5, 4, 3, 6}, {3, 5, 2, 4, 6}, {3, 5, 6, 3, 5}, {-1, -1, 1, -1, -1}};
  for (const Case& c : cases) {
    editor->BlockStart = c.start;
    editor->BlockEnd = c.end;
    editor->ShiftBlockOnInsert(c.row);
    EXPECT_EQ(editor->BlockStart, c.newStart) << c.row;
    EXPECT_EQ(editor->BlockEnd, c.newEnd) << c.row;
  }
}

TEST_F(BodyEditorTest, QuantityGroupsGrowShrinkAndTakeListsOfValues) {
  Global.Roles.IV[0] = "F2";
  Global.Roles.IV[9] = "F3";
  AddRows({{"1", "1", "5 PCS", "a"}, {"", "", "", "b"}, {"", "2", "", "c"}, {"2", "", "1 SET"}});
  item->SetRecNo(2);
  int first = 0, last = 0;
  // Row 3 starts a group of its own with the 2 in F2, so the group around row 2 ends there, before
  // the end of item 1.
  ASSERT_TRUE(editor->GetQuantityRowRange(first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(item->RecNo(), 2);
  // Five numbers for a group of two rows: three rows more, right after it.
  editor->ClearColumnRange("F4", first, last);
  editor->EnsureItemRows(first, last, 5);
  EXPECT_EQ(last, 5);
  editor->FillColumnFromList({"V1", "V2", "V3", "V4", "V5"}, "F4", first);
  EXPECT_EQ(At(5, 4), "V5");
  EXPECT_EQ(At(6, 4), "c");
  // One number left: the rows it no longer needs go.
  editor->ClearColumnRange("F4", first, last);
  // One value fills only row 1; rows 2 to 5 count as blank because the column was cleared first.
  // The 2 and 3 cut a part out of the value, so AB12 is written as 12.
  editor->FillColumnFromList({"AB12"}, "F4", first, 2, 3);
  editor->DeleteBlankRowsIn(first, last);
  EXPECT_EQ(item->RecordCount(), 3);
  EXPECT_EQ(At(1, 4), "12");
  EXPECT_EQ(At(2, 2), "2");
  EXPECT_EQ(At(2, 4), "c");

  DefineField(3, "R", 10, 4, 2);
  editor->ReformatFields({"F3", "F9"});
  EXPECT_EQ(At(1, 3), "  5.00PCS ");
  EXPECT_EQ(At(3, 3), "  1.00SET ");
}

// Copies of the rows above go before the current row in their order; the
// last carton's row copies the item above.
TEST_F(BodyEditorTest, RowCopiesAndTheLastCartonRow) {
  *Global.Roles.TextRole("IV00") = "F1";
  *Global.Roles.TextRole("IV01") = "F3";
  AddRows({{"1", "A", "5", "x"}, {"", "", "", ""}, {"", "B", "", "y"}, {"2", "C"}});
  auto marks = [this] {
    std::vector<std::string> texts;
    for (int row = 1; row <= item->RecordCount(); ++row)
      texts.push_back(At(row, 1) + At(row, 2) + At(row, 4));
    return texts;
  };
  editor->BlockStart = 3;
  editor->BlockEnd = 4;
  item->SetRecNo(4);
  // The blank row 2 is skipped, so three rows above give two copies, placed before 2C; F1 and F4
  // are copied here, F2 is not. Both inserts fall inside block 3 to 4, which therefore ends at 6.
  EXPECT_EQ(editor->CopyLinesAbove(3, false, true), 2);
  EXPECT_EQ(marks(), (std::vector<std::string>{"1Ax", "", "By", "1x", "y", "2C"}));
  EXPECT_EQ(item->RecNo(), 6);
  EXPECT_EQ(editor->BlockStart, 3);
  EXPECT_EQ(editor->BlockEnd, 6);
  editor->CopyRowBefore(1, 7 - 1);
  EXPECT_EQ(marks(), (std::vector<std::string>{"1Ax", "", "By", "1x", "y", "1Ax", "2C"}));
  EXPECT_EQ(item->RecNo(), 7);

  item->EmptyTable();
  AddRows({{"1", "A", "5"}, {"", "B"}, {"", ""}});
  item->SetRecNo(3);
  editor->AddTailCartonRow();
  EXPECT_EQ(marks(), (std::vector<std::string>{"1A", "B", "1A", "B", ""}));
  item->SetRecNo(1);
  editor->AddTailCartonRow();
  EXPECT_EQ(item->RecordCount(), 5) << "nothing above the first row";
  editor->ReadOnlyData = true;
  item->SetRecNo(5);
  editor->AddTailCartonRow();
  EXPECT_EQ(item->RecordCount(), 5);
}

TEST_F(BodyEditorTest, ColumnAttributesAreReadOnceWithTheLayout) {
  DefineField(3, "R", 12, 4, 2, "PCS");
  DefineField(4, "C", 8, 0, 0);
  editor->BuildColumnAttributes({"F3", "F4"});
  // The index is the place in the list given to BuildColumnAttributes: 0 is F3, 1 is F4, and 2 is
  // past the end and fails.
  ASSERT_TRUE(editor->LoadFieldAttributesByIndex(1));
  EXPECT_EQ(editor->CurAttr().Attribute, "C");
  // A definition changed afterwards is not read again.
  ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(3)}));
  cb22->Edit();
  cb22->FieldByName("DefaultUnit").SetAsString("KGM");
  cb22->Post();
  ASSERT_TRUE(editor->LoadFieldAttributesByIndex(0));
  EXPECT_EQ(editor->CurAttr().DefaultUnit, "PCS");
  EXPECT_FALSE(editor->LoadFieldAttributesByIndex(2));
}

}  // namespace
}  // namespace vyr
