// The file-list tool windows opened from the file manager: they list the
// manager's rows through its filter and work on the chosen ones, or on all
// listed rows when the user says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <filesystem>

#include <QCheckBox>
#include <QFocusEvent>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/tools/MergeFiles.h"
#include "filemgr/tools/ui/AdvanceSetOKDateFrm.h"
#include "filemgr/tools/ui/ChangeFilePathFrm.h"
#include "filemgr/tools/ui/MergeFileFrm.h"
#include "filemgr/ui/FileManagerBodyFrm.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class FileListToolFormsTest : public test::FileMgrWindowTest {
 protected:
  // Counts in the table itself and not in the window's list, so the tests see what was really
  // stored.
  int ClosedRows() {
    Query rows;
    rows.SetSQL("Select Count(*) as `N` From `FileMgr` Where `OKDate` is not Null");
    rows.Open();
    return static_cast<int>(rows.FieldByName("N").AsInteger());
  }
};

TEST_F(FileListToolFormsTest, ClosingDatesGoToTheChosenRowsOrToEveryListedRowOnYes) {
  TFileMgrQueryFrm manager(0);
  manager.show();
  // The tool lists what the manager's filter lists.
  manager.findChild<QLineEdit*>("FileFromEdit")->setText("B");
  TAdvanceSetOKDateFrm form(&manager);
  // The filter is copied as it stands at this moment, so the manager's field has to be filled
  // before. "B" is a lower bound: it leaves 2 of the 3 registry rows.
  form.CopyExtraFilterFrom(manager);
  form.show();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_EQ(form.OKDateEdit->text().isEmpty(), false);
  EXPECT_TRUE(form.SetOKDateRBox->isChecked());

  // No row has been chosen yet, so OK has to ask whether all listed rows are meant; No must leave
  // the table untouched.
  ui->Answer(mrNo);
  form.OKSBtnClick();
  EXPECT_EQ(ClosedRows(), 0);
  ui->Answer(mrYes);
  form.OKSBtnClick();
  // 2 and not 3: Yes covers the listed rows, and the row outside the filter stays open.
  EXPECT_EQ(ClosedRows(), 2);

  // An unreadable date switches to clearing; clearing the chosen row only.
  form.OKDateEdit->setText("");
  // Setting the text by code does not leave the field, so the exit handler is called by hand.
  form.OKDateEditExit();
  EXPECT_TRUE(form.ClearOKDateRBox->isChecked());
  // The current row is set first, because SelectCurrentRow marks the row the list stands on. One
  // closing date left, instead of none, shows that only the chosen row was cleared.
  form.Rows().First();
  form.Grid()->SelectCurrentRow();
  form.OKSBtnClick();
  EXPECT_EQ(ClosedRows(), 1);
}

TEST_F(FileListToolFormsTest, TheBaseFormTakesTheManagersWholeFilterAndLeavesItForTheNextWindow) {
  TFileMgrQueryFrm manager(0);
  manager.show();
  manager.findChild<QCheckBox*>("SendEDICBox")->setChecked(true);
  manager.SwitchFilterPanel();
  {
    TFileManagerBodyFrm form(&manager);
    form.CopyExtraFilterFrom(manager);
    form.show();
    EXPECT_EQ(form.FilterPanelMode(), manager.FilterPanelMode());
    // Only the sent row; the status boxes of the form list again.
    EXPECT_EQ(form.RowCount(), 1);
    auto* sent = form.findChild<QCheckBox*>("SendEDICBox");
    ASSERT_TRUE(sent->isChecked());
    // With neither status box ticked all 3 rows are listed. The 1 sent row and the 2 unsent ones
    // below add up to them.
    sent->setChecked(false);
    EXPECT_EQ(form.RowCount(), 3);
    form.findChild<QCheckBox*>("UnsendEDICBox")->setChecked(true);
    EXPECT_EQ(form.RowCount(), 2);
    auto* from = form.findChild<QLineEdit*>("FileFromEdit");
    // The focus events are made by hand around the change of text, so that the field sees an edit
    // begin and end. sendEvent delivers at once, and the list can be checked on the very next
    // line.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(from, &in);
    from->setText("C");
    QApplication::sendEvent(from, &out);
    EXPECT_EQ(form.RowCount(), 1);
  }
  // The earlier form is gone by now, and this one gets no CopyExtraFilterFrom call. It still has
  // to start with the values last set there, and so lists the same single row.
  TFileManagerBodyFrm next(&manager);
  next.show();
  EXPECT_TRUE(next.findChild<QCheckBox*>("UnsendEDICBox")->isChecked());
  EXPECT_EQ(next.findChild<QLineEdit*>("FileFromEdit")->text(), "C");
  EXPECT_EQ(next.RowCount(), 1);
}

TEST_F(FileListToolFormsTest, TheStatusButtonWritesTheAnswerIntoTheRegistryAndKeepsTheRow) {
  std::string asked;
  // Declared after the variable its hook writes to and before the form. Destruction runs in
  // reverse, so the form goes first, then the hook, and the variable outlives both.
  test::ScopedHooks hooks;
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, [&](const ClearanceStatusQuery& query) {
    asked = query.DataFilePath;
    // The two values are followed to their columns below: "C2" arrives in AppWay and 45000 in
    // IEDate.
    return std::optional<StatusQueryAnswer>(StatusQueryAnswer{"C2", 45000});
  });
  TFileManagerBodyFrm form;
  form.show();
  // The file manager's cell colours.
  EXPECT_NE(dynamic_cast<FileMgrCellDelegate*>(form.Grid()->itemDelegate()), nullptr);
  const auto& columns = form.Grid()->Columns();
  // The button handler takes a grid column number, so it is looked up by field name; -1 stands for
  // not found and stops the test before the handler is called.
  int appNo = -1;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == "AppNo") appNo = static_cast<int>(i);
  ASSERT_GE(appNo, 0);
  // The button works on the current row, so the list is moved to C3 first.
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("C3")}));
  form.FileManagerDBGridEditButtonClick(appNo);
  EXPECT_EQ(asked, "/data/C3.DBD");
  // The list must still stand on C3 after the answer is written; otherwise the next check would
  // read another row's AppWay.
  EXPECT_EQ(form.Rows().FieldByName("FileName").AsString(), "C3");
  EXPECT_EQ(form.Rows().FieldByName("AppWay").AsString(), "C2");
  // Read by a query of its own, so the date is proved to be in the table and not just in the
  // window's rows.
  Query row;
  row.SetSQL("Select `IEDate` From `FileMgr` Where `FileName` = 'C3'");
  row.Open();
  EXPECT_EQ(row.FieldByName("IEDate").AsDateTime(), 45000);
}

TEST_F(FileListToolFormsTest, TheBaseFormKeepsItsOwnGridLayout) {
  // Finds a column by its field on each use instead of keeping a number from one window for the
  // next; -1 means that the field is not there.
  const auto column = [](const TFileManagerBodyFrm& form, const char* field) {
    const auto& columns = form.Grid()->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) return static_cast<int>(i);
    return -1;
  };
  {
    TFileManagerBodyFrm form;
    form.show();
    ASSERT_GE(column(form, "OPName"), 0);
    form.Grid()->setColumnWidth(column(form, "OPName"), 211);
    ASSERT_GE(column(form, "Customer"), 0);
    // The menu item hides the selected column, so the column is selected before it is triggered.
    form.Grid()->SetSelectedIndex(column(form, "Customer"));
    form.findChild<QAction*>("HideFieldMenuItem")->trigger();
  }
  // Checked after the block, when the first window has been destroyed. The second window below can
  // then get the width and the hidden column only from what was stored.
  EXPECT_TRUE(LocalFileExists(Folder() + "FileMgrA.FLE"));
  TFileManagerBodyFrm form;
  form.show();
  ASSERT_GE(column(form, "OPName"), 0);
  EXPECT_EQ(form.Grid()->Columns()[static_cast<std::size_t>(column(form, "OPName"))].Width, 211);
  EXPECT_FALSE(form.Grid()->Columns()[static_cast<std::size_t>(column(form, "Customer"))].Visible);
  form.findChild<QAction*>("RestoreDefaultShowSEQ")->trigger();
  EXPECT_TRUE(form.Grid()->Columns()[static_cast<std::size_t>(column(form, "Customer"))].Visible);
}

TEST_F(FileListToolFormsTest, EnterInTheFolderChangeWindowRunsItAndCountsTheRowsAsItGoes) {
  QTemporaryDir target;
  TChangeFilePathFrm form;
  // Set before the window is shown, which then offers it as the old folder.
  form.InitialFolder = "/data/";
  form.show();
  EXPECT_EQ(form.OldPathCBox->currentText(), "/data/");
  // QTemporaryDir gives its path without a closing slash, while the folders stored in the registry
  // end with one.
  form.NewPathEdit->setText(target.path() + "/");
  QTest::keyClick(form.OldPathCBox->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The counter ends at rows done over rows in all, here the 3 registry rows.
  EXPECT_EQ(form.NoLabel->text(), "3/3");
  EXPECT_FALSE(form.CopyLabel->isVisible());
  Query moved;
  moved.SetSQL("Select Count(*) as `N` From `FileMgr` Where `FilePath` = :p");
  moved.ParamByName("p").SetAsString(target.path().toStdString() + "/");
  moved.Open();
  EXPECT_EQ(moved.FieldByName("N").AsInteger(), 3);

  // Esc leaves without a change.
  TChangeFilePathFrm other;
  other.show();
  QTest::keyClick(other.NewPathEdit, Qt::Key_Escape);
  EXPECT_EQ(other.result(), QDialog::Rejected);
  EXPECT_FALSE(other.isVisible());
}

TEST_F(FileListToolFormsTest, CopyingMissingFilesAlsoServesRowsMovedByAnEarlierRun) {
  const std::string oldFolder = Folder() + "old/", newFolder = Folder() + "new/";
  std::filesystem::create_directories(FolderPath() / "old");
  std::filesystem::create_directories(FolderPath() / "new");
  // Each run opens a fresh window, so nothing but the table and the files carries over from the
  // first run to the second.
  const auto run = [&](bool copy) {
    TChangeFilePathFrm form;
    form.InitialFolder = oldFolder;
    form.show();
    form.OldPathCBox->setEditText(QString::fromStdString(oldFolder));
    form.NewPathEdit->setText(QString::fromStdString(newFolder));
    form.CopyCBox->setChecked(copy);
    QTest::keyClick(form.NewPathEdit, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  };
  {
    Query rows;
    // There is no Where clause: every row is moved to the old folder, so that each has a file to
    // be copied.
    rows.SetSQL("Update `FileMgr` Set `FilePath` = :p");
    rows.ParamByName("p").SetAsString(oldFolder);
    rows.ExecSQL();
  }
  std::vector<std::string> names;
  Query rows;
  // Distinct, because a name held by several rows needs its file written only once.
  rows.SetSQL("Select Distinct `FileName` From `FileMgr`");
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) names.push_back(rows.Fields(0).AsString());
  rows.Close();
  // With no names the loops below would check nothing and still pass.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) WriteFile("old/" + name + ".DBD", name);

  // The first run moves the rows without copying; the second, with the same
  // folders and copying ticked, brings every missing file across.
  run(false);
  for (const std::string& name : names) EXPECT_FALSE(LocalFileExists(newFolder + name + ".DBD")) << name;
  // The rows already name the new folder at this point. A copy that looked only at rows still
  // below the old folder would find none to serve.
  run(true);
  for (const std::string& name : names) EXPECT_TRUE(LocalFileExists(newFolder + name + ".DBD")) << name;
}

TEST_F(FileListToolFormsTest, TheMergeSetWindowPicksItsHeaderFileAndItsNewFile) {
  TMergeDBDFrm form;
  // The replacements answer at once with a fixed path, so no real dialog waits for a user. They
  // use the fixture through their captures and so must be removed before the test ends.
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer(Folder() + "HEAD.DBD"); });
  InstallSaveDialog([&](const SaveDialogRequest&) { return SaveDialogAnswer(Folder() + "JOINED.DBD"); });
  form.findChild<QPushButton*>("EntryDBDSBtn")->click();
  form.findChild<QPushButton*>("NewFileSBtn")->click();
  InstallOpenDialog(nullptr);
  InstallSaveDialog(nullptr);
  EXPECT_EQ(form.EntryDBDDBEdit->text().toStdString(), Folder() + "HEAD.DBD");
  EXPECT_EQ(form.NewFileEdit->text().toStdString(), Folder() + "JOINED.DBD");
}

TEST_F(FileListToolFormsTest, TheMergeSetGridKeepsItsSetsThroughTheNavigator) {
  TMergeDBDFrm form;
  QTableWidget* grid = form.MergeDBDDBGrid;
  const auto click = [&form](const char* name) { form.findChild<QToolButton*>(name)->click(); };
  // Writes into the current row. QTableWidget returns null for a cell that was never filled, so an
  // item is made first; the grid then owns it.
  const auto type = [grid](int column, const char* text) {
    const int row = grid->currentRow();
    if (grid->item(row, column) == nullptr) grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(QString::fromUtf8(text));
  };
  // Reads the sets through LoadMergeSets and not from the grid. "A1|ONE|H.DBD|2|YNYY" means code,
  // description, header file, 2 listed files and the flags Entry, Mark, Item and Pakg; the N typed
  // into column 3 is Mark.
  const auto stored = [] {
    std::vector<std::string> sets;
    for (const MergeSet& set : LoadMergeSets())
      sets.push_back(set.Code + "|" + set.Description + "|" + set.EntryDBD + "|" +
                     std::to_string(set.ItemDBD.size()) + "|" + (set.Entry ? "Y" : "N") +
                     (set.Mark ? "Y" : "N") + (set.Item ? "Y" : "N") + (set.Pakg ? "Y" : "N"));
    return sets;
  };

  // A set needs its code; then its cells, header file and file list are
  // stored together when it is posted.
  click("NavInsert");
  // The refused row stays open for editing, so the cells typed next still belong to it.
  click("NavPost");
  EXPECT_EQ(ui->Texts().back(), "Field 'Code' must have a value.");
  EXPECT_TRUE(stored().empty());
  type(0, "A1");
  type(1, "ONE");
  for (int column : {2, 4, 5}) type(column, "Y");
  type(3, "N");
  // Sent as key strokes, as a user would type them; setText would not raise the textEdited signal.
  QTest::keyClicks(form.EntryDBDDBEdit, "H.DBD");
  form.ItemDBDDBMemo->setPlainText("X.DBD\nY.DBD");
  click("NavPost");
  EXPECT_EQ(stored(), (std::vector<std::string>{"A1|ONE|H.DBD|2|YNYY"}));

  // Cancel puts back what was not posted.
  type(1, "CHANGED");
  click("NavCancel");
  EXPECT_EQ(grid->item(0, 1)->text(), "ONE");

  // A second set (put before the first) under a code in use is refused;
  // renamed, it is posted by the move to the first set, whose file list
  // then belongs to that set alone.
  click("NavInsert");
  ASSERT_EQ(grid->currentRow(), 0);
  type(0, "A1");
  click("NavPost");
  EXPECT_EQ(ui->Texts().back(), "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  // The refusal left this row current, so the new code replaces the "A1" that was turned down.
  type(0, "B2");
  click("NavLast");
  EXPECT_EQ(stored().size(), 2u);
  // B2 was inserted above A1, so the last row is the older set, and the memo has to change to its
  // file list.
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(form.ItemDBDDBMemo->toPlainText(), "X.DBD\nY.DBD");
  form.ItemDBDDBMemo->setPlainText("Z.DBD");
  // Leaving the row posts the new list: A1 now counts 1 file instead of 2. LoadMergeSets returns
  // A1 first although the grid shows B2 on top.
  click("NavFirst");
  EXPECT_EQ(stored()[0], "A1|ONE|H.DBD|1|YNYY");
  EXPECT_EQ(form.ItemDBDDBMemo->toPlainText(), "");

  // The flags are picked from "Y" and "N".
  QWidget* picker = grid->itemDelegateForColumn(3)->createEditor(grid->viewport(), QStyleOptionViewItem(),
                                                                 grid->model()->index(0, 3));
  auto* choices = qobject_cast<QComboBox*>(picker);
  ASSERT_NE(choices, nullptr);
  ASSERT_EQ(choices->count(), 2);
  EXPECT_EQ(choices->itemText(0), "Y");
  EXPECT_EQ(choices->itemText(1), "N");
  delete picker;

  // Deleting asks; only Yes removes the set.
  ui->Answer(mrNo);
  click("NavDelete");
  EXPECT_EQ(stored().size(), 2u);
  ui->Answer(mrYes);
  // The grid has stood on its first row since NavFirst, so B2 is the set that goes and A1 remains.
  click("NavDelete");
  EXPECT_EQ(stored(), (std::vector<std::string>{"A1|ONE|H.DBD|1|YNYY"}));
}

TEST_F(FileListToolFormsTest, TheManagersEntriesOpenTheToolWindows) {
  TFileMgrQueryFrm manager(0);
  manager.show();
  for (const char* name : {"MultiOKDateItem", "MergeFileItem", "ChangeFilePathItem"}) {
    QAction* entry = manager.findChild<QAction*>(name);
    ASSERT_NE(entry, nullptr) << name;
    std::string opened;
    // Triggering the entry opens a modal window and returns only when that closes. The timer is
    // therefore set beforehand and fires inside the window's own event loop, where it notes the
    // name and rejects the dialog.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      // Without a modal window the name stays empty, and the check after the trigger reports the
      // entry.
      if (!dialog) return;
      opened = dialog->objectName().toStdString();
      qobject_cast<QDialog*>(dialog)->reject();
    });
    entry->trigger();
    EXPECT_NE(opened, "") << name;
  }
}

}  // namespace
}  // namespace vyr
