// The permit window offscreen, opened by the header entry "單一窗口簽審資料"
// through the installed input windows.
#include "editors/entry/dialogs/permits/ui/TWApplicationFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include "common/db/TableCopies.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class TWApplicationFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    InstallEntryInputWindows();
  }
  void TearDown() override {
    InstallHook(&EntryWindowHooks::InputWindow, {});
    FormulaFixture::TearDown();
  }
  static void OnNextWindow(std::function<void(TTWApplicationFrm&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      auto* window = qobject_cast<TTWApplicationFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      act(*window);
    });
  }
  static QLineEdit* Edit(QWidget& window, const char* field) {
    return window.findChild<QLineEdit*>(QString(field) + "DBEdit");
  }
};

TEST_F(TWApplicationFrmTest, TheEntryOpensTheWindowAndOkWritesTheApplicationsBack) {
  int shownRows = -1;
  OnNextWindow([&](TTWApplicationFrm& window) {
    shownRows = window.findChild<QTableWidget*>("DX5105DBGrid")->rowCount();
    for (const char* kind : {"NX601", "NX301"}) {
      window.findChild<QPushButton*>("InsertApplicationBtn")->click();
      Edit(window, "MsgID")->setText(QString("SW") + kind);
      Edit(window, "AgencyID")->setText("CD");
      window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText(kind);
      window.eTradeTypeDBCBoxClick(true);
      window.findChild<QLineEdit*>("ItemNoEdit")->setText("1-3, 5 ,7-8");
    }
    // NX301 hides the wine page and disables the agent's name; CI replaces CD.
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    EXPECT_FALSE(pages->isTabVisible(5));
    EXPECT_FALSE(Edit(window, "AgentName")->isEnabled());
    EXPECT_EQ(Edit(window, "AgencyID")->text(), "CI");
    EXPECT_EQ(window.findChild<QLabel*>("PaymentLabel")->styleSheet(), "color: red");
    // 匯出 hands the current application to the header entries of its kind.
    window.findChild<QPushButton*>("ExportBtn")->click();
    window.findChild<QPushButton*>("OkBtn")->click();
  });
  const std::vector<std::string> lines = Eval("//E<單一窗口簽審資料>"_b5);
  EXPECT_EQ(shownRows, 0);
  ASSERT_FALSE(lines.empty());
  const std::string stored = Data(21036);
  EXPECT_NE(stored.find("SWNX601"), std::string::npos) << stored;
  EXPECT_EQ(Data(15502), "SWNX301");
  EXPECT_EQ(Data(15274), "<none>");

  // Opened again on those lines: both applications, NX601 keeping its CD.
  std::vector<std::string> again = lines;
  std::vector<std::string> shown;
  OnNextWindow([&](TTWApplicationFrm& window) {
    for (const PermitApplication& application : window.Applications())
      shown.push_back(application.Text("MsgID") + " " + application.Text("AgencyID") + " " +
                      PermitItemNumbersText(application.Items));
    window.findChild<QPushButton*>("ExitBtn")->click();
  });
  EXPECT_EQ(RunTWApplicationWindow(again), kWindowCancel);
  EXPECT_EQ(shown, (std::vector<std::string>{"SWNX301 CI 1-3,5,7-8", "SWNX601 CD 1-3,5,7-8"}));
  EXPECT_EQ(again, lines);
}

TEST_F(TWApplicationFrmTest, LeavingWithChangesAsksAndDeletingAnApplicationTakesItsDetails) {
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    Edit(window, "MsgID")->setText("SW1");
    window.findChild<QLineEdit*>("ItemNoEdit")->setText("4");
    window.InsertApplication();
    ui->Answer(mrYes);  // 確定要刪除這筆資料嗎 ?
    window.DeleteApplication();
    EXPECT_EQ(window.Applications().size(), 1u);
    ui->Answer(mrNo);  // not leaving yet
    window.ExitBtnClick();
    EXPECT_TRUE(window.isVisible());
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), mrNo);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Data(21036), "<none>");
}

TEST_F(TWApplicationFrmTest, PrintOpensThePrintDialogOnACopyHoldingTheCoveredItems) {
  DeleteParadoxTable(Global.WorkDataPath + "Item.DB");
  TableDef def;
  def.Name = "Item";
  def.Field("F1", FieldKind::String, 8).Field("F45", FieldKind::String, 20).Field("FA", FieldKind::Boolean);
  test::CreateWorkTable(Global.WorkDataPath, def);
  ItemRow("1", {{"F45", "4"}});
  ItemRow("2", {{"F45", "6"}});
  Global.WorkRootPath = Folder() + "Root/";
  std::string printedKind, printedItems, printedTotal;
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    Edit(window, "MsgID")->setText("SW1");
    window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText("NX301");
    window.findChild<QLineEdit*>("ItemNoEdit")->setText("2");
    window.PrintCopyHook = [&](const std::string& kind) {
      printedKind = kind;
      Table item("Item", Global.WorkDataPath);
      item.Open();
      for (item.First(); !item.Eof(); item.Next()) printedItems += item.FieldByName("F1").AsString() + ";";
      printedTotal = Data(21234);
    };
    auto* print = window.findChild<QPushButton*>("PrintBtn");
    EXPECT_TRUE(print->isEnabled());
    print->click();
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  RunTWApplicationWindow(lines);
  EXPECT_EQ(printedKind, "NX301");
  EXPECT_EQ(printedItems, "   2;");
  EXPECT_EQ(printedTotal, "6");
  EXPECT_EQ(Data(21234), "<none>");
  Table item("Item", Global.WorkDataPath);
  item.Open();
  EXPECT_EQ(item.RecordCount(), 2);
}

}  // namespace
}  // namespace vyr
