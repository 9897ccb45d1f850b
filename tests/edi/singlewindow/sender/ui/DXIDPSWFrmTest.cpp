#include "edi/singlewindow/sender/ui/DXIDPSWFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/SettingsFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class DXIDPSWFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.ProgramPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    db->CreateTable(*TableCatalogue().Find("DXFTPID"));
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    MainDatabaseTest::TearDown();
  }
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

// A new account is saved with its defaults and its password in the store;
// a second one with the same code is refused; choosing needs a way to send
// or receive, and remembers the account and a changed platform only.
TEST_F(DXIDPSWFrmTest, AccountsAreAddedRefusedAndChosen) {
  {
    TDXIDPSWFrm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("設定單一窗口帳號 (尚未選用帳號)"));
    Child<QPushButton>(form, "InsertBtn")->click();
    EXPECT_TRUE(Child<QCheckBox>(form, "SendModeCBox")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(form, "ReadModeCBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(form, "eTradeCBox")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(form, "UserPWDEdit")->echoMode(), QLineEdit::Password);
    Child<QLineEdit>(form, "CodeEdit")->setText("A1");
    Child<QLineEdit>(form, "UserPWDEdit")->setText("pw");
    EXPECT_TRUE(form.PostBtnClick());
    EXPECT_EQ(form.AccountCount(), 1);
    EXPECT_EQ(ReadAccountSecret("A1", "UserPWD"), "pw");
    Child<QPushButton>(form, "InsertBtn")->click();
    Child<QLineEdit>(form, "CodeEdit")->setText("A1");
    EXPECT_FALSE(form.PostBtnClick());
    ASSERT_EQ(ui->Texts().size(), 1u);
    EXPECT_EQ(ui->Texts()[0], "這個代碼已經存在 !");
    Child<QLineEdit>(form, "CodeEdit")->setText("A2");
    Child<QCheckBox>(form, "SendModeCBox")->setChecked(false);
    Child<QPushButton>(form, "SelectBtn")->click();
    EXPECT_NE(ui->Texts().back().find("沒有傳送及接收的功能"), std::string::npos);
    form.ChooseRow(0);
    Child<QPushButton>(form, "SelectBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ReadSystemINI("System", "XMLEDIAccount"), "A1");
  EXPECT_EQ(ReadSystemINI("System", "Mode0Account"), "A1");
  EXPECT_EQ(ReadSystemINI("System", "XMLEDIeTradeSite"), "") << "the same platform is not written";
  TDXIDPSWFrm again;
  EXPECT_EQ(again.windowTitle(), QStringLiteral("設定單一窗口帳號 (目前選用A1)"));
  EXPECT_EQ(again.AccountCount(), 2);
}

// The export carries the passwords only when the user says so.
TEST_F(DXIDPSWFrmTest, ExportAsksForThePasswords) {
  std::string error;
  AccountValues account = NewSingleWindowAccount("eTrade");
  account["Code"] = "C1";
  account["UserPWD"] = "s3cret";
  ASSERT_TRUE(SaveSingleWindowAccount(account, {}, error)) << error;
  TDXIDPSWFrm form;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    EXPECT_EQ(request.FileName, "C1.TXT");
    return Folder() + "C1.TXT";
  });
  std::string text;
  for (const int answer : {mrNo, mrYes}) {
    ui->Answer(answer);
    Child<QPushButton>(form, "ExportBtn")->click();
    ASSERT_TRUE(ReadWholeFile(Folder() + "C1.TXT", text));
    EXPECT_EQ(text.find("s3cret") != std::string::npos, answer == mrYes);
  }
}

}  // namespace
}  // namespace vyr::test
