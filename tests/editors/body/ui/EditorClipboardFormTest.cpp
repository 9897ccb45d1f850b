// The line-item editor's clipboard keys where a user types them, offscreen
// over the starter import master form: the edits of the declaration-style
// screen, the grid's open cell, and a read-only file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/EditorClipboard.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/interaction/ui/QtClipboard.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// The system clipboard is the desktop's, as in the program.
class EditorClipboardFormTest : public test::StarterItemsTest {
 protected:
  void SetUp() override {
    StarterItemsTest::SetUp();
    InstallClipboard(std::make_shared<QtClipboard>());
  }
  void TearDown() override {
    InstallClipboard(nullptr);
    StarterItemsTest::TearDown();
  }
  static std::string Value(TEditBodyFrm& form, int row, const std::string& field) {
    DataSet* body = form.Tables().Body();
    body->SetRecNo(row);
    return Trim(body->FieldByName(field).AsString());
  }
  static void SelectField(TMKGrid* grid, const std::string& field) {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) grid->SetSelectedIndex(static_cast<int>(i));
  }
  static QString SystemClipboard() { return QApplication::clipboard()->text(); }
  // The editor on the declaration screen (Shift+F7); null when it did not open.
  static TMKGrid* OpenOnDeclarationScreen(TEditBodyFrm& form) {
    TMKGrid* grid = test::OpenActiveEditor(form);
    if (grid == nullptr) return nullptr;
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    auto* special = form.findChild<TMKGrid*>("ISEditMKGrid");
    return special != nullptr && special->isVisible() ? special : nullptr;
  }
};

// An edit of the declaration screen copies its selection or, with none,
// its whole text as one value; pastes only the first line of a text, over
// its selection or at its caret, and nothing of a TAB table; and cuts its
// whole text out of the field.
TEST_F(EditorClipboardFormTest, TheDeclarationScreensEditsCopyCutAndPasteOneLine) {
  TEditBodyFrm form;
  ASSERT_NE(OpenOnDeclarationScreen(form), nullptr);
  auto* edit = form.findChild<QLineEdit*>("F9_15");
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClicks(edit, "8501");
  Global.LastClipboardKind = kClipboardRows;

  QApplication::clipboard()->setText("before");
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(SystemClipboard(), "8501") << "nothing selected: the whole text";
  EXPECT_EQ(form.ClipboardKind, kClipboardValue);
  EXPECT_EQ(form.ClipboardText, "8501");
  EXPECT_EQ(Global.LastClipboardKind, kClipboardRows) << "an edit's copy leaves the next editor's kind";
  edit->setSelection(1, 2);
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(SystemClipboard(), "50");

  struct Case {
    const char* clipboard;
    int selStart, selLength;  // the caret at selStart without a selection
    const char* expected;
  };
  const Case cases[] = {
      {"AB\r\nCD\r\n", 0, 4, "AB"},
      {"XY\nZ", 1, 0, "AXYB"},
      {"P\tQ", 0, 4, "AXYB"},  // a table goes into no cells of a grid
  };
  for (const Case& c : cases) {
    QApplication::clipboard()->setText(c.clipboard);
    edit->setFocus();
    edit->setCursorPosition(c.selStart);
    if (c.selLength > 0) edit->setSelection(c.selStart, c.selLength);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), c.expected) << c.clipboard;
    EXPECT_EQ(Value(form, 1, "F9"), c.expected) << c.clipboard;
    edit->setFocus();
  }
  EXPECT_EQ(SystemClipboard(), "P\tQ");
  EXPECT_EQ(form.ClipboardKind, kClipboardTable);

  edit->deselect();
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(SystemClipboard(), "AXYB");
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(Value(form, 1, "F9"), "");
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 3);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// With a row block marked, Ctrl+X in an edit cuts the block: its rows go
// to the editor's clipboard before they leave the body.
TEST_F(EditorClipboardFormTest, CutInAnEditWithABlockKeepsTheBlocksRows) {
  TEditBodyFrm form;
  TMKGrid* special = OpenOnDeclarationScreen(form);
  ASSERT_NE(special, nullptr);
  special->setFocus();
  QTest::keyClick(special, Qt::Key_L, Qt::AltModifier);
  ASSERT_EQ(form.Tables().Editor()->BlockStart, 1);
  auto* edit = form.findChild<QLineEdit*>("F9_15");
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 2);
  EXPECT_EQ(form.ClipboardKind, kClipboardRows);
  ASSERT_EQ(form.OwnClipboard.size(), 1u);
  EXPECT_EQ(form.OwnClipboard.front().substr(0, 1), "1");
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A paste into the grid's open cell replaces the cell editor's selection.
TEST_F(EditorClipboardFormTest, APasteInTheCellReplacesItsSelection) {
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.Tables().Body()->SetRecNo(2);
  grid->DataChanged();
  SelectField(grid, "F4");
  struct Case {
    std::size_t selStart, selLength;
    const char* expected;
  };
  const Case cases[] = {{0, 3, "XYTS"}, {4, 0, "XYTSXY"}, {1, 0, "XXYYTSXY"}};
  for (const Case& c : cases) {
    QApplication::clipboard()->setText("XY");
    grid->setFocus();
    grid->edit(grid->currentIndex());
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    grid->InplaceEditor()->setFocus();
    grid->InplaceEditor()->SelectBytes(c.selStart, c.selLength);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    grid->setFocus();
    EXPECT_EQ(Value(form, 2, "F4"), c.expected);
  }
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// On a read-only file Ctrl+C and the copy entries copy nothing.
TEST_F(EditorClipboardFormTest, NothingIsCopiedFromAReadOnlyFile) {
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.ReadOnlyData = true;
  form.ApplyReadOnlyState();
  QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
  const int kind = form.ClipboardKind;
  const std::vector<std::string> own = form.OwnClipboard;
  QApplication::clipboard()->setText("outside");
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  form.findChild<QAction*>("SMFieldCopy")->trigger();
  EXPECT_EQ(SystemClipboard(), "outside");
  EXPECT_EQ(form.ClipboardKind, kind);
  EXPECT_EQ(form.OwnClipboard, own);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Copied rows survive a change to another form of the same body, but not a
// change of body: item rows are never pasted as records into a packing list.
TEST_F(EditorClipboardFormTest, CopiedRowsAreDroppedWhenTheBodyChanges) {
  test::AddListedForm(99001, "ZZZ ITEMS", "I");
  test::AddListedForm(99002, "ZZZ PACKING", "P");
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.Tables().Body()->SetRecNo(1);
  grid->DataChanged();
  QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(form.ClipboardKind, kClipboardRows);
  const std::vector<std::string> rows = form.OwnClipboard;
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  const auto choose = [&](int formNo) {
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == formNo) list->setCurrentCell(row, 0);
  };
  choose(99001);
  ASSERT_EQ(form.Tables().Editor()->CurrentFormNo, 99001);
  EXPECT_EQ(form.ClipboardKind, kClipboardRows);
  EXPECT_EQ(form.OwnClipboard, rows);
  choose(99002);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  EXPECT_EQ(form.ClipboardKind, 0);
  EXPECT_TRUE(form.OwnClipboard.empty());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
