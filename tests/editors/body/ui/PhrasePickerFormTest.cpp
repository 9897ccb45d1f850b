// The symbol and phrase picker of the line-item editor offscreen: Alt+M
// opens and closes it, and a symbol picked goes into the current cell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/SingletonForms.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/EntryEditor.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/CharMapFrm.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The fixture builds a starter import work in the test folder and appends one Item row, so the
// editor has a current row to type into. One test drives the picker by key and by calling its
// button handler, then reads the cell back through the form's body table. The other samples, from
// inside the print dialog's hook, whether the picker is still open. Both clear the slot's Modified
// flag before the form is built.
class PhrasePickerFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal assertion in a helper returns from that helper only, so this check keeps the table
    // from being opened on a half-built work.
    if (HasFatalFailure()) return;
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item.Post();
  }
};

// The picked symbol is typed into the cell (the clipboard is left alone)
// and the file is changed; a read-only file takes nothing.
TEST_F(PhrasePickerFormTest, APickedSymbolGoesIntoTheCurrentCell) {
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  int column = 0;
  // Hidden columns are skipped because the cell must be one the grid can select. Without a match
  // the loop ends with column equal to the column count, which the assertion below stops before it
  // is used as an index.
  while (column < static_cast<int>(grid->Columns().size()) &&
         (!grid->Columns()[static_cast<std::size_t>(column)].Visible ||
          grid->Columns()[static_cast<std::size_t>(column)].FieldName != Global.Roles.BodyField("IV01")))
    ++column;
  ASSERT_LT(column, static_cast<int>(grid->Columns().size())) << "the description column";
  grid->SetSelectedIndex(column);

  QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
  TCharMapFrm* picker = FindOpenForm<TCharMapFrm>();
  ASSERT_NE(picker, nullptr);
  auto* symbols = picker->CharPageControl->currentWidget()->findChild<QListWidget*>();
  ASSERT_NE(symbols, nullptr);
  ASSERT_GT(symbols->count(), 0);
  symbols->setCurrentRow(0);
  const QString symbol = symbols->item(0)->text();
  picker->CharBtnClick();
  // Post stores a pending edit, so the comparison below reads the row as saved.
  form.Tables().Body()->Post();
  EXPECT_EQ(
      QtFromBig5(form.Tables().Body()->FieldByName(Global.Roles.BodyField("IV01")).AsString()).trimmed(),
      symbol.trimmed());
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));

  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
  EXPECT_EQ(FindOpenForm<TCharMapFrm>(), nullptr);

  form.ReadOnlyData = true;
  // The cell already holds the picked symbol, so the refusal shows as an unchanged value, not as
  // an empty one.
  const std::string before = form.Tables().Body()->FieldByName(Global.Roles.BodyField("IV01")).AsString();
  form.InsertPickedText(QStringLiteral("X"));
  EXPECT_EQ(form.Tables().Body()->FieldByName(Global.Roles.BodyField("IV01")).AsString(), before);
  Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
  form.close();
}

// The picker types into the editor's cells: leaving for the print closes it.
TEST_F(PhrasePickerFormTest, ThePrintClosesThePicker) {
  Global.UseNormalPrevFrm = true;
  test::ScopedHooks hooks;
  int printed = 0;
  // Starts true so that a hook that never runs fails the check below instead of passing it.
  bool pickerOpen = true;
  hooks.Install(&EntryToolHooks::SimplePrintDialog, [&] {
    ++printed;
    pickerOpen = FindOpenForm<TCharMapFrm>() != nullptr;
  });
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
  ASSERT_NE(FindOpenForm<TCharMapFrm>(), nullptr);
  form.findChild<QAction*>("PreviewSBtn")->trigger();
  EXPECT_EQ(printed, 1);
  EXPECT_FALSE(pickerOpen);
  EXPECT_TRUE(form.isVisible());
  form.close();
}

}  // namespace
}  // namespace vyr
