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
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "common/DialogFilters.h"
#include "common/OpenDialog.h"
#include "common/db/TableCopies.h"
#include "common/tables/CustomsCodeTables.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/permits/PermitApplications.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {
namespace {

using namespace literals;

// Drives the real window while it runs modally. A test queues its clicks and checks first, then
// makes the call that opens the window; that call blocks until the queued steps close it, and the
// results are checked afterwards.
class TWApplicationFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    InstallEntryInputWindows();
  }
  void TearDown() override {
    // Empties the hook set in SetUp before the base fixture goes down, so a later test does not
    // open real windows through it.
    InstallHook(&EntryWindowHooks::InputWindow, {});
    FormulaFixture::TearDown();
  }
  // The zero timer fires once the modal window's event loop runs, so this must be called before
  // the window is opened. The steps may capture the test's locals by reference because the
  // blocking call keeps them alive. They must end by closing the window, or the test hangs. A
  // failed assertion inside returns from the timer's function only.
  static void OnNextWindow(std::function<void(TTWApplicationFrm&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      auto* window = qobject_cast<TTWApplicationFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      act(*window);
    });
  }
  // Relies on the naming rule that a field's box is called after the field with DBEdit added. An
  // unknown field gives null.
  static QLineEdit* Edit(QWidget& window, const char* field) {
    return window.findChild<QLineEdit*>(QString(field) + "DBEdit");
  }
};

TEST_F(TWApplicationFrmTest, TheEntryOpensTheWindowAndOkWritesTheApplicationsBack) {
  // Starts at -1 so that a window that never opened cannot pass for one that opened with an empty
  // list.
  int shownRows = -1;
  OnNextWindow([&](TTWApplicationFrm& window) {
    shownRows = window.findChild<QTableWidget*>("DX5105DBGrid")->rowCount();
    // NX301 is entered last and is therefore the current application in the checks and the export
    // below.
    for (const char* kind : {"NX601", "NX301"}) {
      window.findChild<QWidget*>("DX5105DBNavigator")->findChild<QToolButton*>("NavInsert")->click();
      Edit(window, "MsgID")->setText(QString("SW") + kind);
      Edit(window, "AgencyID")->setText("CD");
      window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText(kind);
      // Setting the text from code does not emit the combo box's activated signal, so the handler
      // for a user's choice is called directly.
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
  // Evaluating the entry opens the window and returns the lines only after OK has closed it.
  const std::vector<std::string> lines = Eval("//E<單一窗口簽審資料>"_b5);
  EXPECT_EQ(shownRows, 0);
  ASSERT_FALSE(lines.empty());
  const std::string stored = Data(21036);
  EXPECT_NE(stored.find("SWNX601"), std::string::npos) << stored;
  // Export handed over the current application, NX301, and not the whole list: its number is in
  // 15502, while 15274 still reads as missing.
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
  // SWNX301 comes first although it was entered second, so the reopened list stands in the order
  // of the numbers. The typed "1-3, 5 ,7-8" has lost its blanks on the way.
  EXPECT_EQ(shown, (std::vector<std::string>{"SWNX301 CI 1-3,5,7-8", "SWNX601 CD 1-3,5,7-8"}));
  EXPECT_EQ(again, lines);
}

TEST_F(TWApplicationFrmTest, LeavingWithChangesAsksAndDeletingAnApplicationTakesItsDetails) {
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    // The first application needs its number before the second is inserted, because two without a
    // number would collide.
    window.InsertApplication();
    Edit(window, "MsgID")->setText("SW1");
    window.findChild<QLineEdit*>("ItemNoEdit")->setText("4");
    window.InsertApplication();
    // Answers are queued ahead of the call that asks, here and below. The newly inserted
    // application is the current one, so the deletion takes it and SW1 stays.
    ui->Answer(mrYes);  // 確定要刪除這筆資料嗎 ?
    window.DeleteApplication();
    EXPECT_EQ(window.Applications().size(), 1u);
    ui->Answer(mrNo);  // not leaving yet
    window.ExitBtnClick();
    EXPECT_TRUE(window.isVisible());
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  // Giving up changes returns mrNo, whereas leaving an unchanged window returns kWindowCancel.
  // Neither the lines nor the stored entry may have been written.
  EXPECT_EQ(RunTWApplicationWindow(lines), mrNo);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Data(21036), "<none>");
}

// Each list has the eight buttons: post takes what was typed, cancel puts
// it back, and a new document row that is cancelled goes again.
TEST_F(TWApplicationFrmTest, TheNavigatorsPostAndCancelTheRowBeingEdited) {
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    QWidget* applications = window.findChild<QWidget*>("DX5105DBNavigator");
    EXPECT_EQ(applications->findChildren<QToolButton*>().size(), 8u);
    applications->findChild<QToolButton*>("NavInsert")->click();
    Edit(window, "MsgID")->setText("SW1");
    applications->findChild<QToolButton*>("NavPost")->click();
    // Posting carries the typed number from the box into the list row; until then the two may
    // differ.
    EXPECT_EQ(window.findChild<QTableWidget*>("DX5105DBGrid")->item(0, 0)->text(), "SW1");
    Edit(window, "MsgID")->setText("SW2");
    applications->findChild<QToolButton*>("NavCancel")->click();
    // SW2 was typed but never posted, so cancelling returns to the last posted value, SW1.
    EXPECT_EQ(Edit(window, "MsgID")->text(), "SW1");
    QWidget* documents = window.findChild<QWidget*>("AdditionalDOCDBNavigator");
    EXPECT_EQ(documents->findChildren<QToolButton*>().size(), 8u);
    auto* grid = window.findChild<QTableWidget*>("AdditionalDOCDBGrid");
    documents->findChild<QToolButton*>("NavInsert")->click();
    EXPECT_EQ(grid->rowCount(), 1);
    documents->findChild<QToolButton*>("NavCancel")->click();
    // Unlike the application above, this row was never posted, so there is no earlier state to
    // return to and the row itself disappears.
    EXPECT_EQ(grid->rowCount(), 0);
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), mrNo);
}

// The appointment date is a date: a text that is none is refused with the
// text named, stays in its box, and keeps OK and the list from going on.
TEST_F(TWApplicationFrmTest, AnAppointmentDateThatIsNoDateIsRefusedAndKept) {
  std::vector<std::string> lines;
  std::vector<std::string> shown;
  bool stayed = false;
  OnNextWindow([&](TTWApplicationFrm& window) {
    QWidget* applications = window.findChild<QWidget*>("DX5105DBNavigator");
    applications->findChild<QToolButton*>("NavInsert")->click();
    Edit(window, "MsgID")->setText("SW1");
    // The order matters: two refused texts come first, so the valid date also shows that the row
    // can be corrected and posted after a refusal. February 2026 has 28 days, which makes
    // 2026/02/30 well formed but no date.
    for (const char* typed : {"2026/02/30", "next week", "2026/02/28"}) {
      // The date box is on page 2, and a refusal turns back to page 0, so each round has to bring
      // its page up again before typing.
      window.findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
      // Selecting everything first makes the typed text replace the refused one instead of being
      // added to it.
      QTest::keyClick(Edit(window, "AppointDate"), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(Edit(window, "AppointDate"), typed);
      const std::size_t before = ui->Messages().size();
      applications->findChild<QToolButton*>("NavPost")->click();
      // A round without a new message was accepted and is recorded as an empty text, which keeps
      // the three results in step with the three inputs.
      shown.push_back(ui->Messages().size() == before ? "" : ui->Messages().back().Text);
      if (ui->Messages().size() == before) continue;
      EXPECT_EQ(Edit(window, "AppointDate")->text(), QString::fromUtf8(typed));
      EXPECT_EQ(window.findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
      // OK has to post the row as well, so it meets the same refused date and must not close the
      // window.
      window.findChild<QPushButton*>("OkBtn")->click();
      stayed = window.isVisible();
    }
    EXPECT_EQ(window.findChild<QTableWidget*>("DX5105DBGrid")->item(0, 3)->text(), "2026/02/28");
    window.findChild<QPushButton*>("OkBtn")->click();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), mrYes);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(shown, (std::vector<std::string>{"2026/02/30 日期錯誤 !", "next week 日期錯誤 !", ""}));
  std::vector<PermitApplication> read;
  std::vector<int> unread;
  std::string error;
  ASSERT_TRUE(PermitApplicationsFromLines(Global.WorkDataPath, lines, read, unread, error)) << error;
  ASSERT_EQ(read.size(), 1u);
  // The value must come back from the lines as a date, not as the text shown in the box.
  EXPECT_EQ(read[0].Fields.at("AppointDate").AsDateTime(), EncodeDate(2026, 2, 28));
}

// The work tables' keys: a second application without a number, a number
// used twice, a document ID or a consent number repeated and a registration
// state that comes back after another are refused with the key violation,
// and the step stops there.
TEST_F(TWApplicationFrmTest, RepeatedKeysAreRefusedWhereTheyArePosted) {
  std::vector<std::string> lines;
  std::vector<std::string> shown;
  OnNextWindow([&](TTWApplicationFrm& window) {
    QWidget* applications = window.findChild<QWidget*>("DX5105DBNavigator");
    applications->findChild<QToolButton*>("NavInsert")->click();
    // The first application still has no number, so posting it to make room for this one is
    // refused and the list stays at one.
    applications->findChild<QToolButton*>("NavInsert")->click();
    EXPECT_EQ(window.Applications().size(), 1u) << "a second application without a number";
    Edit(window, "MsgID")->setText("SW1");
    // Inserting posts the row being edited, so SW1 is now stored and the next application can be
    // added.
    applications->findChild<QToolButton*>("NavInsert")->click();
    Edit(window, "MsgID")->setText("SW1");
    applications->findChild<QToolButton*>("NavPost")->click();
    // The typed SW1 was refused and is not in the stored application, which still has its empty
    // number. A free number must be typed before the detail lists can be tried.
    EXPECT_EQ(window.Applications()[1].Text("MsgID"), "") << "the number is in use";
    Edit(window, "MsgID")->setText("SW2");
    const struct {
      const char* Grid;
      const char* Navigator;
      // The last key of each list is the repeat, so the earlier inserts post cleanly and only
      // NavPost fails. For the marks, A, empty, A is still one run of the same state; B ends it,
      // and the final A is refused. GroupPermitMarks would join that A to its old group, so the
      // window is stricter here.
      std::vector<const char*> Keys;
    } lists[] = {{"AdditionalDOCDBGrid", "AdditionalDOCDBNavigator", {"D1", "D2", "D1"}},
                 {"DX5105EMKGrid", "DX5105EDBNavigator", {"C1", "C1"}},
                 {"ExaminationMKGrid", "ExaminationDBNavigator", {"A", "", "A", "B", "A"}}};
    for (const auto& list : lists) {
      auto* grid = window.findChild<QTableWidget*>(list.Grid);
      QWidget* navigator = window.findChild<QWidget*>(list.Navigator);
      for (const char* key : list.Keys) {
        navigator->findChild<QToolButton*>("NavInsert")->click();
        // The insert makes its new row current, so currentRow is the row to fill. The second
        // column gets a value too, leaving the key as what differs between rows.
        grid->setItem(grid->currentRow(), 0, new QTableWidgetItem(key));
        grid->setItem(grid->currentRow(), 1, new QTableWidgetItem("1"));
      }
      const std::size_t before = ui->Messages().size();
      navigator->findChild<QToolButton*>("NavPost")->click();
      shown.push_back(ui->Messages().size() == before ? "" : ui->Messages().back().Text);
      // The refused row stays being edited: OK stops too.
      window.findChild<QPushButton*>("OkBtn")->click();
      EXPECT_TRUE(window.isVisible()) << list.Grid;
      ui->Answer(mrYes);  // 確定要刪除這筆資料嗎 ?
      // Deleting the refused row ends its editing; otherwise it would still block the steps for
      // the next list.
      navigator->findChild<QToolButton*>("NavDelete")->click();
    }
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), mrNo);
  // The message ends with the table whose key was violated: DX5105A for documents, DX5105E for
  // consents and DX5105C for marks.
  EXPECT_EQ(shown, (std::vector<std::string>{"Key violation.\r\nDX5105A", "Key violation.\r\nDX5105E",
                                             "Key violation.\r\nDX5105C"}));
  EXPECT_EQ(Data(21036), "<none>");
}

// OK numbers the line items ascending in one pass: line items 5 and 3 in
// that order with the list 3, 5 number item 5 only.
TEST_F(TWApplicationFrmTest, OkNumbersTheItemsStandingInAscendingOrder) {
  // The fixture's table is replaced by one that has the item number column and the two columns the
  // numbering of NX301 writes, F192 and F281.
  DeleteParadoxTable(Global.WorkDataPath + "Item.DB");
  TableDef def;
  def.Name = "Item";
  def.Field("F1", FieldKind::String, 8)
      .Field("F192", FieldKind::String, 4)
      .Field("F281", FieldKind::String, 14);
  test::CreateWorkTable(Global.WorkDataPath, def);
  ItemRow("5", {});
  ItemRow("3", {});
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    Edit(window, "MsgID")->setText("SW1");
    Edit(window, "PermitID")->setText("P1");
    window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText("NX301");
    window.findChild<QLineEdit*>("ItemNoEdit")->setText("3,5");
    window.findChild<QPushButton*>("OkBtn")->click();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), kWindowYes);
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::string rows;
  for (item.First(); !item.Eof(); item.Next())
    rows += item.FieldByName("F1").AsString() + "," + item.FieldByName("F192").AsString() + "," +
            item.FieldByName("F281").AsString() + ";";
  // Row 5 comes first and matches the 5 in the list, so it gets number 1, right-aligned in the
  // four characters of F192, and the permit P1. The 3 was passed over by then, so row 3 stays
  // empty.
  EXPECT_EQ(rows, "5,   1,P1;3,,;");
}

TEST_F(TWApplicationFrmTest, PrintOpensThePrintDialogOnACopyHoldingTheCoveredItems) {
  DeleteParadoxTable(Global.WorkDataPath + "Item.DB");
  TableDef def;
  def.Name = "Item";
  // FA is needed to mark the items the application does not cover; without that column the print
  // is refused.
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
    // The numbers are given out in the order typed: item 1 prints as 2.
    window.findChild<QLineEdit*>("ItemNoEdit")->setText("2,1");
    // Takes the place of the print dialog. It runs while Global.WorkDataPath points at the copy,
    // so the table and the entry read here are the copy's.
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
  // Rows keep their place in the table and only their numbers change, so item 1, printed as 2,
  // still comes first. The total is 4 + 6 = 10.
  EXPECT_EQ(printedItems, "   2;   1;");
  EXPECT_EQ(printedTotal, "10");
  // The total was written to the copy alone, and after the print the program reads the real work
  // folder again, where both items are still present.
  EXPECT_EQ(Data(21234), "<none>");
  Table item("Item", Global.WorkDataPath);
  item.Open();
  EXPECT_EQ(item.RecordCount(), 2);
}

// Lines the window cannot read are named, and the window then only shows
// what it read: OK would write the entry back without them. Lines it cannot
// read at all keep it from opening.
TEST_F(TWApplicationFrmTest, LinesThatCannotBeReadAreNamedAndNeverWrittenOver) {
  PermitApplication application;
  application.Set("MsgID", "SW1");
  application.Set("eTradeType", "NX601");
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(PermitApplicationsToLines(Global.WorkDataPath, {application}, lines, error)) << error;
  // A line outside any application at the start and an application that is never closed at the end
  // put one readable application between two faults.
  lines.insert(lines.begin(), "<tw_Name>STRAY CO</tw_Name>");
  lines.push_back("<tw_Application>");
  lines.push_back("    <tw_FunctionalReferenceID>SW2</tw_FunctionalReferenceID>");
  const std::vector<std::string> entry = lines;
  std::size_t shown = 0;
  // Begins as true so that the check after the window closes proves the button was really found
  // disabled.
  bool okEnabled = true;
  OnNextWindow([&](TTWApplicationFrm& window) {
    shown = window.Applications().size();
    okEnabled = window.findChild<QPushButton*>("OkBtn")->isEnabled();
    // The handler is called directly because clicking a disabled button does nothing: OK itself
    // must refuse to write as well. No answer is queued for the exit, since nothing was changed
    // and nothing is asked.
    window.OkBtnClick();
    window.ExitBtnClick();
  });
  EXPECT_EQ(RunTWApplicationWindow(lines), kWindowCancel);
  EXPECT_EQ(shown, 1u);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(lines, entry);
  EXPECT_EQ(Data(21036), "<none>");
  ASSERT_FALSE(ui->Texts().empty());
  const std::string warning = ui->Texts().front();
  EXPECT_NE(warning.find("第 1 行：<tw_Name>STRAY CO</tw_Name>"), std::string::npos) << warning;
  // Line numbers in the warning count from 1, so the size of the list is the number of its last
  // line, where the open application ends.
  EXPECT_NE(warning.find("第 " + std::to_string(entry.size()) + " 行"), std::string::npos) << warning;

  // The work folder gone: the reason is said and no empty window opens.
  Global.WorkDataPath = Folder() + "gone/";
  // No steps are queued for this call. A window that opened after all would wait forever, so the
  // call returning is part of the check.
  EXPECT_EQ(RunTWApplicationWindow(lines), kWindowCancel);
  EXPECT_EQ(ui->Texts().back().rfind("簽審資料無法讀取 !", 0), 0u) << ui->Texts().back();
  EXPECT_EQ(lines, entry);
}

TEST_F(TWApplicationFrmTest, PickersOfferTheCodeTableOfTheFieldNarrowedByTheKind) {
  std::vector<std::string> lines;
  std::vector<std::string> asked;
  std::string fileType;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText("NX201_01");
    // Takes the place of the code picker and answers C1, C2 and so on by call, so the code found
    // in a field tells which request filled it.
    window.PickCodeHook = [&](const TTWApplicationFrm::CodePick& pick, std::string& code) {
      std::string hidden;
      for (const std::string& field : pick.HiddenFields) hidden += "-" + field;
      asked.push_back(pick.Table + " " + pick.FilterField + "=" + pick.FilterValue + hidden);
      code = "C" + std::to_string(asked.size());
      return true;
    };
    InstallOpenDialog([&](const OpenDialogRequest& request) {
      fileType =
          SplitDialogFilter(request.Filter).at(static_cast<std::size_t>(request.FilterIndex - 1)).Description;
      return OpenDialogAnswer("/scans/b.jpg");
    });
    for (const char* button : {"PurposeCodeSBtn", "DeclTypeSBtn", "PaymentSBtn"})
      window.findChild<QPushButton*>(button)->click();
    for (const char* navigator : {"AdditionalDOCDBNavigator", "ExaminationDBNavigator"})
      window.findChild<QWidget*>(navigator)->findChild<QToolButton*>("NavInsert")->click();
    auto* documents = window.findChild<QTableWidget*>("AdditionalDOCDBGrid");
    // The format in column 2 decides which file type the dialog offers first when column 3 is
    // picked: jpg leads to the JPG filter.
    documents->setItem(0, 2, new QTableWidgetItem("jpg"));
    // Columns 5, 4 and 6 make requests four to six. Column 0 opens no picker, which is why the
    // mark cell below receives C7 and not C8.
    for (int column : {5, 4, 6, 0}) window.DocumentCellPicked(0, column);
    window.DocumentCellPicked(0, 3);
    window.MarkCellPicked(0, 0);
    EXPECT_EQ(Edit(window, "PurposeCode")->text(), "C1");
    EXPECT_EQ(Edit(window, "DeclType")->text(), "C2");
    EXPECT_EQ(documents->item(0, 5)->text(), "C4");
    EXPECT_EQ(documents->item(0, 3)->text(), "/scans/b.jpg");
    EXPECT_EQ(window.findChild<QTableWidget*>("ExaminationMKGrid")->item(0, 0)->text(), "C7");
    // Another kind narrows the document types by its own code.
    window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText("NX301_AX");
    window.DocumentCellPicked(0, 5);
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  RunTWApplicationWindow(lines);
  // The installed dialog refers to this test's fileType, so it must be removed before that
  // variable goes away.
  InstallOpenDialog(nullptr);
  // NX201_01 narrows the declaration type and payment by NX201 but leaves the filter value of the
  // document types empty; NX301_AX narrows them by NX3AX. The purpose, asked for first, has no
  // filter at all.
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "VYR117 =", "VYR111 Type=NX201", "VYR116 Type=NX201", "VYR101 Type=-ID-SEQ",
                       "VYR101N =", "VYR47 =", "VYR103 =", "VYR101 Type=NX3AX-ID-SEQ"}));
  EXPECT_EQ(fileType, "JPG 檔 [*.jpg]"_b5);
}

TEST_F(TWApplicationFrmTest, TheCodePickerShowsOnlyTheKindsRowsOfTheCodeTable) {
  CreateMissingCustomsCodeTables(*FindDatabase(Global.DatabasePath));
  Table codes("VYR111", Global.DatabasePath);
  codes.Open();
  // One row for another kind and one for NX201, the code type of NX201_07, so a picker without the
  // filter would offer two.
  test::AppendRow(codes, {{"Code", "A1"}, {"Type", "NX301"}});
  test::AppendRow(codes, {{"Code", "B2"}, {"Type", "NX201"}});
  std::vector<std::string> lines;
  int offered = -1;
  std::string chosen;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    window.findChild<QComboBox*>("eTradeTypeDBCBox")->setCurrentText("NX201_07");
    // The picker is a second modal window inside the first. Its steps must be queued before the
    // click, which does not return until the picker closes.
    QTimer::singleShot(0, [&] {
      auto* picker = qobject_cast<TDBaseAddFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(picker, nullptr);
      offered = picker->DataTable().RecordCount();
      // Accepts the row the picker stands on; with a single row offered that can only be B2.
      picker->OKSBtnClick();
    });
    window.findChild<QPushButton*>("DeclTypeSBtn")->click();
    chosen = Big5FromQt(Edit(window, "DeclType")->text());
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  RunTWApplicationWindow(lines);
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(chosen, "B2");
}

// Leaving the agency box switches the kind only when the agency changed;
// the document's format is picked from PDF, JPG and GIF.
TEST_F(TWApplicationFrmTest, OnlyAChangedAgencySwitchesTheKindAndFormatsArePicked) {
  std::vector<std::string> kinds;
  QStringList formats;
  std::vector<std::string> lines;
  OnNextWindow([&](TTWApplicationFrm& window) {
    window.InsertApplication();
    auto* kind = window.findChild<QComboBox*>("eTradeTypeDBCBox");
    kind->setCurrentText("NX5105");
    QLineEdit* agency = Edit(window, "AgencyID");
    agency->setText("FT");
    // The box can take the focus only in an active window, and an offscreen run does not activate
    // one by itself.
    QApplication::setActiveWindow(&window);
    agency->setFocus();
    EXPECT_TRUE(agency->hasFocus());
    // The signal is sent by hand while the box keeps the focus. FT was in place before the focus
    // came, so the agency counts as unchanged and the kind stays NX5105.
    emit agency->editingFinished();
    kinds.push_back(Big5FromQt(kind->currentText()));
    agency->clear();
    // Typed key by key after the focus, so this is a user's change: FT has become CI, and leaving
    // the box now switches the kind to NX301.
    QTest::keyClicks(agency, "CI");
    emit agency->editingFinished();
    kinds.push_back(Big5FromQt(kind->currentText()));

    window.findChild<QWidget*>("AdditionalDOCDBNavigator")->findChild<QToolButton*>("NavInsert")->click();
    auto* documents = window.findChild<QTableWidget*>("AdditionalDOCDBGrid");
    documents->setCurrentCell(0, 2);
    documents->edit(documents->currentIndex());
    // If no pick list opens for the cell, formats stays empty and the comparison at the end fails,
    // so the missing box needs no check of its own.
    if (auto* box = documents->findChild<QComboBox*>("FormatPickList"))
      for (int i = 0; i < box->count(); ++i) formats << box->itemText(i);
    ui->Answer(mrYes);
    window.ExitBtnClick();
  });
  RunTWApplicationWindow(lines);
  EXPECT_EQ(kinds, (std::vector<std::string>{"NX5105", "NX301"}));
  EXPECT_EQ(formats, (QStringList{"PDF", "JPG", "GIF"}));
}

}  // namespace
}  // namespace vyr
