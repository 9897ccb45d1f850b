// The advanced data-copy window offscreen over the starter form's work
// tables, copying within the open data file.
#include "editors/bodytools/ui/AdvanceDataCopyFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/search/SearchResults.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ItemCopyFrms.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Drives the data-copy window through its named buttons, menu items and grids, with the starter
// form's three item rows as both source and target. ItemRows and ItemText reopen the Item table on
// each call, so they show what has really reached the body, whatever the grids display. Most tests
// make a change, queue an answer for the confirmation and press Cancel to see the body restored.
// Others cover the saved column layout, the help key and the by-number copy, where hooks stand in
// for or open the second window.
class AdvanceDataCopyFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal failure inside the helper returns only from the helper, so SetUp has to stop by
    // itself.
    if (HasFatalFailure()) return;
    Global.WorkSourcePath = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(Global.WorkSourcePath));
    // Item 1 with an unnumbered continuation row, then item 2. The row counts below all start from
    // these three.
    test::AddStarterItems({"1", "", "2"}, "BOLT");
  }
  static int ItemRows() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    return item.RecordCount();
  }
  // The row counts from 1, unlike the grid rows, and the role name is turned into the body field
  // that currently holds it.
  static std::string ItemText(int row, const std::string& role) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(row);
    return item.FieldByName(Global.Roles.BodyField(role)).AsString();
  }
};

TEST_F(AdvanceDataCopyFrmTest, ACopiedItemShowsAndCancelPutsTheItemsBack) {
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  ASSERT_TRUE(form.Opened());
  // The form is never shown, so visibility is asked relative to the form and not to the screen.
  EXPECT_FALSE(form.findChild<QPushButton*>("EntrySBtn")->isVisibleTo(&form));
  auto* source = form.findChild<QTableWidget*>("SrcDBGrid");
  auto* target = form.findChild<QTableWidget*>("ObjDBGrid");
  ASSERT_EQ(source->rowCount(), 3);

  // With no row selected the copy only shows a message.
  form.OneSelectionSBtnClick();
  EXPECT_EQ(ui->Texts().back(), "請先選擇要傳的資料。");

  // The first item, with its second row.
  source->selectRow(0);
  form.findChild<QPushButton*>("OneSelectionSBtn")->click();
  // The continuation row goes along with its item, so three rows become five.
  EXPECT_EQ(target->rowCount(), 5);
  EXPECT_EQ(ItemRows(), 5);

  // The answer is queued first, because the question comes up while the click is still running.
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("CancelSBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "更改了資料但沒有存檔，\r\n確定要取消並離開嗎 ?");
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(ItemRows(), 3);
}

TEST_F(AdvanceDataCopyFrmTest, BlankSourceRowsLineTheGridsUpWithoutTouchingTheBody) {
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  ASSERT_TRUE(form.Opened());
  auto* source = form.findChild<QTableWidget*>("SrcDBGrid");
  source->setCurrentCell(1, 0);
  // Inserting and deleting change only the source grid: 3 rows become 4, then two deletions leave
  // 2, while the body keeps its 3.
  form.findChild<QPushButton*>("SrcInsertSBtn")->click();
  EXPECT_EQ(source->rowCount(), 4);
  source->setCurrentCell(0, 0);
  form.findChild<QPushButton*>("SrcDeleteSBtn")->click();
  form.findChild<QPushButton*>("SrcDeleteSBtn")->click();
  EXPECT_EQ(source->rowCount(), 2);
  EXPECT_EQ(ItemRows(), 3);
  // Nothing of the data file changed: Cancel leaves without asking.
  const std::size_t asked = ui->Texts().size();
  form.findChild<QPushButton*>("CancelSBtn")->click();
  EXPECT_EQ(ui->Texts().size(), asked);
}

TEST_F(AdvanceDataCopyFrmTest, TheEditableTargetFollowsItsMenuTwinAndWritesEditsIntoTheBody) {
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  auto* editable = form.findChild<QCheckBox*>("NotReadOnlyCBox");
  auto* editableItem = form.findChild<QAction*>("NotReadOnlyMenuItem");
  auto* target = form.findChild<QTableWidget*>("ObjDBGrid");

  // Read-only: no cell edits, and no column replacement.
  EXPECT_EQ(target->editTriggers(), QAbstractItemView::NoEditTriggers);
  // Replacing a column is refused with a message while the target is read-only.
  form.findChild<QAction*>("ReplaceFieldmenuItem")->trigger();
  EXPECT_EQ(ui->Texts().back(), "必須先勾選 [目的檔可編輯] 後再操作一次。");

  // The two switches are tried in both directions: the menu item sets the box, then the box clears
  // the menu item.
  editableItem->trigger();
  EXPECT_TRUE(editable->isChecked());
  EXPECT_NE(target->editTriggers(), QAbstractItemView::NoEditTriggers);
  editable->click();
  EXPECT_FALSE(editableItem->isChecked());
  auto* notSpace = form.findChild<QCheckBox*>("NotSpaceCBox");
  form.findChild<QAction*>("NotSpaceMenuItem")->trigger();
  EXPECT_TRUE(notSpace->isChecked());

  // The goods name of the first row (column 2), edited in the grid.
  target->item(0, 2)->setText("NUT");
  // A text set in the target grid is written through to the body at once, without a separate save.
  EXPECT_EQ(ItemText(1, "IV03"), "NUT");

  // A blank row from the navigator is posted at once.
  target->setCurrentCell(1, 0);
  form.findChild<QPushButton*>("InsertSBtn")->click();
  // The blank row goes in before grid row 1, so it is the second row of the body when counted from
  // 1.
  EXPECT_EQ(ItemRows(), 4);
  EXPECT_EQ(target->rowCount(), 4);
  EXPECT_EQ(ItemText(2, "IV03"), "");

  // Both count as changes that Cancel takes back.
  ui->Answer(mrYes);
  form.CancelSBtnClick();
  // One confirmation undoes both the inserted row and the edited name.
  EXPECT_EQ(ItemRows(), 3);
  EXPECT_EQ(ItemText(1, "IV03"), "BOLT");
}

TEST_F(AdvanceDataCopyFrmTest, PickedColumnsAreKeptForTheNextWindowUntilTheDefaultIsRestored) {
  const std::string layout = PerUserFilePath("DataCopyItem.FLE");
  {
    AdvanceDataCopyDialog dialog;
    TAdvanceDataCopyFrm form(dialog);
    auto* target = form.findChild<QTableWidget*>("ObjDBGrid");
    // Without replacement the tariff column is added at the end, so the six designed columns
    // become seven.
    form.ApplyPickedColumns(0, false, {9});
    ASSERT_EQ(target->columnCount(), 7);
    EXPECT_EQ(target->horizontalHeaderItem(6)->text(), QString::fromUtf8("稅則號別"));
    // The goods name column replaced by field 1, the item number.
    form.ApplyPickedColumns(2, true, {1});
    // With replacement the new field takes over column 2 and the number of columns stays the same.
    EXPECT_EQ(target->horizontalHeaderItem(2)->text(), QString::fromUtf8("項次"));
    EXPECT_EQ(target->item(0, 2)->text(), "1");
    // The tariff column dragged to the front stays there when the next pick saves.
    target->horizontalHeader()->moveSection(6, 0);
    // Lets the window finish its handling of the move. Afterwards the tariff column is logical
    // column 0 as well as visual column 0, so the drag has become the real column order.
    QCoreApplication::processEvents();
    EXPECT_EQ(target->horizontalHeader()->visualIndex(0), 0);
    EXPECT_EQ(target->horizontalHeaderItem(0)->text(), QString::fromUtf8("稅則號別"));
    form.ApplyPickedColumns(0, false, {1});  // shown already: only saves
    // The first window is closed and destroyed before the second one opens, so the layout can only
    // come back from the file.
    form.reject();
  }
  EXPECT_TRUE(LocalFileExists(layout));
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  auto* target = form.findChild<QTableWidget*>("ObjDBGrid");
  EXPECT_EQ(target->columnCount(), 7);
  EXPECT_EQ(target->horizontalHeaderItem(0)->text(), QString::fromUtf8("稅則號別"));
  // The source grid keeps the designed columns.
  EXPECT_EQ(form.findChild<QTableWidget*>("SrcDBGrid")->columnCount(), 6);
  // Restoring the default also deletes the saved file, so the next window would start from the
  // designed columns.
  form.findChild<QAction*>("DefaultFieldMenuItem")->trigger();
  EXPECT_EQ(target->columnCount(), 6);
  EXPECT_FALSE(LocalFileExists(layout));
}

TEST_F(AdvanceDataCopyFrmTest, F1OpensItsHelpPage) {
  int shown = 0;
  InstallHelpPageHook([&shown](int helpNo) { shown = helpNo; });
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  QTest::keyClick(&form, Qt::Key_F1);
  // The hook refers to a local variable and must be removed before the test returns.
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(shown, 1231);
}

// Item-number ranges without an end or running backwards copy nothing; the
// others go before the target's current row; Cancel puts the items back.
TEST_F(AdvanceDataCopyFrmTest, ItemRangesGoBeforeTheCurrentRowAndCancelUndoesThem) {
  test::ScopedHooks hooks;
  // Stands in for the by-number window. Of its three lines only {1, 1, 1} is usable, since {3, 0,
  // 1} has no end and {5, 2, 1} runs backwards.
  hooks.Install(&BodyToolHooks::ItemCopies, [](ItemCopyDialog& copies) {
    copies.Lines = {{3, 0, 1}, {5, 2, 1}, {1, 1, 1}};
    return kDialogOK;
  });
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  ASSERT_TRUE(form.Opened());
  form.findChild<QRadioButton*>("ToCurrentRBtn")->setChecked(true);
  // Grid row 1 is the continuation row of item 1, so the copy lands inside that item.
  form.findChild<QTableWidget*>("ObjDBGrid")->setCurrentCell(1, 0);
  form.findChild<QPushButton*>("CopyByNoSBtn")->click();
  ASSERT_EQ(ItemRows(), 5);
  std::string numbers;
  for (int row = 1; row <= 5; ++row) numbers += "[" + ItemText(row, "IV00") + "]";
  // The first [1] is the original, the next [1][] is the copied item with its continuation row,
  // and the last [][2] is what followed the insertion point.
  EXPECT_EQ(numbers, "[1][1][][][2]");
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("CancelSBtn")->click();
  EXPECT_EQ(ItemRows(), 3);
}

// The by-number window opens with the window's "不拷貝空白行" and keeps the
// lines typed for the next use in the same copy window.
TEST_F(AdvanceDataCopyFrmTest, TheByNumberWindowKeepsItsLinesAndTakesTheBlankRowSwitch) {
  test::ScopedHooks hooks;
  // This time the real window opens, so its own boxes can be checked.
  hooks.Install(&BodyToolHooks::ItemCopies, RunCopyDataByNoForm);
  AdvanceDataCopyDialog dialog;
  TAdvanceDataCopyFrm form(dialog);
  ASSERT_TRUE(form.Opened());
  form.findChild<QCheckBox*>("NotSpaceCBox")->setChecked(true);
  bool ticked = false;
  QString kept;
  // The timer is set before the click because the click does not return until the modal window
  // closes. The callback then runs inside that window's event loop.
  QTimer::singleShot(0, [&] {
    auto* byNo = qobject_cast<TCopyDataByNoFrm*>(QApplication::activeModalWidget());
    if (!byNo) return;
    ticked = byNo->findChild<QCheckBox*>("ExcludeSpaceLineCBox")->isChecked();
    byNo->findChild<QLineEdit*>("F1Edit")->setText("3");
    // The window is left by cancelling, and the typed line is still kept for the next opening.
    byNo->reject();
  });
  form.findChild<QPushButton*>("CopyByNoSBtn")->click();
  EXPECT_TRUE(ticked);
  form.findChild<QCheckBox*>("NotSpaceCBox")->setChecked(false);
  QTimer::singleShot(0, [&] {
    auto* byNo = qobject_cast<TCopyDataByNoFrm*>(QApplication::activeModalWidget());
    if (!byNo) return;
    ticked = byNo->findChild<QCheckBox*>("ExcludeSpaceLineCBox")->isChecked();
    kept = byNo->findChild<QLineEdit*>("F1Edit")->text();
    byNo->reject();
  });
  form.findChild<QPushButton*>("CopyByNoSBtn")->click();
  // The variable was still true from the first opening, so false shows that the second window was
  // really read and took the new switch setting.
  EXPECT_FALSE(ticked);
  EXPECT_EQ(kept, "3");
  EXPECT_EQ(ItemRows(), 3);
}

}  // namespace
}  // namespace vyr
