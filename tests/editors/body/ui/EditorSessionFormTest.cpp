// The line-item editor from opening to closing, offscreen: an Esc the grid
// leaves alone, the close question, the rows a closed editor hands to the
// next one through the desktop clipboard, and the change test of a row
// entered anew.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ColumnDialogs.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/SmallItemForm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/interaction/ui/QtClipboard.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

void CloseUnchanged(TEditBodyFrm& form) {
  if (form.Tables().Body() != nullptr && form.Tables().Body()->State() != DataSetState::Browse)
    form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

class EditorSessionFormTest : public test::StarterItemsTest {};

// Without the prefix mode Esc cancels the cell being typed and does nothing
// more: a second Esc neither closes the editor nor, on a changed file, skips
// the close question, which the close box still asks.
TEST_F(EditorSessionFormTest, EscLeavesTheEditorOpenAndTheCloseBoxAsks) {
  Global.Settings.Numbers["KeyUsage"] = 0;
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed file" : "unchanged file");
    const std::size_t shown = ui->Texts().size();
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    Global.WorkFileSlots[0].Modified = changed;
    grid->edit(grid->currentIndex());
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "Esc closed the editor";
    EXPECT_EQ(ui->Texts().size(), shown);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, changed);
    if (changed) {
      ui->Answer(mrCancel);
      form.close();
      EXPECT_TRUE(form.isVisible()) << "Cancel to the close question keeps the editor";
      EXPECT_EQ(ui->Texts().size(), shown + 1);
    }
    CloseUnchanged(form);
  }
}

// OK in a column's parameter dialog formats the rows anew and leaves the
// cursor on the row it stood on.
TEST_F(EditorSessionFormTest, TheParameterDialogKeepsTheRow) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::EditBodyParam, [](EditBodyParamDialog&) { return kDialogOK; });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.Tables().Body()->SetRecNo(3);
  grid->DataChanged();
  form.EditFieldParameters("F4");
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  CloseUnchanged(form);
}

// On the import declaration screen the dynamic-field dialog is told the
// fields the screen's edits show and the item's key fields; on the grid
// screen it is told none.
TEST_F(EditorSessionFormTest, TheDynamicFieldDialogKeepsTheDeclarationScreensFields) {
  test::ScopedHooks hooks;
  std::vector<std::string> kept;
  hooks.Install(&BodyToolHooks::AddBodyField, [&](AddBodyFieldDialog& dialog) {
    kept = dialog.KeptFields;
    return kDialogCancel;
  });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.AddFormBodyFieldClick();
  EXPECT_TRUE(kept.empty());
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  ASSERT_TRUE(form.DeclarationScreen);
  form.AddFormBodyFieldClick();
  const auto keeps = [&](const char* field) {
    return std::find(kept.begin(), kept.end(), field) != kept.end();
  };
  for (const char* field : {"F1", "F2", "F4", "F7", "F17", "F6", "F16", "F43", "F8", "F94"})
    EXPECT_TRUE(keeps(field)) << field;
  EXPECT_FALSE(keeps("F15")) << "an export screen's field";
  Global.EditBodyFixForm = false;
  CloseUnchanged(form);
}

// With the wide-grid setting the B command (輸入資料) opens the grid screen
// even when the declaration screens are chosen, and chooses them again
// after the editor.
TEST_F(EditorSessionFormTest, TheWideGridSettingOpensTheGridScreenFromTheBCommand) {
  Global.Settings.Switches["QWXBodyBigEditMode"] = true;
  Global.EditBodyFixForm = true;
  bool seen = false, declaration = true;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TEditBodyFrm*>(top); form != nullptr && form->isVisible()) {
        seen = true;
        declaration = form->DeclarationScreen;
        CloseUnchanged(*form);
      }
  });
  timer.start(20);
  RunEditDataForms();
  timer.stop();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(declaration);
  EXPECT_TRUE(Global.EditBodyFixForm);
  Global.EditBodyFixForm = false;
}

// Two items of the small item form: BOLTS with a quantity, a price and an
// amount, and NUTS.
class SmallItemsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildSmallItemWork(Folder());
    if (HasFatalFailure()) return;
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const auto& row : std::vector<std::vector<std::pair<const char*, const char*>>>{
             {{"F1", "1"}, {"F4", "BOLTS"}, {"F5", "10PCS"}, {"F6", "2.5"}, {"F7", "25.00"}},
             {{"F1", "2"}, {"F4", "NUTS"}, {"F5", "4PCS"}}}) {
      item.Append();
      for (const auto& [field, text] : row) item.FieldByName(field).SetAsString(text);
      item.Post();
    }
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    ProgramTest::TearDown();
  }
  static std::string At(TEditBodyFrm& form, int row, const char* field) {
    DataSet* body = form.Tables().Body();
    return Trim(body->FieldTextAt(row - 1, body->FieldByName(field).Index()));
  }
  static void Trigger(TEditBodyFrm& form, const char* action) {
    auto* item = form.findChild<QAction*>(action);
    ASSERT_NE(item, nullptr) << action;
    item->trigger();
  }
  static void GoTo(TEditBodyFrm& form, TMKGrid* grid, int row) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
  }
  static int Column(TMKGrid* grid, const char* field) {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) return static_cast<int>(i);
    return -1;
  }
};

// Rows copied in one editor paste as the same rows in the next one, through
// the desktop's clipboard: the closing editor leaves their records there.
TEST_F(SmallItemsTest, RowsCopiedInOneEditorPasteAlikeInTheNext) {
  InstallClipboard(std::make_shared<QtClipboard>());
  {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    GoTo(form, grid, 1);
    Trigger(form, "SMSetLineMark");
    Trigger(form, "SMCopy");
    ASSERT_EQ(form.ClipboardKind, kClipboardRows);
    CloseUnchanged(form);
  }
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(form.ClipboardKind, kClipboardRows);
  GoTo(form, grid, 2);
  Trigger(form, "SMPaste");
  ASSERT_EQ(form.Tables().Body()->RecordCount(), 3);
  for (const char* field : {"F1", "F4", "F5", "F6", "F7"})
    EXPECT_EQ(At(form, 2, field), At(form, 1, field)) << field;
  CloseUnchanged(form);
  QApplication::clipboard()->clear();
  InstallClipboard(nullptr);
}

// A row entered anew and left untouched counts as unchanged, even where its
// quantity's unit is padded with a blank ("5KG " in a unit width of 3): a
// heading row ("B") then gets no warning for the data it already holds.
TEST_F(SmallItemsTest, UntouchedCellsOfAHeadingRowAreNoChange) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(2);
    item.Edit();
    item.FieldByName("F1").SetAsString("B");
    item.FieldByName("F5").SetAsString("            5KG ");
    item.Post();
  }
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  grid->SetSelectedIndex(Column(grid, "F5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
  grid->SetSelectedIndex(Column(grid, "F6"));
  QApplication::processEvents();
  EXPECT_TRUE(ui->Texts().empty()) << "passing through an untouched cell warned";
  CloseUnchanged(form);
}

}  // namespace
}  // namespace vyr
