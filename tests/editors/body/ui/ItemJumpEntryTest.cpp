// The item the header editor's F8 finds reaches the line items through the
// main loop: both editors run modally offscreen over the starter import
// master form, as the main window's U and I commands open them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/RoleFields.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "mainwindow/MainCommands.h"
#include "platform/db/Table.h"
#include "session/MainWindowState.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ItemJumpEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    // Item 2 starts on row 3.
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.LoggedIn = true;
    Global.XNoMap2Found = Global.UseNX101Origin = true;
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
    hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                   bool, bool, bool) { return true; });
    hooks.Install(&DXSenderEntryHooks::OpenSender, [](int, bool) {
      DXSenderOutcome outcome;
      outcome.ModalResult = 6;
      outcome.JumpItemNo = 2;
      outcome.JumpFieldRef = "I4";
      outcome.JumpMode = "X101";
      return outcome;
    });
  }

  // Runs the step on the first modal window of the form's class as soon as
  // it shows (the editors run modally).
  template <typename Form>
  static void WhenShown(std::function<void(Form&)> step) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
      auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
      if (form == nullptr || !form->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      step(*form);
    });
    poll->start(5);
  }

  test::ScopedHooks hooks;
};

// U opens the header editor, whose F8 finds item 2 and leaves; the loop then
// opens the line items once, on the row of item 2 in the column of F4, and
// no request is left behind.
TEST_F(ItemJumpEntryTest, TheHeaderEditorsFindingOpensTheLineItemsAtTheItem) {
  std::string run;
  int row = 0;
  std::string field;
  MainWindowHooks main;
  main.RunCommand = [&](char letter) {
    run += letter;
    if (letter == 'U') {
      WhenShown<TEditEntryFrm>(
          [](TEditEntryFrm& header) { header.findChild<QAction*>("eTradeSender1")->trigger(); });
      RunEditEntryForm(-1);
    } else if (letter == 'I') {
      WhenShown<TEditBodyFrm>([&](TEditBodyFrm& items) {
        row = items.Tables().Body()->RecNo();
        field = items.Tables().Editor()->CurFieldName;
        items.close();
      });
      RunEditBodyForm();
    }
  };
  MainWindowState state;
  RunMainCommand(state, -1, 'U', main);
  EXPECT_EQ(run, "UI");
  EXPECT_EQ(row, 3);
  EXPECT_EQ(field, "F4");
  EXPECT_EQ(Global.EditorSwitchToBody, -1);
  EXPECT_EQ(Global.ReportedFieldRef, "");
}

}  // namespace
}  // namespace vyr
