// The header editor's small tools offscreen over the starter import master
// form: the check-result viewer and its jumps, the combined form from the
// form list, the form picker and the editing font shared with the line items.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <functional>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/tables/RegistryTables.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "editors/entry/dialogs/ui/SelectFontFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class EntryToolFormsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.XNoMap2Found = true;
    hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                   bool, bool, bool) { return true; });
  }

  // Runs act on the next modal window of that name once it shows.
  static void OnNextWindow(const char* name, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [name, act = std::move(act)] {
      QWidget* window = QApplication::activeModalWidget();
      if (window != nullptr && window->objectName() == name) act(*window);
    });
  }

  // Double-clicks line (from 0) of the viewer's result memo, as the mouse does.
  static void DoubleClickResultLine(QWidget& viewer, int line) {
    auto* memo = viewer.findChild<QPlainTextEdit*>("ResultMemo");
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    const QPoint at = memo->cursorRect(QTextCursor(block)).center();
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, at);
  }

  test::ScopedHooks hooks;
};

TEST_F(EntryToolFormsTest, TheViewerGoesToAHeaderEntryOrLeavesForTheLineItems) {
  const int dateEntry = Global.Roles.EY[23];
  ASSERT_GT(dateEntry, 0);
  Global.LastETradeCheckLines = {"檢查開始"_b5,
                                 "[警告] 進口日期 (報單;E"_b5 + std::to_string(dateEntry) + ";EY23)",
                                 "[錯誤] 稅則 (報單;第2項;I12)"_b5, "  說明"_b5};
  Global.LastETradeCheckLineNo = 1;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  auto* viewer = form.findChild<QAction*>("eTradeLogicalViewer1");
  ASSERT_TRUE(viewer->isEnabled());

  // A line above every finding leads nowhere: the viewer stays until closed.
  bool stayed = false;
  OnNextWindow("eTradeViwerFrm", [&stayed](QWidget& window) {
    DoubleClickResultLine(window, 0);
    stayed = window.isVisible();
    window.findChild<QPushButton*>("CloseBtn")->click();
  });
  viewer->trigger();
  EXPECT_TRUE(stayed);

  OnNextWindow("eTradeViwerFrm", [](QWidget& window) { DoubleClickResultLine(window, 1); });
  viewer->trigger();
  EXPECT_EQ(form.Editor().CurrentEntryNo, dateEntry);
  EXPECT_TRUE(form.isVisible());

  // The explanation below an item's finding leads to the item: the header
  // editor is left for the line items, which go to it.
  OnNextWindow("eTradeViwerFrm", [](QWidget& window) { DoubleClickResultLine(window, 3); });
  viewer->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Global.EditorSwitchToBody, 2);
  EXPECT_EQ(Global.ReportedFieldRef, "I12");
}

TEST_F(EntryToolFormsTest, TwoFormsOfTheListCombineIntoOneAndThePickerFindsIt) {
  // An invoice beside the starter's declaration, with an entry of its own.
  Table formRows("CB20", Global.WorkMainPath);
  formRows.Open();
  test::AppendRow(formRows,
                  {{"FormNo", 9001}, {"FormName", "AINV"}, {"FormType", "I"}, {"MasterForm", true}});
  Table entryRows("CB23", Global.WorkMainPath);
  entryRows.Open();
  test::AppendRow(entryRows, {{"FormNo", 9001},
                              {"SEQ", 1},
                              {"EntryNo", 19001},
                              {"EntryName", "INVOICE"},
                              {"Type", "E"},
                              {"RefEntryNo", 0}});
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(forms->rowCount(), 2);
  forms->setCurrentCell(0, 0);
  forms->selectionModel()->select(forms->model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  forms->findChild<QAction*>("CombineForm")->trigger();
  EXPECT_EQ(form.Editor().CurrentFormNo, kCombinedPrintFormNo);
  ASSERT_FALSE(form.Editor().Entries.empty());
  bool invoiceEntry = false;
  for (const EntryListRow& row : form.Editor().Entries) invoiceEntry = invoiceEntry || row.EntryNo == 19001;
  EXPECT_TRUE(invoiceEntry);
  EXPECT_EQ(forms->selectionModel()->selectedRows().size(), 1);

  // F1 on the list: the picker stands on the combined form, listed by name;
  // a title click lists by number, and OK on another form goes there.
  const int other = forms->item(0, 1)->data(Qt::UserRole).toInt();
  OnNextWindow("FormDescFrm", [other](QWidget& window) {
    auto* grid = window.findChild<QTableWidget*>("FormNoDBGrid");
    ASSERT_GE(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(grid->currentRow(), 1)->text().toInt(), kCombinedPrintFormNo);
    grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text().toInt(), kCombinedPrintFormNo);
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, 0)->text().toInt() == other) grid->setCurrentCell(row, 0);
    window.findChild<QPushButton*>("OKBtn")->click();
  });
  forms->setFocus();
  QTest::keyClick(forms, Qt::Key_F1);
  EXPECT_EQ(form.Editor().CurrentFormNo, other);
  form.Editor().ClosingConfirmed = true;
}

TEST_F(EntryToolFormsTest, TheFontKeptForTheEditorsIsOfferedAgainAndServesTheLineItems) {
  Global.Settings.Texts["CustomerEditorFont"] = "Arial";
  Global.Settings.Numbers["CustomerEditorSize"] = 10;
  {
    TSelectFontFrm dialog;
    auto* own = dialog.findChild<QRadioButton*>("SetFont5RBtn");
    EXPECT_TRUE(own->isChecked());
    EXPECT_EQ(Big5FromQt(own->text()), "使用Arial,10 - 永久使用"_b5);
    // Forgetting the kept font takes the mark off and keeps the dialog open.
    dialog.findChild<QPushButton*>("CancelAwaysUseBtn")->click();
    EXPECT_EQ(Big5FromQt(own->text()), "使用Arial,10"_b5);
    EXPECT_EQ(Global.Settings.Text("CustomerEditorFont"), "");
    EXPECT_EQ(Global.Settings.Number("CustomerEditorSize"), 12);
    // Kept again: the fourth choice, by name.
    dialog.findChild<QRadioButton*>("SetFont3RBtn")->setChecked(true);
    dialog.findChild<QPushButton*>("AlwaysUseBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Global.Settings.Text("CustomerEditorFont"), "標楷體"_b5);
  }
  // The line-item editor's font button opens the same dialog.
  InstallSelectFontForm();
  OnNextWindow("SelectFontFrm", [](QWidget& window) {
    EXPECT_TRUE(window.findChild<QRadioButton*>("SetFont3RBtn")->isChecked());
    window.findChild<QPushButton*>("TempUseBtn")->click();
  });
  FontDialog answer;
  EXPECT_EQ(ShowFontDialog(answer), kDialogOK);
  EXPECT_EQ(answer.Size, 12);
  EXPECT_FALSE(answer.Name.empty());
}

// The case numbers over a registry row in a real main database.
class CaseNumberFormTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    DetectRegistryColumns();
    Global.FileManager = true;
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Table rows("FileMgr");
    rows.Open();
    test::AppendRow(
        rows, {{"FilePath", Folder()}, {"FileName", "A1150001"}, {"OPName", "Mary"}, {"InvoiceNo", "KEPT"}});
    WriteWorkEntryField(11142, "C-1");
    WriteWorkEntryField(11128, "LINE 1\r\nLINE 2");
    hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                   bool, bool, bool) { return true; });
  }
  static std::string InvoiceNo() {
    Table rows("FileMgr");
    rows.Open();
    return rows.Locate("FileName", {"A1150001"}) ? rows.FieldByName("InvoiceNo").AsString() : "<no row>";
  }
  // Ctrl+Shift+Q in the memo; act edits the dialog and presses OK.
  static void RunCaseNumbers(TEditEntryFrm& form, std::function<void(QWidget&)> act) {
    // The key belongs to the editor's window, active again after a dialog.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTimer::singleShot(0, [act = std::move(act)] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      ASSERT_EQ(window->objectName(), "CustomProjectNoFrm");
      act(*window);
      window->findChild<QPushButton*>("OKBtn")->click();
    });
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
  }
  test::ScopedHooks hooks;
};

TEST_F(CaseNumberFormTest, OnlyAChangedCaseNumberReachesTheRegistry) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  // Not the firm's own: the menu entry is hidden, its key still works.
  EXPECT_FALSE(form.findChild<QAction*>("CustomerProjectNo1MenuItem")->isVisible());
  RunCaseNumbers(form, [](QWidget& window) {
    EXPECT_EQ(window.findChild<QLineEdit*>("E11142Edit")->text(), "C-1");
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("E11128Memo")->toPlainText(), "LINE 1\nLINE 2");
    window.findChild<QLineEdit*>("E10864Edit")->setText("PLANT 2");
  });
  EXPECT_EQ(ReadWorkEntryField(10864), "PLANT 2");
  EXPECT_EQ(InvoiceNo(), "KEPT");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  RunCaseNumbers(form, [](QWidget& window) { window.findChild<QLineEdit*>("E11142Edit")->setText("C-2"); });
  EXPECT_EQ(ReadWorkEntryField(11142), "C-2");
  EXPECT_EQ(InvoiceNo(), "C-2");
  form.Editor().ClosingConfirmed = true;
}

}  // namespace
}  // namespace vyr
