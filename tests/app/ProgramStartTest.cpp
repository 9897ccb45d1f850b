/*
 * Checks the program from outside, as a process that has no display and must still answer
 * --version and --help, and from inside, with the main window created and closed within the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProcess>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Only standard output is returned, so a text printed to standard error does not count. A run that
// outlasts the 60 seconds fails the test.
QByteArray RunProgram(const QStringList& arguments, int& exitCode) {
  QProcess process;
  process.setProgram(VYR_EXECUTABLE);
  process.setArguments(arguments);
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(environment);
  process.start();
  EXPECT_TRUE(process.waitForFinished(60000));
  exitCode = process.exitCode();
  return process.readAllStandardOutput();
}

TEST(ProgramStartTest, VersionAndHelpNeedNoDisplay) {
  int exitCode = -1;
  const QByteArray version = RunProgram({"--version"}, exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(version.startsWith("VYR ")) << version.toStdString();
  EXPECT_TRUE(version.contains(VYR_VERSION));
  const QByteArray help = RunProgram({"--help"}, exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(help.contains("--version"));
}

class MainWindowTest : public test::ProgramTest {};

TEST_F(MainWindowTest, OpensTitledWithTheProgramNameAndClosesCleanly) {
  QPointer<TVYRFrm> window = new TVYRFrm;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), Big5ToUtf8(Global.ProductTitle));
  EXPECT_TRUE(window->windowTitle().startsWith("VYR "));
  EXPECT_TRUE(window->close());
  // close only posts the deletion, and no event loop runs here to carry it out, so it is delivered
  // by hand; the QPointer turns null once the window is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace vyr
