// The header editor's serial-number and deposit commands, the deposit and
// fee kinds of the //E input windows and a key picked while storing, over
// the starter import work.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "editors/StarterWork.h"
#include "editors/entry/DepositAmounts.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class EditEntryDeclarationCommandsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Company"));
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallEntryInputWindows();
  }
  void TearDown() override {
    InstallHook(&EntryWindowHooks::InputWindow, {});
    InstallHook(&EntryWindowHooks::PickBlockName, {});
    MainDatabaseTest::TearDown();
  }
  // The firm's shared counter of declaration serial numbers.
  static std::string SharedCounter() {
    Query counter;
    counter.SetSQL("Select `ASEQ` from `Company`");
    counter.Open();
    return counter.FieldByName("ASEQ").AsString();
  }
  static void OnNextWindow(const char* name, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [name, act = std::move(act)] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      ASSERT_EQ(window->objectName(), name);
      act(*window);
    });
  }
};

TEST_F(EditEntryDeclarationCommandsTest, TheSerialNumberGoesInAtTheCaretAndTheCounterAdvances) {
  {
    Table company("Company");
    company.Open();
    test::AppendRow(company, {{"BrokerBox", "1234"}, {"AYear", 2026}, {"ASEQ", "00099"}});
  }
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  // The starter form keeps no broker-box entry: one is given.
  const int target = 16010;  // the invoice number, a plain text entry
  Global.Roles.EY[83] = 16083;
  WriteWorkEntryField(16083, "1234");
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(target, false, true));
  form.ShowEntry();
  QAction* serial = form.findChild<QAction*>("GetAppSEQNo");
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(serial->shortcut(), QKeySequence(QStringLiteral("Alt+R")));
  serial->trigger();
  EXPECT_NE(Big5FromQt(form.findChild<QWidget*>("DataMemo")->property("plainText").toString()).find("00099"),
            std::string::npos);
  form.Editor().LeaveAndFlushEntry();
  EXPECT_NE(ReadWorkEntryField(target).find("00099"), std::string::npos);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(SharedCounter(), "00100");
  form.Editor().ClosingConfirmed = true;
  form.close();
}

// A read-only file cannot keep a number: the entry is greyed, the command
// refuses, and the firm's counter keeps the number for a file that can.
TEST_F(EditEntryDeclarationCommandsTest, AReadOnlyFileDrawsNoSerialNumber) {
  {
    Table company("Company");
    company.Open();
    test::AppendRow(company, {{"BrokerBox", "1234"}, {"AYear", 2026}, {"ASEQ", "00099"}});
  }
  Global.Roles.EY[83] = 16083;
  WriteWorkEntryField(16083, "1234");
  Global.DataFileReadOnly = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  ASSERT_TRUE(form.Editor().JumpToEntryNo(16010, false, true));
  form.ShowEntry();
  QAction* serial = form.findChild<QAction*>("GetAppSEQNo");
  ASSERT_NE(serial, nullptr);
  EXPECT_FALSE(serial->isEnabled());
  form.GetAppSEQNoClick();
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "資料檔是唯讀的，不能取得報單序號 !");
  form.Editor().LeaveAndFlushEntry();
  EXPECT_EQ(ReadWorkEntryField(16010).find("00099"), std::string::npos);
  EXPECT_EQ(SharedCounter(), "00099");
  form.Editor().ClosingConfirmed = true;
  form.close();
}

TEST_F(EditEntryDeclarationCommandsTest, TheDepositAndFeeKindsOpenTheirOwnWindows) {
  std::vector<std::string> lines{"kept"}, values;
  EntryWindowRequest deposit;
  deposit.Form = "TSetDepositFrm";
  deposit.PassesLines = false;
  OnNextWindow("SetDepositFrm", [](QWidget& window) { window.findChild<QPushButton*>("OKBtn")->click(); });
  EXPECT_EQ(InstalledEntryWindowHooks().InputWindow(deposit, lines, values), kWindowOk);
  EXPECT_EQ(ReadWorkEntryField(10071), "N");

  EntryWindowRequest fees;
  fees.Form = "TExtraValueFrm";
  fees.ReturnShown = true;
  OnNextWindow("ExtraValueFrm", [](QWidget& window) {
    EXPECT_TRUE(window.findChild<QPushButton*>("ReturnBtn")->isVisible());
    window.findChild<QPushButton*>("ReturnBtn")->click();
  });
  lines = {"+ freight" + std::string(24, ' ') + "10"};
  EXPECT_EQ(InstalledEntryWindowHooks().InputWindow(fees, lines, values), kWindowYes);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 9), "+ FREIGHT");
}

// An entry whose formula opens the deposit window shows what the window
// wrote into it, and leaving the entry keeps that amount.
TEST_F(EditEntryDeclarationCommandsTest, LeavingADepositEntryKeepsTheWindowsAmount) {
  constexpr int duty = 16010;  // a plain entry of the starter form, made the import duty
  Global.Roles.EY[69] = duty;
  WriteWorkEntryField(duty, "100");
  {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    if (dictionary.Locate("EntryNo", {duty})) {
      dictionary.Edit();
    } else {
      dictionary.Append();
      dictionary.FieldByName("EntryNo").SetAsInteger(duty);
    }
    dictionary.FieldByName("FormularMode").SetAsString("E");
    dictionary.FieldByName("Formular").SetAsString("//E<進口押款金額>"_b5);
    dictionary.Post();
  }
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  // The user reaches the entry from the one before it with Tab.
  const auto& rows = form.Editor().Entries;
  const auto at =
      std::find_if(rows.begin(), rows.end(), [](const EntryListRow& row) { return row.EntryNo == duty; });
  ASSERT_TRUE(at != rows.end() && at != rows.begin());
  ASSERT_TRUE(form.Editor().JumpToEntryNo(std::prev(at)->EntryNo, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  int shown = 0;
  OnNextWindow("SetDepositFrm", [&shown](QWidget& window) {
    ++shown;
    window.findChild<QLineEdit*>("EY69Edit")->setText("5000");
    window.findChild<QPushButton*>("OKBtn")->click();
  });
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(shown, 1);
  // OK goes on to the next entry; the amount stays where the window put it.
  EXPECT_NE(form.Editor().CurrentEntryNo, duty);
  EXPECT_EQ(DepositTextNumber(ReadWorkEntryField(duty)), 5000);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(DepositTextNumber(ReadWorkEntryField(duty)), 5000);
  form.Editor().ClosingConfirmed = true;
  form.close();
}

// A partial key typed and stored opens the search; the key picked there is
// what the entry keeps, and the row fills the other entry.
TEST_F(EditEntryDeclarationCommandsTest, AKeyPickedWhileStoringIsWhatTheEntryKeeps) {
  TableDef firms;
  firms.Name = "FIRMS";
  firms.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
  db->CreateTable(firms);
  {
    Table table("FIRMS");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"}, {"CName", "Acme"}});
    test::AppendRow(table, {{"Code", "ACMF"}, {"CName", "Acmf"}});
  }
  const int firm = 16010;  // a plain entry of the starter form
  const int name = 16083;
  {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    if (dictionary.Locate("EntryNo", {firm})) {
      dictionary.Edit();
    } else {
      dictionary.Append();
      dictionary.FieldByName("EntryNo").SetAsInteger(firm);
    }
    dictionary.FieldByName("LookupMode").SetAsString("X");
    dictionary.FieldByName("LookupTable").SetAsString("FIRMS");
    dictionary.FieldByName("LookupField").SetAsString("Code");
    dictionary.FieldByName("ListField1").SetAsString("CName");
    dictionary.FieldByName("ListEntryNo1").SetAsInteger(name);
    dictionary.Post();
  }
  Global.Settings.Switches["EntryLookupTableAutoFind"] = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  test::ScopedHooks hooks;
  std::string searched;
  hooks.Install(&EntryLookupHooks::PickLookupRow, [&searched](const LookupDefinition&, LookupPick& pick) {
    searched = pick.Key;
    pick.Key = "ACME";
    return true;
  });
  ASSERT_TRUE(form.Editor().JumpToEntryNo(firm, false, true));
  form.ShowEntry();
  auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  memo->selectAll();
  QTest::keyClicks(memo, "AC");
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(searched, "AC");
  EXPECT_EQ(TextToLines(ReadWorkEntryField(firm)), std::vector<std::string>{"ACME"});
  EXPECT_EQ(TextToLines(ReadWorkEntryField(name)), std::vector<std::string>{"Acme"});
  form.Editor().ClosingConfirmed = true;
  form.close();
}

}  // namespace
}  // namespace vyr
