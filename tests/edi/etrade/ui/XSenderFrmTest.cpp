#include "edi/etrade/ui/XSenderFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "edi/etrade/partners/PartnerWriters.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class XSenderFrmTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
  }
  ScopedHooks hooks;
};

TEST_F(XSenderFrmTest, TheCheckRunsTheCheckedKindsInOrder) {
  Global.IEType = "I";
  std::vector<std::string> run;
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string& kind, CheckMemo& memo, KindParameters&) {
    run.push_back(kind);
    if (kind == "A301") {
      memo.Field = {"X401", "Name", "E1", 1};
      memo.AddCheckLine(true, "bad", -1, "v");
    }
    return true;
  });
  TXSenderFrm form(nullptr, 3, true);
  // The message boxes act as one group: the last one checked is the kind.
  for (const char* name : {"A201CBox", "A302CBox", "A301CBox"})
    form.findChild<QCheckBox*>(name)->setChecked(true);
  EXPECT_FALSE(form.findChild<QCheckBox*>("A201CBox")->isChecked());
  // The export quarantine box is not offered for an import file.
  EXPECT_FALSE(form.findChild<QCheckBox*>("A302CBox")->isEnabled());
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(run, (std::vector<std::string>{"A301"}));
  const QString memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText();
  // Without a DTX folder each kind also names the folder its send would need.
  EXPECT_TRUE(memo.startsWith(QStringLiteral("[錯誤] (X401;E1;001) Name"))) << memo.toStdString();
  EXPECT_TRUE(memo.contains(QStringLiteral("\n[錯誤] 尚未設定 DTX 資料夾 !"))) << memo.toStdString();
}

// Until the per-kind checks are provided the check says which kinds it could
// not look at, and the template a send needs is named by the check and
// before the send, not half-way through it.
TEST_F(XSenderFrmTest, TheCheckNamesTheKindsItCouldNotCheckAndAMissingTemplate) {
  Global.IEType = "I";
  const std::string dtx = Folder() + "dtx/", out = Folder() + "out/";
  std::filesystem::create_directories(FolderPath() / "dtx");
  std::filesystem::create_directories(FolderPath() / "out");
  WriteFile("VYR.INI",
            "[System]\r\neTradeVANID=1\r\neTradeDTXPath=" + dtx + "\r\neTradeDataPath=" + out + "\r\n");
  const auto checkMemo = [](TXSenderFrm& form) {
    form.findChild<QPushButton*>("LogicalCheckBtn")->click();
    return form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText();
  };
  {
    TXSenderFrm form(nullptr, 3, true);
    form.findChild<QCheckBox*>("A201CBox")->setChecked(true);
    const QString memo = checkMemo(form);
    EXPECT_FALSE(memo.contains(QStringLiteral("沒有發現錯誤"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("[錯誤] 找不到 X301 訊息的範本檔 [") +
                              QString::fromStdString(dtx) + QStringLiteral("X301-00.DTX] !")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(
        QStringLiteral("下列訊息的邏輯檢查尚未提供，沒有檢查：\n      標檢局進口報關報驗申辦作業 (X301)")));

    form.findChild<QPushButton*>("SenderBtn")->click();
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back().rfind("找不到 X301 訊息的範本檔 [" + dtx + "X301-00.DTX] !", 0), 0u)
        << ui->Texts().back();
    EXPECT_TRUE(std::filesystem::is_empty(FolderPath() / "out"));
  }
  // With the template in place and the checks provided, a clean check says so.
  WriteFile("dtx/X301-00.DTX", "<X301/>");
  hooks.Install(&ETradeCheckHooks::CheckKind,
                [](const std::string&, CheckMemo&, KindParameters&) { return true; });
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QCheckBox*>("A201CBox")->setChecked(true);
  const QString memo = checkMemo(form);
  EXPECT_TRUE(memo.contains(QStringLiteral("    沒有發現錯誤。"))) << memo.toStdString();
  EXPECT_FALSE(memo.contains(QStringLiteral("沒有檢查")));
  EXPECT_FALSE(memo.contains(QStringLiteral("[錯誤]")));
}

// The settings open over the sender and leave it running: closing them
// must not end the sender's own modal run.
TEST_F(XSenderFrmTest, TheSenderStaysOpenAfterItsSettings) {
  Global.Supervisor = true;
  TXSenderFrm form(nullptr, 3, true);
  bool settingsShown = false, senderStillRunning = false;
  QTimer::singleShot(0, &form, [&] {
    QTimer::singleShot(0, [&] {
      QWidget* settings = QApplication::activeModalWidget();
      settingsShown = settings != nullptr && settings != &form;
      if (auto* dialog = qobject_cast<QDialog*>(settings)) dialog->reject();
      QTimer::singleShot(0, &form, [&] {
        senderStillRunning = form.isVisible();
        form.done(5);
      });
    });
    form.findChild<QAction*>("SettingMenuItem")->trigger();
  });
  EXPECT_EQ(form.exec(), 5);
  EXPECT_TRUE(settingsShown);
  EXPECT_TRUE(senderStillRunning);
}

TEST_F(XSenderFrmTest, NothingCheckedSaysSo) {
  Global.IEType = "I";
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\n");
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QPushButton*>("SenderBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請先選擇要傳輸的訊息 !");
  // Without the export folder the send stops and says where it is set.
  form.findChild<QCheckBox*>("A201CBox")->setChecked(true);
  form.findChild<QPushButton*>("SenderBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "尚未設定貿易便捷化匯出資料夾 !\r\n請在 [設定] 選單的 [設定工作環境] 中設定。");
  // The choices stay in view for the settings and the next try.
  EXPECT_TRUE(form.findChild<QWidget*>("SenderBtn")->isVisibleTo(&form));
}

// The send button says what it lacks as the form opens: no data file, or no
// account for the VAN the program reaches itself and no partner format.
TEST_F(XSenderFrmTest, TheSendButtonNamesWhatItLacks) {
  const struct {
    const char* Ini;
    bool HasData;
    bool Enabled;
    const char* Caption;
  } cases[] = {
      {"eTradeVANID=1\r\nDoSeaCargo=No\r\n", true, false, "沒有帳號"},
      {"eTradeVANID=2\r\nDoSeaCargo=No\r\n", true, false, "沒有帳號"},
      {"eTradeVANID=1\r\nDoSeaCargo=No\r\neTradeTVByVYR=No\r\n", true, true, "傳 輸 (&O)"},
      {"eTradeVANID=1\r\nDoSeaCargo=No\r\nDoHVMRPolicy=Yes\r\n", true, true, "傳 輸 (&O)"},
      {"eTradeVANID=1\r\n", true, true, "傳 輸 (&O)"},
      {"eTradeVANID=1\r\nDoSeaCargo=No\r\n", false, false, "沒有資料"},
  };
  for (const auto& c : cases) {
    WriteFile("VYR.INI", std::string("[System]\r\n") + c.Ini);
    TXSenderFrm form(nullptr, 3, c.HasData);
    const auto* button = form.findChild<QPushButton*>("SenderBtn");
    EXPECT_EQ(button->isEnabled(), c.Enabled) << c.Ini;
    EXPECT_EQ(button->text(), QString(c.Caption)) << c.Ini;
  }
}

// The Halvar box is named after the proposal variant in use.
TEST_F(XSenderFrmTest, TheHalvarBoxFollowsItsVariant) {
  const struct {
    const char* Mode;
    const char* Caption;
  } cases[] = {{"0", "電子要保書"}, {"1", "Quenby要保書"}, {"2", "Halvar要保書"}};
  for (const auto& c : cases) {
    WriteFile("VYR.INI", std::string("[System]\r\nDoHVMRPolicy=Yes\r\nHVMRMode=") + c.Mode + "\r\n");
    TXSenderFrm form(nullptr, 3, true);
    EXPECT_EQ(form.findChild<QCheckBox*>("HVMRPolicyCBox")->text(), QString(c.Caption)) << c.Mode;
  }
}

// A remote database that cannot be reached is told once, and the records
// stay in the program's database, as the menus, the caption and the check
// list show.
TEST_F(XSenderFrmTest, RemoteRecordsOnAClosedPortFallBackToLocal) {
  Global.IEType = "E";
  Global.DatabaseMode = 1;
  DatabaseParams closed;
  closed.Engine = DatabaseParams::EngineKind::MariaDB;
  closed.Host = "127.0.0.1";
  closed.Port = 1;  // nothing listens on port 1
  closed.DatabaseName = "vyr";
  RegisterDatabase("CLOSEDPORT", closed);
  WriteFile("VYR.INI", "[System]\r\nRemoteTradeBase=CLOSEDPORT\r\n");
  TXSenderFrm form(nullptr, 3, true);
  auto* local = form.findChild<QAction*>("LocalMenu");
  auto* remote = form.findChild<QAction*>("RemoteMenu");
  ASSERT_TRUE(local && remote);
  EXPECT_TRUE(remote->isVisible());
  EXPECT_TRUE(local->isChecked());
  remote->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "無法連至 CLOSEDPORT !");
  EXPECT_TRUE(local->isChecked());
  EXPECT_FALSE(remote->isChecked());
  EXPECT_FALSE(Global.RemoteSendMode);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("貿易便捷化 XML 訊息"));
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>("ErrorMemo")
                  ->toPlainText()
                  .contains(QStringLiteral("無法連至 CLOSEDPORT")));
  UnregisterDatabase("CLOSEDPORT");
}

// The check list is saved under the data file's name and today's date with
// its path on top, and emptied by its close button.
TEST_F(XSenderFrmTest, CheckListIsSavedAndCleared) {
  Global.IEType = "E";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "D001.DBD";
  std::string proposed;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    proposed = request.FileName;
    return Folder() + request.FileName;
  });
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QPushButton*>("SaveBtn")->click();
  form.findChild<QPushButton*>("SaveBtn")->click();
  EXPECT_EQ(proposed, "D001_1151213.TXT");
  const QString memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText();
  const QString path = QString::fromStdString(Folder() + proposed);
  EXPECT_EQ(memo, path + "\n\n" + path + "\n\n");
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / proposed));
  form.findChild<QPushButton*>("CloseBtn")->click();
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().isEmpty());
  InstallSaveDialog({});
}

// A check puts the check list in place of the choices and the four main
// buttons; clearing the list brings them back.
TEST_F(XSenderFrmTest, TheCheckListTakesThePlaceOfTheChoices) {
  Global.IEType = "E";
  TXSenderFrm form(nullptr, 3, true);
  form.show();
  const auto shown = [&form] {
    std::string states;
    for (const char* name :
         {"MainPanel", "ErrorPanel", "ReadMsgBtn", "LogicalCheckBtn", "SenderBtn", "ExitBtn"})
      states += form.findChild<QWidget*>(name)->isVisible() ? '1' : '0';
    return states;
  };
  EXPECT_EQ(shown(), "101111");
  // Nothing chosen: the choices stay in view.
  for (QCheckBox* box : form.findChildren<QCheckBox*>()) box->setChecked(false);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(shown(), "101111");
  form.findChild<QCheckBox*>("A101CBox")->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(shown(), "010000");
  EXPECT_FALSE(form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().isEmpty());
  form.findChild<QPushButton*>("CloseBtn")->click();
  EXPECT_EQ(shown(), "101111");
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().isEmpty());
}

// A double click on a finding closes the window with the place it names
// for the opener; the print carries the same lines.
TEST_F(XSenderFrmTest, AFindingLeadsBackToItsFieldAndPrints) {
  Global.IEType = "I";
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string&, CheckMemo& memo, KindParameters&) {
    memo.Field = {"X401", "Name", "E7", 1};
    memo.AddCheckLine(true, "bad", -1, "v");
    memo.AddLine("    note");
    return true;
  });
  TXSenderFrm form(nullptr, 1, true);
  form.findChild<QCheckBox*>("A301CBox")->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  const ReportDocument print = form.PrintDocument();
  EXPECT_FALSE(print.Pages.empty());
  // The line below a finding belongs to it.
  form.ErrorMemoDblClick(1);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.EntryTarget, 7);
  EXPECT_EQ(form.ItemTarget, 0);
  EXPECT_EQ(form.GotoMessage, "X401");
  EXPECT_TRUE(form.ReturnedFile.empty());
}

// Ctrl+F8 asks for the reply reader, which needs its folder first.
TEST_F(XSenderFrmTest, ReplyReaderWithoutAFolderSaysSo) {
  TXSenderFrm form(nullptr, 3, true);
  QTest::keyClick(&form, Qt::Key_F8, Qt::ControlModifier);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "尚未設定回訊資料夾 !\r\n請在 [設定] 選單的 [設定工作環境] 中設定。");
  EXPECT_TRUE(form.ReturnedFile.empty());
}

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

TEST(Show2MemoFrmTest, ListingsSideBySideWithoutWrapping) {
  TShow2MemoFrm form;
  form.Show("/a/old.xml", {"   <A>", "[*]<B>1</B>"}, "/a/new.xml", {"   <A>", "[*]<B>2</B>"});
  EXPECT_EQ(form.findChild<QLabel*>("OldLabel")->text(), QStringLiteral("原始資料：/a/old.xml"));
  auto* memo = form.findChild<QPlainTextEdit*>("NewMemo");
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("   <A>\n[*]<B>2</B>"));
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(memo->isReadOnly());
  form.layout()->activate();
  const QRect left = form.findChild<QPlainTextEdit*>("OldMemo")->geometry(), right = memo->geometry();
  EXPECT_LT(left.right(), right.left());
  EXPECT_EQ(left.top(), right.top());
}

// The sender opens with the remembered kind checked and the sum box shown
// with the certificate; the check remembers the new choice.
TEST_F(XSenderFrmTest, TheDefaultKindAndTheSumSwitchAreRemembered) {
  Global.IEType = "E";
  Global.StartupComplete = true;
  Global.MainWindowReady = true;
  WriteFile("VYR.INI", "[System]\r\neTradeDefaultXMode=13\r\neTradeX101PureSum=yes\r\nDoSeaCargo=No\r\n");
  TXSenderFrm form(nullptr, 3, true);
  auto* certificate = form.findChild<QCheckBox*>("A401CBox");
  auto* sum = form.findChild<QCheckBox*>("PureSumCBox");
  EXPECT_TRUE(certificate->isChecked());
  EXPECT_TRUE(sum->isChecked());
  EXPECT_TRUE(sum->isVisibleTo(&form));
  certificate->setChecked(false);
  EXPECT_FALSE(sum->isVisibleTo(&form));
  sum->setChecked(false);
  form.findChild<QCheckBox*>("A101CBox")->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(ReadSystemINI("System", "eTradeDefaultXMode"), "1");
  EXPECT_EQ(ReadSystemINI("System", "eTradeX101PureSum"), "No");
  // The settings menu is for the supervisor.
  EXPECT_FALSE(form.findChild<QMenu*>("SettingMenu")->isEnabled());
}

// The VAN's send accounts are offered with the certificate when there are
// several, the remembered one chosen; the send uses and remembers the choice.
TEST_F(XSenderFrmTest, TheSendAccountIsChosenAndRemembered) {
  Global.IEType = "E";
  Global.StartupComplete = true;
  Global.MainWindowReady = true;
  WriteFile("VYR.INI", "[System]\r\neTradeDefaultXMode=8\r\neTradeUsageIDPSW=5\r\n");
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string& van, const std::string& way) {
    EXPECT_EQ(way, "T");
    std::vector<VanAccountLine> lines;
    if (van != "1") return lines;
    for (const char* name : {"A", "B", "C"}) {
      VanAccountLine line;
      line.Name = name;
      line.LoginID = std::string("id") + name;
      lines.push_back(line);
    }
    return lines;
  });
  TXSenderFrm form(nullptr, 3, true);
  auto* box = form.findChild<QComboBox*>("UserIDCBox");
  ASSERT_EQ(box->count(), 3);
  // A remembered index past the accounts chooses the first.
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_TRUE(box->isVisibleTo(&form));
  EXPECT_FALSE(form.findChild<QComboBox*>("SeaCargoUserCBox")->isVisibleTo(&form));
  EXPECT_FALSE(form.findChild<QComboBox*>("GTMUserCBox")->isVisibleTo(&form));
  box->setCurrentIndex(2);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(form.Run().Account.LoginID, "idC");
  EXPECT_EQ(ReadSystemINI("System", "eTradeUsageIDPSW"), "2");
  form.findChild<QCheckBox*>("A401CBox")->setChecked(false);
  EXPECT_FALSE(box->isVisibleTo(&form));
  // Any other message sent through the VAN offers the accounts as well.
  {
    TXSenderFrm quarantine(nullptr, 3, true);
    quarantine.findChild<QCheckBox*>("A302CBox")->setChecked(true);
    EXPECT_FALSE(quarantine.findChild<QCheckBox*>("A401CBox")->isChecked());
    EXPECT_TRUE(quarantine.findChild<QComboBox*>("UserIDCBox")->isVisibleTo(&quarantine));
  }
  Global.IEType = "I";
  for (const char* kind : {"A101CBox", "A201CBox", "A301CBox"}) {
    TXSenderFrm import(nullptr, 3, true);
    import.findChild<QCheckBox*>(kind)->setChecked(true);
    EXPECT_TRUE(import.findChild<QComboBox*>("UserIDCBox")->isVisibleTo(&import)) << kind;
  }
}

// The partner account is named a loading order while the Sovett box is
// checked and a policy otherwise.
TEST_F(XSenderFrmTest, PolicyLabelFollowsThePartnerKind) {
  TXSenderFrm form(nullptr, 3, true);
  auto* label = form.findChild<QLabel*>("PolicyLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString("(保單)"));
  const struct {
    const char* Box;
    const char* Label;
  } cases[] = {{"SVTPolicyCBox", "(裝貨單)"},
               {"KOVAPolicyCBox", "(保單)"},
               {"SVTPolicyCBox", "(裝貨單)"},
               {"HVMRPolicyCBox", "(保單)"},
               {"SeaCargoCBox", "(保單)"}};
  for (const auto& c : cases) {
    form.findChild<QCheckBox*>(c.Box)->setChecked(true);
    EXPECT_EQ(label->text(), QString(c.Label)) << c.Box;
  }
}

// The real partner checks run from the form: a loading order with an empty
// header lists its fields by entry, and the send writes no file.
TEST_F(XSenderFrmTest, APartnerCheckErrorStopsTheSend) {
  const std::string out = Folder() + "out/";
  std::filesystem::create_directories(FolderPath() / "out");
  std::filesystem::create_directories(FolderPath() / "dtx");
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\nDoSVTPolicy=Yes\r\neTradeDTXPath=" + Folder() +
                           "dtx/\r\neTradeDataPath=" + out + "\r\n");
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(FolderPath() / "work");
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
  hooks.Install(&ETradeCheckHooks::CheckKind, CheckTradeKind);
  hooks.Install(&ETradePartnerHooks::WritePartnerXML, WritePartnerDocument);
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QCheckBox*>("SVTPolicyCBox")->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  const QString memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText();
  EXPECT_TRUE(
      memo.contains(QStringLiteral("[錯誤] (XSVT;E15701;701) 訊息編號\n       資料：(空白)\n"
                                   "       訊息編號的資料必須輸入 !")))
      << memo.toStdString();
  form.findChild<QPushButton*>("SenderBtn")->click();
  EXPECT_TRUE(std::filesystem::is_empty(FolderPath() / "out"));
}

// The Mirtan items check and send the broker's or the customer's data in
// their mode, which is the proposal's again afterwards; the menu starts hidden.
TEST_F(XSenderFrmTest, MirtanItemsRunInTheirDataMode) {
  Global.IEType = "I";
  std::vector<int> modes;
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string&, CheckMemo&, KindParameters&) {
    modes.push_back(Global.KOVADataMode);
    return true;
  });
  TXSenderFrm form(nullptr, 3, true);
  EXPECT_FALSE(form.findChild<QMenu*>("KOVAMenuItem")->menuAction()->isVisible());
  form.findChild<QCheckBox*>("A201CBox")->setChecked(true);
  for (const char* item : {"CheckBrokerMenuItem", "CheckCustomerMenuItem"})
    form.findChild<QAction*>(item)->trigger();
  EXPECT_EQ(modes, (std::vector<int>{1, 2}));
  EXPECT_EQ(Global.KOVADataMode, 0);
}

// A bad byte in the trade body is shown before the check; stopping there
// checks nothing. A finished check leaves its lines for the result viewer.
TEST_F(XSenderFrmTest, TheBodyIsScannedAndTheLinesAreKeptForTheViewer) {
  Global.IEType = "I";
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(FolderPath() / "work");
  TableDef body;
  body.Name = "eTrade";
  body.Field("F1", FieldKind::String, 20);
  FindDatabase(Global.WorkDataPath)->CreateTable(body);
  {
    Table items("eTrade", Global.WorkDataPath);
    items.Open();
    items.Append();
    items.FieldByName("F1").SetAsString(std::string("A\x01Z"));
    items.Post();
  }
  int checks = 0;
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string&, CheckMemo& memo, KindParameters&) {
    ++checks;
    memo.Field = {"X301", "Name", "E1", 1};
    memo.AddCheckLine(true, "bad", -1, "v");
    return false;
  });
  Global.LastETradeCheckLines = {"older"};
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QCheckBox*>("A201CBox")->setChecked(true);
  ui->Answer(mrYes);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(checks, 0);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(Global.LastETradeCheckLines, std::vector<std::string>{"older"});

  ui->Answer(mrCancel);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  EXPECT_EQ(checks, 1);
  auto* memo = form.findChild<QPlainTextEdit*>("ErrorMemo");
  std::string shown;
  for (const std::string& line : Global.LastETradeCheckLines) shown += QtFromBig5(line).toStdString() + "\n";
  EXPECT_EQ(shown, memo->toPlainText().toStdString());
  EXPECT_NE(shown.find("bad"), std::string::npos) << shown;
  EXPECT_EQ(Global.LastETradeCheckLineNo, 1);
  EXPECT_EQ(memo->textCursor().position(), 0);
}

// An insurance proposal the program does not upload goes to its hand-over
// folder; without that folder nothing is written.
TEST_F(XSenderFrmTest, AProposalNeedsItsHandOverFolder) {
  std::filesystem::create_directories(FolderPath() / "out");
  std::filesystem::create_directories(FolderPath() / "dtx");
  WriteFile("dtx/SeaCargo.DTX", "<XSEA>\r\n");
  hooks.Install(&ETradeCheckHooks::CheckKind,
                [](const std::string&, CheckMemo&, KindParameters&) { return true; });
  const struct {
    std::string Folder;
    std::string Message;
  } cases[] = {{"", "沒有設定電子要保書匯出資料夾 !"},
               {Folder() + "missing/", "電子要保書匯出資料夾不存在 !\r\n" + Folder() + "missing/"}};
  for (const auto& c : cases) {
    WriteFile("VYR.INI",
              "[System]\r\neTradeVANID=1\r\nDoSeaCargo=Yes\r\nSeaCargoByVYR=No\r\nXSEADataPath=" + c.Folder +
                  "\r\neTradeDTXPath=" + Folder() + "dtx/\r\neTradeDataPath=" + Folder() + "out/\r\n");
    TXSenderFrm form(nullptr, 3, true);
    form.findChild<QCheckBox*>("SeaCargoCBox")->setChecked(true);
    form.findChild<QPushButton*>("SenderBtn")->click();
    ASSERT_FALSE(ui->Texts().empty()) << c.Folder;
    EXPECT_EQ(ui->Texts().back(), c.Message);
    EXPECT_TRUE(std::filesystem::is_empty(FolderPath() / "out"));
  }
}

}  // namespace
}  // namespace vyr::test
