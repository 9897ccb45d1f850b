// A first start on an empty home folder, as a new user meets the program:
// the login dialog asks before anything else, the service account logs in,
// the starter import master form is loaded, a data file is created in the
// user's data folder, a header value is saved, the file is closed and
// reopened from the recent files with the value still there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/ui/QtOpenDialog.h"
#include "formats/datasave/DataSaveServices.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/system/FileSystem.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/startup/StartupServices.h"
#include "shell/users/ui/UserForms.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The invoice number of the starter forms' header.
constexpr int kInvoiceEntry = 16010;

class ProgramEndToEndTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A home as deep as the test's own folder: the data folders under it are
    // longer than the file registry once held.
    home_ = FolderPath() / "home";
    std::filesystem::create_directories(home_);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    SetUpProgramPaths(VYR_EXECUTABLE);
    Global.ProgramArguments = {};
    InstallCommonServices();
    InstallDataFileServices();
    InstallUserForms();
    InstallBackupForms();
    InstallStartupServices();
  }
  void TearDown() override {
    InstallOpenDialog(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    std::error_code error;
    std::filesystem::remove_all(home_, error);
    ProgramTest::TearDown();
  }

  // The open dialog answers with the path given; the folder it was asked to
  // start in is kept.
  void ChooseInDialog(const std::string& path) {
    InstallOpenDialog([this, path](const OpenDialogRequest& request) {
      startFolder_ = request.InitialFolder;
      OpenDialogAnswer answer;
      answer.Path = path;
      answer.FilterIndex = 1;
      return answer;
    });
  }

  // Answers the login dialog once it shows, as a user would: the id, the
  // password and Enter. Its size is kept.
  void LogInWhenAsked(TVYRFrm& window, const QString& id, const QString& password) {
    auto* timer = new QTimer(&timerOwner_);
    QObject::connect(timer, &QTimer::timeout, [this, &window, timer, id, password] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || dialog->objectName() != "LoginFrm") return;
      timer->stop();
      loginSize_ = dialog->size();
      fileMenuBehindLogin_ = window.MenuEntry("MMenuFile")->isVisible();
      auto* idEdit = dialog->findChild<QLineEdit*>("LoginIDEdit");
      auto* passwordEdit = dialog->findChild<QLineEdit*>("PasswordEdit");
      QTest::keyClicks(idEdit, id);
      idEdit->setFocus();
      QTest::keyClick(idEdit, Qt::Key_Return);
      QTest::keyClicks(passwordEdit, password);
      QTest::keyClick(passwordEdit, Qt::Key_Return);
    });
    timer->start(0);
  }

  static void Trigger(TVYRFrm& window, const char* entry) {
    QAction* action = window.MenuEntry(entry);
    ASSERT_NE(action, nullptr) << entry;
    ASSERT_TRUE(action->isEnabled()) << entry;
    action->trigger();
  }

  std::filesystem::path home_;
  std::string startFolder_;
  QSize loginSize_;
  bool fileMenuBehindLogin_ = true;
  QObject timerOwner_;
};

TEST_F(ProgramEndToEndTest, NewUserCreatesSavesAndReopensADeclaration) {
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  LogInWhenAsked(window, "TopVYR", "30274615");
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(loginSize_.isValid()) << "the first start asks for a login";
  EXPECT_LT(loginSize_.width(), 600);
  EXPECT_FALSE(fileMenuBehindLogin_) << "nothing to work with before the login";
  ASSERT_TRUE(Global.LoggedIn);
  EXPECT_TRUE(Global.Supervisor);
  EXPECT_TRUE(LocalFileExists(Global.DatabasePath + "VYRDATA.DB"));
  EXPECT_TRUE(window.MenuEntry("MenuLogout")->isVisible());

  // T loads the starter import master form; its name switches to import.
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.State().TableNameLabel, "VYRIStarter");
  EXPECT_EQ(Global.IEType, "I");

  // D starts in the user's data folder. A name Big5 cannot write is
  // refused in the dialog, and nothing is made.
  const std::string data = std::filesystem::path(home_ / "data" / "vyr" / "Data").string() + "/";
  InstallOpenDialog([this](const OpenDialogRequest& request) {
    startFolder_ = request.InitialFolder;
    QFileDialog dialog;
    SetUpOpenDialog(dialog, request);
    dialog.selectFile(QString::fromStdString(request.InitialFolder) + QString::fromUtf8("简进.DBD"));
    return OpenDialogResult(dialog, true);
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(startFolder_, data);
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("U+7B80"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(data)));

  // D with a new name creates the data file.
  const std::string file = data + "A1150001.DBD";
  ChooseInDialog(file);
  ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_TRUE(LocalFileExists(file));

  ASSERT_TRUE(WriteWorkEntryField(kInvoiceEntry, "INV-2026-118"));
  Trigger(window, "MenuSaveData");
  Trigger(window, "MenuCloseFile");
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  EXPECT_TRUE(ReadWorkEntryField(kInvoiceEntry).empty());

  ASSERT_EQ(window.State().RecentFiles, std::vector<std::string>{file});
  Trigger(window, "RecentFile1");
  EXPECT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_EQ(ReadWorkEntryField(kInvoiceEntry), "INV-2026-118");
  window.close();
}

}  // namespace
}  // namespace vyr
