// The backup folders dialog and the backup form on screen: the pairs read
// from and written to VYR.INI, and a copy backup run from the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/interaction/UiPort.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/ui/BackupFrm.h"
#include "shell/backup/ui/SelectDBDPathFrm.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class BackupFormsTest : public ProgramTest {};

TEST_F(BackupFormsTest, FoldersDialogShowsAndWritesThePairs) {
  const std::string ini = SystemINIPath();
  ASSERT_TRUE(WriteDataFolderPairTexts(ini, true, {"/d/b/ ==> /e/b/", "/d/a/ (N) ==> /e/a/"}));
  TSelectDBDPathFrm form;
  form.IncludeDir = false;
  form.show();
  auto* list = form.findChild<QListWidget*>("ResultLBox");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "/d/a/ (N) ==> /e/a/");
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(LoadDataFolderPairs(ini, {}).IncludeDir);
  EXPECT_EQ(ReadDataFolderPairTexts(ini).size(), 2u);
}

// A folder typed as blanks counts as empty: the pair is refused with the
// warning, never made a pair of the root folder.
TEST_F(BackupFormsTest, FoldersDialogRefusesAFolderOfBlanks) {
  std::filesystem::create_directories(FolderPath() / "src");
  std::filesystem::create_directories(FolderPath() / "dst");
  struct Case {
    std::string Source, Target, Warning;
  };
  const std::vector<Case> cases = {
      {"   ", Folder() + "dst", "來源資料檔的資料夾需要輸入 !"},
      {Folder() + "src", "  ", "目的資料檔的資料夾需要輸入 !"},
  };
  for (const Case& c : cases) {
    TSelectDBDPathFrm form;
    form.show();
    form.findChild<QLineEdit*>("SrcEdit")->setText(QString::fromStdString(c.Source));
    form.findChild<QLineEdit*>("ObjEdit")->setText(QString::fromStdString(c.Target));
    form.findChild<QPushButton*>("AddBtn")->click();
    ASSERT_FALSE(ui->Texts().empty()) << c.Warning;
    EXPECT_EQ(ui->Texts().back(), c.Warning);
    EXPECT_EQ(form.findChild<QListWidget*>("ResultLBox")->count(), 0) << c.Warning;
  }
}

// The folder buttons of the backup form open the program's folder picker in
// the user's files when their edit is empty; the master-form folder too, not
// the program folder.
TEST_F(BackupFormsTest, EveryFolderButtonStartsInTheUsersFiles) {
  Global.DefaultDataPath = Folder();
  TBackupFrm form;
  std::vector<std::string> starts;
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->text() != "...") continue;
    // One of them opens the folder-pairs window instead: it is closed unread.
    QTimer::singleShot(0, [&starts] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        starts.push_back(dialog->objectName().toStdString() + " " +
                         dialog->directory().absolutePath().toStdString() + "/");
      if (auto* window = qobject_cast<QDialog*>(modal)) window->reject();
    });
    button->click();
  }
  ASSERT_GE(starts.size(), 2u);
  for (const std::string& start : starts) EXPECT_EQ(start, "FolderDialog " + Folder());
}

TEST_F(BackupFormsTest, BackupFormCopiesToTheDayFolder) {
  Global.BaseDatabasePath = Folder() + "sys/";
  std::filesystem::create_directories(FolderPath() / "sys");
  WriteFile("sys/VYRDATA.DB", "db");
  TBackupFrm form;
  form.show();
  EXPECT_TRUE(std::filesystem::is_directory(FolderPath() / "sys/週日"));
  auto* exec = form.findChild<QPushButton*>("ExecSBtn");
  ASSERT_NE(exec, nullptr);
  exec->click();
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "sys/週日/VYRDATA.DB"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "sys/BakDate.SYS"));
  ASSERT_FALSE(ui->Texts().empty());  // the log, as a message without a memo viewer
  EXPECT_EQ(ui->Texts().back().rfind("完成備份的工作記錄", 0), 0u);
}

// The other database folders typed as blanks are empty: the job stops with
// the warning before anything is copied.
TEST_F(BackupFormsTest, BlankOtherDatabaseFoldersAreAskedFor) {
  Global.BaseDatabasePath = Folder() + "sys/";
  std::filesystem::create_directories(FolderPath() / "sys");
  WriteFile("sys/VYRDATA.DB", "db");
  TBackupFrm form;
  form.show();
  form.findChild<QCheckBox*>("DBasePathCBox")->setChecked(true);
  form.findChild<QLineEdit*>("DBasePath1Edit")->setText("   ");
  form.findChild<QLineEdit*>("DBasePath2Edit")->setText(" ");
  form.findChild<QPushButton*>("ExecSBtn")->click();
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "[備份全部資料庫的其他位置]需要輸入 !");
  EXPECT_EQ(form.findChild<QLineEdit*>("DBasePath1Edit")->text(), "");
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "sys/週日/VYRDATA.DB"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "sys/BakDate.SYS"));
}

// The backup date says when the default place was last complete: a data-file
// folder that fails afterwards leaves it written.
TEST_F(BackupFormsTest, CompleteDefaultPlaceWritesTheDateWhateverFollows) {
  Global.BaseDatabasePath = Folder() + "sys/";
  std::filesystem::create_directories(FolderPath() / "sys");
  std::filesystem::create_directories(FolderPath() / "data");
  WriteFile("sys/VYRDATA.DB", "db");
  ASSERT_TRUE(
      WriteDataFolderPairTexts(SystemINIPath(), true, {Folder() + "data/ ==> " + Folder() + "none/"}));
  TBackupFrm form;
  form.show();
  ASSERT_TRUE(form.findChild<QCheckBox*>("DBDPathCBox")->isChecked());
  ui->Answer(mrCancel);  // the missing target folder is not made: the walk fails
  form.findChild<QPushButton*>("ExecSBtn")->click();
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "none"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "sys/週日/VYRDATA.DB"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "sys/BakDate.SYS"));
}

}  // namespace
}  // namespace vyr::test
