/*
 * Turns keys, button clicks and automation steps into main commands. A command is known by its
 * index or its letter, and the tables here tie both to a button, a caption and a menu handler.
 * DecideMainKey only describes what a key should do and leaves running it to the window, while
 * RunMainCommand really runs commands through the hooks. Both ask IsMainHandlerAllowed about the
 * user's rights. The dispatcher also follows the switch requests that editors leave in Global,
 * then saves the work and handles the exit.
 */
#include "mainwindow/MainCommands.h"

#include <chrono>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/EditRights.h"
#include "common/system/AutomationCommandLine.h"
#include "common/text/Wording.h"
#include "mainwindow/CommandRights.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"

namespace vyr {

using namespace literals;

namespace {

// These two are positions in the button table and must move with its rows.
constexpr int kEntryEditorIndex = 4;  // U
constexpr int kBodyEditorIndex = 1;   // I
// The dispatcher waits before it writes unsaved work back, so that the
// editor that just closed has released its tables.
constexpr std::chrono::milliseconds kSavePause{2000};

// In the order of MainButtons. The blank eighth caption belongs to S, whose text MainButtonCaption
// chooses by the IE type. The texts are UTF-8 and become Big5 when they are read.
const char* const kCaptions[kMainCommandCount] = {
    "載入主表單檔 <T>", "輸入表身資料 <I>", "資料庫維護   <V>", "載入資料檔   <D>",
    "輸入表頭/表尾<U>", "資料檔維護   <C>", "輸入資料     <B>", "",
    "資料匯出     <O>", "列印表單     <P>", "作 BreakDown <L>", "資料匯入     <M>",
    "結束操作     <X>", "EDI 通關系統 <N>", "表單檔維護   <A>",
};

// Changes only the ASCII letters a to z, whatever the locale; other characters come back as they
// are.
char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The row number is the command index used by the captions, the arrow keys and the dispatcher. A
// new order here needs the same order in kCaptions, kMainLetters and the two editor indexes.
const std::array<MainButtonDef, kMainCommandCount>& MainButtons() {
  static const std::array<MainButtonDef, kMainCommandCount> kButtons = {{
      {'T', "T_Btn", "MenuLoadTableClick"},
      {'I', "I_Btn", "MenuEditBodyClick"},
      {'V', "V_Btn", "MenuDatabaseClick"},
      {'D', "D_Btn", "MenuLoadDataClick"},
      {'U', "U_Btn", "MenuEditEntryClick"},
      {'C', "C_Btn", "MenuDataClick"},
      {'B', "B_Btn", "MenuEditClick"},
      {'S', "S_Btn", "MenuExchangeDataClick"},
      {'O', "O_Btn", "MenuExportDataClick"},
      {'P', "P_Btn", "MenuPrintClick"},
      {'L', "L_Btn", "MenuBreakDownClick"},
      {'M', "M_Btn", "MenuImportDataClick"},
      {'X', "X_Btn", "MenuExitClick"},
      {'N', "N_Btn", "MenuEDIClick"},
      {'A', "A_Btn", "MenuGenTableClick"},
  }};
  return kButtons;
}

std::string MainButtonName(int index) {
  if (index < 0 || index >= kMainCommandCount) return {};
  return MainButtons()[static_cast<std::size_t>(index)].Button;
}

std::string MainButtonCaption(int index) {
  if (index < 0 || index >= kMainCommandCount) return {};
  const char letter = kMainLetters[index];
  if (letter == 'S')
    return LocalizeWording(Global.IEType == "I" ? "轉入出口資料 <S>"_b5 : "轉入進口資料 <S>"_b5);
  // The automation state is asked here too, because the start sets all captions after the command
  // line was read and would otherwise overwrite the caption given there.
  if (letter == 'X' && Global.AutomationState > 0) return LocalizeWording("確認回應     <X>"_b5);
  return LocalizeWording(Utf8ToBig5(kCaptions[index]));
}

void SetMainButtonCaptions(MainWindowState& state) {
  for (int i = 0; i < kMainCommandCount; ++i) state.Entry(MainButtonName(i)).Caption = MainButtonCaption(i);
}

// The fifteen buttons count as rows of three. Left and Right run on through the row ends, so Left
// from 3 gives 2 and Left from 0 gives 14. Up and Down keep the column: Up from 1 gives 1 - 3 + 15
// = 13, and Down from 13 gives 16 - 15 = 1.
int ArrowTarget(int index, ArrowKey arrow) {
  switch (arrow) {
    case ArrowKey::Left: return index == 0 ? kMainCommandCount - 1 : index - 1;
    case ArrowKey::Right: return index == kMainCommandCount - 1 ? 0 : index + 1;
    case ArrowKey::Up: return index - 3 < 0 ? index - 3 + kMainCommandCount : index - 3;
    case ArrowKey::Down: return index + 3 > kMainCommandCount - 1 ? index + 3 - kMainCommandCount : index + 3;
  }
  return index;
}

// Changes no state, so the window must carry out the result. Shortcuts are tried first; a key that
// is none of them may still move the highlight.
MainKeyAction DecideMainKey(const MainKey& key, int currentIndex) {
  MainKeyAction action;
  // A refused key is consumed as well, so that it does not go on to another meaning; clearing
  // Handler keeps the window from running it.
  const auto run = [&action](const char* handler) {
    action.Handler = handler;
    action.Consumed = true;
    if (!IsMainHandlerAllowed(handler)) {
      action.Handler.clear();
      action.Refused = true;
    }
  };
  const bool plain = !key.Shift && !key.Ctrl && !key.Alt;
  const char letter = key.Code == MainKey::Letter ? UpperLetter(key.Char) : 0;
  if (key.Ctrl && !key.Alt && !key.Shift && letter != 0) {
    static const std::pair<char, const char*> kCtrl[] = {{'E', "MenuExportClick"},
                                                         {'I', "MenuImportClick"},
                                                         {'P', "MenuCompanyClick"},
                                                         {'R', "MenuSetDefaultClick"},
                                                         {'V', "MenuSetEnviromentClick"}};
    // A Ctrl letter missing from this table leaves the action empty and goes on to the highlight
    // switch below, which does not look at the modifiers.
    for (const auto& [c, handler] : kCtrl)
      if (c == letter) run(handler);
  } else if (key.Alt && !key.Ctrl && !key.Shift && MainLetterIndex(letter) >= 0) {
    run(MainButtons()[static_cast<std::size_t>(MainLetterIndex(letter))].Handler);
  } else if (plain && (key.Code == MainKey::F2 || key.Code == MainKey::F3)) {
    run(key.Code == MainKey::F2 ? "MenuSetRateClick" : "MenuSetParameterClick");
  } else if (plain && (key.Code == MainKey::F5 || key.Code == MainKey::F6)) {
    const char* handler = key.Code == MainKey::F5 ? "MenuLogicalCheck1Click" : "Open2ndFileClick";
    // Consumed stays false for an allowed F5 or F6, since only the window can tell whether the
    // needed file is loaded.
    if (IsMainHandlerAllowed(handler)) {
      action.Handler = handler;
      (key.Code == MainKey::F5 ? action.NeedsDataFile : action.NeedsMasterForm) = true;
    } else {
      action.Refused = action.Consumed = true;
    }
  } else if (key.Ctrl && key.Alt && !key.Shift && key.Code == MainKey::F12) {
    run("ConvertTablesToGBClick");
  } else if (plain && key.Code == MainKey::Enter) {
    action.RunHighlighted = action.Consumed = true;
    return action;
  }
  // Handler is tested too, because an allowed F5 or F6 has a handler without being consumed.
  if (action.Consumed || !action.Handler.empty()) return action;
  int target = -1;
  switch (key.Code) {
    case MainKey::Left: target = ArrowTarget(currentIndex, ArrowKey::Left); break;
    case MainKey::Right: target = ArrowTarget(currentIndex, ArrowKey::Right); break;
    case MainKey::Up: target = ArrowTarget(currentIndex, ArrowKey::Up); break;
    case MainKey::Down: target = ArrowTarget(currentIndex, ArrowKey::Down); break;
    case MainKey::Letter: target = MainLetterIndex(letter); break;
    default: break;
  }
  // Moving the highlight does not set Consumed; the window sees only the button's name.
  if (target >= 0) action.HighlightButton = MainButtonName(target);
  return action;
}

// An index of -1 with the letter D runs D and leaves CurrentMainCommand alone; index 1 with letter
// 0 runs the command at place 1.
void RunMainCommand(MainWindowState& state, int index, char letter, const MainWindowHooks& hooks) {
  if (index != -1) Global.CurrentMainCommand = index;
  // The tag uses the letter passed in, not the command found from the index, so a call with letter
  // 0 leaves the bare prefix.
  Global.SaveOriginTag = "VYRMain.OPChar_" + (letter != 0 ? std::string(1, letter) : std::string());
  bool exitRun = false;
  char command = letter != 0 ? letter : kMainLetters[Global.CurrentMainCommand];
  for (;;) {
    const int commandIndex = MainLetterIndex(command);
    if (command == 'X')
      exitRun = true;
    else if (commandIndex >= 0 &&
             IsMainHandlerAllowed(MainButtons()[static_cast<std::size_t>(commandIndex)].Handler))
      hooks.RunCommand(command);
    // A header request is taken back before the header editor runs, so that
    // an editor leaving without a new request ends the loop. The line-item
    // editor takes its request itself, for the item it names; one still
    // there after the line items ran was not taken and is not followed again.
    if (Global.EditorSwitchToEntry > 0) {
      Global.EditorSwitchToEntry = -1;
      Global.CurrentMainCommand = kEntryEditorIndex;
    } else if (Global.EditorSwitchToBody > 0 && command != kMainLetters[kBodyEditorIndex]) {
      Global.CurrentMainCommand = kBodyEditorIndex;
    } else {
      break;
    }
    command = kMainLetters[Global.CurrentMainCommand];
  }
  // Requests and reported places hold for one dispatch only; left standing, they would steer the
  // next command.
  Global.EditorSwitchToEntry = Global.EditorSwitchToBody = -1;
  Global.ReportedFieldRef.clear();
  Global.ReportedMessageKind.clear();
  Global.EditorSwitchFormNos = {};
  Global.SentDataAnswer = -1;
  // A file held read-only keeps its changes in the work folder alone.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && SlotHeldReadOnly(Global.CurrentSlot))
    Global.WorkFileSaved = true;
  // Saving comes before the exit steps below, so that X also writes the open file first.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty()) {
    hooks.ProcessMessages();
    CurrentClock().Wait(kSavePause);
    // A failed save leaves the work unsaved, so that the next command tries again.
    Global.WorkFileSaved = SaveWorkFileToDBD();
  }
  if (Global.OpenDataPath.empty()) state.DataNameLabel.clear();
  // The window is only asked to close here; the follow-up program is started before that request
  // is set.
  if (exitRun) {
    hooks.StopServiceChannel();
    if (Global.AutomationState > 0) RunFlowToProgram();
    state.CloseRequested = true;
  }
}

}  // namespace vyr
