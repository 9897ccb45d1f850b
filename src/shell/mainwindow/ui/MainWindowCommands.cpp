// The main window's commands, life cycle and keys: each hands the state to
// the routine that decides, then draws what it decided.
#include <QCloseEvent>
#include <QKeyEvent>

#include <filesystem>
#include <system_error>

#include "common/DatabaseFolderCheck.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SystemNames.h"
#include "platform/system/FileSystem.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "shell/startup/StartupSettings.h"
#include "shell/upgrade/StartupUpgrade.h"

namespace vyr {

// The routine runs first so that DrawState shows the state it left behind; if it throws, nothing
// is drawn.
void TVYRFrm::Run(const std::function<void(MainWindowState&)>& routine) {
  routine(state_);
  DrawState();
}

bool TVYRFrm::FormCreate() {
  DetectWindowsVersion();
  std::error_code error;
  // The error_code overload reports a failure without throwing, and a folder that already exists
  // is no error.
  std::filesystem::create_directories(ToFsPath(Global.WindowsPath), error);
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath), error);
  LoadStartupSettings();
  // Global.DatabasePath is read again after the settings load, so a folder changed there is
  // created before the alias is pointed at it.
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath), error);
  EnsureMainAlias(Global.DatabasePath);
  if (const std::string warning = CheckLocalDatabaseFolder(); !warning.empty())
    ShowMessageBox(warning, mtWarning, mbOK);
  return true;
}

void TVYRFrm::FormActivate() {
  // A failed upgrade closes the window and returns before StartupComplete is set.
  if (!RunStartupUpgrade()) {
    close();
    return;
  }
  Global.StartupComplete = true;
}

void TVYRFrm::closeEvent(QCloseEvent* event) { event->accept(); }

void TVYRFrm::keyPressEvent(QKeyEvent* event) { QMainWindow::keyPressEvent(event); }

void TVYRFrm::MainBtnClick(const MainButton&) {}
void TVYRFrm::MenuBtnMouseMove(const MainButton&) {}
void TVYRFrm::LoginStartClick() {}
void TVYRFrm::MenuLoginClick() {}
void TVYRFrm::MenuLogoutClick() {}
// close() passes through closeEvent, which accepts, so leaving by the menu and by the window frame
// end alike.
void TVYRFrm::MenuExitClick() { close(); }
void TVYRFrm::MenuSetEnviromentClick() {}

}  // namespace vyr
