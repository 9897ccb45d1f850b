// The header editor's "取得艙單資料" through the manifest window, against
// a portal page served on the loopback address.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/portal/PortalFetch.h"
#include "edi/singlewindow/portal/ui/GetMFTFrm.h"
#include "editors/StarterWork.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/text/render/QtText.h"
#include "shell/settings/SettingsAccess.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr {
namespace {

// Puts the real manifest window function behind the editor's menu hook, over a starter import work
// built in the test's own folder.
class ManifestMenuTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    test::BuildStarterImportWork(Folder());
    InstallHook(&EntryMenuHooks::ManifestQuery, ShowGetMFTFrm);
  }
  void TearDown() override {
    // InstallHook has no scope of its own here, so the empty function takes the window out again.
    // Otherwise the hook would stay in place for tests that run later in the same process.
    InstallHook(&EntryMenuHooks::ManifestQuery, {});
    MainDatabaseTest::TearDown();
  }
};

// The portal's query page as its scripts build it: the manifest query's
// fields appear once the page is chosen, and the answer and the container
// pages are written by the query button and the pager.
const char* const kPortalPage = R"(<html><head><meta charset="utf-8"></head><body>
<input id="search_pid" name="search_pid"><div id="tab1"></div><div id="answer"></div>
<script>
var containers = ["ABCU1234567", "DEFU7654321", "GHIU0000001"];
function searchPid(pid) {
  if (pid != "GB326" || document.getElementById("search_pid").value != "GB326") return;
  document.getElementById("tab1").innerHTML = "<form id='myform1'><input id='vslRegNo'><input id='mftNo'>" +
      "<button type='button' class='btn gqQuery'>x</button>" +
      "<button type='button' class='btn gqQuery uppercase' onclick='query()'>q</button></form>";
}
function page(first) {
  var rows = "<tr><th>#</th><th>no</th></tr>";
  for (var i = first; i < Math.min(first + 2, containers.length); i++)
    rows += "<tr><td>" + (i + 1) + "</td><td> " + containers[i] + " </td></tr>";
  document.getElementById("container_grid").innerHTML = rows;
}
function query() {
  if (document.getElementById("vslRegNo").value != "REG9" || document.getElementById("mftNo").value != "MF01")
    return;
  document.getElementById("answer").innerHTML =
      "<div id='queryResult1'><span id='mawb'>EGLV1234</span><span id='vslSign'>9VAB</span>" +
      "<span id='packDesc'>PALLETS</span></div>" +
      "<table id='container_grid'></table><div id='container_grid_pager'>" +
      "<span class='ui-paging-info'>共 3 條</span><a id='next_container_grid_pager'>&gt;</a></div>";
  page(0);
  document.getElementById("next_container_grid_pager").onclick = function() { page(2); };
}
</script></body></html>)";

// The page answers only when the query arrives complete: its form appears for GB326 alone, and its
// result only for REG9 with MF01. So PALLETS in entry 16082 proves that entries 16005 and 16009
// were sent, the right button was pressed and the answer was read back.
TEST_F(ManifestMenuTest, CtrlShiftMStoresTheOpenFilesManifestWithoutAWindow) {
  const auto server = test::StartHttpServer({{"/APGQ/LoginFree?request_locale=zh_TW", kPortalPage}});
  // The server picks its port at run time, so the host setting has to be written after it starts
  // and before the command runs.
  WriteFile("VYR.INI", "[WebQuery]\r\nHost=http://127.0.0.1:" + std::to_string(server->Port()) + "\r\n");
  SetSettingNumberOf("GetMFTGetMode", 1);
  WriteWorkEntryField(16005, "REG9");
  WriteWorkEntryField(16009, "MF01");
  Global.OpenDataPath = Folder() + "A1150001.DBD";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A1150001.DBD";
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Folder = Folder();
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Name = "A1150001";
  // Adds a second form to the work, so that the user can stand on a form other than the first.
  test::AddFormCopy(16020, "COPY FORM", Global.Roles.AF[0]);
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QAction* command = form.findChild<QAction*>("GetMFTItemMenu1");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
  // The user is at the third entry of another form than the one the editor
  // was opened on: the query leaves them there.
  auto* forms = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(forms->rowCount(), 2);
  // The slot remembers the form in grid row 0 while the user moves to row 1. A reload that went
  // back to the slot's form would fail the position checks at the end.
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].FormNo =
      forms->item(0, 1)->data(Qt::UserRole).toInt();
  forms->setCurrentCell(1, 0);
  ASSERT_GE(form.Editor().Entries.size(), 3u);
  // Two steps from the first entry lead to the third, which is row 2 of the entry grid, counted
  // from 0. Hence the check for at least three entries.
  for (int step = 0; step < 2; ++step) form.findChild<QToolButton*>("NavNext")->click();
  const int formNo = form.Editor().CurrentFormNo;
  const int entryNo = form.Editor().CurrentEntryNo;
  // The data file was saved before.
  WriteFile("A1150001.DBD", "saved");
  bool shown = false;
  // A zero timer fires once an event loop runs, which here means while the command waits for the
  // portal. If the manifest window were the active modal widget at that moment, shown would turn
  // true.
  QTimer::singleShot(0, [&shown] { shown = qobject_cast<TGetMFTFrm*>(QApplication::activeModalWidget()); });
  command->trigger();
  EXPECT_FALSE(shown);
  EXPECT_EQ(ReadWorkEntryField(16082), "PALLETS");
  // Both container pages, in the portal's order.
  std::vector<std::string> containers;
  // The page lists two containers at a time: page(0) writes the first two and the pager's click
  // writes GHIU0000001. All three are stored without the blanks that surround them in the cells.
  ReadWorkEntryLines(16070, containers, true);
  EXPECT_EQ(containers, (std::vector<std::string>{"ABCU1234567", "DEFU7654321", "GHIU0000001"}));
  EXPECT_EQ(form.Editor().CurrentFormNo, formNo);
  EXPECT_EQ(forms->currentRow(), 1);
  EXPECT_EQ(form.Editor().CurrentEntryNo, entryNo);
  EXPECT_EQ(form.findChild<QTableWidget*>("EntryDataMKGrid")->currentRow(), 2);
}

}  // namespace
}  // namespace vyr
