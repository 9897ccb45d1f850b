// Settings › 系統環境參數 from the main window: after OK the code tables are
// checked online exactly when the tariff is, as the service channel reads
// it at start-up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "shell/settings/SettingsTestSupport.h"

namespace vyr {
namespace {

class EnvironmentEntryTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    Global.DatabasePath = Global.BaseDatabasePath = MakeFolder("data/vyr/Database");
    Global.VYRHostPath = MakeFolder("data/vyr");
    Global.UserImagePath = MakeFolder("Image");
    Global.WorkMainPath = MakeFolder("work/Main");
    Global.WorkDataPath = MakeFolder("work/Data");
    Global.PasswordSystem = false;
    Global.LoggedIn = true;
    Global.Supervisor = Global.CanUpdate = true;
  }

  // Runs the entry with the tariff box set as given and OK pressed.
  void RunWithTariffCheck(TVYRFrm& window, bool on) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || dialog->objectName() != "SetEnvironmentFrm") return;
      poll.stop();
      dialog->findChild<QCheckBox*>("AutoUpdateCCCodeCBox")->setChecked(on);
      dialog->findChild<QPushButton*>("OKBtn")->click();
      answered = true;
    });
    poll.start(0);
    window.MenuEntry("MenuSetEnviroment")->trigger();
    ASSERT_TRUE(answered);
  }
};

TEST_F(EnvironmentEntryTest, CodeTablesFollowTheTariffCheckAfterOk) {
  TVYRFrm window;
  ASSERT_TRUE(window.MenuEntry("MenuSetEnviroment")->isEnabled());
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Global.Settings.Switches["AutoUpdateNewCode"] = !on;
    RunWithTariffCheck(window, on);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Global.Settings.On("AutoUpdateCCCode"), on);
    EXPECT_EQ(Global.Settings.On("AutoUpdateNewCode"), on);
  }
}

}  // namespace
}  // namespace vyr
