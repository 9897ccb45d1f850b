// The net-weight sum window offscreen over the starter form's work tables,
// reached from the line-item editor's command.
#include "editors/bodytools/ui/SumNetWeightFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/bodytools/ui/ShowPackingFrm.h"
#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Fixture with a packing list and three declaration items in the starter work tables, and with the
// sum window hooked up to the editor's command. Tests run the window and then compare the net
// weights read back from Item.
class SumNetWeightFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal failure inside a helper returns only from that helper, so SetUp has to stop here
    // itself before it uses work tables that may not be there.
    if (HasFatalFailure()) return;
    // The middle item has no number. It gets no weight in these tests, and the numbered items are
    // at records 0 and 2.
    test::AddStarterItems({"1", "", "2"});
    // The starter form's packing list has only its item number: a net-weight
    // field is added.
    FindDatabase(Global.WorkDataPath)->AddColumns("Packing", {FieldDef{"F6", FieldKind::String, 20}});
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK04") = "F6";
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    // Rows numbered "B" are headings that open a group. Items 1 and 2 form the first group with 10
    // + 5 = 15, and item 3 forms the second with 2.5.
    for (const auto& [no, weight] : std::vector<std::pair<const char*, const char*>>{
             {"B", ""}, {"1", "10 KGS"}, {"2", "5 KGS"}, {"B", ""}, {"3", "2.5 KGS"}})
      test::AppendRow(packing,
                      {{Global.Roles.BodyField("PK00"), no}, {Global.Roles.BodyField("PK04"), weight}});
    hooks.Install(&BodyToolHooks::SumNetWeight, RunSumNetWeightForm);
  }
  // Gives the net weight of each Item record in table order, trimmed, so that an unset weight
  // compares equal to "". The table is opened anew on each call and so shows what the window has
  // stored.
  std::vector<std::string> NetWeights() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    std::vector<std::string> weights;
    for (item.First(); !item.Eof(); item.Next())
      weights.push_back(Trim(item.FieldByName(Global.Roles.BodyField("IV24")).AsString()));
    return weights;
  }
  test::ScopedHooks hooks;
};

TEST_F(SumNetWeightFrmTest, TheEditorsCommandSumsEachBigProductGroupIntoItsItem) {
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  QAction* command = editor.findChild<QAction*>("AddNetWToApp");
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  // Triggering the command blocks until the modal window closes, so the click on OK is queued
  // first and runs inside that window's event loop.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "SumNetWeightFrm");
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  command->trigger();
  const std::vector<std::string> weights = NetWeights();
  ASSERT_EQ(weights.size(), 3u);
  // Only the start of the text is compared, which leaves the way the weight is written out after
  // the digits open. The groups go in order to the numbered items: 15 to item 1 and 2.5 to item 2,
  // past the blank record between them.
  EXPECT_EQ(weights[0].substr(0, 2), "15") << weights[0];
  EXPECT_EQ(weights[1], "");
  EXPECT_EQ(weights[2].substr(0, 3), "2.5") << weights[2];
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SumNetWeightFrmTest, HandEnteredRowsNeedARangeAndATarget) {
  TSumNetWeightFrm form;
  // Choosing this button is what opens the grid to typing. Column 0 holds the packing range and
  // column 2 the declaration item that receives the sum.
  form.findChild<QRadioButton*>("ItemRBtn")->setChecked(true);
  auto* grid = form.findChild<QTableWidget*>("SumNetWDBGrid");
  ASSERT_TRUE(grid->isEnabled());
  const struct {
    const char* range;
    const char* target;
    const char* message;
  } cases[] = {
      {"1-2", "", "報單的項次號碼必須輸入 !"},
      {"", "1", "裝箱單的項次範圍必須輸入 !"},
  };
  for (const auto& c : cases) {
    grid->setRowCount(1);
    // setItem takes ownership of the new cell and deletes the one it replaces, so the second case
    // leaves nothing over from the first.
    grid->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8(c.range)));
    grid->setItem(0, 2, new QTableWidgetItem(QString::fromUtf8(c.target)));
    form.OKBtnClick();
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), c.message);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  // Both refusals must come before anything is written, so all three weights are still blank.
  EXPECT_EQ(NetWeights(), (std::vector<std::string>{"", "", ""}));

  // One to one: packing item 3 has no declaration item, so the counts are asked.
  form.findChild<QCheckBox*>("OneByOneCBtn")->setChecked(true);
  EXPECT_FALSE(grid->isEnabled());
  // The answer is given in advance because OKBtnClick asks its question before it returns. No
  // stops the run, so Changed stays false.
  ui->Answer(mrNo);
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(),
            "裝箱單與報單的項次數目不符 !\r\n\r\n裝箱單有 3 項，\r\n報　單有 2 項。\r\n\r\n繼續執行嗎 ?");
  // The list has already been filled with one row per packing item when the question comes, and
  // answering No does not empty it.
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_FALSE(form.Changed);
}

TEST_F(SumNetWeightFrmTest, MatchingGoodsNamesFillsTheListThatOKThenSums) {
  // Goods names: packing items 1 and 3 are apples, item 2 pears; the
  // declaration has pears as item 1 and apples as item 2.
  FindDatabase(Global.WorkDataPath)->AddColumns("Packing", {FieldDef{"F7", FieldKind::String, 30}});
  *Global.Roles.TextRole("PK02") = "F7";
  *Global.Roles.TextRole("IV03") = "F4";
  // The names follow record order. The heading rows in Packing and the unnumbered Item record get
  // blank names, which must not be matched with one another.
  for (const auto& [table, names] : std::vector<std::pair<const char*, std::vector<const char*>>>{
           {"Packing", {"", "APPLE", "PEAR", "", "APPLE"}}, {"Item", {"PEAR", "", "APPLE"}}}) {
    Table rows(table, Global.WorkDataPath);
    rows.Open();
    std::size_t i = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
      rows.Edit();
      rows.FieldByName(std::string(table) == "Item" ? "F4" : "F7").SetAsString(names[i]);
      rows.Post();
    }
  }
  TSumNetWeightFrm form;
  // The form is not shown, so isVisible would be false for all its children. isVisibleTo tells
  // whether a child would be seen if the form were.
  EXPECT_FALSE(form.findChild<QPushButton*>("PrintBBtn")->isVisibleTo(&form));
  form.findChild<QPushButton*>("ByGoodsBtn")->click();
  auto* grid = form.findChild<QTableWidget*>("SumNetWDBGrid");
  EXPECT_TRUE(grid->isEnabled());  // the matched list is corrected by hand
  EXPECT_TRUE(form.findChild<QPushButton*>("PrintBBtn")->isVisibleTo(&form));
  // The progress of the passes and the sort, shown only while matching.
  auto* progress = form.findChild<QLabel*>("DoLabel");
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisibleTo(&form));
  // The hidden label keeps its last text. The count covers all five packing records, the two
  // headings included.
  EXPECT_EQ(progress->text(), "5 / 5");
  ASSERT_EQ(grid->rowCount(), 2);
  // The two apple items are not neighbours, so the range is a list, "1,3", and not "1-3", which
  // would take in the pears of item 2.
  EXPECT_EQ(grid->item(0, 0)->text(), "1,3");
  EXPECT_EQ(grid->item(0, 2)->text(), "2");
  EXPECT_EQ(grid->item(1, 0)->text(), "2");
  EXPECT_EQ(grid->item(1, 2)->text(), "1");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Apples weigh 10 + 2.5 = 12.5 and go to declaration item 2. Pears weigh 5 and go to item 1.
  EXPECT_EQ(NetWeights(), (std::vector<std::string>{"5", "", "12.5"}));
}

// The range cell's ellipsis button picks the packing rows; the column
// titles turn white while the list fills itself at OK.
TEST_F(SumNetWeightFrmTest, TheRangeCellPicksItsRowsAndTitlesFollowTheMode) {
  TSumNetWeightFrm form;
  auto* grid = form.findChild<QTableWidget*>("SumNetWDBGrid");
  const auto titleColour = [grid] { return grid->horizontalHeaderItem(0)->foreground().color(); };
  EXPECT_EQ(titleColour(), QColor(Qt::white));
  form.findChild<QRadioButton*>("ItemRBtn")->setChecked(true);
  EXPECT_EQ(titleColour(), QColor(Qt::black));
  form.findChild<QCheckBox*>("OneByOneCBtn")->setChecked(true);
  EXPECT_EQ(titleColour(), QColor(Qt::white));
  form.findChild<QCheckBox*>("OneByOneCBtn")->setChecked(false);

  grid->setRowCount(1);
  grid->setItem(0, 0, new QTableWidgetItem);
  grid->setCurrentCell(0, 0);
  // The ellipsis button belongs to the cell's editor, so the cell must be in edit mode before the
  // button can be found.
  grid->editItem(grid->item(0, 0));
  auto* ellipsis = grid->findChild<QToolButton*>("EllipsisBtn");
  ASSERT_NE(ellipsis, nullptr);
  ellipsis->click();
  // The click above does not open the picker at once. The picker comes up while processEvents
  // runs, and this queued step then finds it as the active modal window.
  QTimer::singleShot(0, [] {
    QWidget* picker = QApplication::activeModalWidget();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->objectName(), "ShowPackingFrm");
    auto* rows = picker->findChild<QTableWidget*>("PackingDBGrid");
    // Grid rows 1 and 2 are packing items 1 and 2, since row 0 is a heading. They come back as
    // "1-2".
    for (int row : {1, 2})
      rows->selectionModel()->select(rows->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  QApplication::processEvents();
  EXPECT_EQ(grid->item(0, 0)->text(), "1-2");
}

TEST_F(SumNetWeightFrmTest, ThePickerHandsBackTheChosenItemsAndShadesTakenOnes) {
  // Pure green has its bits in the middle byte, so it is the same colour whether the number is
  // read as RGB or BGR.
  Global.SysGridDoneColor = 0x00FF00;
  // The list passed in names the items already taken. Item 3 is in the last of the five rows, so
  // row 4 is shaded and row 1 is not.
  TShowPackingFrm picker({"3"});
  auto* grid = picker.findChild<QTableWidget*>("PackingDBGrid");
  ASSERT_EQ(grid->rowCount(), 5);
  EXPECT_EQ(grid->item(4, 0)->background().color(), QColor(0, 255, 0));
  EXPECT_NE(grid->item(1, 0)->background().color(), QColor(0, 255, 0));

  // A heading row alone names no item.
  grid->selectRow(0);
  picker.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "必須選擇要相加的資料 !");
  EXPECT_EQ(picker.result(), QDialog::Rejected);

  grid->clearSelection();
  // The heading in row 0 is selected along with items 1 and 2. It is passed over, so the range is
  // still "1-2".
  for (int row : {0, 1, 2})
    grid->selectionModel()->select(grid->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  picker.OKBtnClick();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.RangeText, "1-2");
}

TEST_F(SumNetWeightFrmTest, TheListNavigatorsCheckPostAndCancelOneRowsEdit) {
  TSumNetWeightFrm sums;
  sums.findChild<QRadioButton*>("ItemRBtn")->setChecked(true);  // rows typed by hand
  TTransPakgCNo2ECFAFrm cartons;
  // Both windows have the range in column 0, but the target is in column 2 of one and column 1 of
  // the other, and each has its own message for a missing target.
  const struct {
    QDialog* form;
    const char* grid;
    const char* navigator;
    int target;
    const char* missingTarget;
  } cases[] = {
      {&sums, "SumNetWDBGrid", "SumNetWDBNavigator", 2, "報單的項次號碼必須輸入 !"},
      {&cartons, "CNo2ECFADBGrid", "CNo2ECFADBNavigator", 1, "產證的項次號碼必須輸入 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    auto* grid = c.form->findChild<QTableWidget*>(c.grid);
    QWidget* navigator = c.form->findChild<QWidget*>(c.navigator);
    ASSERT_TRUE(grid && navigator);
    const auto press = [navigator](const char* move) {
      navigator->findChild<QAbstractButton*>(QStringLiteral("Nav") + move)->click();
    };
    for (const char* move : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"})
      EXPECT_NE(navigator->findChild<QAbstractButton*>(QStringLiteral("Nav") + move), nullptr) << move;
    press("Insert");
    ASSERT_EQ(grid->rowCount(), 1);
    // Post checks the range before the target, so the empty row is told about its range first and
    // about its target only once the range is there.
    press("Post");
    EXPECT_EQ(ui->Texts().back(), "裝箱單的項次範圍必須輸入 !");
    grid->setItem(0, 0, new QTableWidgetItem("1-2"));
    press("Post");
    EXPECT_EQ(ui->Texts().back(), c.missingTarget);
    grid->setItem(0, c.target, new QTableWidgetItem("1"));
    const std::size_t told = ui->Texts().size();
    press("Post");
    // A complete row posts without a word, and its values become the ones that Cancel goes back
    // to.
    EXPECT_EQ(ui->Texts().size(), told);
    // Cancel gives a posted row back its values, and takes a new row away.
    grid->item(0, 0)->setText("3");
    press("Cancel");
    EXPECT_EQ(grid->item(0, 0)->text(), "1-2");
    press("Insert");
    // The new row takes place 0 and pushes the posted one down to 1. Cancel must remove the new
    // row and leave "1-2" as the only one.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 0);  // a new row goes in before the current one
    press("Cancel");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "1-2");

    // The printout is a print preview of the list.
    QString shown;
    // The preview is modal, so it has to be closed from a queued step before the click on the
    // print button returns. Its name is saved for the check after that.
    QTimer::singleShot(0, [&shown] {
      QWidget* preview = QApplication::activeModalWidget();
      ASSERT_NE(preview, nullptr);
      shown = preview->objectName();
      preview->close();
    });
    c.form->findChild<QPushButton*>("PrintBBtn")->click();
    EXPECT_EQ(shown, "ReportPreviewFrm");
  }
}

}  // namespace
}  // namespace vyr
