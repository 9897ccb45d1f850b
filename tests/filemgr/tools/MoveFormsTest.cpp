// The file manager's move, chooser and maintenance windows, reached from
// both file-manager windows and driven as a user drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/etrade/transport/ScopedDataHome.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/tools/ui/MoveFileFrm.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

class MoveFormsTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    dataHome_.emplace(Folder() + "home");
    Global.CanUpdate = Global.CanDelete = true;
    data = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(data));
  }
  // A row of a real data file, declared on the date given.
  void AddFileRow(const std::string& name, TDateTime appDate) {
    Table rows("FileMgr");
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(data);
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.FieldByName("Customer").SetAsString("Z" + name);  // listed after the others
    rows.FieldByName("AppDate").SetAsDateTime(appDate);
    rows.Post();
    WriteFile("data/" + name + ".DBD");
  }
  // Runs the entry of the window and hands the window that opens to work,
  // which closes it; the window's name is returned.
  static std::string RunEntry(QWidget& form, const char* entry, const std::function<void(QWidget&)>& work) {
    std::string shown;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      shown = dialog->objectName().toStdString();
      if (work) work(*dialog);
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    form.findChild<QAction*>(entry)->trigger();
    return shown;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(ToFsPath(path)); }

  std::string data;

 private:
  // Moves keep their journal in the user's data folder.
  std::optional<test::ScopedDataHome> dataHome_;
};

TEST_F(MoveFormsTest, EachEntryOpensItsWindowOnBothFileManagers) {
  const std::pair<const char*, const char*> entries[] = {{"MoveYearMonthItem", "TMoveToYearMonthFrm"},
                                                         {"MoveFileItem", "TMoveFileFrm"},
                                                         {"ViewMoveFileItem", "TViewMoveFileFrm"},
                                                         {"EditFileMgrItem", "TEditFileMgrFrm"},
                                                         {"ChangeOPNameItem", "TChangeOPNameFrm"}};
  TFileMgrQueryFrm shared(0);
  TFileManagerFrm local(0);
  for (TFileMgrQueryFrm* form : {&shared, static_cast<TFileMgrQueryFrm*>(&local)}) {
    form->RefreshFileList();
    for (const auto& [entry, window] : entries) {
      SCOPED_TRACE(entry);
      EXPECT_EQ(RunEntry(*form, entry, {}), window);
      EXPECT_TRUE(form->Grid()->isEnabled());
    }
    // The tool button and its key open the row maintenance too.
    std::string shown;
    QTimer::singleShot(0, [&] {
      shown = QApplication::activeModalWidget()->objectName().toStdString();
      static_cast<QDialog*>(QApplication::activeModalWidget())->reject();
    });
    form->findChild<QAbstractButton*>("EditSBtn")->click();
    EXPECT_EQ(shown, "TEditFileMgrFrm");
  }
  // Browsing switched the query file off only while it was open.
  EXPECT_FALSE(Global.QueryFileInUse);
}

// The move windows are file lists: the row of the open data file starts
// chosen, rows are chosen with the list's own controls, and browsing offers
// no OK.
TEST_F(MoveFormsTest, TheMoveWindowsChooseFromTheirOwnFileList) {
  for (const char* name : {"M1", "M2", "M3"}) AddFileRow(name, EncodeDate(2025, 4, 1));
  Global.OpenDataFolder = data;
  Global.OpenDataName = "M2.DBD";
  const std::string store = Folder() + "store/";
  TFileManagerFrm form(0);
  form.RefreshFileList();
  // A row chosen in the file manager is not what the window starts with.
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("M1")}));
  form.Grid()->SelectCurrentRow();
  const int before = form.RowCount();
  const auto names = [](TFileManagerBodyFrm& list) {
    std::vector<std::string> chosen;
    for (const FileMgrRowKey& key : list.SelectedKeys()) chosen.push_back(key.Name);
    return chosen;
  };
  std::vector<std::string> atOpening, allChosen;
  bool filtersShown = false;
  ui->Answer(mrYes);  // make the folder
  RunEntry(form, "MoveFileItem", [&](QWidget& dialog) {
    auto& list = static_cast<TFileManagerBodyFrm&>(dialog);
    atOpening = names(list);
    filtersShown = dialog.findChild<QComboBox*>("CustomerCBox") != nullptr;
    dialog.findChild<QPushButton*>("SelectAllBtn")->click();
    allChosen = names(list);
    dialog.findChild<QLineEdit*>("ObjDirEdit")->setText(QString::fromStdString(store));
    dialog.findChild<QPushButton*>("OKSBtn")->click();
  });
  EXPECT_EQ(atOpening, std::vector<std::string>{"M2"});
  EXPECT_TRUE(filtersShown);
  EXPECT_EQ(allChosen, (std::vector<std::string>{"A1", "B2", "C3", "M1", "M2", "M3"}));
  // The open data file stays where its next save writes it.
  EXPECT_TRUE(Exists(store + "M1.DBD"));
  EXPECT_TRUE(Exists(store + "M3.DBD"));
  EXPECT_FALSE(Exists(data + "M1.DBD"));
  EXPECT_TRUE(Exists(data + "M2.DBD"));
  EXPECT_EQ(form.RowCount(), before - 2);

  // The folder's registry is browsed where it was stored, its row of the
  // open data file chosen.
  Global.OpenDataFolder = store;
  Global.OpenDataName = "M3.DBD";
  int listed = -1;
  bool okShown = true, selectAllShown = true;
  RunEntry(form, "ViewMoveFileItem", [&](QWidget& dialog) {
    auto& list = static_cast<TFileManagerBodyFrm&>(dialog);
    listed = list.Rows().RecordCount();
    atOpening = names(list);
    okShown = !dialog.findChild<QPushButton*>("OKSBtn")->isHidden();
    selectAllShown = !dialog.findChild<QPushButton*>("SelectAllBtn")->isHidden();
  });
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(atOpening, std::vector<std::string>{"M3"});
  EXPECT_FALSE(okShown);
  EXPECT_FALSE(selectAllShown);
}

// The move window reads a row as the registry beside it does: the dates in
// the display form, the type by its caption.
TEST_F(MoveFormsTest, TheMoveWindowShowsTheRowAsTheRegistryDoes) {
  ASSERT_TRUE(Global.FileMgrHas.SeaAir);
  AddFileRow("M1", EncodeDate(2026, 12, 17));
  {
    Table rows("FileMgr");
    rows.Open();
    ASSERT_TRUE(rows.Locate("FileName", {Variant("M1")}));
    rows.Edit();
    rows.FieldByName("CreateDate").SetAsDateTime(EncodeDate(2026, 12, 17));
    rows.FieldByName("IEType").SetAsString("I");
    rows.FieldByName("SeaAir").SetAsString("A");
    rows.Post();
  }
  // The texts of M1's cells in the grid, by field.
  const auto cells = [](TMKGrid& grid) {
    std::map<std::string, QString> texts;
    QAbstractItemModel* model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row) {
      std::map<std::string, QString> line;
      for (int column = 0; column < static_cast<int>(grid.Columns().size()); ++column)
        line[grid.Columns()[static_cast<std::size_t>(column)].FieldName] =
            model->data(model->index(row, column), Qt::DisplayRole).toString();
      if (line["FileName"] == "M1") texts = line;
    }
    return texts;
  };
  TFileMgrQueryFrm form(0);
  form.findChild<QComboBox*>("IETypeCBox")->setCurrentIndex(0);
  form.RefreshFileList();
  std::map<std::string, QString> registry = cells(*form.Grid()), moving;
  RunEntry(form, "MoveFileItem",
           [&](QWidget& dialog) { moving = cells(*dialog.findChild<TMKGrid*>("FileManagerDBGrid")); });
  // The maintenance grid too; there a chosen caption stores its type code.
  std::map<std::string, QString> maintained;
  std::string typeTaken;
  RunEntry(form, "EditFileMgrItem", [&](QWidget& dialog) {
    auto& grid = *dialog.findChild<TMKGrid*>("FMEditDBGrid");
    maintained = cells(grid);
    QAbstractItemModel* model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->data(model->index(row, 1)).toString() == "M1") {
        grid.setCurrentIndex(model->index(row, 2));
        model->setData(model->index(row, 2), QStringLiteral("空運出口"), Qt::EditRole);
        typeTaken = grid.GetDataSet()->FieldByName("IEType").AsString();
        grid.GetDataSet()->Cancel();
      }
  });
  for (const char* field : {"AppDate", "CreateDate", "IEType"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(moving[field], registry[field]);
    EXPECT_EQ(maintained[field], registry[field]);
  }
  EXPECT_EQ(typeTaken, "E");
  EXPECT_EQ(moving["AppDate"], QStringLiteral("115/12/17"));
  EXPECT_EQ(moving["CreateDate"], QStringLiteral("115/12/17"));
  EXPECT_EQ(moving["IEType"], QStringLiteral("空運進口"));
}

TEST_F(MoveFormsTest, SortingTheListedFilesIntoYearFolders) {
  AddFileRow("Y1", EncodeDate(2024, 7, 1));
  AddFileRow("Y2", EncodeDate(2025, 1, 9));
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  RunEntry(form, "MoveYearMonthItem", [&](QWidget& dialog) {
    auto* path = dialog.findChild<QLineEdit*>("SelectPathEdit");
    // The first row listed lies in another folder: its folder is proposed.
    EXPECT_EQ(path->text().toStdString(), "/data/");
    path->setText(QString::fromStdString(data));
    dialog.findChild<QRadioButton*>("ByYearMonthRBtn")->setChecked(true);
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  EXPECT_TRUE(Exists(data + "202407/Y1.DBD"));
  EXPECT_TRUE(Exists(data + "202501/Y2.DBD"));
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("Y2")}));
  EXPECT_EQ(form.Rows().FieldByName("FilePath").AsString(), data + "202501/");
}

// The sort that replaces a file in the year folder and then cannot record
// the move (the year folder's row holds the key) keeps both files.
TEST_F(MoveFormsTest, ASortThatCannotRecordItsMoveKeepsTheReplacedFile) {
  AddFileRow("Y1", EncodeDate(2024, 7, 1));
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(data + "2024/");
  rows.FieldByName("FileName").SetAsString("Y1");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.Post();
  rows.Close();
  std::filesystem::create_directories(ToFsPath(data + "2024"));
  WriteFile("data/2024/Y1.DBD", "the Y1 of 2024");
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ui->Answer(mrYes);  // 已存在 ! 是否要覆蓋 !
  RunEntry(form, "MoveYearMonthItem", [&](QWidget& dialog) {
    dialog.findChild<QLineEdit*>("SelectPathEdit")->setText(QString::fromStdString(data));
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  EXPECT_EQ(ui->Texts().back(), "有 1 個檔案沒有移動。");
  std::string kept;
  EXPECT_TRUE(ReadWholeFile(data + "2024/Y1.DBD", kept));
  EXPECT_EQ(kept, "the Y1 of 2024");
  EXPECT_TRUE(Exists(data + "Y1.DBD"));
}

TEST_F(MoveFormsTest, TheRowMaintenanceEditsTheListedRowInPlace) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("B2")}));
  form.Grid()->SelectCurrentRow();
  // The file manager's own rules check the row as it is posted: its
  // customer is not on the customer list yet.
  ui->Answer(mrYes);
  RunEntry(form, "EditFileMgrItem", [&](QWidget& dialog) {
    auto* note = dialog.findChild<QLineEdit*>("NoteEdit");
    auto* customer = dialog.findChild<QLineEdit*>("CustomerEdit");
    EXPECT_EQ(customer->text().toStdString(), "CB2");
    note->setText("checked");
    note->setModified(true);
    emit note->editingFinished();
    dialog.findChild<QWidget*>("FileManagerNavigator")->findChild<QAbstractButton*>("NavPost")->click();
  });
  Query check("");
  check.SetSQL("Select `Note` From `FileMgr` Where `FileName` = 'B2'");
  check.Open();
  EXPECT_EQ(check.Fields(0).AsString(), "checked");
}

TEST_F(MoveFormsTest, MovingRowsToTheQueryFileCanTakeTheirFilesAlong) {
  TableDef archive = db->Definition("FileMgr");
  archive.Name = "FileBak";
  db->CreateTable(archive);
  AddFileRow("Q1", EncodeDate(2026, 2, 1));
  const std::string archiveFolder = Folder() + "archive/";
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("Q1")}));
  form.Grid()->SelectCurrentRow();
  ui->Answer(mrYes);  // make the folder
  RunEntry(form, "MoveToQueryItem", [&](QWidget& dialog) {
    EXPECT_FALSE(dialog.findChild<QWidget*>("FileBakNameCBox")->isVisibleTo(&dialog));
    dialog.findChild<QRadioButton*>("DoMoveRBtn")->setChecked(true);
    dialog.findChild<QLineEdit*>("SelectPathEdit")->setText(QString::fromStdString(archiveFolder));
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  EXPECT_TRUE(Exists(archiveFolder + "Q1.DBD"));
  EXPECT_EQ(Global.Settings.Text("FileBakDefaultPath"), archiveFolder);
  Query check("");
  check.SetSQL("Select `FilePath` From `FileBak` Where `FileName` = 'Q1'");
  check.Open();
  EXPECT_EQ(check.Fields(0).AsString(), archiveFolder);
  // Cancelling the choice moves nothing.
  RunEntry(form, "MoveAllToQueryItem", {});
  EXPECT_EQ(form.RowCount(), 3);
}

// The row maintenance shows the row's batch-print list on its first page
// and stores it when the memo is left changed.
TEST_F(MoveFormsTest, TheRowMaintenanceEditsTheBatchPrintListOnItsFirstPage) {
  Query customer("");
  customer.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values ('CB2', 'name')");
  customer.ExecSQL();
  TFileManagerFrm form(0);
  form.RefreshFileList();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("B2")}));
  const std::string list = "[列印表單]\r\nForm1"_b5;
  RunEntry(form, "EditFileMgrItem", [&](QWidget& dialog) {
    auto* memo = dialog.findChild<QPlainTextEdit*>("ToDoListMemo");
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(dialog.findChild<QWidget*>("Page1Panel")->isAncestorOf(memo));
    memo->setFocus();
    memo->setPlainText(QtFromBig5(list).replace("\r\n", "\n"));
    memo->document()->setModified(true);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(memo, &out);
    static_cast<QDialog&>(dialog).accept();
  });
  Query row("");
  row.SetSQL("Select `ToDoList` From `FileMgr` Where `FileName` = 'B2'");
  row.Open();
  EXPECT_EQ(row.FieldByName("ToDoList").AsString(), list);
}

}  // namespace
}  // namespace vyr
