/*
 * Tests the lettered commands of the main panel: moving the highlight, the captions, turning keys
 * into handler names and dispatching a command. DecideMainKey only returns a decision, while
 * RunMainCommand acts through the RunCommand hook, whose letters the fixture collects in run. Both
 * take the user's rights from Global. A command can leave a switch request in Global, which the
 * dispatcher picks up after the hook returns and answers with another pass.
 */
#include "mainwindow/MainCommands.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(MainButtonsTest, ArrowsWrapAroundTheGrid) {
  const struct {
    char From;
    ArrowKey Arrow;
    char To;
  } kCases[] = {
      {'A', ArrowKey::Right, 'T'}, {'T', ArrowKey::Left, 'A'}, {'T', ArrowKey::Up, 'X'},
      {'N', ArrowKey::Down, 'I'},  {'D', ArrowKey::Up, 'T'},   {'X', ArrowKey::Down, 'T'},
      {'I', ArrowKey::Right, 'V'}, {'V', ArrowKey::Up, 'A'},
  };
  // ArrowTarget works on positions, so the letters are converted to an index and back to keep the
  // table readable.
  for (const auto& c : kCases)
    EXPECT_EQ(kMainLetters[ArrowTarget(MainLetterIndex(c.From), c.Arrow)], c.To) << c.From;
}

TEST(MainButtonsTest, CaptionsFollowTheProfileAndTheAutomationMode) {
  // This test has no fixture, so it clears what earlier tests may have left in Global.
  ResetGlobalState();
  EXPECT_EQ(MainButtonCaption(MainLetterIndex('D')), "載入資料檔   <D>"_b5);
  // The S caption names the opposite direction: an import profile offers to bring in export data,
  // and an export profile import data.
  Global.IEType = "I";
  EXPECT_EQ(MainButtonCaption(MainLetterIndex('S')), "轉入出口資料 <S>"_b5);
  Global.IEType = "E";
  EXPECT_EQ(MainButtonCaption(MainLetterIndex('S')), "轉入進口資料 <S>"_b5);
  EXPECT_EQ(MainButtonCaption(MainLetterIndex('X')), "結束操作     <X>"_b5);
  Global.AutomationState = 1;
  EXPECT_EQ(MainButtonCaption(MainLetterIndex('X')), "確認回應     <X>"_b5);
}

class MainCommandsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.LoggedIn = true;
  }
  // The hooks recording the commands run; a command may leave a switch
  // request as an editor does.
  MainWindowHooks Recording(std::function<void(char)> after = {}) {
    MainWindowHooks hooks;
    // The letter is recorded before the follow-up runs. The follow-up is captured by value because
    // the returned hooks outlive this call's parameter.
    hooks.RunCommand = [this, after](char letter) {
      run += letter;
      if (after) after(letter);
    };
    return hooks;
  }
  MainWindowState state;
  std::string run;
};

TEST_F(MainCommandsTest, HighlightStartsOnXThenMovesAndAsksForThePointer) {
  // Nothing is highlighted yet, so the first call lands on X whatever button it names; only the
  // second reaches D and asks for the pointer.
  HighlightMainButton(state, "D_Btn");
  EXPECT_EQ(state.CurrentButtonName, "X_Btn");
  EXPECT_FALSE(state.PointerToHighlightRequested);
  HighlightMainButton(state, "D_Btn");
  EXPECT_EQ(state.CurrentButtonName, "D_Btn");
  EXPECT_EQ(Global.CurrentMainCommand, 3);
  EXPECT_TRUE(state.PointerToHighlightRequested);
  EXPECT_EQ(Global.SaveOriginTag, "D_Btn");
}

TEST_F(MainCommandsTest, KeysRunHandlersOnlyWithTheUsersRight) {
  // This is the only right granted beyond the login. Commands needing another right must come back
  // refused, while an unknown key such as Q is simply ignored and not refused.
  Global.CanUpdate = true;
  const struct {
    MainKey Key;
    const char* Handler;
    bool Refused;
    const char* Highlight;
  } kCases[] = {
      {{MainKey::Letter, 'd'}, "", false, "D_Btn"},
      {{MainKey::Letter, 'D', false, false, true}, "MenuLoadDataClick", false, ""},
      {{MainKey::Letter, 'C', false, false, true}, "MenuDataClick", false, ""},
      {{MainKey::Letter, 'V', false, false, true}, "", true, ""},
      {{MainKey::Letter, 'N', false, false, true}, "", true, ""},
      {{MainKey::Letter, 'P', false, true, false}, "", true, ""},
      {{MainKey::Letter, 'R', false, true, false}, "MenuSetDefaultClick", false, ""},
      {{MainKey::F2}, "MenuSetRateClick", false, ""},
      {{MainKey::F5}, "", true, ""},
      {{MainKey::F12, 0, false, true, true}, "", true, ""},
      {{MainKey::Down}, "", false, "D_Btn"},
      {{MainKey::Letter, 'Q'}, "", false, ""},
  };
  for (const auto& c : kCases) {
    const MainKeyAction action = DecideMainKey(c.Key, 0);
    EXPECT_EQ(action.Handler, c.Handler) << c.Key.Code << c.Key.Char;
    EXPECT_EQ(action.Refused, c.Refused) << c.Key.Code << c.Key.Char;
    EXPECT_EQ(action.HighlightButton, c.Highlight) << c.Key.Code << c.Key.Char;
  }
  // The same key ran MenuLoadDataClick in the table above and CanUpdate still holds, so the
  // missing login alone refuses it.
  Global.LoggedIn = false;
  EXPECT_TRUE(DecideMainKey({MainKey::Letter, 'D', false, false, true}, 0).Refused)
      << "nothing runs while nobody is logged in";
}

TEST_F(MainCommandsTest, F6WaitsForTheMasterFormCheckBeforeItConsumesTheKey) {
  const MainKeyAction action = DecideMainKey({MainKey::F6}, 0);
  EXPECT_EQ(action.Handler, "Open2ndFileClick");
  EXPECT_TRUE(action.NeedsMasterForm);
  EXPECT_FALSE(action.Consumed);
}

TEST_F(MainCommandsTest, TheDispatcherFollowsEditorSwitchRequests) {
  // Builds a follow-up that raises the chosen request field the first time its letter runs. The
  // done flag stops a letter that runs again from asking again, which could keep the dispatcher
  // going round.
  const auto switchOnce = [](char from, int GlobalState::*request) {
    return [from, request, done = false](char letter) mutable {
      if (letter == from && !done) {
        Global.*request = 1;
        done = true;
      }
    };
  };
  RunMainCommand(state, 4, 0, Recording(switchOnce('U', &GlobalState::EditorSwitchToBody)));
  EXPECT_EQ(run, "UI");
  run.clear();
  RunMainCommand(state, -1, 'I', Recording(switchOnce('I', &GlobalState::EditorSwitchToEntry)));
  EXPECT_EQ(run, "IU") << "the second pass takes CurrentMainCommand, not the letter";
  // Requests go back to -1, meaning none, once they are served; one left standing would start
  // another switch.
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  EXPECT_EQ(Global.EditorSwitchToBody, -1);
  EXPECT_EQ(Global.SaveOriginTag, "VYRMain.OPChar_I");
}

TEST_F(MainCommandsTest, ACommandWithoutTheRightRunsNothing) {
  // The refused command still becomes the current one. The later call with position -1 and no
  // letter therefore runs V as soon as the right is there.
  RunMainCommand(state, MainLetterIndex('V'), 0, Recording());
  EXPECT_EQ(run, "");
  Global.CanDBMgr = true;
  RunMainCommand(state, -1, 0, Recording());
  EXPECT_EQ(run, "V");
}

TEST_F(MainCommandsTest, UnsavedWorkIsSavedAfterThePauseAndStaysUnsavedWhenTheSaveFails) {
  // Captured by reference below, so the test can turn the failing save into a working one midway.
  bool saves = false;
  int writes = 0;
  test::ScopedHooks files;
  files.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                  ++writes;
                  EXPECT_EQ(path, "/data/A.DBD");
                  return saves;
                });
  Global.OpenDataPath = "/data/A.DBD";
  Global.OpenDataFolder = "/data/";
  Global.OpenDataName = "A.DBD";
  // A file this user may change.
  Global.CanUpdate = true;
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  state.DataNameLabel = "A";
  Global.WorkFileSaved = false;
  RunMainCommand(state, 0, 0, Recording());
  EXPECT_EQ(writes, 1);
  // The pause is counted on the test clock.
  EXPECT_EQ(clock->Waits, 1);
  EXPECT_FALSE(Global.WorkFileSaved) << "a failed save must not mark the work saved";
  saves = true;
  // WorkFileSaved stayed false, so this command tries the save again, which is the second write.
  RunMainCommand(state, 0, 0, Recording());
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_EQ(state.DataNameLabel, "A");
  RunMainCommand(state, 0, 0, Recording());
  EXPECT_EQ(writes, 2) << "saved work is not written again";
}

TEST_F(MainCommandsTest, XAsksTheWindowToCloseWithoutRunningAHandler) {
  // A stale label that must be cleared, since OpenDataName is empty.
  state.DataNameLabel = "old";
  RunMainCommand(state, -1, 'X', Recording());
  EXPECT_EQ(run, "");
  EXPECT_TRUE(state.CloseRequested);
  EXPECT_EQ(state.DataNameLabel, "") << "no data file is open";
}

}  // namespace
}  // namespace vyr
