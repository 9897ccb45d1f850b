// The sender window turns from its kinds to its result list when a check or
// send begins and back when the list is closed; while the run goes on the
// checks' progress shows in the window's label and messages still reach the
// user through the installed port.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"

namespace vyr::test {
namespace {

class SenderPanelsTest : public SendFixture {
 protected:
  void SetUp() override {
    // Saved first: a skipped half puts back what it found too.
    if (const DXMessageHandlers* real = FindDXMessageHandlers("NX301")) realNX301 = *real;
    SendFixture::SetUp();
    if (IsSkipped()) return;
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    Global.WorkDataPath = context.WorkFolder;
    Global.OpenDataPath = context.DataFilePath;
    Global.DataIEType = "I";
    hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.24.01"); });
    hooks.Install(&DXSendHooks::ReadAccount,
                  [](const std::string&, DXAccount&, std::string&) { return false; });
    ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "3"));
  }
  void TearDown() override {
    InstallDXMessageHandlers("NX301", realNX301);
    SendFixture::TearDown();
  }
  // What the window showed at a moment of the run.
  struct Seen {
    bool MainPanel = true, ErrorPanel = false, Buttons = true;
    std::string Label;
  };
  Seen Look(QWidget& form) {
    Seen seen;
    seen.MainPanel = form.findChild<QWidget*>("MainPanel")->isVisibleTo(&form);
    seen.ErrorPanel = form.findChild<QWidget*>("ErrorPanel")->isVisibleTo(&form);
    seen.Buttons = form.findChild<QPushButton*>("SenderBtn")->isVisibleTo(&form) &&
                   form.findChild<QPushButton*>("LogicalCheckBtn")->isVisibleTo(&form) &&
                   form.findChild<QPushButton*>("ExitBtn")->isVisibleTo(&form);
    seen.Label = form.findChild<QLabel*>("RecordLabel")->text().toStdString();
    return seen;
  }
  DXMessageHandlers realNX301;
};

TEST_P(SenderPanelsTest, ChecksAndSendsTurnToTheResultListWithTheirProgressInTheLabel) {
  TDXSenderFrm form(nullptr, 3, true);
  Seen during;
  InstallDXMessageHandlers("NX301",
                           {[&form, &during, this](const std::string&, std::vector<std::string>& lines) {
                              ShowCheckProgress(2, 1);
                              during = Look(form);
                              ShowMessageBox("asked during the check", mtWarning, mbOK);
                              lines.push_back("    (findings)");
                              Global.LastDXCheckErrors = 1;
                              return false;
                            },
                            nullptr, nullptr, nullptr});
  const Seen before = Look(form);
  EXPECT_TRUE(before.MainPanel && before.Buttons && !before.ErrorPanel);

  for (const char* button : {"LogicalCheckBtn", "SenderBtn"}) {
    SCOPED_TRACE(button);
    const std::size_t shown = ui->Texts().size();
    during = Seen{};
    form.findChild<QPushButton*>(button)->click();
    EXPECT_FALSE(during.MainPanel);
    EXPECT_TRUE(during.ErrorPanel);
    EXPECT_FALSE(during.Buttons);
    EXPECT_EQ(during.Label, "(1/2)");
    ASSERT_EQ(ui->Texts().size(), shown + 1);
    EXPECT_EQ(ui->Texts().back(), "asked during the check");
    EXPECT_EQ(ui->ProgressCalls, 0) << "the progress went into the label";
    const Seen after = Look(form);
    EXPECT_TRUE(after.ErrorPanel && !after.MainPanel && !after.Buttons);
    EXPECT_EQ(after.Label, "") << "cleared at the end";
    EXPECT_NE(form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().indexOf("(findings)"), -1);
    // The port behind the label is back in place.
    ShowMessageBox("after the run", mtWarning, mbOK);
    EXPECT_EQ(ui->Texts().back(), "after the run");

    form.findChild<QPushButton*>("CloseBtn")->click();
    const Seen closed = Look(form);
    EXPECT_TRUE(closed.MainPanel && closed.Buttons && !closed.ErrorPanel);
    EXPECT_TRUE(form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().isEmpty());
    EXPECT_TRUE(form.ResultLines().empty());
  }
}

// A run refused before it begins (nothing chosen) keeps the kinds in sight;
// the real NX301 check over the work folder turns to its result list.
TEST_P(SenderPanelsTest, ARefusedRunKeepsTheKindsAndTheRealCheckShowsItsList) {
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "0"));
  TDXSenderFrm form(nullptr, 3, true);
  ASSERT_EQ(form.CheckedButton(), "");
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"請先選擇要傳輸的訊息 !"});
  EXPECT_TRUE(Look(form).MainPanel);
  EXPECT_FALSE(Look(form).ErrorPanel);

  form.findChild<QRadioButton*>("NX301RBtn")->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_TRUE(Look(form).ErrorPanel);
  EXPECT_EQ(Look(form).Label, "");
  const std::string memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().toStdString();
  EXPECT_EQ(memo.rfind("資料檔 D001 <", 0), 0u) << memo;
  EXPECT_NE(memo.find("PlugIn 的版本：01.24.01"), std::string::npos) << memo;
}

INSTANTIATE_TEST_SUITE_P(Engines, SenderPanelsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
