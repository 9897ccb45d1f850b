// The header editor's serial-number and deposit commands and the deposit
// and fee kinds of the //E input windows, over the starter import work.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "editors/StarterWork.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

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
  Query counter;
  counter.SetSQL("Select * from `Company`");
  counter.Open();
  EXPECT_EQ(counter.FieldByName("ASEQ").AsString(), "00100");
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

}  // namespace
}  // namespace vyr
