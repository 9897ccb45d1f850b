// The main window's entries of the locks, the special exports, the writing
// pad, the calculator, the calendar and the service host: each opens its
// form, or asks for the data file it needs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/ProcessLauncher.h"
#include "shell/update/ui/GetIPAddressFrm.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr {
namespace {

// Triggers entries of the main window and checks what comes out: the object name of a modal
// dialog, a message or a recorded launch request. The fixture creates tables and grants rights,
// and DialogOf queues its timer before triggering, so the dialog is named and closed from inside
// its own modal loop. RecordingLauncher takes the place of the process launcher, so the writing
// pad test sees the request while no program starts. The address dialog is built directly and
// talks to a loopback server.
class RecordingLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override {
    requests.push_back(request);
    ProcessResult result;
    // The caller is told that the launch worked, so it has no failed start to deal with.
    result.Started = true;
    return result;
  }
  std::vector<ProcessRequest> requests;
};

class ServiceAndExportEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"Qty2NetW", "SayUnits", "Complex", "Unit", "LoginSNo"})
      db->CreateTable(*TableCatalogue().Find(table));
    Global.WindowsPath = Folder();
    Global.WorkDataPath = Folder();
    Global.Supervisor = Global.CanEDI = true;
    Global.LoggedIn = true;
    Global.SystemBusy = false;
  }
  // Runs the entry and notes the modal dialog it shows.
  QString DialogOf(const char* entry) {
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        name = dialog->objectName();
        dialog->close();
      }
    });
    QAction* action = window.MenuEntry(entry);
    // A disabled action ignores trigger(), so the entry is enabled by hand whatever state the
    // window gave it.
    action->setEnabled(true);
    action->trigger();
    return name;
  }
  TVYRFrm window;
};

TEST_F(ServiceAndExportEntryTest, ToolEntriesOpenTheirForms) {
  for (const auto& [entry, form] :
       {std::pair{"MenuCalculator", "SCalculatorFrm"}, std::pair{"MenuLunarCalendar", "CalendarFrm"},
        std::pair{"GetIPAddressMenuItem", "GetIPAddressFrm"}})
    EXPECT_EQ(DialogOf(entry), form) << entry;
  EXPECT_FALSE(window.MenuEntry("CopyVYRWebPartMenuItem")->isVisible());
}

TEST_F(ServiceAndExportEntryTest, DataFileEntriesWantAnOpenDataFileAndChangeNothingWithout) {
  for (const char* entry :
       {"MenuLockFile", "MenuLockEDI", "ExportVYRText", "ExportVYRXML", "N1717MenuItem"}) {
    // Messages pile up over the loop, so each entry is measured from its own starting count and
    // must add exactly one.
    const std::size_t before = ui->Messages().size();
    QAction* action = window.MenuEntry(entry);
    action->setEnabled(true);
    action->trigger();
    ASSERT_EQ(ui->Messages().size(), before + 1) << entry;
    EXPECT_FALSE(Global.LockedByUser || Global.LockedByEDI) << entry;
  }
}

TEST_F(ServiceAndExportEntryTest, TheDataExportOpensByMenuButtonAndAltO) {
  for (const char* table : {"ExpMsg", "ExpApp"}) db->CreateTable(*TableCatalogue().Find(table));
  // It needs the right to export and an open data file.
  QAction* entry = window.MenuEntry("MenuExportData");
  entry->setEnabled(true);
  entry->trigger();
  // Without the right to export the entry stays silent: no text is shown.
  EXPECT_TRUE(ui->Texts().empty());
  Global.CanExport = true;
  // With the right granted and a form name set, the open data file is the next thing lacking, and
  // its text is the only one shown.
  window.State().TableNameLabel = "FORM";
  entry->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "資料檔尚未載入 !");
  // A bare name that is not empty is all the test adds here before the form opens.
  Global.OpenDataBareName = "OPEN";
  EXPECT_EQ(DialogOf("MenuExportData"), "ExportDataFrm");
  window.State().Entries["O_Btn"].Enabled = true;
  // Carries the changed state to the button, which would ignore the click while disabled.
  window.DrawState();
  // Does what DialogOf does, but for any way of opening the form, here a mouse click and a key
  // press.
  const auto opened = [&](const std::function<void()>& press) {
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        name = dialog->objectName();
        dialog->close();
      }
    });
    press();
    return name;
  };
  for (const MainButtonWidget& button : window.Buttons()) {
    if (button.Name == "O_Btn") {
      EXPECT_EQ(opened([&] { QTest::mouseClick(button.Button, Qt::LeftButton); }), "ExportDataFrm");
    }
  }
  EXPECT_EQ(opened([&] { QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier); }), "ExportDataFrm");
}

TEST_F(ServiceAndExportEntryTest, WritingPadStartsTheConfiguredEditorOrTheDesktopsOwn) {
  auto launcher = std::make_shared<RecordingLauncher>();
  InstallProcessLauncher(launcher);
  // The note file goes to the user's data folder: this test's own.
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned. After that the
  // pointer serves only to tell a variable that was set from one that was not.
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", Folder().c_str(), 1);
  window.MenuEntry("MenuMSNote")->trigger();
  if (saved)
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // The environment and the launcher are put back before the checks, since a failing ASSERT
  // returns at once and would leave them changed for later tests.
  InstallProcessLauncher(nullptr);
  ASSERT_EQ(launcher->requests.size(), 1u);
  // The test sets up no editor, so the note goes to xdg-open with the file's path as the single
  // argument.
  EXPECT_EQ(launcher->requests[0].Program, "xdg-open");
  ASSERT_EQ(launcher->requests[0].Arguments.size(), 1u);
  EXPECT_TRUE(launcher->requests[0].Arguments[0].ends_with("VYRNote.TXT"));
}

TEST_F(ServiceAndExportEntryTest, TheAddressDialogShowsTheHostsAnswer) {
  test::LoopbackServer host([](const std::string& request, std::string& reply) {
    // Any request that is not empty gets the same answer; its content is not looked at.
    if (request.empty()) return false;
    reply = "198.51.100.4";
    return true;
  });
  ServiceChannelSettings settings;
  settings.Host = "127.0.0.1";
  settings.SocketPort = host.Port();
  settings.TimeoutMs = 2000;
  TGetIPAddressFrm form(nullptr, settings);
  // Building the form asks nothing of the host: the placeholder stays until Query() runs.
  EXPECT_EQ(form.GetIPPanel->text(), QStringLiteral("xxx.xxx.xxx.xxx"));
  form.Query();
  // The answer is on the panel as soon as Query() returns, so the test need not process events
  // first.
  EXPECT_EQ(form.GetIPPanel->text(), QStringLiteral("198.51.100.4"));
}

}  // namespace
}  // namespace vyr
