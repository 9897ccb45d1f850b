// The vyr executable: the desktop program.
#include <QApplication>
#include <QLocale>

#include <iostream>
#include <memory>

#include "app/AliasCommand.h"
#include "app/ProgramOptions.h"
#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "mainwindow/ui/ProgramApplication.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/interaction/ui/QtClipboard.h"
#include "platform/interaction/ui/QtTranslations.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "platform/system/FileSystem.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/instance/ui/MainInstance.h"

namespace {

// The locale's country code as the platform gave it (its dialling code):
// "86" turns on the mainland wording. A locale that names no Chinese-speaking
// region counts as Taiwan, the program's home.
std::string LocaleCountryCode(const QLocale& locale) {
  switch (locale.territory()) {
    case QLocale::China: return "86";
    case QLocale::HongKong: return "852";
    case QLocale::Macau: return "853";
    case QLocale::Singapore: return "65";
    default: return "886";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace vyr;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  switch (ChooseStartAction(arguments)) {
    case StartAction::PrintVersion: std::cout << VersionText(); return 0;
    case StartAction::PrintHelp: std::cout << HelpText(); return 0;
    case StartAction::SetAlias:
      ResetGlobalState();
      SetUpProgramPaths(ExecutableFile());
      return RunSetAliasCommand(arguments, std::cin, std::cout, std::cerr);
    case StartAction::RunProgram: break;
  }

  // The embedded browser of the portal queries shares the windows' GL contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  TProgramApplication application(argc, argv);
  ResetGlobalState();
  Global.LocaleCountryCode = LocaleCountryCode(QLocale::system());
  InstallQtTranslations(Global.LocaleCountryCode);
  SetUpProgramPaths(ExecutableFile());
  Global.ProgramArguments = arguments;
  InstallUiPort(std::make_shared<QtUiPort>());
  InstallClipboard(std::make_shared<QtClipboard>());
  InstallProgramHooks();
  InstallFormPreparation();
  QApplication::setApplicationDisplayName(QStringLiteral("DAZU"));
  std::unique_ptr<TFormSplash> splash = ShowSplashForm();
  TVYRFrm mainWindow;
  // A second start hands its parameters to the running copy and ends here,
  // before the window's start-up work touches settings or databases.
  TMainInstance instance(&mainWindow, arguments);
  const bool started = mainWindow.FormCreate();
  splash.reset();
  int result = 1;
  if (started) {
    mainWindow.showMaximized();
    result = application.exec();
  }
  InstallClipboard(nullptr);
  InstallUiPort(nullptr);
  return result;
}
