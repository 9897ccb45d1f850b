// The marked block in the line-item editor's grid offscreen, over the
// starter import master form: the block keys, the cell colours the grid
// paints and the block the work file's slot keeps between openings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QTest>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ColorShades.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "shell/about/ui/ProductPictures.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class BlockGridFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    // Rows 1 and 3 carry an item number, row 2 only a description, row 4 nothing.
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const std::string mark = Global.Roles.BodyField("IV00");
    const std::pair<const char*, const char*> rows[] = {{"1", ""}, {"", "BOLTS"}, {"2", ""}, {"", ""}};
    for (const auto& [number, text] : rows) {
      item.Append();
      item.FieldByName(mark).SetAsString(number);
      item.FieldByName("F4").SetAsString(text);
      item.Post();
    }
    Global.BodyMarkColor = 0x0000FF;  // platform colour numbers: red
    Global.BodyHasItemNoColor = 0x00FF00;
    Global.BodyItemDataColor = 0xFF0000;
    Global.BodyEmptyDataColor = 0xFFFFFF;
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  }

  // Opens the form with the grid focused in an active window.
  void Open(TEditBodyFrm& form) { ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr); }
  void GoTo(TEditBodyFrm& form, int row, int column) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
    grid->SetSelectedIndex(column);
  }
  // The visible grid columns from the first on.
  std::vector<int> VisibleColumns() {
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(grid->Columns().size()); ++i)
      if (grid->Columns()[static_cast<std::size_t>(i)].Visible) shown.push_back(i);
    return shown;
  }
  QColor Background(int row, int column) {
    return grid->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QColor>();
  }
  static QColor Colour(std::int32_t platform) { return PlatformColour(platform); }

  TMKGrid* grid = nullptr;
};

// Alt+L marks rows, Shift+Down/Up grow and shrink, Alt+Up/Down move and
// Alt+U clears; the cells show the block colour, the current cell darker,
// and outside the block the colours of marked, filled and empty rows.
TEST_F(BlockGridFormTest, TheBlockKeysAndTheCellColours) {
  TEditBodyFrm form;
  Open(form);
  BodyEditor& editor = *form.Tables().Editor();
  const int column = VisibleColumns().at(1);
  GoTo(form, 2, column);
  QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
  GoTo(form, 3, column);
  QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(std::pair(editor.BlockStart, editor.BlockEnd), std::pair(2, 3));
  EXPECT_EQ(Background(2, column), Colour(0x0000FF));
  const QColor current = Background(3, column);
  EXPECT_EQ(current, Colour(static_cast<std::int32_t>(ShadeColor(0x0000FF, 30))))
      << "the selected cell is the block colour darkened";
  EXPECT_EQ(grid->model()->index(2, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  EXPECT_EQ(Background(1, column), Colour(0x00FF00));
  EXPECT_EQ(Background(4, column), Colour(0xFFFFFF));

  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int start, end;
  } steps[] = {
      {Qt::Key_Up, Qt::ShiftModifier, 2, 2},   {Qt::Key_Up, Qt::ShiftModifier, 2, 2},
      {Qt::Key_Down, Qt::AltModifier, 3, 3},   {Qt::Key_Down, Qt::ShiftModifier, 3, 4},
      {Qt::Key_Down, Qt::ShiftModifier, 3, 4}, {Qt::Key_Up, Qt::AltModifier, 2, 3},
      {Qt::Key_U, Qt::AltModifier, -1, -1},
  };
  for (const Step& step : steps) {
    QTest::keyClick(grid, step.key, step.modifiers);
    EXPECT_EQ(std::pair(editor.BlockStart, editor.BlockEnd), std::pair(step.start, step.end))
        << QKeySequence(step.key | step.modifiers).toString().toStdString();
  }
  EXPECT_EQ(Background(2, column), Colour(0xFF0000)) << "a row with data but no item number";
  form.close();
}

// Alt+B in two columns marks the visible columns between them; the slot
// keeps the block, the row and the column, and the next opening shows them
// again.
TEST_F(BlockGridFormTest, AFieldBlockIsKeptInTheSlot) {
  std::vector<std::string> fields;
  std::string selected;
  {
    TEditBodyFrm form;
    Open(form);
    const std::vector<int> shown = VisibleColumns();
    ASSERT_GE(shown.size(), 4u);
    GoTo(form, 1, shown[1]);
    QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
    GoTo(form, 3, shown[3]);
    QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
    BodyEditor& editor = *form.Tables().Editor();
    for (int i = 1; i <= 3; ++i)
      fields.push_back(grid->Columns()[static_cast<std::size_t>(shown[i])].FieldName);
    EXPECT_EQ(editor.BlockMode, 1);
    EXPECT_EQ(editor.BlockFields, fields);
    EXPECT_EQ(Background(2, shown[2]), Colour(0x0000FF));
    EXPECT_NE(Background(2, shown[0]), Colour(0x0000FF));
    selected = editor.CurFieldName;
    form.ExitSBtnClick();  // nothing changed: nothing asked
  }
  const TDBDInfo& slot = Global.WorkFileSlots[0];
  EXPECT_EQ(slot.GridValues, (std::array<std::int32_t, 2>{1, 3}));
  EXPECT_EQ(slot.TextCount, 3);

  TEditBodyFrm form;
  Open(form);
  BodyEditor& editor = *form.Tables().Editor();
  EXPECT_EQ(std::pair(editor.BlockStart, editor.BlockEnd), std::pair(1, 3));
  EXPECT_EQ(editor.BlockFields, fields);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  EXPECT_EQ(editor.CurFieldName, selected);
  form.close();
}

// A block the slot kept past the rows the file now has is cut to them.
TEST_F(BlockGridFormTest, AKeptBlockIsCutToTheRows) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.GridValues = {3, 9};
  slot.SavedValue = 0;
  TEditBodyFrm form;
  Open(form);
  BodyEditor& editor = *form.Tables().Editor();
  EXPECT_EQ(std::pair(editor.BlockStart, editor.BlockEnd), std::pair(3, 4));
  form.close();
}

}  // namespace
}  // namespace vyr
