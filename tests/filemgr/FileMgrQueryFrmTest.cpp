/*
 * Drives the file manager window through its widgets, grid and menu actions and checks what it
 * lists, stores and hands back. Tests set rights and settings in the shared Global before they
 * build the form, because the form reads a good part of them while it is constructed.
 * RefreshFileList then reads the rows, Locate or First makes one current, and commands such as
 * ChangeFieldData or DeleteRegistryRow work on that row and the grid's selected column. Replies to
 * questions are queued with ui->Answer before the command that asks, hooks take the place of input
 * and file dialogs, and modal windows are closed by a timer started before the call that blocks.
 * The last suite repeats the basic work on SQLite and MariaDB.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/forms/ui/MKGrid.h"
#include "common/registry/RowTools.h"
#include "common/search/SearchResults.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DateDefaults.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/QueryFile.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/EditMemoFrm.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Puts back every hook InstallFileManagerForms installs.
void ResetFileManagerForms() {
  // An empty value takes a hook out. Both tests that install the forms call this as soon as the
  // window has closed and before their expectations, so a failing check cannot leave these hooks
  // behind for later tests. A hook added to the installing routine needs a line here too.
  InstallHook(&WorkFileHooks::ShowFileManager, {});
  InstallHook(&WorkFileHooks::SetFileManagerIEType, {});
  InstallHook(&FileMgrHooks::SearchDataFiles, {});
  InstallHook(&FileMgrHooks::ChooseDataFiles, {});
  InstallHook(&FileMgrHooks::ChooseFolder, {});
  InstallHook(&FileMgrHooks::InputText, {});
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, {});
  InstallHook(&DataFileHooks::RegisterDBDFile, {});
}

// Adds nothing to the base fixture but a suite name of its own. The tests count on three rows from
// the base, A1, B2 and C3, and on its scripted ui, Folder and WriteFile.
class FileMgrQueryFrmTest : public test::FileMgrWindowTest {};

// Without a chosen row the OK button falls back on the row under the cursor, which after a fresh
// listing is the first one. The path handed back is put together from the row: folder "/data/",
// name "A1" and the extension give "/data/A1.DBD".
TEST_F(FileMgrQueryFrmTest, PickModeWithoutASelectionTakesTheCurrentRow) {
  TFileMgrQueryFrm form(2);
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 3);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), QtFromBig5("共 3 筆"_b5));
  // Sorted by customer: CA1 first.
  form.OKSBtnClick();
  EXPECT_EQ(form.PickedFiles, std::vector<std::string>{"/data/A1.DBD"});
  EXPECT_TRUE(form.Result.Ok);

  // The sent box narrows the listing and is kept in the settings.
  TFileMgrQueryFrm again(2);
  again.RefreshFileList();
  // The click reads the list again by itself, so no refresh stands between it and the count. It
  // also writes the FMSendEDI setting, from which later windows tick the box.
  again.findChild<QCheckBox*>("SendEDICBox")->click();
  EXPECT_EQ(again.RowCount(), 1);
  EXPECT_TRUE(Global.Settings.On("FMSendEDI"));
}

// The text the grid shows in a column of the current row.
std::string ShownCell(TFileMgrQueryFrm& form, const std::string& field) {
  // Goes through the grid's model and not the field, so the result includes the display form: "進口"
  // for a stored "I", or "2KB" for a size. The text is returned in Big5 to compare with the _b5
  // literals.
  TMKGrid* grid = form.Grid();
  const auto& columns = grid->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == field) {
      // RecNo counts from 1 and model rows from 0. With the cursor on the second listed row, RecNo
      // is 2 and the model row is 1.
      const QModelIndex index =
          grid->model()->index(form.FileManagerQuery().RecNo() - 1, static_cast<int>(c));
      return Big5FromQt(grid->model()->data(index, Qt::DisplayRole).toString());
    }
  // A text no cell holds, so that a field without a column cannot be mistaken for an empty cell,
  // which some tests expect.
  return "<no column>";
}

// Asks the model for the cell's flags at the moment of the call, so a change of rights or locks
// shows without a new listing. A field without a column also gives false; a false result therefore
// proves a lock only for a field the grid really shows.
bool CellEditable(TFileMgrQueryFrm& form, const std::string& field) {
  TMKGrid* grid = form.Grid();
  const auto& columns = grid->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == field)
      return grid->model()
          ->flags(grid->model()->index(form.FileManagerQuery().RecNo() - 1, static_cast<int>(c)))
          .testFlag(Qt::ItemIsEditable);
  return false;
}

// Covers three rules of the grid in turn: computed and translated display texts, the reading of
// typed dates, and the lock on released rows. The steps build on each other, since the release
// written in the last part is what locks the row that was editable before.
TEST_F(FileMgrQueryFrmTest, TheGridShowsTheDisplayFieldsAndTakesTypedDatesOnUnlockedRows) {
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  Query& rows = form.FileManagerQuery();
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("B2"))}));
  EXPECT_EQ(ShownCell(form, "StatusStr"), "已傳01次"_b5);
  EXPECT_EQ(ShownCell(form, "FileSizeStr"), "2KB");
  EXPECT_EQ(ShownCell(form, "IEType"), "進口"_b5);

  // A typed ROC date is stored, letters leave the date, a blank clears it.
  TMKGridModel* model = form.Grid()->GridModel();
  Field& appDate = rows.FieldByName("AppDate");
  // StoreText is a callable the form sets on the model. The assertion ends the test here if it was
  // not set, before the calls below would run an empty one.
  ASSERT_TRUE(model->StoreText);
  // The field can take a value only while its row is in edit. The Cancel further down drops all
  // three tries, so the row is not posted with a blank date when the cursor moves on.
  rows.Edit();
  // ROC years start in 1912, so 1150305 is read as year 115 + 1911 = 2026, month 3, day 5.
  model->StoreText(appDate, "1150305");
  EXPECT_EQ(appDate.AsDateTime(), EncodeDate(2026, 3, 5));
  model->StoreText(appDate, "abc");
  EXPECT_EQ(appDate.AsDateTime(), EncodeDate(2026, 3, 5));
  model->StoreText(appDate, " ");
  EXPECT_TRUE(appDate.IsNull());
  rows.Cancel();
  EXPECT_TRUE(CellEditable(form, "Note"));
  EXPECT_FALSE(CellEditable(form, "StatusStr"));

  // Released and sent: locked for a user who is not a supervisor.
  Query release(MainDatabaseName());
  // Written straight to the table, past the window and its checks. The open listing does not know
  // of it until RefreshFileList reads the rows again.
  release.SetSQL("Update `FileMgr` Set `IEDate` = :d Where `FileName` = 'B2'");
  release.ParamByName("d").SetValue(SQLDateValue(EncodeDate(2026, 3, 6)));
  release.ExecSQL();
  Global.Settings.Switches["LockAfterRelease"] = true;
  form.RefreshFileList();
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("B2"))}));
  EXPECT_FALSE(CellEditable(form, "Note"));
  // No refresh follows: the lock is worked out each time the cell is asked about, so becoming a
  // supervisor opens the row at once.
  Global.Supervisor = true;
  EXPECT_TRUE(CellEditable(form, "Note"));
  // Dates in the program's date form, as the other windows show them.
  EXPECT_EQ(ShownCell(form, "IEDate"), "115/03/06");
}

// Leaving a row in the grid posts it. A row the check refuses stays in
// edit with what was typed, and the grid stays on it; a key another row
// already has is reported with that row's data and the row stays in edit.
TEST_F(FileMgrQueryFrmTest, ARefusedOrDuplicateRowStaysInEditWhereTheUserTypedIt) {
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  Query& rows = form.FileManagerQuery();
  TMKGrid* grid = form.Grid();
  struct Case {
    const char* field;
    const char* typed;
    const char* message;  // the start of the one message shown
  };
  // The first case gives A1 the name B2 already has, so the post itself hits an existing key. In
  // the second a lone space counts as blank, and the check refuses the row before it is stored.
  const Case cases[] = {
      {"FileName", "B2", "這筆資料已經存在 !"},
      {"Customer", " ", "客戶簡稱不可為空白 !"},
  };
  // The rows' customers are not in table Customer: Yes to All adds them.
  ui->Answer(mrYesToAll);
  for (const Case& c : cases) {
    rows.First();
    grid->DataChanged();
    grid->SetSelectedIndex(0);
    // Messages pile up over both cases. The count taken here shows below that this case added a
    // message of its own, and that back() is not the one left by the case before.
    const std::size_t before = ui->Messages().size();
    rows.Edit();
    rows.FieldByName(c.field).SetAsString(c.typed);
    // The down key is how a user leaves a row, and leaving posts it. Had the post gone through,
    // the cursor would stand on record 2 in browse state.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(rows.State(), DataSetState::Edit) << c.field;
    EXPECT_EQ(rows.RecNo(), 1) << c.field;
    EXPECT_EQ(rows.FieldByName(c.field).AsString(), c.typed) << c.field;
    const std::vector<std::string> texts = ui->Texts();
    ASSERT_GT(texts.size(), before) << c.field;
    EXPECT_EQ(texts.back().rfind(c.message, 0), 0u) << c.field << ": " << texts.back();
    // Leaves edit without storing. Otherwise the First of the next case would try to post the
    // refused row again.
    rows.Cancel();
  }
  // Reads the table and not the listing: A1 is still there under its own name, so neither refused
  // post reached the database.
  Query stored(MainDatabaseName());
  stored.SetSQL("Select Count(*) as CNT From `FileMgr` Where `FileName` = 'A1'");
  stored.Open();
  EXPECT_EQ(stored.FieldByName("CNT").AsInteger(), 1);
}

// 更改欄位資料 runs the check a post would make before its own statement:
// a row without a customer is refused and nothing is written.
TEST_F(FileMgrQueryFrmTest, ChangingOneFieldOfARowTheCheckRefusesWritesNothing) {
  // The customer is emptied by a direct statement, because the window's own check would not let
  // such a row be stored.
  Global.CanUpdate = true;
  Query blank(MainDatabaseName());
  blank.SetSQL("Update `FileMgr` Set `Customer` = Null Where `FileName` = 'A1'");
  blank.ExecSQL();
  test::ScopedHooks hooks;
  // The input is accepted with a new text, so that only the row check can keep the note from being
  // written. The empty Note read back at the end then proves the refusal.
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "NEW NOTE";
    return true;
  });
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("A1"))}));
  const auto& columns = form.Grid()->Columns();
  // ChangeFieldData has no field argument: it changes the column selected in the grid on the
  // current row. The column is looked up by field name because its position depends on the layout.
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "Note") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  form.ChangeFieldData();
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Texts().back(), "客戶簡稱不可為空白 !");
  Query stored(MainDatabaseName());
  stored.SetSQL("Select `Note` From `FileMgr` Where `FileName` = 'A1'");
  stored.Open();
  EXPECT_TRUE(stored.FieldByName("Note").AsString().empty());
}

// A registered file whose size is not known yet is measured when its row is
// shown; the size appears from the next listing.
TEST_F(FileMgrQueryFrmTest, AFileOfUnknownSizeIsMeasuredWhenItsRowIsShown) {
  // The file really exists in Folder() and its row is registered with size 0, which stands for not
  // yet known. Locate makes the row current and so has it measured, but the cell keeps the text of
  // the listing read before. After the second listing the 3000 bytes, about 2.9 KB, show as "3KB".
  WriteFile("SIZED.DBD", std::string(3000, 'x'));
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("SIZED");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("FileSize").SetAsInteger(0);
  rows.Post();
  rows.Close();
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("SIZED"))}));
  EXPECT_EQ(ShownCell(form, "FileSizeStr"), "");
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("SIZED"))}));
  EXPECT_EQ(ShownCell(form, "FileSizeStr"), "3KB");
}

// The free search keeps "%" and "_" as wildcards; a leading "%" searches
// anywhere in the column.
TEST_F(FileMgrQueryFrmTest, TheFreeSearchTakesTypedWildcards) {
  TFileMgrQueryFrm form(0);
  auto* field = form.findChild<QComboBox*>("ExtraFilterCBox");
  const int fileName = field->findText(QtFromBig5("檔案名稱"_b5));
  // findText gives -1 when no entry has the caption. Stopping here keeps the searches below from
  // running against no column at all.
  ASSERT_GE(fileName, 0);
  field->setCurrentIndex(fileName);
  auto* search = form.findChild<QLineEdit*>("ExtraFilterEdit");
  // Typed text is matched from the start of the name and may go on after it. "B" finds B2, while
  // "2" finds nothing since no name starts with 2. "_2" takes one character before the 2 and finds
  // B2, "%3" finds C3, "A%1" finds A1 because "%" may stand for no character, and "%" alone lists
  // all three.
  const struct {
    const char* typed;
    int listed;
  } cases[] = {{"_2", 1}, {"%3", 1}, {"B", 1}, {"%", 3}, {"A%1", 1}, {"2", 0}};
  for (const auto& c : cases) {
    search->setText(QString::fromUtf8(c.typed));
    form.RefreshFileList();
    EXPECT_EQ(form.RowCount(), c.listed) << c.typed;
  }
}

// Six switches walk from group 1 through group 6 and back to 1. The edits are then reached by
// object name, which works whichever group is on show, and the listing applies their values.
TEST_F(FileMgrQueryFrmTest, TheSixFilterGroupsTakeTurnsAndAHiddenGroupKeepsFiltering) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  std::vector<int> modes{form.FilterPanelMode()};
  for (int i = 0; i < 6; ++i) {
    form.SwitchFilterPanel();
    modes.push_back(form.FilterPanelMode());
  }
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));

  // Both ends of the range are "B", yet B2 is listed. A plain comparison would put "B2" after "B",
  // so the upper end has to take in names that begin with it.
  form.findChild<QLineEdit*>("FileFromEdit")->setText("B");
  form.findChild<QLineEdit*>("FileToEdit")->setText("B");
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 1);
  EXPECT_EQ(form.FileManagerQuery().FieldByName("FileName").AsString(), "B2");
}

// A new window starts from the default date ranges, the status boxes of
// their settings and the open file's type: what was typed in the last one
// does not narrow its first listing.
TEST_F(FileMgrQueryFrmTest, ANewWindowStartsWithoutTheLastWindowsFilters) {
  {
    // The first window fills a filter of each kind and closes through reject, the moment at which
    // anything to be remembered would be kept. Its block ends before the next form is built.
    TFileMgrQueryFrm form(0);
    form.RefreshFileList();
    form.findChild<QLineEdit*>("FileFromEdit")->setText("B");
    form.findChild<QLineEdit*>("FileToEdit")->setText("C");
    form.findChild<QLineEdit*>("AppNoFromEdit")->setText("AA");
    form.findChild<QLineEdit*>("AppDateFromEdit")->setText("115/03/01");
    form.findChild<QCheckBox*>("SendEDICBox")->click();
    form.findChild<QComboBox*>("IETypeCBox")->setCurrentIndex(2);
    form.reject();
  }
  // Set before the form is constructed, since the default date range is filled in then; the texts
  // are checked below without any listing.
  Global.Settings.Switches["DoShowAppDate"] = true;
  Global.Settings.Switches["SAppDateDefaultToday"] = true;
  TFileMgrQueryFrm form(0);
  for (const char* name : {"FileFromEdit", "FileToEdit", "AppNoFromEdit"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(form.findChild<QLineEdit*>(name)->text(), "");
  }
  EXPECT_EQ(form.findChild<QLineEdit*>("AppDateFromEdit")->text(),
            QtFromBig5(InitialFilterDateRange("App").From));
  // Guards the comparison above: if the default range happened to begin on the typed date, the two
  // would agree without proving that the typed text was dropped.
  EXPECT_NE(form.findChild<QLineEdit*>("AppDateFromEdit")->text(), "115/03/01");
  // The status box comes back through its own setting, written at its click.
  EXPECT_TRUE(form.findChild<QCheckBox*>("SendEDICBox")->isChecked());
  EXPECT_EQ(form.findChild<QComboBox*>("IETypeCBox")->currentIndex(), CurrentIETypeIndex());
  // The default dates would narrow the listing as well. With both ends cleared, the count depends
  // on the sent box alone.
  form.findChild<QLineEdit*>("AppDateFromEdit")->clear();
  form.findChild<QLineEdit*>("AppDateToEdit")->clear();
  form.RefreshFileList();
  // Sent once at least: B2 alone (C3 was sent 100 times, which counts as none).
  EXPECT_EQ(form.RowCount(), 1);
  // Settings live in Global and not in the form, so they are taken out by hand. The checks above
  // are EXPECTs, which go on after a failure, so these lines are reached either way.
  Global.Settings.Switches.erase("DoShowAppDate");
  Global.Settings.Switches.erase("SAppDateDefaultToday");
  Global.Settings.Switches.erase("FMSendEDI");
}

// With every operator chosen the customer choice lists every customer,
// whoever serves it; one operator narrows it to that operator's. The type
// and operator cells are picked from lists.
TEST_F(FileMgrQueryFrmTest, AllOperatorsListEveryCustomerAndTypeAndOperatorCellsArePicked) {
  Global.CanUpdate = true;
  // With no operator remembered the choice opens on entry 0, all operators, which the assertion on
  // currentIndex needs.
  Global.FileMgrFilterOperator.clear();
  for (const char* op : {"ANN", "BOB"}) {
    Query user(MainDatabaseName());
    user.SetSQL("Insert Into `VYRPSW` (`OPName`, `ID`) Values (:o, :o)");
    user.ParamByName("o").SetAsString(op);
    user.ExecSQL();
  }
  for (const auto& [code, user] : {std::pair{"AAA", "ANN"}, {"BBB", "BOB"}}) {
    Query customer(MainDatabaseName());
    customer.SetSQL("Insert Into `Customer` (`Code`, `CName`, `User`) Values (:c, :c, :u)");
    customer.ParamByName("c").SetAsString(code);
    customer.ParamByName("u").SetAsString(user);
    customer.ExecSQL();
  }
  TFileMgrQueryFrm form(0);
  auto* operators = form.findChild<QComboBox*>("OPNameCBox");
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  ASSERT_EQ(operators->currentIndex(), 0);
  // The entry for all customers comes first, followed by AAA and BBB, which makes 3. Under BOB
  // only that entry and his own BBB remain, hence the 2 below.
  EXPECT_EQ(customers->count(), 3);
  const int bob = operators->findText("BOB", Qt::MatchStartsWith);
  ASSERT_GT(bob, 0);
  operators->setCurrentIndex(bob);
  // Qt emits activated only when a user picks an entry, not for setCurrentIndex. Without this line
  // the customer list would not be filled again.
  emit operators->activated(bob);
  ASSERT_EQ(customers->count(), 2);
  EXPECT_TRUE(customers->itemText(1).startsWith("BBB"));
  operators->setCurrentIndex(0);
  emit operators->activated(0);
  EXPECT_EQ(customers->count(), 3);

  form.show();
  form.RefreshFileList();
  TMKGrid* grid = form.Grid();
  // Opens the in-place editor on the field's cell in the first row and collects the entries
  // offered there. Columns are fetched anew on every call, because restoring the designed layout
  // may replace them. A cell without a list, or one that cannot be edited, gives an empty result,
  // which fails the comparison with the expected entries.
  const auto picks = [&](const std::string& field) {
    QStringList items;
    const auto& columns = grid->Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].FieldName == field) {
        const QModelIndex cell = grid->model()->index(0, static_cast<int>(c));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        if (!grid->InplaceEditor()) continue;
        // When a column has a pick list the editor is the edit inside a combo box, so the list is
        // found as its parent. The cast gives null for a plain cell.
        if (auto* list = qobject_cast<QComboBox*>(grid->InplaceEditor()->parentWidget()))
          for (int i = 0; i < list->count(); ++i) items << list->itemText(i).trimmed();
        grid->CloseInplaceEditor();
      }
    return items;
  };
  QStringList types;
  for (const std::string& caption : IETypeFilterCaptions()) types << QtFromBig5(caption);
  EXPECT_EQ(picks("IEType"), types);
  EXPECT_EQ(picks("OPName"), (QStringList{"ANN", "BOB"}));
  // Going back to the designed columns keeps both lists.
  form.RestoreDefaultColumns();
  EXPECT_EQ(picks("IEType"), types);
  EXPECT_EQ(picks("OPName"), (QStringList{"ANN", "BOB"}));
}

// The type left at closing comes back only while a file of the same type is
// open: once the work switched to export (the export form loaded after
// import work), the registry opens on the export type and lists no import.
TEST_F(FileMgrQueryFrmTest, TheRegistryOpensOnTheTypeOfTheFileOpenNow) {
  Global.FileMgrHas.SeaAir = true;
  Global.AirEdition = true;
  Global.IEType = Global.DataIEType = "I";
  {
    TFileMgrQueryFrm form(0);
    EXPECT_EQ(form.findChild<QComboBox*>("IETypeCBox")->currentText(), QStringLiteral("空運進口"));
    form.RefreshFileList();
    EXPECT_EQ(form.RowCount(), 3);
    form.reject();
  }
  // The first window closed on type I. Now that E is the type of the work, that remembered choice
  // must give way; the three rows are imports, so the new listing is empty.
  Global.IEType = Global.DataIEType = "E";
  TFileMgrQueryFrm form(0);
  EXPECT_EQ(form.findChild<QComboBox*>("IETypeCBox")->currentText(), QStringLiteral("空運出口"));
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 0);
}

TEST_F(FileMgrQueryFrmTest, ClearButtonsEmptyTheirGroupAndTheSortTitleShowsTheDirection) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  auto* from = form.findChild<QLineEdit*>("FileFromEdit");
  auto* to = form.findChild<QLineEdit*>("FileToEdit");
  from->setText("B");
  to->setText("B");
  form.RefreshFileList();
  ASSERT_EQ(form.RowCount(), 1);
  // The button empties both ends and lists again by itself: the count goes from 1 back to 3 with
  // no refresh in between.
  form.findChild<QToolButton*>("FileClearSBtn")->click();
  EXPECT_TRUE(from->text().isEmpty() && to->text().isEmpty());
  EXPECT_EQ(form.RowCount(), 3);

  // The clearance and bill groups share one routine that empties both.
  form.findChild<QLineEdit*>("SONoEdit")->setText("12");
  form.findChild<QLineEdit*>("MAWBNoToEdit")->setText("X1");
  form.findChild<QToolButton*>("ClearSONoSBtn")->click();
  EXPECT_TRUE(form.findChild<QLineEdit*>("SONoEdit")->text().isEmpty());
  EXPECT_TRUE(form.findChild<QLineEdit*>("MAWBNoToEdit")->text().isEmpty());

  // The grid column of a field, or -1 when none shows it. Title colours are asked for by column
  // number, and that depends on the layout.
  const auto section = [&](const std::string& field) {
    const auto& columns = form.Grid()->Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].FieldName == field) return static_cast<int>(c);
    return -1;
  };
  // Descending is navy: the white of the stored colour would vanish on the
  // light title bar.
  const QColor normal(128, 0, 0), reversed(0, 0, 128), black(Qt::black);
  // The second argument asks for a reversal when the column is already the sorted one. FileName
  // with false gives the normal colour, FileName again with true the reversed one, and Customer
  // with true the normal one because the column changed. The column that lost the sort goes back
  // to black.
  form.SortFileList("FileName", false);
  EXPECT_EQ(form.ColumnTitleColor(section("FileName")), normal);
  EXPECT_EQ(form.ColumnTitleColor(section("Customer")), black);
  form.SortFileList("FileName", true);
  EXPECT_EQ(form.ColumnTitleColor(section("FileName")), reversed);
  form.SortFileList("Customer", true);
  EXPECT_EQ(form.ColumnTitleColor(section("Customer")), normal);
  EXPECT_EQ(form.ColumnTitleColor(section("FileName")), black);

  std::vector<int> pages;
  InstallHelpPageHook([&](int page) { pages.push_back(page); });
  emit form.findChild<QShortcut*>("HelpKey")->activated();
  // The hook holds a reference to the local vector, so it is taken out before the vector goes out
  // of scope.
  InstallHelpPageHook({});
  EXPECT_EQ(pages, std::vector<int>{1220});
}

// Counts the questions as well as the rows. No gives one message and leaves 3 rows; Yes to All
// gives a second message and leaves 2; the next delete asks nothing and leaves 1, so the message
// count stays at 2.
TEST_F(FileMgrQueryFrmTest, RegistryRowsGoAfterTheQuestionUntilYesToAll) {
  Global.CanDelete = true;
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  // Counts in the table itself through a query of its own, so a row that only vanished from the
  // window's listing would not pass as deleted.
  const auto listed = [] {
    Query q("");
    q.SetSQL("Select Count(*) as CNT from FileMgr");
    q.Open();
    return q.FieldByName("CNT").AsInteger();
  };
  ui->Answer(mrNo);
  form.DeleteRegistryRow();
  EXPECT_EQ(listed(), 3);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("不會刪除"), std::string::npos);
  ui->Answer(mrYesToAll);
  form.DeleteRegistryRow();
  EXPECT_EQ(listed(), 2);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), QtFromBig5("共 2 筆"_b5));
  form.DeleteRegistryRow();  // no more questions in this window
  EXPECT_EQ(listed(), 1);
  EXPECT_EQ(ui->Messages().size(), 2u);
  // Yes to All is kept by the window and not in Global. A new window asks again, and the No it
  // gets saves the last row.
  TFileMgrQueryFrm next(0);
  next.RefreshFileList();
  ui->Answer(mrNo);
  next.DeleteRegistryRow();
  EXPECT_EQ(listed(), 1);
}

// The navigator moves through the listing; its delete asks as the grid does
// and needs the right to delete; it adds files only outside the query file.
TEST_F(FileMgrQueryFrmTest, TheNavigatorMovesDeletesAfterTheQuestionAndAddsOutsideTheQueryFile) {
  Global.CanDelete = Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.show();
  form.RefreshFileList();
  // Gives null when the bar or the button is missing. The loop below can then report which one,
  // and the check for the two absent buttons can test the pointers themselves.
  const auto button = [&form](const char* name) {
    auto* bar = form.findChild<QWidget*>("FileManagerNavigator");
    return bar ? bar->findChild<QToolButton*>(name) : nullptr;
  };
  for (const auto& [name, hint] : {std::pair{"NavFirst", "第一筆"}, std::pair{"NavLast", "至尾筆"},
                                   std::pair{"NavInsert", "增加檔案"}, std::pair{"NavDelete", "刪除管理資訊"},
                                   std::pair{"NavPost", "存檔"}, std::pair{"NavCancel", "取消"}}) {
    ASSERT_TRUE(button(name)) << name;
    EXPECT_EQ(button(name)->toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_TRUE(button(name)->isVisible()) << name;
  }
  EXPECT_FALSE(button("NavEdit") || button("NavRefresh"));
  QTest::mouseClick(button("NavLast"), Qt::LeftButton);
  EXPECT_EQ(form.Rows().RecNo(), 3);
  QTest::mouseClick(button("NavFirst"), Qt::LeftButton);
  EXPECT_EQ(form.Rows().RecNo(), 1);
  ui->Answer(mrNo);
  QTest::mouseClick(button("NavDelete"), Qt::LeftButton);
  EXPECT_EQ(form.Rows().RecordCount(), 3);
  ASSERT_EQ(ui->Messages().size(), 1u);
  ui->Answer(mrYes);
  QTest::mouseClick(button("NavDelete"), Qt::LeftButton);
  form.RefreshFileList();
  EXPECT_EQ(form.Rows().RecordCount(), 2);
  Global.Settings.Switches["FileBakByYear"] = false;
  // Each call switches between the registry and the query file, so the second one returns to the
  // registry and brings the insert button back.
  form.ToggleQueryFile();
  EXPECT_FALSE(button("NavInsert")->isVisible());
  form.ToggleQueryFile();
  EXPECT_TRUE(button("NavInsert")->isVisible());
  Global.CanDelete = false;
  TFileMgrQueryFrm reader(0);
  // The window must be shown first: isVisible is false for every child of a hidden window, and the
  // check would then pass without the missing right having any part in it.
  reader.show();
  EXPECT_FALSE(
      reader.findChild<QWidget*>("FileManagerNavigator")->findChild<QToolButton*>("NavDelete")->isVisible());
}

TEST_F(FileMgrQueryFrmTest, OpeningARowShowsItsWorkPlanEvenWhenTheFileCannotBeLoaded) {
  Global.Settings.Switches["ShowFileMgrMemo"] = true;
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  std::string title;
  // OpenCurrentFile does not return while the memo window is open, so the timer is started first
  // and fires inside that window's event loop. If another window or none is active, the cast gives
  // null, the title stays empty and the check on it fails.
  QTimer::singleShot(0, [&] {
    if (auto* memo = qobject_cast<TEditMemoFrm*>(QApplication::activeModalWidget())) {
      title = Big5FromQt(memo->windowTitle());
      memo->DataMemo->setPlainText("call the broker");
      memo->OKBBtnClick();
    }
  });
  ui->Answer(mrNo);        // the file's type differs from the program's: not loaded
  ui->Answer(mrYesToAll);  // the row's customer is a new one
  form.OpenCurrentFile();
  EXPECT_EQ(title, "編輯工作計劃表"_b5);
  EXPECT_FALSE(form.Result.Ok);
  Query q("");
  q.SetSQL("Select ToDoList from FileMgr Where FileName = :n");
  q.ParamByName("n").SetAsString("A1");
  q.Open();
  EXPECT_EQ(q.FieldByName("ToDoList").AsString(), "call the broker");
}

// Under the AEO rules a file opened from the query file is only read; from
// the registry, or without the rules, it may be changed.
TEST_F(FileMgrQueryFrmTest, AFileOpenedFromTheQueryFileUnderTheAeoRulesIsOnlyRead) {
  // Both loading steps report success without touching the file, so its content can be any text
  // and only the read-only decision is under test.
  test::ScopedHooks hooks;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  hooks.Install(&DataSaveServices::ReadDBDFile,
                [](const std::string&, const std::string&, bool, bool) { return true; });
  WriteFile("aeo1.DBD", "data");
  // The query file gets the same columns as the registry by copying its definition under another
  // name. The row is added to both tables, so Locate finds it whichever one the case lists.
  TableDef archive = db->Definition("FileMgr");
  archive.Name = "FileBak";
  db->CreateTable(archive);
  for (const char* table : {"FileMgr", "FileBak"}) {
    Table rows(table);
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString("aeo1");
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.FieldByName("IEType").SetAsString("I");
    rows.FieldByName("Customer").SetAsString("CA1");
    rows.Post();
  }
  // Read-only comes out true only when the query file and the rules are both on.
  // AEOFileBakReadOnly is on in each case, so the other two columns alone make the difference.
  const struct {
    bool queryFile, rules, readOnly;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    // Opening a file changes these globals, so each case sets them again and starts from a slot
    // that may be written. The result is read from CurrentSlot, the slot the file was opened in.
    Global.IEType = "I";
    Global.WorkDataPath = Folder() + "work/";
    Global.QueryFileInUse = c.queryFile;
    Global.QueryFileTable = "FileBak";
    Global.UsageAEOPassword = c.rules;
    Global.Settings.Switches["AEOFileBakReadOnly"] = true;
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    TFileMgrQueryFrm form(0);
    form.RefreshFileList();
    ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("aeo1"))}));
    form.OpenCurrentFile();
    EXPECT_TRUE(form.Result.Ok) << c.queryFile << c.rules;
    EXPECT_EQ(Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].ReadOnlySetting, c.readOnly)
        << c.queryFile << c.rules;
  }
}

// A file opened from the file manager an editor called joins the main
// window's recent files at once, as one opened by the load command does.
TEST_F(FileMgrQueryFrmTest, AFileOpenedFromAnEditorsFileManagerJoinsTheRecentFiles) {
  test::ScopedHooks hooks;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  hooks.Install(&DataSaveServices::ReadDBDFile,
                [](const std::string&, const std::string&, bool, bool) { return true; });
  const std::string path = WriteFile("recent1.DBD", "data");
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("recent1");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("IEType").SetAsString("I");
  rows.Post();
  Global.IEType = "I";
  Global.WorkDataPath = Folder() + "work/";
  // The main window has to exist before the file is opened: the test never calls it, and the path
  // must reach its recent list from the file manager alone.
  TVYRFrm window;
  {
    TFileMgrQueryFrm form(3);
    form.RefreshFileList();
    ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("recent1"))}));
    form.OpenCurrentFile();
    ASSERT_TRUE(form.Result.Ok);
  }
  ASSERT_FALSE(window.State().RecentFiles.empty());
  EXPECT_EQ(window.State().RecentFiles.front(), path);
}

TEST_F(FileMgrQueryFrmTest, ASecondaryFileEqualToTheWorkFileIsRefusedWithItsSlot) {
  // Slot 0 holds the work file, here the same folder and name as row A1. SecondarySlot 2 is the
  // slot the picked file is to fill, so choosing A1 must be refused with the number 0 in the
  // message and slot 2 left empty.
  Global.WorkFileSlots[0].Folder = "/data/";
  Global.WorkFileSlots[0].Name = "A1";
  TFileMgrQueryFrm form(1);
  form.SecondarySlot = 2;
  form.RefreshFileList();
  Query& rows = form.FileManagerQuery();
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("A1"))}));
  form.TakeAsSecondaryFile();
  EXPECT_FALSE(form.Result.Ok);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("和已設定的副檔 0 相同。"), std::string::npos);
  EXPECT_TRUE(Global.WorkFileSlots[2].Name.empty());

  // A different file is taken: the slot receives folder, name and customer from the row, and
  // BodyRow starts at 1.
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("C3"))}));
  form.TakeAsSecondaryFile();
  EXPECT_TRUE(form.Result.Ok);
  EXPECT_EQ(Global.WorkFileSlots[2].Folder, "/data/");
  EXPECT_EQ(Global.WorkFileSlots[2].Name, "C3");
  EXPECT_EQ(Global.WorkFileSlots[2].Customer, "CC3");
  EXPECT_EQ(Global.WorkFileSlots[2].BodyRow, 1);
  // Picking hides the commands that open or change files.
  EXPECT_FALSE(form.findChild<QPushButton*>("OpenBBtn")->isVisibleTo(&form));
  // isVisibleTo tells whether the button would be seen if the form were shown. The form is never
  // shown here, so isVisible would be false for both buttons.
  EXPECT_TRUE(form.findChild<QPushButton*>("Open2ndBBtn")->isVisibleTo(&form));
  // The window's pop-up keeps them.
  for (const char* entry : {"OpenFileItem", "NewFileItem", "MergeFileItem"})
    EXPECT_TRUE(form.findChild<QAction*>(entry)->isVisible()) << entry;
}

TEST_F(FileMgrQueryFrmTest, ChangingOneFieldNeedsTheRightAndAnUnlockedRow) {
  test::ScopedHooks hooks;
  int asked = 0;
  hooks.Install(&FileMgrHooks::InputText, [&](const std::string&, const std::string&, std::string& value) {
    ++asked;
    value = "NEW NOTE";
    return true;
  });
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  // Selects the Note column anew on each call and runs the command on the current row. The counter
  // asked tells whether the command got as far as the input.
  const auto changeNote = [&] {
    const auto& columns = form.Grid()->Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].FieldName == "Note") form.Grid()->SetSelectedIndex(static_cast<int>(c));
    form.ChangeFieldData();
  };
  // Without the right the command ends with one message before any text is asked for, so asked
  // stays at 0.
  Global.CanUpdate = false;
  changeNote();
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(ui->Messages().size(), 1u);

  Global.CanUpdate = true;
  form.RefreshFileList();
  // The command may read the list again and move the cursor, so the name is kept and the row
  // located by it afterwards.
  const std::string name = form.FileManagerQuery().FieldByName("FileName").AsString();
  // The row passes the check of a post first: its customer is new.
  ui->Answer(mrYesToAll);
  changeNote();
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(form.FileManagerQuery().Locate("FileName", {Variant(name)}));
  EXPECT_EQ(form.FileManagerQuery().FieldByName("Note").AsString(), "NEW NOTE");

  // A column that holds a number is not offered.
  const auto& columns = form.Grid()->Columns();
  // A numeric column is turned down before the input hook runs: asked is still 1, from the note
  // changed above.
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "TotalQTY") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  form.ChangeFieldData();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ui->Messages().back().Text, "目前沒有支援數值的欄位 !");
}

// A row given another operator stays in sight: the operator choice follows
// it, and the row is the current one afterwards.
TEST_F(FileMgrQueryFrmTest, ARowGivenAnotherOperatorIsFollowedByTheOperatorChoice) {
  Global.CanUpdate = true;
  for (const char* op : {"ANN", "BOB"}) {
    Query user(MainDatabaseName());
    user.SetSQL("Insert Into `VYRPSW` (`OPName`, `ID`) Values (:o, :o)");
    user.ParamByName("o").SetAsString(op);
    user.ExecSQL();
  }
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "BOB";
    return true;
  });
  TFileMgrQueryFrm form(0);
  // The listing is narrowed to ANN first. Once B2 belongs to BOB it no longer passes that filter
  // and would drop out of the list if the operator choice stayed where it was.
  auto* operators = form.findChild<QComboBox*>("OPNameCBox");
  const int ann = operators->findText("ANN", Qt::MatchStartsWith);
  ASSERT_GT(ann, 0);
  operators->setCurrentIndex(ann);
  emit operators->activated(ann);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant(std::string("B2"))}));
  const auto& columns = form.Grid()->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "OPName") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  ui->Answer(mrYesToAll);
  form.ChangeFieldData();
  // An entry holds more than the operator's name, which is why it was searched by its beginning.
  // The name is taken from the first eight bytes of the Big5 text, without its padding.
  EXPECT_EQ(Trim(Big5FromQt(operators->currentText()).substr(0, 8)), "BOB");
  // Read without a Locate, so this also proves that the command itself put the cursor back on the
  // row.
  EXPECT_EQ(form.Rows().FieldByName("FileName").AsString(), "B2");
  EXPECT_EQ(form.Rows().FieldByName("OPName").AsString(), "BOB");
}

// Uses the buttons themselves, so their connections are tested too. With rows chosen, the choice
// decides and not the cursor: three files come back where an empty choice gives one.
TEST_F(FileMgrQueryFrmTest, PickModeWithEveryRowChosenHandsBackEachFile) {
  TFileMgrQueryFrm form(2);
  form.RefreshFileList();
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  form.findChild<QPushButton*>("OkBBtn")->click();
  EXPECT_EQ(form.PickedFiles.size(), 3u);
  EXPECT_TRUE(form.Result.Ok);
}

// Choosing every row walks the listing without running the form's row
// handlers for each row, and leaves the cursor on the first row.
TEST_F(FileMgrQueryFrmTest, SelectAllChoosesEveryRowQuietlyAndEndsOnTheFirst) {
  TFileMgrQueryFrm form(2);
  form.RefreshFileList();
  // Starting from the last row makes the final position meaningful; a cursor already on the first
  // row would prove nothing.
  form.Rows().Last();
  int scrolls = 0;
  // The form's own handler is kept and called from the counting one, so the window behaves as
  // usual. One call is allowed for the final move to the first row; a walk that ran the handler
  // for each row would give at least two.
  DataSetEvent inner = form.Rows().Events.AfterScroll;
  form.Rows().Events.AfterScroll = [&](DataSet& rows) {
    ++scrolls;
    if (inner) inner(rows);
  };
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  EXPECT_EQ(form.Grid()->SelectedRows().size(), 3u);
  EXPECT_EQ(form.Rows().RecNo(), 1);
  EXPECT_LE(scrolls, 1);
}

// A merge that ends with OK while the query file is shown brings the
// listing back to FileMgr, where the merged file is registered; a cancelled
// one leaves the query file shown.
TEST_F(FileMgrQueryFrmTest, AMergeEndingWithOkLeavesTheQueryFile) {
  ASSERT_TRUE(EnsureQueryFileTable("FileBak"));
  Table archive("FileBak");
  archive.Open();
  archive.Append();
  archive.FieldByName("FilePath").SetAsString("/old/");
  archive.FieldByName("FileName").SetAsString("OLD1");
  archive.FieldByName("OPName").SetAsString("ANN");
  archive.Post();
  archive.Close();
  // QueryFileInUse is set again in each round because the OK round switches it off. The query file
  // holds one row and the registry three, so the row count tells which of the two is listed.
  for (const bool ok : {false, true}) {
    Global.QueryFileInUse = true;
    TFileMgrQueryFrm form(0);
    form.RefreshFileList();
    ASSERT_EQ(form.RowCount(), 1);
    // Triggering the merge blocks until its dialog closes, so the closing is queued before it and
    // runs in the dialog's own event loop.
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (ok)
        dialog->accept();
      else
        dialog->reject();
    });
    form.findChild<QAction*>("MergeFileItem")->trigger();
    EXPECT_EQ(Global.QueryFileInUse, !ok) << ok;
    EXPECT_EQ(form.RowCount(), ok ? 3 : 1) << ok;
    EXPECT_EQ(form.findChild<QAction*>("QueryFileItem")->isChecked(), !ok) << ok;
  }
}

TEST_F(FileMgrQueryFrmTest, AddedFilesAreRegisteredOnceAndTheLastOneIsShownEvenWhenTheFilterHidesIt) {
  const std::string first = WriteFile("added one.DBD", "data"), second = WriteFile("ADDED2.DBD", "data");
  test::ScopedHooks hooks;
  // The first file is handed over twice on purpose. Three rows and two different files make 5; a
  // second registration of the same file would make 6.
  hooks.Install(&FileMgrHooks::ChooseDataFiles, [&](const OpenDialogRequest&, int& filter) {
    filter = 1;
    return std::vector<std::string>{first, first, second};
  });
  Global.Settings.Texts["ReloadFMInfoMode"] = "No";
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  // A filter the new rows do not pass.
  form.findChild<QLineEdit*>("AppNoFromEdit")->setText("ZZ");
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 0);
  form.AddExistingFiles();
  EXPECT_EQ(form.RowCount(), 5);
  EXPECT_EQ(form.FileManagerQuery().FieldByName("FileName").AsString(), "ADDED2");
  EXPECT_TRUE(form.findChild<QLineEdit*>("AppNoFromEdit")->text().isEmpty());
  // Its row is the only one chosen.
  const std::vector<std::string> chosen = form.Grid()->SelectedRows();
  // Rows are chosen by their bookmark, so comparing it with the cursor's bookmark shows that the
  // chosen row and the current row are the same.
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], form.FileManagerQuery().GetBookmark());
}

// The last added file shows through the type and customer choices: the
// type follows it as if chosen, and a customer choice that lists not its
// customer goes to all while the other filters stay.
TEST_F(FileMgrQueryFrmTest, TheLastAddedFileMovesTheTypeAndCustomerChoices) {
  const std::string path = WriteFile("EXP1.DBD", "data");
  Query customer(MainDatabaseName());
  customer.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values ('CX1', 'x')");
  customer.ExecSQL();
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(FolderOfPath(path));
  rows.FieldByName("FileName").SetAsString("EXP1");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("ZZZ");
  rows.FieldByName("IEType").SetAsString("E");
  rows.Post();
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::ChooseDataFiles, [&](const OpenDialogRequest&, int& filter) {
    filter = 1;
    return std::vector<std::string>{path};
  });
  Global.Settings.Texts["ReloadFMInfoMode"] = "No";
  Global.IEType = Global.DataIEType = "I";
  TFileMgrQueryFrm form(0);
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  const int cx1 = customers->findText("CX1", Qt::MatchStartsWith);
  ASSERT_GT(cx1, 0);
  customers->setCurrentIndex(cx1);
  // EXP1 lies between E and F, so this range does not hide the row and must survive while the type
  // and customer choices move.
  form.findChild<QLineEdit*>("FileFromEdit")->setText("E");
  form.findChild<QLineEdit*>("FileToEdit")->setText("F");
  form.RefreshFileList();
  form.AddExistingFiles();
  EXPECT_EQ(form.findChild<QComboBox*>("IETypeCBox")->currentIndex(), IETypeComboIndexOfLetter("E"));
  EXPECT_EQ(Global.Settings.Text("FileManagerIEType"), "E");
  EXPECT_EQ(customers->currentIndex(), 0);
  EXPECT_EQ(form.findChild<QLineEdit*>("FileFromEdit")->text(), "E");
  EXPECT_EQ(form.FileManagerQuery().FieldByName("FileName").AsString(), "EXP1");
  // Following the row wrote this setting just as a choice by the user does; it is removed so that
  // it does not set the type in a later test's window.
  Global.Settings.Texts.erase("FileManagerIEType");
}

TEST_F(FileMgrQueryFrmTest, SortingTheSameColumnAgainReversesIt) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  // Moves the cursor to the top and reads the name there, which is enough to tell the direction:
  // A1 at the top is ascending, C3 is descending.
  const auto first = [&] {
    form.FileManagerQuery().First();
    return form.FileManagerQuery().FieldByName("FileName").AsString();
  };
  // The list starts sorted by customer, so this call changes the column and begins in the normal
  // direction even though a reversal is allowed. The next call finds FileName already sorted and
  // turns it round.
  form.SortFileList("FileName", true);
  EXPECT_EQ(first(), "A1");
  form.SortFileList("FileName", true);
  EXPECT_EQ(first(), "C3");
  // Another column starts in its normal direction.
  form.SortFileList("Customer", true);
  EXPECT_EQ(first(), "A1");
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "Customer");
}

TEST_F(FileMgrQueryFrmTest, AFieldChangedByItsOwnStatementReachesTheOpenDataFile) {
  Global.CanUpdate = true;
  // Ties entry 23 of the EY roles to key 10023 of table Entry. That record is looked up at the end
  // to see whether the date arrived.
  Global.Roles.EY[23] = 10023;
  Global.WorkDataPath = test::MakeHeaderWorkFolder(Folder());
  const std::string path = WriteFile("Open1.DBD", "data");
  // Makes the registered row and the open data file the same file. Note that OpenDataName carries
  // the extension while the row's FileName does not.
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "Open1.DBD";
  Global.OpenDataPath = path;
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("Open1");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("CA0");
  rows.Post();
  test::ScopedHooks hooks;
  std::vector<std::string> saves;
  // Records the target of each save and reports success. The single path expected below shows that
  // the change was saved once, to the open file.
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string& target, bool, bool, bool, bool, bool, bool) {
                  saves.push_back(target);
                  return true;
                });
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "2026/03/05";
    return true;
  });
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.FileManagerQuery().Locate("FileName", {Variant(std::string("Open1"))}));
  form.Grid()->DataChanged();
  const auto& columns = form.Grid()->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "AppDate") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  ui->Answer(mrYesToAll);
  form.ChangeFieldData();
  EXPECT_EQ(saves, std::vector<std::string>{path});
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  ASSERT_TRUE(entry.FindKey({Variant(static_cast<std::int64_t>(10023))}));
  // The typed 2026/03/05 arrives in ROC form, 2026 - 1911 = 115, with its parts set apart by
  // blanks, on the line after the marker line.
  EXPECT_EQ(entry.FieldByName("Data").AsString(), "^__  ^_  ^_\r\n115  03  05");
}

TEST_F(FileMgrQueryFrmTest, TheEditorsCannotLeaveAfterTheirWorkFileWasDeleted) {
  // The row goes before its file, through the listing a user may change.
  Global.CanUpdate = Global.CanDelete = true;
  const std::string path = WriteFile("WORK.DBD", "data");
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "WORK.DBD";
  Global.OpenDataPath = path;
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("WORK");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("CA0");
  rows.Post();
  TFileMgrQueryFrm form(3);
  form.RefreshFileList();
  ASSERT_TRUE(form.FileManagerQuery().Locate("FileName", {Variant(std::string("WORK"))}));
  // Two questions come in this order, first for the chosen files and then for the work file among
  // them. Both need a Yes for the file to go.
  ui->Answer(mrYes);  // delete the chosen files
  ui->Answer(mrYes);  // also the work file
  form.DeleteDataFiles();
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(path)));
  EXPECT_TRUE(Global.OpenDataPath.empty());
  // The deletion emptied OpenDataPath, so the editor that called this window would return to no
  // file. In mode 3 closing is therefore met with a message asking for another file.
  form.reject();
  EXPECT_EQ(ui->Messages().back().Text, "工作檔已被刪除，必須另外\r\n讀入一個檔案或開新檔。");
}

TEST_F(FileMgrQueryFrmTest, TheMainWindowsLoadCommandOpensThisWindow) {
  InstallFileManagerForms();
  std::string shown;
  // Starts at -1, a count no listing can give, so a window that never opened is told apart from
  // one that listed nothing.
  int listed = -1;
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      shown = form->objectName().toStdString();
      listed = form->RowCount();
      form->reject();
    }
  });
  // Returns only after the window has closed, which the timer above takes care of. The rows were
  // counted with no refresh by the test, so showing the window is enough to list them.
  const FileManagerResult result = InstalledWorkFileHooks().ShowFileManager(1, 0);
  ResetFileManagerForms();
  EXPECT_EQ(shown, "TFileMgrQueryFrm");
  EXPECT_EQ(listed, 3);
  EXPECT_FALSE(result.Ok);
}

TEST_F(FileMgrQueryFrmTest, PressingDOnTheMainWindowOpensThisWindow) {
  InstallFileManagerForms();
  Global.LoggedIn = true;
  Global.CanUpdate = true;
  Global.FileManager = true;
  Global.DatabaseMode = 1;
  TVYRFrm window;
  window.State().TableNameLabel = "VYRI0001";
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  int listed = -1;
  // Queued before the key presses: the one that opens the modal window does not return until that
  // window is closed, and nothing else here closes it.
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      listed = form->RowCount();
      form->reject();
    }
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ResetFileManagerForms();
  EXPECT_EQ(listed, 3);
  EXPECT_TRUE(ui->Messages().empty());
}

// The window over both engines: the shared database is where it serves.
class FileMgrQueryFrmDbTest : public test::RegistryDbTest {
 protected:
  // The base goes first because it opens the database and may skip the test. After a skip nothing
  // may touch the tables, hence the early return. DatabaseMode then follows the engine, 1 for the
  // shared database and 2 for the local one.
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.CanAgent = true;
    Global.CanUpdate = true;
    Global.OPName = "ANN";
    Table rows("FileMgr");
    rows.Open();
    // Added out of order, so a sorted listing cannot come from the order of insertion. The
    // customer holds Chinese text to show that Big5 bytes pass through either engine unchanged.
    for (const char* name : {"B2", "A1", "C3"}) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString("客戶"_b5 + name);
      rows.FieldByName("IEType").SetAsString("I");
      rows.FieldByName("Times").SetAsInteger(1);
      rows.Post();
    }
  }
};

TEST_P(FileMgrQueryFrmDbTest, ListsSortsAndStoresEditsOfTheRegistry) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 3);
  Query& rows = form.FileManagerQuery();
  // The first call sorts FileName ascending and the second reverses it, which brings C3 to the top
  // for the edit below.
  form.SortFileList("FileName", true);
  form.SortFileList("FileName", true);
  rows.First();
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "C3");

  // A typed date through the grid's rule: stored, and the sent count goes.
  rows.Edit();
  form.Grid()->GridModel()->StoreText(rows.FieldByName("AppDate"), "115/03/05");
  ui->Answer(mrYes);  // the customer is new
  rows.Post();
  // The values are checked on rows read again from the database, not on the edited buffer. Times
  // was 1 when the row was added and is 0 after the new AppDate was posted.
  form.RefreshFileList();
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("C3"))}));
  EXPECT_EQ(rows.FieldByName("AppDate").AsDateTime(), EncodeDate(2026, 3, 5));
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 0);
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "客戶C3"_b5);

  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "2026/04/01";
    return true;
  });
  const auto& columns = form.Grid()->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "OKDate") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  // Works on C3, which the Locate above left current. This path writes through a statement of its
  // own and not through a post, so both ways of storing a date are tried on each engine.
  form.ChangeFieldData();
  ASSERT_TRUE(rows.Locate("FileName", {Variant(std::string("C3"))}));
  EXPECT_EQ(rows.FieldByName("OKDate").AsDateTime(), EncodeDate(2026, 4, 1));
}

// Runs the suite once for each engine name; EngineName turns the parameter into the readable part
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, FileMgrQueryFrmDbTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
