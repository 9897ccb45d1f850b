// F8 of the header/footer editor offscreen over the starter import master
// form: which sender opens, and what the editor does with the place the
// user asked for from its results.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/RoleFields.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "editors/StarterWork.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class EntrySenderCommandTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.XNoMap2Found = true;
    dateEntry = Global.Roles.EY[23];
    ASSERT_GT(dateEntry, 0);
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++saves;
                    return true;
                  });
    hooks.Install(&DXSenderEntryHooks::OpenSender, [this](int openedFrom, bool hasData) {
      opened.push_back("single window " + std::to_string(openedFrom) + (hasData ? " data" : ""));
      return answer;
    });
    hooks.Install(&EntryToolHooks::TradeSender, [this](bool hasData) {
      opened.push_back(std::string("trade facilitation") + (hasData ? " data" : ""));
      return answer;
    });
  }

  test::ScopedHooks hooks;
  int dateEntry = 0;
  int saves = 0;
  std::vector<std::string> opened;
  DXSenderOutcome answer;
};

// The master form's certificate switch picks the sender; a finding on a
// header entry moves the editor there, one on an item leaves the editor for
// the line items with the field and message kind it names, and a closed
// window or a plain close changes nothing.
TEST_F(EntrySenderCommandTest, F8OpensTheSenderOfTheMasterFormAndFollowsItsFinding) {
  struct Case {
    bool singleWindow;
    DXSenderOutcome answer;
    const char* opened;
    bool movesToDate;
    int pendingItem;
  };
  const std::vector<Case> cases{
      {true, {6, "", dateEntry, 0, "", "", ""}, "single window 1 data", true, -1},
      {false, {6, "", dateEntry, 0, "", "", ""}, "trade facilitation data", true, -1},
      {true, {6, "", 0, 4, "DXI.Qty", "NX301", "I"}, "single window 1 data", false, 4},
      {true, {1, "", dateEntry, 2, "DXI.Qty", "NX301", "I"}, "single window 1 data", true, 2},
      {true, {0, "", dateEntry, 4, "DXI.Qty", "NX301", "I"}, "single window 1 data", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opened) + " result " + std::to_string(c.answer.ModalResult));
    Global.UseNX101Origin = c.singleWindow;
    Global.EditorSwitchToEntry = Global.EditorSwitchToBody = -1;
    Global.ReportedFieldRef.clear();
    Global.ReportedMessageKind.clear();
    answer = c.answer;
    opened.clear();
    // Each case starts on the form's first entry, not where the last one left.
    Global.WorkFileSlots[0].EntryNo = 0;
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    QApplication::processEvents();
    const int before = form.Editor().CurrentEntryNo;
    ASSERT_NE(before, dateEntry);
    QTest::keyClick(&form, Qt::Key_F8);
    EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    EXPECT_EQ(form.Editor().CurrentEntryNo, c.movesToDate ? dateEntry : before);
    EXPECT_EQ(Global.EditorSwitchToEntry, -1);
    EXPECT_EQ(Global.EditorSwitchToBody, c.pendingItem);
    EXPECT_EQ(form.isVisible(), c.pendingItem <= 0);
    if (c.pendingItem > 0) {
      EXPECT_EQ(Global.ReportedFieldRef, "DXI.Qty");
      EXPECT_EQ(Global.ReportedMessageKind, "NX301");
    }
    form.close();
  }
}

// OK names another data file: the editor's changes are saved first; when
// that fails the editor stays on its file and goes nowhere.
TEST_F(EntrySenderCommandTest, AFileThatCannotBeOpenedAfterAFailedSaveIsNotFollowed) {
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [this](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++saves;
                  return false;
                });
  Global.UseNX101Origin = true;
  Global.OpenDataPath = Folder() + "A1150001.DBD";
  answer = {1, Folder() + "A1150002.DBD", dateEntry, 4, "DXI.Qty", "NX301", "I"};
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QApplication::processEvents();
  Global.WorkFileSlots[0].Modified = true;
  const int before = form.Editor().CurrentEntryNo;
  QTest::keyClick(&form, Qt::Key_F8);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A1150001.DBD");
  EXPECT_EQ(form.Editor().CurrentEntryNo, before);
  EXPECT_EQ(Global.EditorSwitchToBody, -1);
  EXPECT_TRUE(form.isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Without the trade-facilitation field map the command stays off.
TEST_F(EntrySenderCommandTest, WithoutTheFieldMapF8IsOff) {
  Global.XNoMap2Found = false;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.findChild<QAction*>("eTradeSender1")->isEnabled());
  QTest::keyClick(&form, Qt::Key_F8);
  form.eTradeSender1Click();
  EXPECT_TRUE(opened.empty());
  form.close();
}

// Through the installed window: F8 opens the single-window sender as called
// from an editor, and closing it leaves the editor where it was.
TEST_F(EntrySenderCommandTest, TheRealSingleWindowSenderOpensFromTheEditor) {
  hooks.Install(&DXSenderEntryHooks::OpenSender, nullptr);
  InstallDXSenderWindow();
  Global.UseNX101Origin = true;
  Global.OpenDataPath = Folder() + "A1150001.DBD";
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  QApplication::processEvents();
  const int before = form.Editor().CurrentEntryNo;
  int openedMode = -1;
  QTimer::singleShot(0, [&openedMode] {
    auto* sender = qobject_cast<TDXSenderFrm*>(QApplication::activeModalWidget());
    if (sender == nullptr) return;
    openedMode = sender->Mode();
    sender->reject();
  });
  QTest::keyClick(&form, Qt::Key_F8);
  EXPECT_EQ(openedMode, 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Editor().CurrentEntryNo, before);
  form.close();
}

}  // namespace
}  // namespace vyr
