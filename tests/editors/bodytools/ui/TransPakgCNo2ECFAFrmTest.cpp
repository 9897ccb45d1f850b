// The carton-number window offscreen over the starter form's work tables,
// reached from the line-item editor's command.
#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Starts each test with one line-item number, "1", in both Packing and eTrade, so a single packing
// row can be joined to a single eTrade row. The carton range is put in Packing alone, so the range
// the tests later read in F148 has to have been carried across by the window.
class TransPakgCNo2ECFAFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1"});
    std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath);
    // F2, F4 and F148 are what the tests write or read. A column is added just where the table
    // lacks it, and the probing Table is closed before the structure changes.
    for (const auto& [table, field] :
         {std::pair{"Packing", "F2"}, {"Packing", "F4"}, {"eTrade", "F148"}, {"eTrade", "F4"}}) {
      Table columns(table, Global.WorkDataPath);
      columns.Open();
      const bool present = columns.FindField(field) != nullptr;
      columns.Close();
      if (!present) work->AddColumns(table, {FieldDef{field, FieldKind::String, 20}});
    }
    *Global.Roles.TextRole("PK00") = "F1";
    for (const char* table : {"Packing", "eTrade"}) {
      Table rows(table, Global.WorkDataPath);
      rows.Open();
      rows.Append();
      rows.FieldByName("F1").SetAsString("1");
      // This range is the source of the expected text: "1-5" in Packing becomes "C/NO.1-5" in
      // eTrade.
      if (std::string(table) == "Packing") rows.FieldByName("F2").SetAsString("1-5");
      rows.Post();
    }
    // Connects the editor's command to the real window. The first test reaches the window by this
    // route, while the other two build the form directly.
    hooks.Install(&BodyToolHooks::TransPakgCNo2ECFA, RunTransPakgCNo2ECFAForm);
  }
  test::ScopedHooks hooks;
};

TEST_F(TransPakgCNo2ECFAFrmTest, TheEditorsCommandWritesTheCartonsOfTheRowsEntered) {
  // The command is offered with its setting on.
  Global.Settings.Switches["eTradeTransCNo2ECFA"] = true;
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  QAction* command = editor.findChild<QAction*>("PakgCNo2ECFA");
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  // Queued before the trigger because the command runs a modal dialog and does not return until it
  // closes. The timer fires inside the dialog's own event loop, and the OK click at its end lets
  // the trigger return.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "TransPakgCNo2ECFAFrm");
    // The row has to be inserted first, since QTableWidget ignores setItem on a row it does not
    // have.
    dialog->findChild<QAbstractButton*>("NavInsert")->click();
    auto* grid = dialog->findChild<QTableWidget*>("CNo2ECFADBGrid");
    grid->setItem(0, 0, new QTableWidgetItem("1"));
    grid->setItem(0, 1, new QTableWidgetItem("1"));
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  command->trigger();
  // Opened after the command has returned, so it reads what the window left in the table.
  Table eTrade("eTrade", Global.WorkDataPath);
  eTrade.Open();
  EXPECT_EQ(Trim(eTrade.FieldByName("F148").AsString()), "C/NO.1-5");
}

TEST_F(TransPakgCNo2ECFAFrmTest, MatchingGoodsNamesFillsTheListForOK) {
  for (const char* table : {"Packing", "eTrade"}) {
    Table rows(table, Global.WorkDataPath);
    rows.Open();
    rows.Edit();
    // The same goods name on both sides is what lets the two rows be paired.
    rows.FieldByName("F4").SetAsString("PAPER BAG");
    rows.Post();
  }
  TTransPakgCNo2ECFAFrm form;
  form.findChild<QPushButton*>("ByGoodsBtn")->click();
  auto* grid = form.findChild<QTableWidget*>("CNo2ECFADBGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), "1");
  EXPECT_EQ(grid->item(0, 1)->text(), "1");
  // The form is never shown here, so isVisible would be false for every child. isVisibleTo tells
  // whether the button would appear along with the form.
  EXPECT_TRUE(form.findChild<QPushButton*>("PrintBBtn")->isVisibleTo(&form));
  // The progress of the passes, shown only while matching.
  auto* progress = form.findChild<QLabel*>("DoLabel");
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisibleTo(&form));
  // The text left in the hidden label shows that the matching did report its progress.
  EXPECT_FALSE(progress->text().isEmpty());
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  Table eTrade("eTrade", Global.WorkDataPath);
  eTrade.Open();
  EXPECT_EQ(Trim(eTrade.FieldByName("F148").AsString()), "C/NO.1-5");
}

// The range cell's ellipsis button picks the packing rows of its row.
TEST_F(TransPakgCNo2ECFAFrmTest, TheRangeCellPicksItsPackingRows) {
  TTransPakgCNo2ECFAFrm form;
  auto* grid = form.findChild<QTableWidget*>("CNo2ECFADBGrid");
  // Row 1 is used rather than row 0, so a pick written to the first row by mistake would be
  // noticed.
  grid->setRowCount(2);
  grid->setItem(1, 0, new QTableWidgetItem);
  grid->setCurrentCell(1, 0);
  // The ellipsis button is looked up once editing has begun, as it belongs to the open cell
  // editor.
  grid->editItem(grid->item(1, 0));
  auto* ellipsis = grid->findChild<QToolButton*>("EllipsisBtn");
  ASSERT_NE(ellipsis, nullptr);
  // The click must return without running the picker, because the timer that closes the picker is
  // set only afterwards. Both then run from processEvents: the picker opens, and its event loop
  // fires the timer.
  ellipsis->click();
  QTimer::singleShot(0, [] {
    QWidget* picker = QApplication::activeModalWidget();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->objectName(), "ShowPackingFrm");
    auto* rows = picker->findChild<QTableWidget*>("PackingDBGrid");
    rows->selectionModel()->select(rows->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  QApplication::processEvents();
  ASSERT_NE(grid->item(1, 0), nullptr);
  // The cell takes the packing row's number "1", not its carton range "1-5".
  EXPECT_EQ(grid->item(1, 0)->text(), "1");
}

}  // namespace
}  // namespace vyr
