// The vyr executable: the desktop program.
#include <QApplication>
#include <QScreen>

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/ProgramOptions.h"
#include "common/CommonServices.h"
#include "common/DatabaseFolderCheck.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SystemNames.h"
#include "common/ui/QtSaveDialog.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "platform/system/FileSystem.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/instance/ui/MainInstance.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "shell/openfile/ui/SheetNameBox.h"
#include "shell/startup/StartupServices.h"
#include "shell/startup/StartupSettings.h"
#include "shell/users/ui/UserForms.h"

int main(int argc, char* argv[]) {
  using namespace vyr;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (ChooseStartAction(arguments)) {
    case StartAction::PrintVersion: std::cout << VersionText(); return 0;
    case StartAction::PrintHelp: std::cout << HelpText(); return 0;
    case StartAction::RunProgram: break;
  }

  QApplication application(argc, argv);
  ResetGlobalState();
  SetUpProgramPaths(ExecutableFile());
  DetectWindowsVersion();
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(Global.WindowsPath), error);
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath), error);
  InstallUiPort(std::make_shared<QtUiPort>());
  InstallQtSaveDialog();
  InstallCommonServices();
  InstallDataFileServices();
  InstallUserForms();
  InstallBackupForms();
  InstallSheetNameBox();
  InstallStartupServices();
  InstallScreenWidthHook([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
  });
  LoadStartupSettings();
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath), error);
  EnsureMainAlias(Global.DatabasePath);
  if (const std::string warning = CheckLocalDatabaseFolder(); !warning.empty())
    ShowMessageBox(warning, mtWarning, mbOK);

  // A second start hands its parameters to the running copy and ends here.
  QApplication::setApplicationDisplayName(QStringLiteral("DAZU"));
  std::unique_ptr<TFormSplash> splash = ShowSplashForm();
  TVYRFrm mainWindow;
  TMainInstance instance(&mainWindow, arguments);
  splash.reset();
  mainWindow.show();
  const int result = application.exec();
  InstallUiPort(nullptr);
  return result;
}
