// The local database's file manager: the shared window listing through a
// table cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/files/ErrorLogs.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/tables/RegistryTables.h"
#include "edi/etrade/ui/SearchCustomerFrm.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "session/openfile/DataImportHooks.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class FileManagerFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    ForgetFileMgrFilters();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Global.CanUpdate = true;
    Global.OPName = "ANN";
    Global.DatabaseMode = 2;
    Table rows("FileMgr");
    rows.Open();
    // Customers in lower and upper case: the customer index folds them.
    const struct {
      const char *Name, *Customer;
      int Times;
    } files[] = {{"B2", "bee", 1}, {"A1", "CAT", 0}, {"C3", "Ant", 100}, {"d4", "ant", 2}};
    for (const auto& file : files) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(file.Name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString(file.Customer);
      rows.FieldByName("Times").SetAsInteger(file.Times);
      rows.FieldByName("IEType").SetAsString("I");
      rows.Post();
    }
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    InstallHook(&WorkFileHooks::ShowFileManager, {});
    InstallHook(&WorkFileHooks::SetFileManagerIEType, {});
    InstallHook(&FileMgrHooks::SearchDataFiles, {});
    InstallHook(&FileMgrHooks::ChooseDataFiles, {});
    InstallHook(&FileMgrHooks::ChooseFolder, {});
    InstallHook(&FileMgrHooks::InputText, {});
    InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, {});
    InstallHook(&FileMgrHooks::SearchCustomer, {});
    InstallHook(&FileMgrHooks::EditCustomers, {});
    InstallHook(&DataFileHooks::RegisterDBDFile, {});
    MainDatabaseTest::TearDown();
  }

  // Data files in the test folder holding a customer, chosen in the add
  // command's dialog.
  std::vector<std::string> ChooseFiles(const std::vector<std::string>& names) {
    Global.Roles.EY[93] = 10093;
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      test::DataFileBytes file("I");
      file.Entries({{10093, "NEWCO"}});
      paths.push_back(WriteFile(name + ".DBD", file.bytes));
    }
    InstallHook(&FileMgrHooks::ChooseDataFiles, [paths](const OpenDialogRequest&, int&) { return paths; });
    return paths;
  }
  std::string RowsOf(const std::string& name, const char* column) {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * from `FileMgr` Where (`FileName` = :n)");
    rows.ParamByName("n").SetAsString(name);
    rows.Open();
    std::string values;
    for (rows.First(); !rows.Eof(); rows.Next()) values += rows.FieldByName(column).AsString() + ";";
    return values;
  }

  // A click into the first cell of the grid's row, with the keys held.
  static void ClickRow(TMKGrid* grid, int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      QPoint(grid->columnViewportPosition(0) + 5, grid->rowViewportPosition(row) + 3));
  }
  static std::string Listed(TFileManagerFrm& form) {
    DataSet& rows = form.Rows();
    std::string names;
    for (rows.First(); !rows.Eof(); rows.Next()) names += rows.FieldByName("FileName").AsString() + " ";
    return names;
  }
};

TEST_F(FileManagerFrmTest, ListsInTheSortIndexOrderWithTheSentBoxesAsRecordFilter) {
  Global.Settings.Texts["GlobalSortFName"] = "Customer";
  TFileManagerFrm form(0);
  form.RefreshFileList();
  // The table window names itself without the table.
  EXPECT_EQ(form.windowTitle(), QtFromBig5("檔案管理員  使用者：ANN"_b5));
  EXPECT_EQ(form.RowCount(), 4);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), QtFromBig5("共 4 筆"_b5));
  EXPECT_EQ(form.FileManagerTable().IndexName(), "CustomerKey");
  EXPECT_EQ(Listed(form), "C3 d4 B2 A1 ");
  form.SortFileList("FileName", true);
  EXPECT_EQ(Listed(form), "A1 B2 C3 d4 ");
  // A column without an index keeps the order, the sort column and its
  // title; the table has no reversed order, so a second click keeps it.
  form.SortFileList("Note", true);
  EXPECT_EQ(Listed(form), "A1 B2 C3 d4 ");
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "FileName");
  form.SortFileList("FileName", true);
  EXPECT_EQ(Global.FileMgrSortTitleColor, 128);
  EXPECT_EQ(Listed(form), "A1 B2 C3 d4 ");
  form.findChild<QCheckBox*>("SendEDICBox")->click();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_EQ(Listed(form), "B2 d4 ");

  // A typed date is stored through the grid's rule, and the sent count goes.
  DataSet& rows = form.Rows();
  rows.First();
  rows.Edit();
  form.Grid()->GridModel()->StoreText(rows.FieldByName("AppDate"), "115/03/05");
  ui->Answer(mrYes);  // the customer is new
  rows.Post();
  Table check("FileMgr");
  check.Open();
  ASSERT_TRUE(check.Locate("FileName", {Variant("B2")}));
  EXPECT_EQ(check.FieldByName("AppDate").AsDateTime(), EncodeDate(2026, 3, 5));
  EXPECT_EQ(check.FieldByName("Times").AsInteger(), 0);
  // A typed text that is no date is said and leaves the date.
  rows.Edit();
  const TDateTime before = rows.FieldByName("AppDate").AsDateTime();
  form.Grid()->GridModel()->StoreText(rows.FieldByName("AppDate"), "abc");
  EXPECT_EQ(ui->Messages().back().Text, "abc 日期錯誤 !");
  EXPECT_EQ(rows.FieldByName("AppDate").AsDateTime(), before);
  rows.Cancel();
}

// A window opening on a sort column without an index lists in the
// customer order.
TEST_F(FileManagerFrmTest, AnUnindexedSortColumnOpensInTheCustomerOrder) {
  Global.Settings.Texts["GlobalSortFName"] = "Note";
  TFileManagerFrm form(0);
  form.show();
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "Customer");
  EXPECT_EQ(form.FileManagerTable().IndexName(), "CustomerKey");
  EXPECT_EQ(Listed(form), "C3 d4 B2 A1 ");
}

// Rows chosen in the grid's cells with Shift and Ctrl are the ones the
// commands over the chosen files take.
TEST_F(FileManagerFrmTest, CtrlAndShiftClicksChooseTheFilesACommandTakes) {
  Query moved(MainDatabaseName());
  moved.SetSQL("Update `FileMgr` Set `FilePath` = :p");
  moved.ParamByName("p").SetAsString(Folder());
  moved.ExecSQL();
  for (const char* name : {"A1", "B2", "C3", "d4"}) WriteFile(std::string(name) + ".DBD", "data");
  std::vector<std::string> printed;
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::BatchPrintForms,
                [&](const std::vector<std::string>& paths) { printed = paths; });
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(0);
  form.resize(1000, 600);
  form.show();
  ASSERT_EQ(Listed(form), "A1 B2 C3 d4 ");
  TMKGrid* grid = form.Grid();
  const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) { ClickRow(grid, row, modifiers); };
  click(0, {});
  click(2, Qt::ShiftModifier);
  click(1, Qt::ControlModifier);
  click(3, Qt::ControlModifier);
  ASSERT_EQ(grid->SelectedRows().size(), 3u);
  form.findChild<QPushButton*>("PrintBBtn")->click();
  EXPECT_EQ(printed,
            (std::vector<std::string>{Folder() + "A1.DBD", Folder() + "C3.DBD", Folder() + "d4.DBD"}));
}

TEST_F(FileManagerFrmTest, PickModeHandsBackTheChosenRowsInListedOrder) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(2);
  form.RefreshFileList();
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  form.findChild<QPushButton*>("OkBBtn")->click();
  EXPECT_EQ(form.PickedFiles,
            (std::vector<std::string>{"/data/A1.DBD", "/data/B2.DBD", "/data/C3.DBD", "/data/d4.DBD"}));
  EXPECT_TRUE(form.Result.Ok);
}

// Rows chosen one by one come back in the order of the list, not in the
// order they were clicked.
TEST_F(FileManagerFrmTest, PickedRowsComeBackInListedOrderWhateverTheClickOrder) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(2);
  form.resize(1000, 600);
  form.show();
  ASSERT_EQ(Listed(form), "A1 B2 C3 d4 ");
  TMKGrid* grid = form.Grid();
  const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) { ClickRow(grid, row, modifiers); };
  click(3, {});
  click(0, Qt::ControlModifier);
  click(2, Qt::ControlModifier);
  ASSERT_EQ(grid->SelectedRows().size(), 3u);
  form.findChild<QPushButton*>("OkBBtn")->click();
  EXPECT_EQ(form.PickedFiles, (std::vector<std::string>{"/data/A1.DBD", "/data/C3.DBD", "/data/d4.DBD"}));
}

TEST_F(FileManagerFrmTest, PressingDOnTheMainWindowOpensTheTableWindowInLocalMode) {
  InstallFileManagerForms();
  Global.LoggedIn = true;
  Global.FileManager = true;
  TVYRFrm window;
  window.State().TableNameLabel = "VYRI0001";
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  std::string shown;
  int listed = -1;
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      shown = form->objectName().toStdString();
      listed = form->RowCount();
      form->reject();
    }
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(shown, "TFileManagerFrm");
  EXPECT_EQ(listed, 4);
  EXPECT_TRUE(ui->Messages().empty());
}

// Opening through the dialog without DirectOpenFile registers and shows the
// file: a colleague's registered file keeps its operator, a file registered
// now becomes the user's.
TEST_F(FileManagerFrmTest, TheDialogKeepsAColleaguesOperatorWithoutDirectOpen) {
  Global.Settings.Switches["AddFileWithUser"] = true;
  Global.Settings.Switches["DirectOpenFile"] = false;
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("BOBS");
  rows.FieldByName("OPName").SetAsString("BOB");
  rows.Post();
  rows.Close();
  const struct { const char *name, *op; } cases[] = {{"BOBS", "BOB;"}, {"NEWS", "ANN;"}};
  for (const auto& c : cases) {
    const std::string path = WriteFile(std::string(c.name) + ".DBD", test::DataFileBytes("I").bytes);
    InstallOpenDialog([path](const OpenDialogRequest&) { return OpenDialogAnswer(path); });
    TFileManagerFrm form(0);
    form.show();
    form.findChild<QToolButton*>("WinOpenSBtn")->click();
    EXPECT_EQ(RowsOf(c.name, "OPName"), c.op) << c.name;
  }
  InstallOpenDialog(nullptr);
}

// A file opened at once through the dialog leaves its customer as the
// remembered customer filter where the combo names a customer, so the next
// window lists it; on "全部" the filter stays.
TEST_F(FileManagerFrmTest, AFileOpenedThroughTheDialogLeavesItsCustomerAsTheFilter) {
  Global.CustomerCodeWidth = 8;
  Global.Settings.Switches["DirectOpenFile"] = true;
  for (const char* code : {"CAT", "bee"}) {
    Query insert(MainDatabaseName());
    insert.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values (:c, 'name')");
    insert.ParamByName("c").SetAsString(code);
    insert.ExecSQL();
  }
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("CATS");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("CAT");
  rows.Post();
  rows.Close();
  const std::string path = WriteFile("CATS.DBD", test::DataFileBytes("I").bytes);
  InstallOpenDialog([path](const OpenDialogRequest&) { return OpenDialogAnswer(path); });
  const struct { const char *before, *after; } cases[] = {{"bee", "CAT"}, {"", ""}};
  for (const auto& c : cases) {
    Global.FileMgrFilterCustomer = c.before;
    TFileManagerFrm form(0);
    form.show();
    auto* combo = form.findChild<QComboBox*>("CustomerCBox");
    ASSERT_EQ(combo->currentIndex() > 0, *c.before != 0) << c.before;
    form.findChild<QToolButton*>("WinOpenSBtn")->click();
    EXPECT_EQ(Global.FileMgrFilterCustomer, c.after) << c.before;
  }
  InstallOpenDialog(nullptr);
}

// Adding a registered file asks whether to read it again; either way it
// keeps its one row, and Yes reads it.
TEST_F(FileManagerFrmTest, AnAddedFileThatIsRegisteredAsksToReloadAndKeepsOneRow) {
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, UpdateFileMgrRowFromDBD);
  ChooseFiles({"again"});
  TFileManagerFrm form(0);
  form.RefreshFileList();
  form.AddExistingFiles();
  EXPECT_EQ(RowsOf("again", "Customer"), "NEWCO;");
  EXPECT_TRUE(ui->Messages().empty());
  Query rename(MainDatabaseName());
  rename.SetSQL("Update `FileMgr` Set `Customer` = 'OLD' Where (`FileName` = 'again')");
  rename.ExecSQL();
  ui->Answer(mrNo);
  form.AddExistingFiles();
  EXPECT_EQ(RowsOf("again", "Customer"), "OLD;");
  ui->Answer(mrYes);
  form.AddExistingFiles();
  EXPECT_EQ(RowsOf("again", "Customer"), "NEWCO;");
  EXPECT_EQ(ui->Messages().size(), 2u);
}

// The stop button pressed while the second of three files is registered
// ends the command after it; both stay registered.
TEST_F(FileManagerFrmTest, TheStopButtonEndsAddingAfterTheFileAtWork) {
  ChooseFiles({"one", "two", "three"});
  TFileManagerFrm form(0);
  form.RefreshFileList();
  auto* stop = form.findChild<QPushButton*>("StopBtn");
  int reads = 0;
  bool stopShown = false;
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD,
              [&](DataSet& rows, const std::string& path, std::string& ieType) {
                stopShown = stop->isVisibleTo(&form);
                if (++reads == 2) QMetaObject::invokeMethod(stop, "click", Qt::QueuedConnection);
                return UpdateFileMgrRowFromDBD(rows, path, ieType);
              });
  form.AddExistingFiles();
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(stopShown);
  EXPECT_FALSE(stop->isVisibleTo(&form));
  EXPECT_EQ(RowsOf("one", "Customer") + RowsOf("two", "Customer") + RowsOf("three", "Customer"),
            "NEWCO;NEWCO;");
  EXPECT_EQ(form.RowCount(), 6);
}

// A content-search hit in a file without a registry row opens it for the
// logged-in operator as an undecided customer's.
TEST_F(FileManagerFrmTest, ASearchHitInAnUnregisteredFileOpensAsUndecided) {
  test::ScopedHooks hooks;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  hooks.Install(&DataSaveServices::ReadDBDFile,
                [](const std::string&, const std::string&, bool, bool) { return true; });
  Global.IEType = "E";
  Global.WorkDataPath = Folder() + "Data/";
  const std::string path = WriteFile("loose.DBD");
  InstallHook(&FileMgrHooks::SearchDataFiles, [path](DataSet&) { return DataFileSearchHit{path, 2, 3, 4}; });
  TFileManagerFrm form(0);
  form.RefreshFileList();
  form.SearchAndOpen();
  EXPECT_TRUE(form.Result.Ok);
  EXPECT_EQ(form.Result.Kind, 2);
  EXPECT_EQ(form.Result.Row, 3);
  EXPECT_EQ(Global.OpenDataPath, path);
  const TDBDInfo& slot = Global.WorkFileSlots[0];
  EXPECT_EQ(slot.Customer, "未定"_b5);
  EXPECT_EQ(slot.Operator, "ANN");
  EXPECT_EQ(slot.IEType, "E");
  EXPECT_EQ(RowsOf("loose", "FileName"), "");
}

// Leaving a filter edit filters: a date is read and shown in the display
// form, a text that is no date is said and bounds nothing, and entering an
// empty "to" edit takes the "from" text.
TEST_F(FileManagerFrmTest, FilterEditsFilterWhenLeftChanged) {
  Query dated(MainDatabaseName());
  dated.SetSQL("Update `FileMgr` Set `AppDate` = '2026-03-05' Where (`FileName` = 'B2')");
  dated.ExecSQL();
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(0);
  form.RefreshFileList();
  const auto type = [](QLineEdit* edit, const char* text) {
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    if (text) edit->setText(text);
    QApplication::sendEvent(edit, &out);
  };
  auto* from = form.findChild<QLineEdit*>("AppDateFromEdit");
  type(from, "1150305");
  EXPECT_EQ(from->text(), QtFromBig5(DateToDisplayText(EncodeDate(2026, 3, 5))));
  EXPECT_EQ(Listed(form), "B2 ");
  type(from, "115/13/45");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "115/13/45 日期錯誤 !");
  EXPECT_EQ(from->text(), "115/13/45");
  EXPECT_EQ(form.RowCount(), 4);
  from->clear();
  type(form.findChild<QLineEdit*>("FileFromEdit"), "C");
  auto* to = form.findChild<QLineEdit*>("FileToEdit");
  type(to, nullptr);
  EXPECT_EQ(to->text(), "C");
  EXPECT_EQ(Listed(form), "C3 ");
}

// The customer search gets the combo's customers and its choice filters;
// the maintenance window gets the chosen customer, and customers it added
// come into the combo.
TEST_F(FileManagerFrmTest, TheCustomerSearchChoosesAndTheMaintenanceRefillsTheCombo) {
  Global.CustomerCodeWidth = 8;
  const auto addCustomer = [](const char* code) {
    Query insert(MainDatabaseName());
    insert.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values (:c, 'name')");
    insert.ParamByName("c").SetAsString(code);
    insert.ExecSQL();
  };
  addCustomer("CAT");
  addCustomer("bee");
  std::vector<std::string> offered;
  InstallHook(&FileMgrHooks::SearchCustomer, [&](const std::vector<std::string>& lines) {
    offered = lines;
    return std::string("CAT ");
  });
  std::string edited;
  InstallHook(&FileMgrHooks::EditCustomers, [&](const std::string& code) {
    edited = code;
    addCustomer("NEWC");
    return true;
  });
  TFileManagerFrm form(0);
  form.RefreshFileList();
  form.findChild<QPushButton*>("SearchBtn")->click();
  EXPECT_EQ(offered, (std::vector<std::string>{"CAT      name", "bee      name"}));
  EXPECT_EQ(Listed(form), "A1 ");
  EXPECT_EQ(Global.FileMgrFilterCustomer, "CAT");
  form.findChild<QPushButton*>("EditCustomerSBtn")->click();
  EXPECT_EQ(edited, "CAT");
  auto* combo = form.findChild<QComboBox*>("CustomerCBox");
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->currentText(), "CAT      name");
}

TEST_F(FileManagerFrmTest, TheInstalledCustomerSearchHandsBackTheChosenCode) {
  Global.CustomerCodeWidth = 8;
  InstallFileManagerForms();
  QTimer::singleShot(0, [] {
    auto* search = qobject_cast<TSearchCustomerFrm*>(QApplication::activeModalWidget());
    if (!search) return;
    search->findChild<QListWidget*>("CustAllListBox")->setCurrentRow(1);
    search->findChild<QPushButton*>("OkBtn")->click();
  });
  EXPECT_EQ(InstalledFileMgrHooks().SearchCustomer({"CAT      name", "bee      name"}), "bee");
}

// Showing the window selects the open data file's row, the login
// operator's first; an automation start registers a file that has none.
TEST_F(FileManagerFrmTest, ShowingSelectsTheOpenFilesRowAndAnAutomationStartRegistersIt) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  for (const char* op : {"BEN", "ANN", "CAL"}) {
    Query open(MainDatabaseName());
    open.SetSQL("Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`) Values (:p, 'open', :o)");
    open.ParamByName("p").SetAsString(Folder());
    open.ParamByName("o").SetAsString(op);
    open.ExecSQL();
  }
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "open.DBD";
  Global.OpenDataPath = Folder() + "open.DBD";
  const auto selected = [](TFileManagerFrm& form) {
    std::string names;
    DataSet& rows = form.Rows();
    for (const std::string& mark : form.Grid()->SelectedRows()) {
      rows.GotoBookmark(mark);
      names += rows.FieldByName("FileName").AsString() + "/" + rows.FieldByName("OPName").AsString() + " ";
    }
    return names;
  };
  {
    TFileManagerFrm form(0);
    form.show();
    EXPECT_EQ(selected(form), "open/ANN ");
    form.reject();
  }

  ChooseFiles({"auto"});
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "auto.DBD";
  Global.OpenDataPath = Folder() + "auto.DBD";
  Global.CommandLine.DBT = "VYRI0001";
  Global.CommandLine.DBD = Global.OpenDataPath;
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, UpdateFileMgrRowFromDBD);
  {
    TFileManagerFrm form(0);
    form.show();
    EXPECT_EQ(selected(form), "auto/ANN ");
    EXPECT_EQ(RowsOf("auto", "Customer"), "NEWCO;");
    form.reject();
  }

  // A file a colleague registered is only shown: showing the window never
  // gives the colleague's row to the user, even where added files are.
  Global.Settings.Switches["AddFileWithUser"] = true;
  Global.OpenDataName = "open.DBD";
  Global.OpenDataPath = Folder() + "open.DBD";
  Global.CommandLine.DBD = Global.OpenDataPath;
  Query others(MainDatabaseName());
  others.SetSQL("Delete From `FileMgr` Where `FileName` = 'open' and `OPName` <> 'BEN'");
  others.ExecSQL();
  TFileManagerFrm form(0);
  form.show();
  EXPECT_EQ(selected(form), "open/BEN ");
  EXPECT_EQ(RowsOf("open", "OPName"), "BEN;");
  form.reject();
  Global.Settings.Switches.erase("AddFileWithUser");
}

// Files received from the GTM partner are offered when an account has a
// receive folder: each is kept where the user says and the received one
// moves into BAK/; a file given no place is passed over.
TEST_F(FileManagerFrmTest, AddedGTMFilesAreKeptWhereTheUserSays) {
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, UpdateFileMgrRowFromDBD);
  const std::string gtm = Folder() + "gtm/", kept = Folder() + "kept/";
  for (const std::string& folder : {gtm, kept}) std::filesystem::create_directories(ToFsPath(folder));
  Global.HasGTMIDPSWTable = true;
  Query account(MainDatabaseName());
  account.SetSQL("Insert Into `GTMIDPSW` (`CName`, `RecvPath`) Values ('partner', :r)");
  account.ParamByName("r").SetAsString(gtm);
  account.ExecSQL();
  std::vector<std::string> received = ChooseFiles({"gtm/r1", "gtm/r2"});
  std::string firstFolder;
  InstallHook(&FileMgrHooks::ChooseDataFiles, [&](const OpenDialogRequest& request, int&) {
    firstFolder = request.InitialFolder;
    return received;
  });
  std::vector<std::string> proposed;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    proposed.push_back(request.FileName);
    return proposed.size() == 1 ? kept + "mine" : std::string();
  });
  TFileManagerFrm form(0);
  form.RefreshFileList();
  ui->Answer(mrYes);
  form.AddExistingFiles();
  InstallSaveDialog(nullptr);
  EXPECT_EQ(firstFolder, gtm);
  EXPECT_EQ(proposed, (std::vector<std::string>{"r1.DBD", "r2.DBD"}));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(kept + "mine.DBD")));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(gtm + "BAK/r1.DBD")));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(received[0])));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(received[1])));
  EXPECT_EQ(RowsOf("mine", "FilePath"), kept + ";");
  EXPECT_EQ(RowsOf("r1", "FilePath") + RowsOf("r2", "FilePath"), "");
}

// Exchange files chosen through their filter are added as the data files
// they are read into, writable.
TEST_F(FileManagerFrmTest, AddedExchangeFilesAreRegisteredAsTheirDataFiles) {
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, UpdateFileMgrRowFromDBD);
  Global.Roles.EY[93] = 10093;
  const std::string xml = WriteFile("sent.XML", "<exchange/>");
  InstallHook(&FileMgrHooks::ChooseDataFiles, [xml](const OpenDialogRequest&, int& filterIndex) {
    filterIndex = 2;
    return std::vector<std::string>{xml};
  });
  std::vector<std::string> read;
  InstallHook(&ExchangeReaders::ReadVYRXMLFile,
              [&](const std::string& file, const std::string& target, bool, bool) {
                read.push_back(file + ">" + target);
                test::DataFileBytes data("E");
                data.Entries({{10093, "XCO"}});
                WriteFile("sent.DBD", data.bytes);
                std::filesystem::permissions(ToFsPath(target), std::filesystem::perms::owner_read);
                return true;
              });
  TFileManagerFrm form(0);
  form.RefreshFileList();
  form.AddExistingFiles();
  InstallHook(&ExchangeReaders::ReadVYRXMLFile, {});
  EXPECT_EQ(read, std::vector<std::string>{xml + ">" + Folder() + "sent.DBD"});
  EXPECT_EQ(RowsOf("sent", "Customer"), "XCO;");
  EXPECT_NE(std::filesystem::status(ToFsPath(Folder() + "sent.DBD")).permissions() &
                std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
}

// The registry row goes before its data file: a row another workstation
// holds keeps its file, a row whose file was already gone is dropped, and
// the access log records every row the command took.
TEST_F(FileManagerFrmTest, DeletingKeepsTheFileOfARowAnotherUserHolds) {
  Global.CanDelete = true;
  Global.AEOMode = true;
  Global.VYRDBDLogPath = Folder() + "log";
  std::filesystem::create_directories(FolderPath() / "log");
  Query moved(MainDatabaseName());
  moved.SetSQL("Update `FileMgr` Set `FilePath` = :p");
  moved.ParamByName("p").SetAsString(Folder());
  moved.ExecSQL();
  for (const char* name : {"A1", "B2", "C3"}) WriteFile(std::string(name) + ".DBD", "data");
  Table other("FileMgr");
  other.Open();
  ASSERT_TRUE(other.Locate("FileName", {Variant(std::string("B2"))}));
  other.Edit();
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(0);
  form.resize(1000, 600);
  form.show();
  ASSERT_EQ(Listed(form), "A1 B2 C3 d4 ");
  form.Grid()->SelectAllRows();
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("DeleteBBtn")->click();
  other.Cancel();
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "A1.DBD"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "B2.DBD"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "C3.DBD"));
  EXPECT_EQ(RowsOf("A1", "FileName") + RowsOf("B2", "FileName") + RowsOf("C3", "FileName") +
                RowsOf("d4", "FileName"),
            "B2;");
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(DBDAccessLogPath(), lines));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find(Folder() + "B2.DBD"), std::string::npos);
  EXPECT_NE(lines[3].find(Folder() + "d4.DBD"), std::string::npos);
}

// The number group beside the declaration numbers follows the program's
// mode: in sea mode (with an XML master form) the clearance numbers filter
// by their beginning, in air mode the bills of lading; the group of the
// other mode filters nothing.
TEST_F(FileManagerFrmTest, ClearanceNumbersFilterInSeaModeAndBillsInAirMode) {
  Query numbered(MainDatabaseName());
  numbered.SetSQL("Update `FileMgr` Set `Registration` = :r, `MAWBNo` = :m Where (`FileName` = :n)");
  for (const auto& [name, registration, bill] :
       {std::tuple{"A1", "AB12", "M100"}, std::tuple{"B2", "AC12", "M200"},
        std::tuple{"C3", "XAB1", "M300"}}) {
    numbered.ParamByName("r").SetAsString(registration);
    numbered.ParamByName("m").SetAsString(bill);
    numbered.ParamByName("n").SetAsString(name);
    numbered.ExecSQL();
  }
  Global.ValueSwitches.XMLForm = true;
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  Global.Settings.Texts["FileMgrDefaultFilter"] = "1";
  const struct {
    bool air;
    const char *hint, *listed;
    int group;
  } cases[] = {{false, "用海關通關號碼篩選", "A1 ", 1}, {true, "用提單號碼篩選", "B2 C3 ", 2}};
  for (const auto& c : cases) {
    Global.AirMode = c.air;
    Global.SeaMode = !c.air;
    TFileManagerFrm form(0);
    form.RefreshFileList();
    auto* toNumbers = form.findChild<QToolButton*>("SONoFilterSBtn");
    ASSERT_NE(toNumbers, nullptr);
    EXPECT_EQ(toNumbers->toolTip(), QString::fromUtf8(c.hint));
    toNumbers->click();
    EXPECT_EQ(form.findChild<QStackedWidget*>("NumberGroups")->currentIndex(), c.group);
    // Both groups typed: only the one of the mode filters.
    form.findChild<QLineEdit*>("RegistrationEdit")->setText(" AB ");
    form.findChild<QLineEdit*>("MAWBNoFromEdit")->setText("M2");
    form.RefreshFileList();
    EXPECT_EQ(Listed(form), c.listed) << c.air;
    EXPECT_EQ(form.RowCount(), c.air ? 2 : 1);
  }
}

}  // namespace
}  // namespace vyr
