// A first start on an empty home folder: the program's own services, the
// user's folders under a home of the test's own, and the steps of a user at
// the main window (the login dialog answered, dialogs answered with a path).
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/OpenDialog.h"
#include "formats/datasave/DataSaveServices.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Database.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/startup/StartupServices.h"
#include "shell/users/ui/UserForms.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr::test {

class FirstStartTest : public ProgramTest {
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

  // The user's data folder of a first start, ending with "/".
  std::string DataFolder() const {
    return std::filesystem::path(home_ / "data" / "vyr" / "Data").string() + "/";
  }

  // The alias file of a workstation: VYR on the server's database.
  void PointAtServer(const DatabaseParams& server, const std::string& database) {
    const std::filesystem::path folder = home_ / "config" / "vyr";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "aliases.ini")
        << "[VYR]\r\nDriver=MARIADB\r\nSocket=" << server.Socket << "\r\nDatabase=" << database
        << "\r\nUser=" << server.User << "\r\n";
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

  // The road's first steps: the login, the starter import master form and
  // a new data file of that path.
  void StartADeclaration(TVYRFrm& window, const std::string& file) {
    ASSERT_TRUE(window.FormCreate());
    LogInWhenAsked(window, "TopVYR", "30274615");
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(Global.LoggedIn);
    ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
    QTest::keyClick(&window, Qt::Key_T);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(window.State().TableNameLabel, "VYRIStarter");
    ChooseInDialog(file);
    ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
    QTest::keyClick(&window, Qt::Key_D);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(window.State().DataNameLabel, std::filesystem::path(file).stem().string());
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

}  // namespace vyr::test
