// The main window's Shift+F8: the latest check's findings shown again, and
// the editors sent to the place of the one picked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/Global.h"
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "session/workfiles/WorkFileHooks.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class TradeCheckViewerCommandTest : public test::ProgramTest {
 protected:
  TVYRFrm window;
  test::ScopedHooks hooks;
};

TEST_F(TradeCheckViewerCommandTest, APickedHeaderFindingOpensTheHeaderEditorThere) {
  Global.LastETradeCheckLines = {"[警告] 報單號碼 (報單;E10010;EY39)"_b5};
  window.State().TableNameLabel = "VYRIStarter";
  Global.OpenDataBareName = "A1150001";
  Global.LoggedIn = true;
  // What the header editor finds waiting when it opens.
  int editorEntry = 0;
  std::string fieldRef, messageKind;
  int openings = 0;
  hooks.Install(&WorkFileHooks::OpenEntryEditor, [&](int) {
    // A request the editor leaves untaken opens it once more; the first
    // opening counts.
    if (++openings > 1) return;
    editorEntry = Global.EditorSwitchToEntry;
    fieldRef = Global.ReportedFieldRef;
    messageKind = Global.ReportedMessageKind;
  });
  window.State().Entry("eTradeViewer").Enabled = true;
  window.DrawState();
  QAction* entry = window.MenuEntry("eTradeViewer");
  ASSERT_TRUE(entry->isEnabled());
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* viewer = dynamic_cast<TeTradeViwerFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(viewer, nullptr);
    shown = true;
    viewer->ResultMemoDblClick(0);
  });
  entry->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(editorEntry, 10010);
  EXPECT_EQ(fieldRef, "EY39");
  EXPECT_EQ(messageKind, "報單"_b5);
}

}  // namespace
}  // namespace vyr
