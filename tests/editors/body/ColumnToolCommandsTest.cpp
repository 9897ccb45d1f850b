// The column commands hand their dialogs the body's fields, the current
// field and the block, and run what the dialog answers; a read-only file
// or a scope the dialog could not offer changes nothing.
#include "editors/body/ColumnToolCommands.h"

#include <gtest/gtest.h>

#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class ColumnToolCommandsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    DefineField(2, "", 10, 0, 0);
    DefineField(3, "", 10, 0, 0);
    // The middle row has no item number and an empty F3, so the tests show whether a command also
    // reaches continuation rows.
    AddRows({{"1", "A1", "x"}, {"", "A2", ""}, {"2", "B", "y"}});
    editor->CurFieldName = "F3";
  }
  std::string Column(int fieldNo) {
    std::string values;
    for (int row = 1; row <= item->RecordCount(); ++row)
      values += (row > 1 ? "|" : "") + Trim(At(row, fieldNo));
    return values;
  }
  test::ScopedHooks hooks;
};

TEST_F(ColumnToolCommandsTest, FourOperationsCopyOnlyThroughTheDialog) {
  FieldOperatorDialog seen;
  hooks.Install(&BodyToolHooks::FieldOperator, [&seen](FieldOperatorDialog& dialog) {
    // The copy is taken before the answers are filled in, so it shows what the command handed over
    // and not what the test chose.
    seen = dialog;
    dialog.Operation.SourceField = "F2";
    dialog.Operation.TargetField = "F3";
    dialog.Operation.AutoSum = true;
    return kDialogYes;
  });
  bool sumAfter = false;
  // The read-only call has to come first: seen is still as constructed, so an empty TargetField
  // proves that the hook did not run.
  editor->ReadOnlyData = true;
  EXPECT_FALSE(Field4OperatorCommand(*editor, sumAfter));
  EXPECT_TRUE(seen.TargetField.empty()) << "no dialog on a read-only file";
  editor->ReadOnlyData = false;
  ASSERT_TRUE(Field4OperatorCommand(*editor, sumAfter));
  EXPECT_TRUE(sumAfter);
  EXPECT_EQ(seen.TargetField, "F3");
  ASSERT_EQ(seen.Fields.size(), 2u);
  EXPECT_EQ(seen.Fields[1].FieldNo, 3);
  EXPECT_FALSE(seen.BlockMarked);
  // F3 held x, nothing and y; the copy from F2 replaces all three, the empty one on the
  // continuation row included.
  EXPECT_EQ(Column(3), "A1|A2|B") << "copied on every row";
}

TEST_F(ColumnToolCommandsTest, ReplaceRefusesTheBlockScopeWithoutABlock) {
  BodyReplaceRequest answer;
  answer.Find = "A";
  answer.ReplaceWith = "Z";
  answer.Scope = ReplaceScope::Block;
  editor->CurFieldName = "F2";
  // The answer is captured by reference, so changing its Scope between the two calls changes what
  // the same hook replies.
  hooks.Install(&BodyToolHooks::BodyReplaceData, [&answer](BodyReplaceDialog& dialog) {
    EXPECT_FALSE(dialog.BlockMarked);
    dialog.Request = answer;
    return kDialogOK;
  });
  EXPECT_EQ(ReplaceDataCommand(*editor), 0);
  EXPECT_EQ(Column(2), "A1|A2|B");
  answer.Scope = ReplaceScope::AllRows;
  // A1 and A2 each hold one A and B holds none, which gives 2.
  EXPECT_EQ(ReplaceDataCommand(*editor), 2);
  EXPECT_EQ(Column(2), "Z1|Z2|B");
}

TEST_F(ColumnToolCommandsTest, FillOffersAndPreselectsTheBlockOverItsField) {
  std::vector<bool> offered;
  hooks.Install(&BodyToolHooks::FillString, [&offered](FillStringDialog& dialog) {
    offered.push_back(dialog.BlockOffered);
    // Block must be preselected exactly when it is offered, so this one check serves both calls.
    EXPECT_EQ(dialog.Choice.RowRange == ColumnFillChoice::Block, dialog.BlockOffered);
    EXPECT_EQ(dialog.Choice.ConditionField, DefaultFillConditionField("I"));
    dialog.Choice.Text = "K";
    dialog.Choice.ConditionKind = ColumnFillChoice::EveryRow;
    return kDialogOK;
  });
  editor->BlockStart = 1;
  editor->BlockEnd = 2;
  editor->BlockMode = 1;
  // The block covers F2 while the current field is F3. It is therefore not offered, and the fill
  // runs over all three rows although rows 1 and 2 are marked.
  editor->BlockFields = {"F2"};
  ASSERT_TRUE(FillColumnCommand(*editor));
  EXPECT_EQ(Column(3), "K|K|K");
  editor->BlockFields = {"F3"};
  // The first fill left K in every row. Row 3 is set back to y so that the second fill, limited to
  // rows 1 and 2, can be told from one over the whole body.
  item->SetRecNo(3);
  item->Edit();
  item->FieldByName("F3").SetAsString("y");
  item->Post();
  ASSERT_TRUE(FillColumnCommand(*editor));
  EXPECT_EQ(offered, (std::vector<bool>{false, true}));
  EXPECT_EQ(Column(3), "K|K|y") << "the block's rows only";
}

}  // namespace
}  // namespace vyr
