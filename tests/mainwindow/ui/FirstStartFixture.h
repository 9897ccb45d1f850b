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
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The program folder as an installation has it: the program's own folders
// (master forms, help, pictures) copied from the built program into a folder
// of the test, their write bits taken off, and every file's bytes noted, so
// that a test can show the program wrote nothing there. The write bits stop
// an ordinary user; Changes() also catches root, who passes them.
class ReadOnlyProgramFolder {
 public:
  explicit ReadOnlyProgramFolder(const std::filesystem::path& folder) : folder_(folder) {
    const std::filesystem::path built = std::filesystem::path(VYR_EXECUTABLE).parent_path();
    for (const char* part : {"MasterForms", "Help", "Image"}) {
      std::filesystem::create_directories(folder_ / part);
      if (std::filesystem::exists(built / part))
        std::filesystem::copy(built / part, folder_ / part, std::filesystem::copy_options::recursive);
    }
    SetWritable(false);
    before_ = Snapshot();
  }
  ~ReadOnlyProgramFolder() { SetWritable(true); }
  ReadOnlyProgramFolder(const ReadOnlyProgramFolder&) = delete;
  ReadOnlyProgramFolder& operator=(const ReadOnlyProgramFolder&) = delete;

  // The executable's name in the folder, for SetUpProgramPaths.
  std::string Executable() const { return (folder_ / "vyr").string(); }
  // "+ name", "- name" or "~ name" for each entry added, removed or changed
  // since the copy; empty when the folder is as it was.
  std::vector<std::string> Changes() const {
    const std::map<std::string, std::string> now = Snapshot();
    std::vector<std::string> changes;
    for (const auto& [name, bytes] : now) {
      const auto was = before_.find(name);
      if (was == before_.end())
        changes.push_back("+ " + name);
      else if (was->second != bytes)
        changes.push_back("~ " + name);
    }
    for (const auto& [name, bytes] : before_)
      if (!now.count(name)) changes.push_back("- " + name);
    return changes;
  }

 private:
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      std::string bytes = "<folder>";
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      entries[std::filesystem::relative(entry.path(), folder_).string()] = bytes;
    }
    return entries;
  }
  void SetWritable(bool writable) const {
    const auto bits = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                      std::filesystem::perms::others_write;
    const auto option = writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove;
    std::error_code error;
    std::filesystem::permissions(folder_, bits, option, error);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, error))
      std::filesystem::permissions(entry.path(), bits, option, error);
  }

  std::filesystem::path folder_;
  std::map<std::string, std::string> before_;
};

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
    programFolder_.reset();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    std::error_code error;
    std::filesystem::remove_all(home_, error);
    ProgramTest::TearDown();
  }

  // Runs the program from a read-only copy of its folder (see
  // ReadOnlyProgramFolder); programFolder_ tells what was written there.
  void UseReadOnlyProgramFolder() {
    programFolder_ = std::make_unique<ReadOnlyProgramFolder>(FolderPath() / "program");
    SetUpProgramPaths(programFolder_->Executable());
  }

  // The alias file of a workstation of the shared mode: VYR on the
  // server's database, with the further keys given (lines ending in CR LF).
  void PointAtServer(const DatabaseParams& server, const std::string& database,
                     const std::string& keys = {}) {
    const std::filesystem::path folder = home_ / "config" / "vyr";
    std::filesystem::create_directories(folder);
    // Without a busy wait of their own, the windows wait out the global read
    // lock other suites take for a moment on the shared server.
    std::ofstream(folder / "aliases.ini")
        << "[VYR]\r\nDriver=MARIADB\r\nSocket=" << server.Socket << "\r\nDatabase=" << database
        << "\r\nUser=" << server.User << "\r\n"
        << (keys.find("BusyWait=") == std::string::npos ? "BusyWait=60\r\n" : "") << keys;
  }
  // The first column of the statement's first row (-1 without one).
  static std::int64_t Count(Database& db, const std::string& sql) {
    auto statement = db.Conn().Prepare(sql);
    return statement->Step() ? statement->Column(0).AsInt64() : -1;
  }

  // The user's data folder of a first start, ending with "/".
  std::string DataFolder() const {
    return std::filesystem::path(home_ / "data" / "vyr" / "Data").string() + "/";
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
  // The program's start up to the login of the service account.
  void StartAndLogIn(TVYRFrm& window) {
    ASSERT_TRUE(window.FormCreate());
    LogInWhenAsked(window, "TopVYR", "30274615");
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(Global.LoggedIn);
  }

  void StartADeclaration(TVYRFrm& window, const std::string& file) {
    StartAndLogIn(window);
    if (::testing::Test::HasFatalFailure()) return;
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
  std::unique_ptr<ReadOnlyProgramFolder> programFolder_;
  std::string startFolder_;
  QSize loginSize_;
  bool fileMenuBehindLogin_ = true;
  QObject timerOwner_;
};

}  // namespace vyr::test
