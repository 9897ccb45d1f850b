#include "edi/singlewindow/sender/ui/DXSenderFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/SettingsFiles.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/singlewindow/messages/PlugInVersion.h"

namespace vyr::test {
namespace {

// The sender window over a work folder whose NX301 check and the send's
// outside steps are stand-ins; the result lines are the send flow's own.
class DXSenderFrmTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    if (IsSkipped()) return;
    Global.WindowsPath = Folder();
    Global.ProgramPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    Global.WorkDataPath = context.WorkFolder;
    Global.OpenDataPath = context.DataFilePath;
    Global.DataIEType = "I";
    hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.24.01"); });
    if (const DXMessageHandlers* real = FindDXMessageHandlers("NX301")) realNX301 = *real;
    InstallDXMessageHandlers("NX301", {[this](const std::string& folder, std::vector<std::string>& lines) {
                                         checkedFolder = folder;
                                         lines.push_back("    (findings)");
                                         Global.LastDXCheckErrors = 1;
                                         return false;
                                       },
                                       nullptr, nullptr});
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
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static std::string Memo(QWidget& form) {
    return Child<QPlainTextEdit>(form, "ErrorMemo")->toPlainText().toStdString();
  }
  DXMessageHandlers realNX301;
  std::string checkedFolder, accountAsked;
};

// The radio buttons follow the file's side, the certificate switch and the
// remembered kind; without data nothing can be checked or sent.
TEST_P(DXSenderFrmTest, KindsFollowTheFileAndTheRememberedKind) {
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
    EXPECT_EQ(!Child<QRadioButton>(form, "NX101RBtn")->isHidden(), c.NX101Shown);
    EXPECT_EQ(!Child<QRadioButton>(form, "X101RBtn")->isHidden(), c.X101Shown);
    EXPECT_FALSE(Child<QRadioButton>(form, "NX201_1RBtn")->isEnabled()) << "its messages are not installed";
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
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDefaultXMode", "9"));
  TDXSenderFrm form(nullptr, 3, true);
  auto* accounts = Child<QComboBox>(form, "UserIDCBox");
  ASSERT_EQ(accounts->count(), 2);
  EXPECT_FALSE(accounts->isHidden());

  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請先選擇要傳輸的訊息 !");
  EXPECT_TRUE(Memo(form).empty());

  Child<QRadioButton>(form, "NX301RBtn")->setChecked(true);
  Child<QPushButton>(form, "LogicalCheckBtn")->click();
  EXPECT_EQ(checkedFolder, context.WorkFolder);
  EXPECT_EQ(ReadSystemINI("System", "eTradeDefaultXMode"), "3");
  const std::string checked = Memo(form);
  EXPECT_EQ(checked.rfind("資料檔 D001 <" + Folder() + "files/>\n", 0), 0u) << checked;
  EXPECT_NE(checked.find("    (findings)\n"), std::string::npos);
  EXPECT_NE(checked.find("    發現 1 個錯誤 !\n"), std::string::npos);
  EXPECT_EQ(Global.LastETradeCheckLines, form.ResultLines());
  EXPECT_EQ(Global.LastETradeCheckLineNo, 1);

  Child<QPushButton>(form, "SenderBtn")->click();
  EXPECT_EQ(ui->Texts().size(), 1u) << "errors stop the send without a question";
  EXPECT_TRUE(accountAsked.empty());

  ASSERT_TRUE(WriteSystemINI("System", "ForceSendXML", "YES"));
  accounts->setCurrentIndex(1);
  ui->Answer(mrYes);
  Child<QPushButton>(form, "SenderBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1].rfind("發現 1 個錯誤，要強迫傳送嗎 ?", 0), 0u) << ui->Texts()[1];
  EXPECT_EQ(accountAsked, "TWO");
  EXPECT_NE(Memo(form).find("    帳號內的 [可送訊息] 沒有打勾，此訊息沒有傳輸 !\n"), std::string::npos);
  Query records;
  records.SetSQL("Select Count(*) From `X000Base`");
  records.Open();
  EXPECT_EQ(records.Fields(0).AsInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DXSenderFrmTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
