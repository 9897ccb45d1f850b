// The vyr executable: the desktop program.
#include <QApplication>
#include <QLocale>
#include <QScreen>

#include <iostream>
#include <memory>

#include "app/ProgramOptions.h"
#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/ui/QtOpenDialog.h"
#include "common/ui/QtSaveDialog.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/etrade/transport/ui/JuvcWaitWindow.h"
#include "edi/etrade/transport/ui/ShowXMLFrm.h"
#include "edi/etrade/ui/SVTAddFilesFrm.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/interaction/ui/QtTranslations.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "platform/system/FileSystem.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/dialogs/ui/SetFontPrtForm.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "print/office/OfficeExports.h"
#include "refdata/ui/RefDataForms.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/instance/ui/MainInstance.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "shell/openfile/ui/SheetNameBox.h"
#include "shell/startup/StartupServices.h"
#include "shell/startup/StartupSettings.h"
#include "shell/upgrade/ui/ApplicationTerminate.h"
#include "shell/users/ui/UserForms.h"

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
    case StartAction::RunProgram: break;
  }

  QApplication application(argc, argv);
  ResetGlobalState();
  Global.LocaleCountryCode = LocaleCountryCode(QLocale::system());
  InstallQtTranslations(Global.LocaleCountryCode);
  SetUpProgramPaths(ExecutableFile());
  Global.ProgramArguments = arguments;
  InstallUiPort(std::make_shared<QtUiPort>());
  InstallQtSaveDialog();
  InstallQtOpenDialog();
  InstallCommonServices();
  InstallDataFileServices();
  InstallHeaderFormulaServices();
  InstallEntryInputWindows();
  InstallQtFormPageComposer();
  InstallUserForms();
  InstallBackupForms();
  InstallFileManagerForms();
  InstallSovettFilesForm();
  InstallVanTransfers();
  InstallXmlViewer();
  InstallJuvcWaitWindow();
  InstallPlugInTools();
  InstallDXSenderWindow();
  InstallReplyReaderServices();
  InstallMemoViewer();
  InstallPrinterFontDialogs();
  InstallOfficeExports();
  InstallRefDataForms();
  InstallEditBodyForms();
  InstallSumTotalServices();
  InstallEditEntryForms();
  InstallEDIMessageForms();
  InstallImportDispatcher();
  InstallSheetNameBox();
  InstallStartupServices();
  InstallApplicationTerminate();
  InstallScreenWidthHook([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
  });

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
  InstallUiPort(nullptr);
  return result;
}
