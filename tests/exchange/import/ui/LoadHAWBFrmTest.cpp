// The house waybill window opens on any database: without its map table, or
// with one it cannot read, it says so and offers only the way out.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "exchange/import/customers/HouseWaybills.h"
#include "exchange/import/ui/LoadHAWBFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class LoadHAWBFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  }
};

TEST_F(LoadHAWBFrmTest, TheMapTableIsCheckedBeforeItIsRead) {
  TableDef broken{"HAWB", {}, {}};
  broken.Field("Source", FieldKind::String, 4);
  const struct {
    const char* Case;
    const TableDef* Made;
    const char* Problem;
  } cases[] = {{"catalogued", TableCatalogue().Find("HAWB"), nullptr},
               {"missing", nullptr, "HAWB 資料庫不存在 !"},
               {"unreadable", &broken, "HAWB 資料庫開啟發生錯誤 !"}};
  for (const auto& c : cases) {
    if (db->TableExists("HAWB")) db->DeleteTable("HAWB");
    if (c.Made) {
      db->CreateTable(*c.Made);
      // A row, so that the map is really read.
      db->Conn().Execute(c.Made == &broken
                             ? "INSERT INTO `HAWB` (`Source`) VALUES ('1000')"
                             : "INSERT INTO `HAWB` (`SrcEntryNo`, `ObjItemNo`) VALUES (1000, 5)");
    }
    const std::size_t shown = ui->Messages().size();
    TLoadHAWBFrm form;
    const bool ready = c.Problem == nullptr;
    EXPECT_EQ(form.ExecBtn->isHidden(), !ready) << c.Case;
    EXPECT_EQ(form.EditSBtn->isHidden(), !ready) << c.Case;
    EXPECT_FALSE(form.ExitBtn->isHidden()) << c.Case;
    EXPECT_EQ(form.HAWBDBGrid->rowCount(), ready ? 1 : 0) << c.Case;
    ASSERT_EQ(ui->Messages().size(), shown + (ready ? 0 : 1)) << c.Case;
    if (!ready) {
      EXPECT_EQ(ui->Texts().back(), c.Problem) << c.Case;
    }
  }
}

// Rows typed into the field grid are kept however the window is left; Enter
// and Esc confirm the settings with the chosen body table, and F1 opens the
// window's help page.
TEST_F(LoadHAWBFrmTest, TheFieldGridIsKeptWhenTheWindowIsLeft) {
  if (db->TableExists("HAWB")) db->DeleteTable("HAWB");
  db->CreateTable(*TableCatalogue().Find("HAWB"));
  const auto typeRow = [](TLoadHAWBFrm& form, const char* source, const char* target) {
    form.EditSBtn->click();
    form.HAWBDBNavigator->findChild<QToolButton*>("NavInsert")->click();
    const int row = form.HAWBDBGrid->currentRow();
    form.HAWBDBGrid->setItem(row, 0, new QTableWidgetItem(source));
    form.HAWBDBGrid->setItem(row, 1, new QTableWidgetItem(target));
  };
  {
    TLoadHAWBFrm form;
    typeRow(form, "11102", "5");
    form.ExitBtn->click();
    EXPECT_EQ(exchange::ReadHawbPairs(), (std::vector<std::pair<int, int>>{{11102, 5}}));
  }
  {
    // A row the table refuses keeps the window open with the warning.
    TLoadHAWBFrm form;
    form.show();
    typeRow(form, "0", "6");
    const std::size_t shown = ui->Messages().size();
    form.ExitBtn->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_EQ(ui->Texts().back(), "HAWB 來源項次 及 Manifest 欄位不可為 0.");
    EXPECT_EQ(exchange::ReadHawbPairs().size(), 1u);
    form.HAWBDBGrid->item(form.HAWBDBGrid->currentRow(), 0)->setText("11104");
    std::vector<int> pages;
    InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
    QTest::keyClick(&form, Qt::Key_F1);
    InstallHelpPageHook(nullptr);
    EXPECT_EQ(pages, std::vector<int>{1138});
    Global.WindowsPath = Folder();
    WriteFile("VYR.INI", "[System]\r\nHAWBBodyUsage=I\r\n");
    Global.StartupComplete = Global.MainWindowReady = true;
    form.BodyRBtn->setChecked(true);
    QTest::keyClick(&form, Qt::Key_Escape);
    Global.StartupComplete = Global.MainWindowReady = false;
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.EditPanel->isHidden());
    EXPECT_EQ(ReadSystemINI("System", "HAWBBodyUsage", "I"), "T");
    EXPECT_EQ(exchange::ReadHawbPairs(), (std::vector<std::pair<int, int>>{{11102, 5}, {11104, 6}}));
  }
}

// The field grid is edited row by row through its navigator: moves post the
// row left, a row with a 0 keeps the cursor, cancel puts the row back or
// drops a new one, and delete asks first.
TEST_F(LoadHAWBFrmTest, TheNavigatorPostsAndCancelsOneRowAtATime) {
  if (db->TableExists("HAWB")) db->DeleteTable("HAWB");
  db->CreateTable(*TableCatalogue().Find("HAWB"));
  db->Conn().Execute("INSERT INTO `HAWB` (`SrcEntryNo`, `ObjItemNo`) VALUES (1000, 5), (1001, 6), (1002, 7)");
  using Pairs = std::vector<std::pair<int, int>>;
  TLoadHAWBFrm form;
  form.show();
  form.EditSBtn->click();
  QTableWidget* grid = form.HAWBDBGrid;
  std::string hints;
  for (const char* name :
       {"NavFirst", "NavPrior", "NavNext", "NavLast", "NavInsert", "NavDelete", "NavPost", "NavCancel"}) {
    auto* button = form.HAWBDBNavigator->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    hints += button->toolTip().toStdString() + " ";
  }
  EXPECT_EQ(hints, "第一筆 上一筆 下一筆 至尾筆 增加 刪除 存檔 取消 ");
  const auto press = [&form](const char* name) {
    QTest::mouseClick(form.HAWBDBNavigator->findChild<QToolButton*>(name), Qt::LeftButton);
  };
  press("NavLast");
  EXPECT_EQ(grid->currentRow(), 2);
  press("NavFirst");
  press("NavNext");
  EXPECT_EQ(grid->currentRow(), 1);

  // A 0 is refused on leaving the row; cancel brings the row back.
  grid->item(1, 0)->setText("0");
  std::size_t shown = ui->Messages().size();
  press("NavNext");
  EXPECT_EQ(grid->currentRow(), 1);
  ASSERT_EQ(ui->Messages().size(), shown + 1);
  EXPECT_EQ(ui->Texts().back(), "HAWB 來源項次 及 Manifest 欄位不可為 0.");
  press("NavCancel");
  EXPECT_EQ(grid->item(1, 0)->text(), "1001");
  EXPECT_EQ(exchange::ReadHawbPairs(), (Pairs{{1000, 5}, {1001, 6}, {1002, 7}}));

  // A changed row is stored by the post button and by a click on another row.
  grid->item(1, 0)->setText("1011");
  press("NavPost");
  EXPECT_EQ(exchange::ReadHawbPairs(), (Pairs{{1000, 5}, {1002, 7}, {1011, 6}}));
  grid->item(1, 1)->setText("16");
  const QRect other = grid->visualItemRect(grid->item(0, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(exchange::ReadHawbPairs(), (Pairs{{1000, 5}, {1002, 7}, {1011, 16}}));

  // A new row goes again on cancel; one that repeats a row is refused.
  press("NavInsert");
  EXPECT_EQ(grid->rowCount(), 4);
  press("NavCancel");
  EXPECT_EQ(grid->rowCount(), 3);
  press("NavInsert");
  const int added = grid->currentRow();
  grid->setItem(added, 0, new QTableWidgetItem("1000"));
  grid->setItem(added, 1, new QTableWidgetItem("5"));
  shown = ui->Messages().size();
  press("NavPost");
  ASSERT_EQ(ui->Messages().size(), shown + 1);
  EXPECT_EQ(grid->currentRow(), added);
  grid->item(added, 1)->setText("8");
  press("NavPost");
  EXPECT_EQ(exchange::ReadHawbPairs(), (Pairs{{1000, 5}, {1000, 8}, {1002, 7}, {1011, 16}}));

  // Delete asks; only Yes deletes, and the table follows at once.
  for (const int answer : {mrNo, mrYes}) {
    ui->Answer(answer);
    press("NavDelete");
  }
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(exchange::ReadHawbPairs(), (Pairs{{1000, 5}, {1002, 7}, {1011, 16}}));
}

// The start date is checked when the user changed it, and then shown in the
// date format; leaving it untouched says nothing.
TEST_F(LoadHAWBFrmTest, OnlyAChangedStartDateIsChecked) {
  TLoadHAWBFrm form;
  const QString shownFirst = form.HAWBDateEdit->text();
  const std::size_t shown = ui->Messages().size();
  form.HAWBDateEditExit();
  EXPECT_EQ(form.HAWBDateEdit->text(), shownFirst);
  EXPECT_EQ(ui->Messages().size(), shown);
  form.HAWBDateEdit->selectAll();
  QTest::keyClicks(form.HAWBDateEdit, "2026/13/40");
  form.HAWBDateEditExit();
  EXPECT_EQ(ui->Messages().size(), shown + 1);
  form.HAWBDateEdit->selectAll();
  QTest::keyClicks(form.HAWBDateEdit, "2026/12/1");
  form.HAWBDateEditExit();
  EXPECT_EQ(ui->Messages().size(), shown + 1);
  EXPECT_FALSE(form.HAWBDateEdit->isModified());
}

}  // namespace
}  // namespace vyr
