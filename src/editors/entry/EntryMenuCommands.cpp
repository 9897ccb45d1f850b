// The header editor's memo commands that come from its menus: the save
// command with its confirmation, the date conversion of the value line and
// the net-weight line made from the net-net weights, and the message sender
// with what its findings ask of the editor.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/MainWindowState.h"
#include "session/workfiles/DataFileCommands.h"

namespace vyr {

using namespace literals;

namespace {

// Up to 21 blank-separated numbers; a word that is no number counts 0.
std::vector<double> NumbersOfNetLine(const std::string& text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  while (numbers.size() < 21) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    char* stop = nullptr;
    const double value = std::strtod(word.c_str(), &stop);
    numbers.push_back(stop == word.c_str() + word.size() ? value : 0);
    at = end;
  }
  return numbers;
}

int WholeDigits(double value) {
  const double whole = std::abs(value);
  if (whole <= 9) return 1;
  if (whole <= 99) return 2;
  if (whole <= 999) return 3;
  if (whole <= 9999) return 4;
  return 5;
}

}  // namespace

int EntryEditor::SaveDataCommand(bool fromMenu) {
  const bool held = EditedFileHeld();
  const int answer = AskAndSave("EditEry.PMSaveDataClick");
  // Only the menu entry confirms a save; a file held read-only is named
  // from the button too, as nothing was written.
  if (answer == mrYes && (fromMenu || held)) {
    std::string name = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    // A file held read-only was not written: the user hears that, not a save.
    ShowMessageBox(name + LocalizeWording(held ? " 以唯讀開啟，沒有存檔。"_b5 : " 已正確存檔。"_b5),
                   mtInformation, mbOK);
  }
  return answer;
}

int EntryEditor::PrepareLogicCheck() {
  LeaveAndFlushEntry();
  RunSumBeforeSave(false);
  return AskAndSave();
}

bool EntryEditor::ConvertValueLineDate() {
  const auto& convert = InstalledEntryToolHooks().ToDate;
  if (!convert || Memo.Lines.empty()) return false;
  const std::size_t row = Memo.Lines.size() > 1 && Big5Find(Memo.Lines[0], "^") != std::string::npos ? 1 : 0;
  std::string line = Memo.Lines[row];
  if (!convert(line)) return false;
  Memo.Lines[row] = line;
  Memo.Changed = true;
  return true;
}

bool EntryEditor::AddNetWeightLine() {
  LeaveAndFlushEntry();
  const int netNet = Global.Roles.EY[45];
  const int companion = Global.Roles.EY[46];
  if (!EntryTable() || netNet <= 0 || companion <= 0) return false;
  std::string prefix, unit;
  double added = 0;
  SplitNumberText(ReadEntryField(*EntryTable(), companion), prefix, added, unit);
  if (added == 0) return false;
  int netNetRow = -1, oldNetRow = -1;
  std::size_t p = 0, q = 0;  // positions from 1, as the line is read; q 0 when no ":"
  std::string numbersText;
  for (std::size_t i = 0; i < Memo.Lines.size(); ++i) {
    const std::string line = Big5UpperCase(Trim(Memo.Lines[i]));
    const std::size_t found = line.find("N.N.W.");
    if (found != std::string::npos) {
      netNetRow = static_cast<int>(i);
      p = found + 1;
      const std::size_t colon = line.find(':');
      q = colon == std::string::npos ? 0 : colon + 1;
      numbersText = Trim(p < q ? line.substr(q) : line.substr(std::min(p + 6, line.size())));
    } else if (line.rfind("N.W.", 0) == 0 || line.find(" N.W.") != std::string::npos) {
      oldNetRow = static_cast<int>(i);
    }
  }
  if (netNetRow < 0) return false;
  const std::size_t blank = numbersText.find(' ');
  const std::size_t gap = blank == std::string::npos
                              ? 2
                              : std::min<std::size_t>(numbersText.find_first_not_of(' ', blank) - blank, 20);
  std::string netLine = std::string(p > 5 ? p - 5 : 0, ' ') + "N.W.";
  if (q > 0) netLine += std::string(q > p + 4 ? q - p - 4 : 0, ' ') + ":";
  for (double number : NumbersOfNetLine(numbersText)) {
    const std::string text = FloatToPlainText(number + added);
    const std::size_t width = gap + static_cast<std::size_t>(WholeDigits(number));
    // A sum wider than its field keeps all its digits after one blank.
    netLine += std::string(width > text.size() ? width - text.size() : 1, ' ') + text;
  }
  if (oldNetRow >= 0) {
    Memo.Lines.erase(Memo.Lines.begin() + oldNetRow);
    if (oldNetRow < netNetRow) --netNetRow;
  }
  Memo.Lines.insert(Memo.Lines.begin() + netNetRow + 1, netLine);
  Memo.Changed = true;
  Memo.ClampCaret();
  return true;
}

void EntryEditor::PrepareMessageSender() {
  LeaveAndFlushEntry();
  RunSumBeforeSave(false);
}

bool EntryEditor::OpenSenderDataFile(const DXSenderOutcome& outcome) {
  if (outcome.ModalResult != 1 || outcome.FileToOpen.empty()) return true;
  // The editor's changes are written by the editor, so that its changed
  // flag follows; a failed save keeps the file open.
  if (!SaveOpenDataFile("EditEry.ChangeDBDDataFile")) return false;
  MainWindowState state;
  return SwitchToDataFile(state, outcome.FileToOpen);
}

int EntryEditor::FollowSenderJump(const DXSenderOutcome& outcome) {
  if (outcome.ModalResult != 6 && outcome.ModalResult != 1) return -1;
  if (outcome.JumpEntryNo > 0) JumpToEntryNo(outcome.JumpEntryNo, false, true);
  Global.EditorSwitchToEntry = -1;
  if (outcome.JumpItemNo <= 0) return -1;
  Global.EditorSwitchToBody = outcome.JumpItemNo;
  Global.ReportedFieldRef = outcome.JumpFieldRef;
  Global.ReportedMessageKind = outcome.JumpMode;
  return outcome.JumpItemNo;
}

DXSenderOutcome OpenMessageSenderFromEditor(bool hasData) {
  if (Global.UseNX101Origin) return OpenDXSenderFromEditor(hasData);
  const auto& open = InstalledEntryToolHooks().TradeSender;
  return open ? open(hasData) : DXSenderOutcome{};
}

}  // namespace vyr
