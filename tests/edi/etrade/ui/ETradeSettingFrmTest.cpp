#include "edi/etrade/ui/ETradeSettingFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/files/PathOptions.h"
#include "common/ui/QtSaveDialog.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class ETradeSettingFrmTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\n");
  }
  // The program's database in a folder of the test.
  void UseMainDatabase() {
    DatabaseParams main;
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
  }
};

// The maker's folder name is taken as it stands; a folder that does not
// exist is refused with its label.
TEST_F(ETradeSettingFrmTest, OkChecksTheFoldersAndSavesTheSwitches) {
  std::filesystem::create_directories(FolderPath() / "out");
  TeTradeSettingFrm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("設定貿易便捷化工作環境"));
  form.findChild<QLineEdit*>("eTradeDataPathEdit")->setText("Morvek");
  form.findChild<QLineEdit*>("eTradeDTXPathEdit")->setText(QString::fromStdString(Folder() + "none/"));
  form.findChild<QLineEdit*>("eTradeASKPathEdit")->setText(QString::fromStdString(Folder() + "out/"));
  form.findChild<QPushButton*>("OKBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "貿易便捷化 DTX 資料夾不存在 !");
  form.findChild<QLineEdit*>("eTradeDTXPathEdit")->setText(QString::fromStdString(Folder() + "out/"));
  form.findChild<QCheckBox*>("IMSendCBox")->setChecked(true);
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const ETradeSettings saved = LoadETradeSettings();
  EXPECT_EQ(saved.DataPath, "Morvek");
  EXPECT_TRUE(saved.TVSendMode);
  EXPECT_FALSE(saved.UVCSendMode);
}

// A partner format is offered when its table is there; the hand-over folders
// are asked for only while partner files are not uploaded by the program, and
// the JUVC folder only while the UVC client sends.
TEST_F(ETradeSettingFrmTest, ThePartnerBoxesAndFoldersFollowTheChoices) {
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\nDoSeaCargo=No\r\nHVMRMode=1\r\n");
  UseMainDatabase();
  TableDef goods;
  goods.Name = "HVGoods";
  goods.Field("Code", FieldKind::String, 8);
  FindDatabase("")->CreateTable(goods);
  FindDatabase("")->CreateTable(*TableCatalogue().Find("XFTPID"));
  TeTradeSettingFrm form;
  form.show();
  auto* halvar = form.findChild<QCheckBox*>("HVMRPolicyCBox");
  EXPECT_EQ(halvar->text(), QStringLiteral("Quenby"));
  EXPECT_EQ(halvar->toolTip(), QStringLiteral("Quenby(Halvar)電子要保書"));
  EXPECT_TRUE(halvar->isEnabled());
  EXPECT_FALSE(form.findChild<QCheckBox*>("SeaCargoCBox")->isEnabled());
  auto* byVyr = form.findChild<QCheckBox*>("SeaCargoByVYRCBox");
  auto* handOver = form.findChild<QLineEdit*>("XSEADataPathEdit");
  auto* juvc = form.findChild<QLineEdit*>("eTradeJUVCPathEdit");
  EXPECT_FALSE(byVyr->isVisible());
  EXPECT_FALSE(handOver->isVisible());
  halvar->setChecked(true);
  EXPECT_TRUE(byVyr->isVisible());
  EXPECT_FALSE(handOver->isVisible());
  byVyr->setChecked(false);
  EXPECT_TRUE(handOver->isVisible());
  EXPECT_TRUE(form.findChild<QLineEdit*>("XSEAASKPathEdit")->isVisible());
  EXPECT_FALSE(juvc->isVisible());
  form.findChild<QRadioButton*>("UVCRBtn")->click();
  EXPECT_FALSE(juvc->isVisible());
  form.findChild<QCheckBox*>("ByVYRCBox")->setChecked(false);
  EXPECT_TRUE(juvc->isVisible());
  // The purge panel takes the hand-over folders' place when asked for.
  auto* purge = form.findChild<QWidget*>("DeletePanel");
  EXPECT_FALSE(purge->isVisible());
  form.findChild<QPushButton*>("DeleteBtn")->click();
  EXPECT_TRUE(purge->isVisible());
  EXPECT_FALSE(form.findChild<QPushButton*>("DeleteBtn")->isVisible());
  EXPECT_FALSE(handOver->isVisible());
}

// Every folder can be chosen instead of typed: the save dialog starts in the
// edit's folder and the folder of the name chosen comes back into the edit.
TEST_F(ETradeSettingFrmTest, TheBrowseButtonsFillTheFolderEdits) {
  InstallQtSaveDialog();
  std::filesystem::create_directories(FolderPath() / "dtx");
  std::filesystem::create_directories(FolderPath() / "templates");
  TeTradeSettingFrm form;
  for (const char* button : {"eTradeDataPathSBtn", "eTradeDTXPathSBtn", "eTradeASKSBtn", "JUVCDirSBtn",
                             "XSEADataPathSBtn", "XSEAASKPathSBtn"})
    EXPECT_NE(form.findChild<QToolButton*>(button), nullptr) << button;
  auto* edit = form.findChild<QLineEdit*>("eTradeDTXPathEdit");
  edit->setText(QString::fromStdString(Folder() + "dtx/"));
  QString title, start;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    start = dialog->directory().absolutePath();
    dialog->setDirectory(QString::fromStdString(Folder() + "templates"));
    dialog->selectFile("X301-00.DTX");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form.findChild<QToolButton*>("eTradeDTXPathSBtn")->click();
  EXPECT_EQ(title, QStringLiteral("選擇資料夾"));
  EXPECT_EQ(start, QString::fromStdString(Folder() + "dtx"));
  EXPECT_EQ(edit->text(), QString::fromStdString(Folder() + "templates/"));
  InstallSaveDialog(nullptr);
}

// An empty folder edit starts the dialog in the user's files, never in the
// program folder.
TEST_F(ETradeSettingFrmTest, AnEmptyFolderEditStartsTheDialogInTheUsersFiles) {
  Global.DefaultDataPath = Folder();
  std::string start;
  InstallSaveDialog([&start](const SaveDialogRequest& request) {
    start = request.InitialFolder;
    return std::string();
  });
  TeTradeSettingFrm form;
  form.findChild<QLineEdit*>("eTradeDTXPathEdit")->clear();
  form.findChild<QToolButton*>("eTradeDTXPathSBtn")->click();
  InstallSaveDialog(nullptr);
  EXPECT_EQ(start, Folder());
}

TEST_F(ETradeSettingFrmTest, PurgeWithNothingToDeleteSaysSo) {
  TeTradeSettingFrm form;
  // The test's day is 13 December 2026 (ROC 115): the purge runs to the end of August.
  EXPECT_EQ(form.findChild<QLineEdit*>("DeleteStartDateEdit")->text(), QStringLiteral("115/08/31"));
  form.findChild<QLineEdit*>("eTradeDataPathEdit")->setText(QString::fromStdString(Folder()));
  form.findChild<QPushButton*>("DoDeleteBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "沒有找到須刪除的檔案。");
}

// The own client's switch is shown only with the accounts table and the
// client's files in the transport folder, and is on only with the table.
TEST_F(ETradeSettingFrmTest, TheOwnClientSwitchNeedsTheAccountsAndTheClient) {
  WriteFile("VYR.INI",
            "[System]\r\neTradeVANID=1\r\neTradeTVByVYR=Yes\r\nTymCommPath=" + Folder() + "program/\r\n");
  UseMainDatabase();
  std::filesystem::create_directories(FolderPath() / "program");
  const struct {
    bool Accounts, ClientFiles, Visible, Checked;
  } cases[] = {{false, true, false, false}, {true, false, false, true}, {true, true, true, true}};
  for (const auto& c : cases) {
    if (c.Accounts && !FindDatabase("")->TableExists("XFTPID"))
      FindDatabase("")->CreateTable(*TableCatalogue().Find("XFTPID"));
    for (const char* name : {"program/tymcomm.exe", "program/tsdolsdc.dll"})
      if (c.ClientFiles)
        WriteFile(name);
      else
        std::filesystem::remove(FolderPath() / name);
    TeTradeSettingFrm form;
    form.show();
    auto* box = form.findChild<QCheckBox*>("ByVYRCBox");
    EXPECT_EQ(box->isVisible(), c.Visible) << c.Accounts << c.ClientFiles;
    EXPECT_EQ(box->isChecked(), c.Checked) << c.Accounts << c.ClientFiles;
    EXPECT_EQ(form.findChild<QPushButton*>("SetUVCIDSBtn")->isVisible(), c.Accounts);
  }
}

// A folder typed by hand gets its separator on leaving the edit; the
// maker's name stays as typed.
TEST_F(ETradeSettingFrmTest, ATypedFolderGetsItsSeparator) {
  TeTradeSettingFrm form;
  auto* edit = form.findChild<QLineEdit*>("eTradeDataPathEdit");
  for (const auto& [typed, shown] : {std::pair{"/data/out", "/data/out/"}, {"Morvek", "Morvek"}}) {
    edit->clear();
    QTest::keyClicks(edit, typed);
    emit edit->editingFinished();
    EXPECT_EQ(edit->text().toStdString(), shown);
  }
  // A readable purge date is shown again in the program's form.
  auto* date = form.findChild<QLineEdit*>("DeleteStartDateEdit");
  date->clear();
  QTest::keyClicks(date, "115/8/1");
  emit date->editingFinished();
  EXPECT_EQ(date->text().toStdString(), "115/08/01");
}

}  // namespace
}  // namespace vyr::test
