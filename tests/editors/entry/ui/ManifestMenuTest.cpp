// The header editor's "取得艙單資料" through the manifest window, against
// a portal page served on the loopback address.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/portal/PortalFetch.h"
#include "edi/singlewindow/portal/ui/GetMFTFrm.h"
#include "editors/StarterWork.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr {
namespace {

class ManifestMenuTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    test::BuildStarterImportWork(Folder());
    InstallHook(&EntryMenuHooks::ManifestQuery, ShowGetMFTFrm);
  }
  void TearDown() override {
    InstallHook(&EntryMenuHooks::ManifestQuery, {});
    MainDatabaseTest::TearDown();
  }
};

TEST_F(ManifestMenuTest, CtrlShiftMQueriesTheOpenFilesManifest) {
  PortalSettings settings;
  settings.Host.clear();
  const auto server = test::StartHttpServer(
      {{PortalQueryUrl(settings, "GB326", {{"vslRegNo", "REG9"}, {"mftNo", "MF01"}}),
        "<div id='queryResult1'><span id='mawb'>EGLV1234</span><span id='vslSign'>9VAB</span></div>"}});
  WriteFile("VYR.INI", "[WebQuery]\r\nHost=http://127.0.0.1:" + std::to_string(server->Port()) + "\r\n");
  WriteWorkEntryField(16005, "REG9");
  WriteWorkEntryField(16009, "MF01");
  Global.OpenDataPath = Folder() + "A1150001.DBD";
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QAction* command = form.findChild<QAction*>("GetMFTItemMenu1");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* window = qobject_cast<TGetMFTFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    shown = true;
    EXPECT_EQ(window->ResultGrid->item(2, 1)->text(), "EGLV1234");
    // The data file was never saved: there is nothing to store into yet.
    EXPECT_FALSE(window->SaveBtn->isEnabled());
    window->CloseBtn->click();
  });
  command->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(server->Requests().size(), 1u);
}

}  // namespace
}  // namespace vyr
