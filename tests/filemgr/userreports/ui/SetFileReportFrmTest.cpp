/*
 * Works the report settings window, with its paper size and user column dialogs, against the
 * report registry on two database engines. A test typically imports list reports, builds the form
 * and drives it through its methods, widgets or data sets. It then checks what was stored, often
 * through a query or table of its own rather than the form's. Messages are answered and read back
 * through ui, and answers must be queued before the call that asks. Modal windows are handled by
 * timers started before the blocking call.
 */
#include "filemgr/userreports/ui/SetFileReportFrm.h"

#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridModel.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/reports/ui/PrintFileMgrFrm.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/ReportUserColumns.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/ui/SetFieldFrm.h"
#include "filemgr/userreports/ui/SetPaperSizeFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;

class SetFileReportFrmTest : public test::UserReportRegistryTest {
 protected:
  void SetUp() override {
    UserReportRegistryTest::SetUp();
    // EditUserReportSettings turns away anyone who is not a supervisor, so the tests start with
    // that right and the one about access takes it away.
    Global.Supervisor = true;
  }
  // The text dialog replacement is installed outside any form and would go on answering in later
  // tests if it were not removed here.
  void TearDown() override {
    InstallEditTextFileDialog(nullptr);
    UserReportRegistryTest::TearDown();
  }
  // Counts stored rows with a query of its own, so edits still pending in the form do not show.
  // SEQ is not limited, so rows numbered 10000 and up count as well.
  int ItemCount(const std::string& report) {
    Query count("");
    count.SetSQL("Select Count(*) As N From `FileRepX` Where (`ReportName` = :R)");
    count.ParamByName("R").SetAsString(report);
    count.Open();
    return static_cast<int>(count.FieldByName("N").AsInteger());
  }
};

TEST_P(SetFileReportFrmTest, ANewReportGetsItsItemsOnlyOnceStoredAndTheyFollowItsNewName) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("OTHER")).Imported);
  // A name that is not in the registry must not leave the form empty; it opens on a report that
  // exists.
  TSetFileReportFrm form("NOSUCH");
  EXPECT_EQ(form.CurrentReportName(), "OTHER");

  // Items are tied to their report by its name, which a new report does not have yet. The item
  // area therefore stays blocked until PostReport succeeds.
  form.InsertReport();
  EXPECT_FALSE(form.ItemArea->isEnabled());
  EXPECT_FALSE(form.BlockLabel->isHidden());
  EXPECT_FALSE(form.PostReport());  // no name yet
  EXPECT_EQ(ui->Texts().back(), "報表名稱不可為空白 !");
  form.Reports().FieldByName("ReportName").SetAsString("NEW");
  ASSERT_TRUE(form.PostReport());
  EXPECT_TRUE(form.ItemArea->isEnabled());
  EXPECT_EQ(form.Reports().FieldByName("PaperSize").AsString(), "A4");
  // The sort order is one of two: ascending for a new report.
  EXPECT_TRUE(form.SortAscRBtn->isChecked());
  // The click alone puts the stored report back into edit and sets SortMode to false, with no
  // Edit() call before it.
  form.SortDescRBtn->click();
  EXPECT_FALSE(form.Reports().FieldByName("SortMode").AsBoolean());
  ASSERT_TRUE(form.PostReport());

  form.InsertItem();
  // The first item of an empty list is numbered 10.
  EXPECT_EQ(form.Items().FieldByName("SEQ").AsInteger(), 10);
  EXPECT_FALSE(form.PostItem());  // no field chosen
  // A refused caption leaves the inserted item pending, so the next choice still fills the same
  // row.
  EXPECT_FALSE(form.ChooseItemField("沒有這個欄位"_b5));
  EXPECT_EQ(ui->Texts().back(), "欄位名稱 [沒有這個欄位] 錯誤 !");
  ASSERT_TRUE(form.ChooseItemField("總件數"_b5));
  // Choosing a field also fills in its defaults. A numeric one gets a number mask and alignment 2,
  // and the mask label changes its wording to match.
  EXPECT_EQ(form.Items().FieldByName("Mask").AsString(), "#,##0");
  EXPECT_EQ(form.Items().FieldByName("DataAlignment").AsInteger(), 2);
  EXPECT_EQ(form.MaskLabel->text(), QtFromBig5("數值格式"_b5));
  ASSERT_TRUE(form.PostItem());
  form.InsertItem();  // after the last: its SEQ and 10
  EXPECT_EQ(form.Items().FieldByName("SEQ").AsInteger(), 20);
  ASSERT_TRUE(form.ChooseItemField("序號"_b5));
  // This pseudo field gets a fixed width of 40 with automatic sizing off.
  EXPECT_EQ(form.Items().FieldByName("DataWidth").AsInteger(), 40);
  EXPECT_FALSE(form.Items().FieldByName("DataAutoSize").AsBoolean());
  ASSERT_TRUE(form.PostItem());
  // Right after the declaration number is chosen its format is named as such.
  form.InsertItem();
  ASSERT_TRUE(form.ChooseItemField(ReportFieldCaption("AppNo")));
  EXPECT_EQ(form.MaskLabel->text(), QtFromBig5("報單格式"_b5));
  form.Items().Cancel();
  // The item list shows captions, the pseudo field in green.
  std::string shown;
  ASSERT_TRUE(form.FileRepXDBGrid->GridModel()->ShownText(1, "FieldName", shown));
  EXPECT_EQ(shown, "序號"_b5);
  QColor ink;
  // Grid rows count from 0, so row 1 is the second item. For an ordinary field, such as row 0,
  // RowForeground returns false and sets no colour of its own.
  ASSERT_TRUE(form.FileRepXDBGrid->GridModel()->RowForeground(1, ink));
  EXPECT_EQ(ink, QColor(Qt::darkGreen));
  EXPECT_FALSE(form.FileRepXDBGrid->GridModel()->RowForeground(0, ink));
  form.Items().First();
  form.InsertItem();  // before the first
  // The number is that of the item it goes before, less 5: 10 - 5 = 5. The row is then cancelled,
  // so two items remain for the counts below.
  EXPECT_EQ(form.Items().FieldByName("SEQ").AsInteger(), 5);
  form.Items().Cancel();

  form.Reports().Edit();
  form.Reports().FieldByName("ReportName").SetAsString("RENAMED");
  ASSERT_TRUE(form.PostReport());
  // Both items must move to the new name along with the report. Any left under NEW would belong to
  // no report.
  EXPECT_EQ(ItemCount("RENAMED"), 2);
  EXPECT_EQ(ItemCount("NEW"), 0);
  form.Reports().Edit();
  form.Reports().FieldByName("ReportName").SetAsString("OTHER");
  EXPECT_FALSE(form.PostReport());  // taken: nothing moves
  // The refused name is still pending in the report row, so the edit has to be cancelled before
  // the form can move to another report.
  form.CancelReport();
  EXPECT_EQ(ItemCount("RENAMED"), 2);
  EXPECT_EQ(ItemCount("OTHER"), 5);

  ASSERT_TRUE(form.Reports().Locate("ReportName", {Variant(std::string("OTHER"))}));
  // Deleting asks first. No must leave all five rows in place, and Yes removes the report together
  // with its items.
  ui->Answer(mrNo);
  form.DeleteReport();
  EXPECT_EQ(ItemCount("OTHER"), 5);
  ui->Answer(mrYes);
  form.DeleteReport();
  EXPECT_EQ(ItemCount("OTHER"), 0);  // its drawn line too
  EXPECT_EQ(form.CurrentReportName(), "RENAMED");
}

TEST_P(SetFileReportFrmTest, BothListsMoveThroughTheirRowsWithTheirNavigators) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("AAA")).Imported);
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("BBB")).Imported);
  TSetFileReportFrm form("AAA");
  // Both navigators use the same object names for their buttons, so the bar has to be found first
  // and the button inside it. The streamed name tells which one was missing if a check fails.
  const auto click = [&form](const char* bar, const char* move) {
    auto* navigator = form.findChild<QWidget*>(bar);
    ASSERT_NE(navigator, nullptr) << bar;
    auto* button = navigator->findChild<QToolButton*>(move);
    ASSERT_NE(button, nullptr) << move;
    button->click();
  };
  click("FileRepMDBNavigator", "NavLast");
  EXPECT_EQ(form.CurrentReportName(), "BBB");
  click("FileRepMDBNavigator", "NavPrior");
  EXPECT_EQ(form.CurrentReportName(), "AAA");
  click("FileRepMDBNavigator", "NavNext");
  EXPECT_EQ(form.CurrentReportName(), "BBB");
  click("FileRepMDBNavigator", "NavFirst");
  EXPECT_EQ(form.CurrentReportName(), "AAA");

  click("FileRepXDBNavigator", "NavLast");
  // The item numbers are compared only with each other, so the test does not depend on the numbers
  // in the imported text.
  const auto last = form.Items().FieldByName("SEQ").AsInteger();
  click("FileRepXDBNavigator", "NavFirst");
  const auto first = form.Items().FieldByName("SEQ").AsInteger();
  EXPECT_LT(first, last);
  click("FileRepXDBNavigator", "NavNext");
  EXPECT_GT(form.Items().FieldByName("SEQ").AsInteger(), first);
  EXPECT_EQ(form.findChild<QWidget*>("FileRepXDBNavigator")->findChild<QToolButton*>("NavLast")->toolTip(),
            QtFromBig5("至尾筆"_b5));
}

TEST_P(SetFileReportFrmTest, AnItemsNumberIsTypedInTheListAndARepeatedOneIsRefused) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("R")).Imported);
  TSetFileReportFrm form("R");
  Table& items = form.Items();
  // Reads the field names from the database in printing order, independent of the form's cursor
  // and pending edit. Rows numbered 10000 and up are left out.
  const auto order = [] {
    std::vector<std::string> names;
    Query rows;
    rows.SetSQL(
        "Select `FieldName` From `FileRepX` Where (`ReportName` = 'R') And (`SEQ` < 10000) Order By `SEQ`");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) names.push_back(rows.Fields(0).AsString());
    return names;
  };
  const std::vector<std::string> before = order();
  ASSERT_GE(before.size(), 2u);
  // Fetches the second item's number, then returns to the first item, which is the row about to be
  // edited.
  items.First();
  items.Next();
  const std::int64_t second = items.FieldByName("SEQ").AsInteger();
  items.First();
  TMKGridModel* model = form.FileRepXDBGrid->GridModel();
  // Row 0, column 0 is the number cell of the first item. It must be editable for a number to be
  // typed in the list.
  const QModelIndex seq = model->index(0, 0);
  ASSERT_TRUE(model->flags(seq) & Qt::ItemIsEditable);

  // The number of the next item is refused by the key; the row stays in edit.
  ASSERT_TRUE(model->setData(seq, QString::number(second), Qt::EditRole));
  // Remembers how many messages there are, so that the refusal is shown to give exactly one more.
  const std::size_t shown = ui->Texts().size();
  EXPECT_FALSE(form.PostItem());
  EXPECT_EQ(ui->Texts().size(), shown + 1);
  // Staying in edit lets the user correct the number at once. The next setData relies on this and
  // makes no new Edit() call.
  EXPECT_EQ(items.State(), DataSetState::Edit);
  EXPECT_EQ(order(), before);

  // One past it moves the first item behind the second.
  ASSERT_TRUE(model->setData(seq, QString::number(second + 1), Qt::EditRole));
  // The second number plus 1 lies before the third item as long as those two are more than 1
  // apart, so only the first two names change places.
  ASSERT_TRUE(form.PostItem());
  std::vector<std::string> after = before;
  std::swap(after[0], after[1]);
  EXPECT_EQ(order(), after);
}

TEST_P(SetFileReportFrmTest, PropertiesFormulasAndPaperGoIntoTheReportRowAndItsSettingsText) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("R")).Imported);
  TSetFileReportFrm form("R");
  // Checks the values the dialog is offered, then answers with new ones. Text, Top and the font go
  // to columns of the report row, while Row and Column go into the settings text as TitleHRow and
  // TitleHColumn.
  form.EditProperties = [](ReportElementProperties& values) {
    EXPECT_EQ(values.Text, "[公司簡稱]報表抬頭名稱"_b5);
    EXPECT_EQ(values.Font.Name, "細明體"_b5);
    values.Text = "LIST";
    values.Row = 3;
    values.Column = 2;
    values.Top = 7;
    values.Font = {"Arial", 14, 1, 255};
    return true;
  };
  form.EditElement("TitleDBText");
  InstallEditTextFileDialog([](EditTextFileRequest& request) {
    EXPECT_TRUE(request.TextMode);
    EXPECT_FALSE(request.HelpText.empty());
    request.Text = "[A] = 1\r\n\r\n[B] = [A] + 1";
    return mrOk;
  });
  form.FormularBtnClick();
  // CustomSBtnClick blocks in the paper dialog, so the timer is queued first. The fields start at
  // 210 by 297, which is A4 in millimetres.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TSetPaperSizeFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->WidthEdit->text(), "210");
    EXPECT_EQ(dialog->HeightEdit->text(), "297");
    dialog->WidthEdit->setText("x");
    // A refused width keeps the dialog open, so the same callback can enter a valid one and press
    // OK again.
    dialog->findChild<QPushButton*>("OkBtn")->click();  // refused: stays open
    dialog->WidthEdit->setText("215.9");
    dialog->findChild<QPushButton*>("OkBtn")->click();
  });
  form.CustomSBtnClick();
  EXPECT_EQ(ui->Texts().back(), "紙張寬度的數值錯誤 !");
  ASSERT_TRUE(form.PostReport());

  // A separate table reads the stored row, so the checks do not see values held only in the form's
  // buffer.
  Table row("FileRepM", "");
  row.Open();
  ASSERT_TRUE(row.Locate("ReportName", {Variant(std::string("R"))}));
  EXPECT_EQ(row.FieldByName("Title").AsString(), "LIST");
  EXPECT_EQ(row.FieldByName("TitleTop").AsInteger(), 7);
  EXPECT_EQ(row.FieldByName("TitleFontSize").AsInteger(), 14);
  EXPECT_EQ(row.FieldByName("TitleFontColor").AsInteger(), 255);
  // The settings text is kept in the column named SQL, next to the title's own columns.
  const std::string settings = row.FieldByName("SQL").AsString();
  EXPECT_EQ(SettingsValue(settings, "TitleHRow"), "3");
  EXPECT_EQ(SettingsValue(settings, "TitleHColumn"), "2");
  EXPECT_EQ(SettingsValue(settings, "F000"), "[A] = 1");
  // Formula lines are numbered by position from 000. The blank second line uses up F001, so the
  // third line lands in F002.
  EXPECT_EQ(SettingsValue(settings, "F002"), "[B] = [A] + 1");
  EXPECT_EQ(SettingsValue(settings, "F001"), "");
  EXPECT_EQ(SettingsValue(settings, "Width"), "215.9");
  EXPECT_EQ(SettingsValue(settings, "T000"), "LIST");  // other sections stay
}

TEST_P(SetFileReportFrmTest, TheChoosersSettingsButtonOpensTheWindowForSupervisorsOnly) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("R")).Imported);
  test::ScopedHooks hooks;
  // Connects the chooser's settings button to the real EditUserReportSettings, which the last part
  // of the test needs.
  hooks.Install(&FileMgrReportHooks::EditReportSettings, EditUserReportSettings);
  Global.Supervisor = false;
  {
    TPrintFileMgrFrm chooser(nullptr);
    auto* button = chooser.findChild<QToolButton*>("FileRepMasterSBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
  }
  // The function checks the right itself, apart from the disabled button. When it refuses, it
  // returns the report name it was given.
  EXPECT_EQ(EditUserReportSettings("R"), "R");
  EXPECT_EQ(ui->Texts().back(), "報表設定視窗，只有最高管理員才可進入。");

  // A new chooser is built after the right is granted, so the button's state is tested on a fresh
  // window and not on one already open.
  Global.Supervisor = true;
  TPrintFileMgrFrm chooser(nullptr);
  auto* button = chooser.findChild<QToolButton*>("FileRepMasterSBtn");
  ASSERT_TRUE(button->isEnabled());
  bool opened = false;
  // The click below blocks while the settings window is open. The flag is set only after the
  // window proved to be of the expected type, and the exit button then lets the click return.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TSetFileReportFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    opened = true;
    form->findChild<QPushButton*>("ExitBBtn")->click();
  });
  button->click();
  EXPECT_TRUE(opened);
}

TEST_P(SetFileReportFrmTest, TheUserColumnWindowRefusesABadNameBeforeAnyChangeAndAddsAGoodOne) {
  if (IsSkipped()) return;
  TSetFieldFrm form;
  ASSERT_EQ(form.DBStructGrid->rowCount(), 0);
  form.AddBtnClick();
  // Grid columns are 0 for the number, 1 for the name, 2 for the type and 3 for the size.
  form.DBStructGrid->item(0, 1)->setText("E1;X");
  form.DBStructGrid->item(0, 2)->setText(QtFromBig5("字串"_b5));
  form.DBStructGrid->item(0, 3)->setText("12");
  EXPECT_FALSE(form.GenTableBtnClick());
  EXPECT_EQ(ui->Texts().back(), "欄位名稱 [E1;X] 只可用英文字母、數字及底線，並以英文字母開頭 !");
  // The name is checked before any column is created, so a refusal leaves no user column behind.
  // The row stays in the grid to be corrected.
  EXPECT_TRUE(LoadUserColumns().empty());
  form.DBStructGrid->item(0, 1)->setText("E10012");
  ASSERT_TRUE(form.GenTableBtnClick());
  EXPECT_EQ(ui->Texts().back(), "增加 1 個欄位。\r\n");
  ASSERT_EQ(LoadUserColumns().size(), 1u);
  EXPECT_EQ(LoadUserColumns()[0].Size, 12);

  // The navigator's insert numbers a row after the last one +10, before
  // any other one -5; a typed number orders the rows and a repeated one is
  // refused; reading again drops the new rows.
  QTableWidget* grid = form.DBStructGrid;
  const auto order = [grid] {
    std::vector<std::string> shown;
    for (int row = 0; row < grid->rowCount(); ++row)
      shown.push_back(grid->item(row, 0)->text().toStdString() + ":" +
                      grid->item(row, 1)->text().toStdString());
    return shown;
  };
  // E10012 at 10 is the last row, so the inserted one gets 10 + 10 = 20 and becomes row 1.
  grid->setCurrentCell(0, 1);
  form.findChild<QToolButton*>("NavInsert")->click();
  grid->item(1, 1)->setText("E2");
  EXPECT_EQ(order(), (std::vector<std::string>{"10:E10012", "20:E2"}));
  EXPECT_TRUE(form.Changed());
  // Prior moves from E2 to E10012, so the insert lands before that row at 10 - 5 = 5.
  grid->setCurrentCell(1, 1);
  form.findChild<QToolButton*>("NavPrior")->click();
  form.findChild<QToolButton*>("NavInsert")->click();
  grid->item(0, 1)->setText("E3");
  EXPECT_EQ(order(), (std::vector<std::string>{"5:E3", "10:E10012", "20:E2"}));
  // A typed number sorts the rows at once. E3 goes from 5 to 30 and ends up last, so row 0 is
  // E10012 from here on.
  grid->item(0, 0)->setText("30");
  EXPECT_EQ(order(), (std::vector<std::string>{"10:E10012", "20:E2", "30:E3"}));
  // Now E10012 is given the number that E2 already has. The cell must go back to 10 and the order
  // must stay as it was.
  grid->item(0, 0)->setText("20");
  EXPECT_EQ(ui->Texts().back(), "欄位 [序號] 重複 !");
  EXPECT_EQ(order(), (std::vector<std::string>{"10:E10012", "20:E2", "30:E3"}));
  // Numbers off the steps of 10 are renumbered before the next insert.
  grid->item(2, 0)->setText("25");
  // The numbers 10, 20, 25 become 10, 20, 30 first. With E2 current, E4 then goes in at 20 - 5 =
  // 15.
  grid->setCurrentCell(1, 1);
  form.findChild<QToolButton*>("NavInsert")->click();
  grid->item(1, 1)->setText("E4");
  EXPECT_EQ(order(), (std::vector<std::string>{"10:E10012", "15:E4", "20:E2", "30:E3"}));
  // Only E10012 was ever stored by GenTableBtnClick, so reading again brings the grid from four
  // rows back to one.
  form.findChild<QToolButton*>("NavRefresh")->click();
  EXPECT_EQ(form.DBStructGrid->rowCount(), 1);
  EXPECT_FALSE(form.Changed());

  form.AddBtnClick();  // changed again: leaving asks, and No leaves the table
  // The answer must be waiting before reject() asks. No still closes the window, dropping the
  // unsaved row and leaving the one stored column.
  ui->Answer(mrNo);
  form.reject();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(LoadUserColumns().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, SetFileReportFrmTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
