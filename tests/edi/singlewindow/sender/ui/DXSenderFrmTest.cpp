#include "edi/singlewindow/sender/ui/DXSenderFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/SaveDialog.h"
#include "common/WorkTables.h"
#include "common/dates/DateFormats.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/UvcHttpsExchange.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/sender/TemplateKindChecks.h"
#include "edi/singlewindow/sender/TemplateMessageSend.h"
#include "platform/net/Gzip.h"
#include "platform/system/AtomicFile.h"
#include "support/TlsLoopbackServer.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The sender window over a work folder whose NX301 check and the send's
// outside steps are stand-ins; the result lines are the send flow's own.
class DXSenderFrmTest : public SendFixture {
 protected:
  void SetUp() override {
    // Saved first: a skipped half puts back what it found too.
    if (const DXMessageHandlers* real = FindDXMessageHandlers("NX301")) realNX301 = *real;
    SendFixture::SetUp();
    // A skip in the base only returns from the base's SetUp, so this one has to stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    Global.WindowsPath = Folder();
    Global.ProgramPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    Global.WorkDataPath = context.WorkFolder;
    Global.OpenDataPath = context.DataFilePath;
    Global.DataIEType = "I";
    hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.24.01"); });
    InstallDXMessageHandlers("NX301", {[this](const std::string& folder, std::vector<std::string>& lines) {
                                         checkedFolder = folder;
                                         lines.push_back("    (findings)");
                                         Global.LastDXCheckErrors = 1;
                                         return false;
                                       },
                                       nullptr, nullptr, nullptr});
    // The account is noted and then refused, so a send that gets as far as reading its account
    // still ends without a transfer. An empty accountAsked therefore means the send stopped
    // earlier.
    hooks.Install(&DXSendHooks::ReadAccount, [this](const std::string& code, DXAccount&, std::string&) {
      accountAsked = code;
      return false;
    });
    db->CreateTable(*TableCatalogue().Find("DXFTPID"));
  }
  void TearDown() override {
    InstallDXMessageHandlers("NX301", realNX301);
    SendFixture::TearDown();
  }
  // Adds a single-window account that may send and belongs to the eTrade platform. Call it before
  // the window is made, since the tests read the account box straight after construction.
  void AddAccount(const std::string& code) {
    Table rows("DXFTPID");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString(code);
    rows.FieldByName("Name").SetAsString("Name " + code);
    rows.FieldByName("SendMode").SetAsString("T");
    rows.FieldByName("eTrade").SetAsString("T");
    rows.Post();
  }
  // Looks a widget up by its object name, so renaming one in the form breaks the tests that use
  // it. The check is an EXPECT because a fatal assertion cannot stand in a function that returns a
  // value.
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Gives the shown result list as UTF-8 with a line feed between lines. ResultLines() holds the
  // same lines in Big5, which is why comparisons with it use _b5 literals.
  static std::string Memo(QWidget& form) {
    return Child<QPlainTextEdit>(form, "ErrorMemo")->toPlainText().toStdString();
  }
  DXMessageHandlers realNX301;
  std::string checkedFolder, accountAsked;
};

// The radio buttons follow the file's side, the certificate switch and the
// remembered kind; without data nothing can be checked or sent.
TEST_P(DXSenderFrmTest, KindsFollowTheFileAndTheRememberedKind) {
  // The remembered kind 3 checks NX301 only for an import file with data; in the export rows and
  // the row without data no button is checked. NX101 and X101 take each other's place by the
  // certificate switch, whether or not there is data.
  const struct {
    const char* IEType;
    bool NX101, HasData;
    const char* DefaultXMode;
    const char* Checked;
    bool NX101Shown, X101Shown;
  } cases[] = {
      {"I", true, true, "3", "NX301RBtn", true, false},
      {"E", true, true, "3", "", true, false},
      {"E", false, true, "3", "", false, true},
      {"I", false, false, "3", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.IEType) + (c.NX101 ? " FI69" : "") + (c.HasData ? "" : " no data"));
    Global.DataIEType = c.IEType;
    Global.UseNX101Origin = c.NX101;
    ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", c.DefaultXMode));
    TDXSenderFrm form(nullptr, 3, c.HasData);
    EXPECT_EQ(form.objectName(), "DXSenderFrm");
    EXPECT_EQ(form.CheckedButton(), c.Checked);
    // The window is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the form itself hid the button.
    EXPECT_EQ(!Child<QRadioButton>(form, "NX101RBtn")->isHidden(), c.NX101Shown);
    EXPECT_EQ(!Child<QRadioButton>(form, "X101RBtn")->isHidden(), c.X101Shown);
    // The permit messages serve both sides; the inspection kinds imports.
    const bool importFile = std::string(c.IEType) == "I";
    EXPECT_EQ(Child<QRadioButton>(form, "NX201_1RBtn")->isEnabled(), c.HasData);
    EXPECT_EQ(Child<QRadioButton>(form, "NX201_7RBtn")->isEnabled(), c.HasData);
    for (const char* button : {"NX401RBtn", "NX601RBtn", "NX603RBtn", "NX301DNRBtn"})
      EXPECT_EQ(Child<QRadioButton>(form, button)->isEnabled(), importFile && c.HasData) << button;
    auto* sender = Child<QPushButton>(form, "SenderBtn");
    EXPECT_EQ(sender->isEnabled(), c.HasData);
    EXPECT_EQ(sender->text(), c.HasData ? QStringLiteral("傳 輸 (&O)") : QStringLiteral("沒有資料"));
    EXPECT_EQ(Child<QPushButton>(form, "LogicalCheckBtn")->isEnabled(), c.HasData);
  }
}

// Nothing chosen is refused; a check fills the result list and the viewer's
// copy and remembers the kind; a send with errors stops after the summary,
// and with ForceSendXML asks, then sends with the account chosen in the box.
TEST_P(DXSenderFrmTest, CheckAndSendRunOnTheChosenKindAndAccount) {
  AddAccount("ONE");
  AddAccount("TWO");
  // The remembered kind 9 leaves no button checked on this import file, which is what the refusal
  // below needs.
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "9"));
  TDXSenderFrm form(nullptr, 3, true);
  auto* accounts = Child<QComboBox>(form, "UserIDCBox");
  ASSERT_EQ(accounts->count(), 2);
  EXPECT_FALSE(accounts->isHidden());

  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請先選擇要傳輸的訊息 !");
  EXPECT_TRUE(Memo(form).empty());

  // Checking the button is enough to choose the kind. The check then writes kind 3 over the
  // remembered 9, so the next window would open on NX301.
  Child<QRadioButton>(form, "NX301RBtn")->setChecked(true);
  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  EXPECT_EQ(checkedFolder, context.WorkFolder);
  EXPECT_EQ(ReadSystemINI("System", "eTradeDefaultXMode"), "3");
  const std::string checked = Memo(form);
  // Searching backwards from position 0 matches only at the very start, so this asks that the data
  // file's heading be the first line.
  EXPECT_EQ(checked.rfind("資料檔 D001 <" + Folder() + "files/>\n", 0), 0u) << checked;
  EXPECT_NE(checked.find("    (findings)\n"), std::string::npos);
  EXPECT_NE(checked.find("    發現 1 個錯誤 !\n"), std::string::npos);
  EXPECT_EQ(Global.LastETradeCheckLines, form.ResultLines());
  EXPECT_EQ(Global.LastETradeCheckLineNo, 1);

  // The send runs the check again and finds the one error. Without ForceSendXML it ends there: the
  // count of messages stays at the one from the earlier refusal, and no account is read.
  Child<QPushButton>(form, "SenderBtn")->click();
  EXPECT_EQ(ui->Texts().size(), 1u) << "errors stop the send without a question";
  EXPECT_TRUE(accountAsked.empty());

  // Written while the window is already open, so the send has to read this setting when the button
  // is clicked and not when the window is made.
  ASSERT_TRUE(WriteSystemINI("System", "ForceSendXML", "YES"));
  accounts->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it itself to have the window take the account over.
  emit accounts->activated(1);
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(目前使用帳號：TWO)")))
      << form.windowTitle().toStdString();
  // The answer is queued before the click, because the question is asked and answered within it.
  ui->Answer(mrYes);
  Child<QPushButton>(form, "SenderBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1].rfind("發現 1 個錯誤，要強迫傳送嗎 ?", 0), 0u) << ui->Texts()[1];
  EXPECT_EQ(accountAsked, "TWO");
  EXPECT_NE(Memo(form).find("    帳號內的 [可送訊息] 沒有打勾，此訊息沒有傳輸 !\n"), std::string::npos);
  Query records;
  records.SetSQL("Select Count(*) From `X000Base`");
  records.Open();
  // The forced send got past the errors but its account was refused, so the log must stay empty.
  EXPECT_EQ(records.Fields(0).AsInteger(), 0);
}

// The option items write their settings; a double-click on a finding of a
// window opened to jump back closes it with the item and field; X101 on
// site "2" chooses among the VAN accounts, at the remembered one.
TEST_P(DXSenderFrmTest, MenusJumpBackAndTheVANAccountBox) {
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "3"));
  {
    TDXSenderFrm form(nullptr, 3, true);
    auto* option = form.findChild<QAction*>("PlugInCheckMenuItem");
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(option->isChecked());
    // The item is a toggle that writes at once: the first trigger stores Yes, the second No.
    option->trigger();
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(ReadSystemINI("System", "PlugInValidateXML"), "Yes");
    option->trigger();
    EXPECT_EQ(ReadSystemINI("System", "PlugInValidateXML"), "No");
    EXPECT_TRUE(form.findChild<QAction*>("RemoteMenu")->isVisible() == false) << "no remote database set";
    EXPECT_FALSE(form.findChild<QMenu*>("KOVAMenuItem")->menuAction()->isVisible());
  }
  InstallDXMessageHandlers("NX301", {[](const std::string&, std::vector<std::string>& lines) {
                                       lines.push_back("    [錯誤] (表身第 4 項 I17) 數量"_b5);
                                       Global.LastDXCheckErrors = 1;
                                       return false;
                                     },
                                     nullptr, nullptr, nullptr});
  // A window of mode 0 has nothing to jump back to, so the double-click leaves its result at the
  // initial Rejected and its targets empty. Mode 3 accepts and fills them.
  for (const int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    TDXSenderFrm form(nullptr, mode, true);
    Child<QPushButton>(form, "LogicalCheckBtn")->click();
    const auto& lines = form.ResultLines();
    const auto finding = std::find(lines.begin(), lines.end(), "    [錯誤] (表身第 4 項 I17) 數量"_b5);
    ASSERT_NE(finding, lines.end());
    // The argument is the line's index in ResultLines(), counted from 0.
    form.ErrorMemoDblClick(static_cast<int>(finding - lines.begin()));
    EXPECT_EQ(form.result(), mode ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(form.ItemTarget, mode ? 4 : 0);
    EXPECT_EQ(form.GotoTarget, mode ? "I17" : "");
    const DXSenderOutcome outcome = form.Outcome(form.result());
    // The finding lies under the heading of the data file, which the opener opens.
    EXPECT_EQ(outcome.ModalResult, mode ? 1 : 0);
    // Built from the heading above the finding: name D001 and folder files/ give files/D001.DBD.
    EXPECT_EQ(outcome.FileToOpen, mode ? Folder() + "files/D001.DBD" : "");
    EXPECT_EQ(outcome.JumpItemNo, mode ? 4 : 0);
    EXPECT_EQ(outcome.JumpFieldRef, mode ? "I17" : "");
  }
  // An editor opens the installed window modally, as opened from an editor.
  hooks.Install(&DXSenderEntryHooks::OpenSender, {});
  EXPECT_EQ(OpenDXSenderFromEditor(true).ModalResult, 0) << "nothing installed";
  InstallDXSenderWindow();
  int openedMode = -1;
  // Queued before the window is opened, because the call below does not return while the modal
  // window is up. The callback runs in that window's event loop, notes its mode and rejects it,
  // which lets the call return.
  QTimer::singleShot(0, [&openedMode] {
    auto* form = qobject_cast<TDXSenderFrm*>(QApplication::activeModalWidget());
    if (!form) return;
    openedMode = form->Mode();
    form->reject();
  });
  EXPECT_EQ(OpenDXSenderFromEditor(true).ModalResult, 0);
  // An editor's call opens the window in mode 1; the -1 would remain if no sender window had come
  // up.
  EXPECT_EQ(openedMode, 1);

  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string&, const std::string&) {
    std::vector<VanAccountLine> accounts(2);
    accounts[0].Name = "VAN ONE";
    accounts[1].Name = "VAN TWO";
    return accounts;
  });
  // One single-window account against two VAN accounts: the count and first name below then show
  // which list filled the box.
  AddAccount("ONE");
  DXMessageHandlers x101;
  x101.Check = [](const std::string&, std::vector<std::string>&) { return true; };
  x101.HandOver = [](const DXSendRequest&, const DXTemplateSend&, std::vector<std::string>&) {
    return false;
  };
  InstallDXMessageHandlers("X101", x101);
  Global.DataIEType = "E";
  Global.UseNX101Origin = false;
  ASSERT_TRUE(WriteSystemINI("System", "XMLEDIeTradeSite", "2"));
  // The remembered account is an index from 0, so 1 stands for VAN TWO.
  ASSERT_TRUE(WriteSystemINI("System", "eTradeUsageIDPSW", "1"));
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "8"));
  TDXSenderFrm form(nullptr, 3, true);
  EXPECT_EQ(form.CheckedButton(), "X101RBtn");
  auto* accounts = Child<QComboBox>(form, "UserIDCBox");
  ASSERT_EQ(accounts->count(), 2);
  EXPECT_EQ(accounts->itemText(0), "VAN ONE");
  EXPECT_EQ(accounts->currentIndex(), 1);
  EXPECT_FALSE(accounts->isHidden());
  // The sum before the certificate of origin goes with its kind only.
  auto* pureSum = Child<QCheckBox>(form, "PureSumCBox");
  EXPECT_FALSE(pureSum->isHidden());
  // NX201_1 comes first so that the sum is seen to go and then to come back with X101.
  for (const auto& [button, shown] : {std::pair{"NX201_1RBtn", false}, {"X101RBtn", true}}) {
    Child<QRadioButton>(form, button)->click();
    EXPECT_EQ(!pureSum->isHidden(), shown) << button;
  }
  // The fixture restores only NX301, so a test that replaces other handlers has to put them back
  // itself.
  InstallDXMessageHandlers("X101", {CheckX101Data, nullptr, nullptr, nullptr});
}

// With the Dorvel proposal on, its partner accounts fill their own box,
// shown only while that kind is checked; the label names a loading order
// while the Sovett kind is checked. The chosen account goes with the send.
TEST_P(DXSenderFrmTest, PartnerAccountBoxFollowsTheDorvelProposal) {
  // Only van "4" has accounts here, so the two names in the box can have come from no other list.
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string& van, const std::string&) {
    std::vector<VanAccountLine> accounts;
    if (van != "4") return accounts;
    accounts.resize(2);
    accounts[0].Name = "PARTNER ONE";
    accounts[1].Name = "PARTNER TWO";
    return accounts;
  });
  std::string sentWith;
  // Whatever was installed before (possibly nothing) comes back at the end.
  const DXMessageHandlers* installedXSEA = FindDXMessageHandlers("XSEA");
  const DXMessageHandlers realXSEA = installedXSEA ? *installedXSEA : DXMessageHandlers{};
  DXMessageHandlers partner;
  partner.Check = [](const std::string&, std::vector<std::string>&) { return true; };
  partner.HandOver = [&sentWith](const DXSendRequest& request, const DXTemplateSend&,
                                 std::vector<std::string>&) {
    sentWith = request.PartnerAccount.Name;
    return false;
  };
  InstallDXMessageHandlers("XSEA", partner);
  // Both settings are on before the window is made; the box is then filled at once, though it
  // stays hidden until its kind is checked.
  ASSERT_TRUE(WriteSystemINI("System", "DoSeaCargo", "Yes"));
  ASSERT_TRUE(WriteSystemINI("System", "SeaCargoByVYR", "Yes"));
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "3"));
  TDXSenderFrm form(nullptr, 3, true);
  auto* box = Child<QComboBox>(form, "SeaCargoUserCBox");
  auto* label = Child<QLabel>(form, "PolicyLabel");
  ASSERT_EQ(box->count(), 2);
  EXPECT_TRUE(box->isHidden()) << "NX301 is checked";
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->text(), "(保單)");

  Child<QRadioButton>(form, "SeaCargoRBtn")->setChecked(true);
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->currentIndex(), 0);
  // Checking this button unchecks the proposal, and that alone has to hide the partner box again.
  Child<QRadioButton>(form, "SVTPolicyRBtn")->setChecked(true);
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(label->text(), "(裝貨單)");

  Child<QRadioButton>(form, "SeaCargoRBtn")->setChecked(true);
  // No activated signal is emitted here, so the choice must reach the send from the box's current
  // index alone.
  box->setCurrentIndex(1);
  Child<QPushButton>(form, "SenderBtn")->click();
  EXPECT_EQ(sentWith, "PARTNER TWO");
  InstallDXMessageHandlers("XSEA", realXSEA);
}

// A Sovett loading order's findings are listed as every single-window
// check lists its own, under the entry they name, so that a double click on
// one opens that entry.
TEST_P(DXSenderFrmTest, PartnerFindingsLeadToTheirEntry) {
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "3"));
  ASSERT_TRUE(WriteSystemINI("System", "DoSVTPolicy", "Yes"));
  // The ID has 21 characters, one over the limit of 20, so the check must report its length.
  SetHeader(15701, "045952570026121300011");
  TDXSenderFrm form(nullptr, 3, true);
  Child<QRadioButton>(form, "SVTPolicyRBtn")->setChecked(true);
  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  const std::vector<std::string> lines = form.ResultLines();
  const auto finding = std::find(lines.begin(), lines.end(), "    [錯誤] (表頭尾 E15701) 訊息編號"_b5);
  ASSERT_NE(finding, lines.end()) << Memo(form);
  // A finding takes three lines, the entry, its data and the reason; this makes sure the two after
  // the first can be read.
  ASSERT_LT(finding + 2, lines.end());
  EXPECT_EQ(finding[1], "           資料：045952570026121300011"_b5);
  EXPECT_EQ(finding[2], "           資料長度超過 20 Bytes !"_b5);
  // No line may still carry the kind in the form "(XSVT;", since the double-click works from the
  // entry form found above.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("(XSVT;") != std::string::npos; }),
            0)
      << Memo(form);
  EXPECT_GT(Global.LastDXCheckErrors, 1);
  EXPECT_NE(Memo(form).find("    發現 " + std::to_string(Global.LastDXCheckErrors) + " 個錯誤 !\n"),
            std::string::npos)
      << Memo(form);
  // The click falls on the reason, two lines below the one that names E15701, and must still lead
  // to entry 15701. A header finding has no item, so ItemTarget stays 0.
  form.ErrorMemoDblClick(static_cast<int>(finding - lines.begin()) + 2);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.EntryTarget, 15701);
  EXPECT_EQ(form.ItemTarget, 0);
}

// The result list prints and saves with its path on top; Ctrl+F8 opens the
// replies, and a data file chosen there closes the window for the opener.
// The settings items are a supervisor's.
TEST_P(DXSenderFrmTest, ResultListAndRepliesLeadOn) {
  // Set before the window is made, so that the three settings items come up disabled.
  Global.Supervisor = false;
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "D001.DBD";
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "3"));
  TDXSenderFrm form(nullptr, 3, true);
  for (const char* item : {"SetXMLEDISiteMenuItem", "SetTVUVSiteMenuItem", "SetFieldMenuItem"})
    EXPECT_FALSE(Child<QAction>(form, item)->isEnabled()) << item;
  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  ASSERT_FALSE(form.ResultLines().empty());
  EXPECT_FALSE(form.PrintDocument().Pages.empty());
  std::string proposed;
  // Stands in for the dialog by accepting the proposed name and placing it in the test folder.
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    proposed = request.FileName;
    return Folder() + request.FileName;
  });
  Child<QPushButton>(form, "SaveBtn")->click();
  InstallSaveDialog({});
  // The name joins the data file's name without its extension and the date in the Republic of
  // China calendar: 2026 - 1911 = 115, then 1213.
  EXPECT_EQ(proposed, "D001_1151213.TXT");
  EXPECT_EQ(Memo(form).rfind(Folder() + proposed + "\n\n", 0), 0u) << Memo(form);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / proposed));

  int replyMode = -1;
  // The open mode is read inside the call, while the sender is opening the replies. The returned
  // path plays the data file chosen there.
  hooks.Install(&SingleWindowReplyHooks::OpenReplyWindow, [&replyMode] {
    replyMode = SingleWindowReplyOpenMode();
    return std::string("/r/D009.DBD");
  });
  QTest::keyClick(&form, Qt::Key_F8, Qt::ControlModifier);
  const DXSenderOutcome outcome = form.Outcome(form.result());
  EXPECT_EQ(outcome.ModalResult, 1);
  EXPECT_EQ(outcome.FileToOpen, "/r/D009.DBD");
  EXPECT_EQ(replyMode, kReplyWindowForSender);
}

// An X101 sent from the window is built from its template and goes through
// the program's own UVC link to the VAN (a TLS server on the loopback
// address) in its envelope; the send is recorded and the file kept in
// Backup/.
TEST_P(DXSenderFrmTest, AnX101ReachesTheUvcVan) {
  fs::create_directories(FolderPath() / "tls");
  // Returning false tells the server that the body has not fully arrived and more must be read.
  // Once it has, the answer goes out with its exact length, so the client knows where it ends.
  TlsLoopbackServer server(Folder() + "tls", [](const std::string& request, std::string& reply) {
    std::string body;
    if (!CompleteHttpBody(request, body)) return false;
    const std::string answer = "<html>Successed</html>";
    reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(answer.size()) + "\r\n\r\n" + answer;
    return true;
  });
  ETradeSettings settings;
  settings.VANID = "2";
  settings.UVCSendMode = settings.UVCByVYR = true;
  settings.DataPath = Folder() + "out/";
  settings.DTXPath = Folder() + "dtx/";
  ASSERT_TRUE(SaveETradeSettings(settings));
  fs::create_directories(FolderPath() / "out");
  fs::create_directories(FolderPath() / "dtx/X101FR16");
  CreateBody(context.WorkFolder, "eTrade", 3);
  // The template's E1,A is a placeholder; the envelope checked below carries the message ID in its
  // place.
  WriteFile("dtx/X101FR16/X101-00.DTX", "<Certificate>\r\n<No>E1,A</No>\r\n</Certificate>\r\n");
  // The client is given the test server's own CA file, as no public authority vouches for a
  // loopback certificate.
  ASSERT_TRUE(WriteSystemINI("System", "UVCCAFile", server.CaFile()));
  ASSERT_TRUE(WriteSystemINI("System", "XMLEDIeTradeSite", "2"));
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "8"));
  // Ten characters, today's date as yymmdd and four more make a 20-character ID. With another
  // day's date the ID check would renew it, and the lookups by this ID below would find nothing.
  const std::string id = "1234567800" + FormatDateTimeGeneral("yymmdd", Today()) + "A101";
  SetHeader(kNumberField, id);
  SetHeader(kKindField, "9");
  Global.DataIEType = "E";
  Global.UseNX101Origin = false;
  Global.Since20120229 = true;
  InstallVanTransfers();
  InstallUvcHttpsLink();
  const ETradeTransportHooks transports = HooksOf<ETradeTransportHooks>().Installed();
  hooks.Install(&ETradeTransportHooks::SendByTradeVan, transports.SendByTradeVan);
  hooks.Install(&ETradeTransportHooks::SendByUVC, transports.SendByUVC);
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile, transports.UploadPartnerFile);
  hooks.Install(&VanLinkHooks::UvcHttps, HooksOf<VanLinkHooks>().Installed().UvcHttps);
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [host](const std::string&, const std::string&) {
    return std::vector<VanAccountLine>{{"vyruser", "pa55", "SENDER1", "RECV1", host, "", "UVC ONE"}};
  });
  // The check passes everything, so the test is about the send alone, which runs the real
  // SendTemplateMessage.
  InstallDXMessageHandlers("X101", {[](const std::string&, std::vector<std::string>&) { return true; },
                                    nullptr, nullptr, SendTemplateMessage});
  TDXSenderFrm form(nullptr, 3, true);
  ASSERT_EQ(form.CheckedButton(), "X101RBtn");
  ui->Answer(mrYes);  // the certificate's values are confirmed
  Child<QPushButton>(form, "SenderBtn")->click();
  InstallDXMessageHandlers("X101", {CheckX101Data, nullptr, nullptr, nullptr});
  std::string shown;
  for (const std::string& line : Global.LastETradeCheckLines) shown += Big5ToUtf8(line) + "\n";
  // Exactly one request is expected; the result lines are printed on failure, as they tell where
  // the send stopped.
  ASSERT_EQ(server.Requests().size(), 1u) << shown;
  std::string body, envelope;
  ASSERT_TRUE(CompleteHttpBody(server.Requests().back(), body));
  // The body travels gzipped, so it is unpacked before the kind and the ID are looked for in the
  // envelope.
  ASSERT_TRUE(GunzipBytes(body, envelope));
  EXPECT_NE(envelope.find("<ACTION>X101</ACTION>"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("<No>" + id + "</No>"), std::string::npos) << envelope;
  EXPECT_EQ(LogColumn(id, "XMode"), "X101");
  EXPECT_EQ(LogColumn(id, "RXMode"), "X102");
  EXPECT_EQ(fs::directory_iterator(FolderPath() / "out/Backup")->path().extension(), ".xml");
}

// Runs each test above once per engine, with the engine's name in the test's name. SetUp ends
// early for a run the base has skipped.
INSTANTIATE_TEST_SUITE_P(Engines, DXSenderFrmTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
