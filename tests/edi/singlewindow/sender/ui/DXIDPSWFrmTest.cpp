#include "edi/singlewindow/sender/ui/DXIDPSWFrm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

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
    InstallOpenDialog(nullptr);
    MainDatabaseTest::TearDown();
  }
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

// The grid shows code and name of each account; the navigator and a click
// in the grid walk the accounts, keeping the edits of the shown one, and a
// refused save keeps the grid on it; Cancel drops an edit not yet saved.
TEST_F(DXIDPSWFrmTest, TheGridAndTheNavigatorWalkAndCancel) {
  TDXIDPSWFrm form;
  auto* grid = Child<QTableWidget>(form, "AccountGrid");
  ASSERT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("通關代碼"));
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("通  關  名  稱"));
  for (const char* code : {"A1", "B2", "LONGCODE9"}) {
    Child<QPushButton>(form, "InsertBtn")->click();
    Child<QLineEdit>(form, "CodeEdit")->setText(code);
    Child<QLineEdit>(form, "NameEdit")->setText(QString::fromLatin1(code).toLower());
    ASSERT_TRUE(form.PostBtnClick());
  }
  const auto shown = [&form] { return Child<QLineEdit>(form, "CodeEdit")->text().toStdString(); };
  const auto cells = [grid] {
    std::vector<std::string> texts;
    for (int row = 0; row < grid->rowCount(); ++row)
      texts.push_back(grid->item(row, 0)->text().toStdString() + "|" +
                      grid->item(row, 1)->text().toStdString());
    return texts;
  };
  EXPECT_EQ(cells(), (std::vector<std::string>{"A1|a1", "B2|b2", "LONGCODE9|longcode9"}));
  EXPECT_EQ(grid->currentRow(), 2) << "the saved account stays in view";
  Child<QPushButton>(form, "NavFirst")->click();
  EXPECT_EQ(shown(), "A1");
  EXPECT_EQ(grid->currentRow(), 0);
  Child<QPushButton>(form, "NavNext")->click();
  EXPECT_EQ(shown(), "B2");
  Child<QLineEdit>(form, "NameEdit")->setText("kept");
  Child<QPushButton>(form, "NavLast")->click();
  EXPECT_EQ(shown(), "LONGCODE9");
  EXPECT_EQ(cells()[1], "B2|kept") << "saved on the move";
  Child<QPushButton>(form, "NavPrior")->click();
  EXPECT_EQ(shown(), "B2");
  Child<QLineEdit>(form, "NameEdit")->setText("dropped");
  Child<QPushButton>(form, "NavCancel")->click();
  EXPECT_EQ(shown(), "B2");
  EXPECT_EQ(Child<QLineEdit>(form, "NameEdit")->text(), QStringLiteral("kept"));
  // A click in the grid saves too; a code another account has is refused
  // and the grid stays on the account being edited.
  Child<QLineEdit>(form, "NameEdit")->setText("clicked");
  grid->setCurrentCell(0, 1);
  EXPECT_EQ(shown(), "A1");
  EXPECT_EQ(cells()[1], "B2|clicked");
  Child<QLineEdit>(form, "CodeEdit")->setText("B2");
  grid->setCurrentCell(2, 0);
  EXPECT_EQ(ui->Texts().back(), "這個代碼已經存在 !");
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(shown(), "B2") << "the refused edit stays for mending";
  Child<QPushButton>(form, "NavCancel")->click();
  Child<QPushButton>(form, "InsertBtn")->click();
  EXPECT_EQ(grid->currentRow(), -1);
  Child<QPushButton>(form, "NavCancel")->click();
  EXPECT_EQ(form.AccountCount(), 3);
  EXPECT_EQ(shown(), "A1");
}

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

// The platform label follows the plug-in's version; the certificate is
// chosen in the plug-in's cert folder and its validity shown with the
// warning near its due date.
// An older account table without the box number and the sea and air
// columns: their controls are not offered.
TEST_F(DXIDPSWFrmTest, ColumnsTheTableLacksAreNotOffered) {
  {
    TDXIDPSWFrm form;
    EXPECT_TRUE(Child<QLineEdit>(form, "BoxNoEdit")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(form, "ForSeaCBox")->isEnabled());
  }
  for (const char* column : {"BoxNo", "ForSea", "ForAir"}) db->DropColumn("DXFTPID", column);
  TDXIDPSWFrm form;
  EXPECT_FALSE(Child<QLineEdit>(form, "BoxNoEdit")->isEnabled());
  EXPECT_FALSE(Child<QLabel>(form, "BoxNoLabel")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "ForSeaCBox")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "ForAirCBox")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(form, "SendModeCBox")->isEnabled());
}

TEST_F(DXIDPSWFrmTest, CertificateButtonsAndThePlatformLabel) {
  ScopedHooks hooks;
  for (const auto& [version, label] :
       {std::pair{"01.00.24", "產證及出口檢疫使用平台"}, std::pair{"01.25.01", "國貿局電子產證使用平台"}}) {
    hooks.Install(&PlugInVersionHooks::Version, [v = std::string(version)] { return v; });
    TDXIDPSWFrm form;
    EXPECT_EQ(Child<QLabel>(form, "X101VANLabel")->text(), QString::fromUtf8(label));
  }
  Global.PlugInPath = Folder() + "plug in/";
  fs::create_directories(FolderPath() / "plug in/cert");
  const std::string certificate = WriteFile("plug in/cert/broker.pfx", "pfx");
  WriteFile("plug in/cert/broker.TXT", "RID:AB12\nDUE_DATE:20270101\n");
  std::string initialFolder;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    initialFolder = request.InitialFolder;
    return OpenDialogAnswer{certificate};
  });
  TDXIDPSWFrm form;
  Child<QPushButton>(form, "InsertBtn")->click();
  Child<QToolButton>(form, "OpenFileSBtn")->click();
  EXPECT_EQ(initialFolder, Folder() + "plug in/cert");
  EXPECT_EQ(Child<QLineEdit>(form, "PfxFileNameEdit")->text(), QString::fromStdString(certificate));
  Child<QToolButton>(form, "ReadPfxSBtn")->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "憑證代碼：AB12\r\n有效日期：2027/01/01\r\n\r\n憑證將到期");
}

}  // namespace
}  // namespace vyr::test
