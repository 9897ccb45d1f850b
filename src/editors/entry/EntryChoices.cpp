// The entry list's modes, the answers of the list and search dialogs, the
// jump other tools leave for the editor, and the editor's hand-over to the
// file manager and the print dialog.
#include "editors/entry/EntryChoices.h"

#include <algorithm>
#include <cstdio>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

bool DecideEntryChoiceOk(EntryChoiceDialog dialog, const std::string& jumpText, const std::string& searchText,
                         bool searchNext, EntryChoice& choice) {
  const bool jumpTyped = dialog != EntryChoiceDialog::SearchData && !Trim(jumpText).empty();
  if (dialog == EntryChoiceDialog::Switch) {
    // Without a text the code a list button chose stays (a jump at start).
    if (jumpTyped) choice = {4, jumpText};
    return true;
  }
  if (searchNext) {
    choice = {-2, searchText};
  } else if (jumpTyped) {
    choice = {4, jumpText};
  } else if (!Trim(searchText).empty()) {
    choice = {-1, searchText};
  } else {
    ShowMessageBox(LocalizeWording("須輸入要搜尋的資料 !"_b5), mtWarning, mbOK);
    return false;
  }
  return true;
}

int RightTopPanelHeight(int formHeight) {
  if (formHeight > 600) return formHeight - 284;
  if (formHeight > 500) return formHeight - 252;
  if (formHeight > 300) return formHeight - 156;
  return formHeight - 124;
}

std::vector<std::string> EntryEditor::ListBoxLines() const {
  std::vector<std::string> lines;
  lines.reserve(Entries.size());
  for (const EntryListRow& row : Entries) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d ", row.EntryNo);
    lines.push_back(number + row.EntryName);
  }
  return lines;
}

bool EntryEditor::ApplyEntryChoice(int code, const std::string& text) {
  if (code >= 0 && code <= 3) {
    const int entryNo = CurrentRow >= 0 && CurrentRow < static_cast<int>(Entries.size())
                            ? Entries[static_cast<std::size_t>(CurrentRow)].EntryNo
                            : 0;
    ListMode = code;
    SelectForm(CurrentFormNo);
    if (entryNo > 0) LocateRowOfEntry(entryNo);
    return true;
  }
  if (code == 4) return !Trim(text).empty() && JumpToEntry(Trim(text), false, true);
  if (code != -1 && code != -2) return false;
  // "Search next" goes on after the last hit only for the same text.
  const bool fromStart = code == -1 || text != SearchText || LastFoundEntryNo == -1;
  SearchText = text;
  // An empty text would find every entry: there is nothing to look for.
  if (Trim(text).empty()) return false;
  return SearchEntryData(text, fromStart);
}

int EntryEditor::TakePendingEntryJump(bool keepItem) {
  if (Global.EditorSwitchToEntry <= 0) return -1;
  const int entryNo = Global.EditorSwitchToEntry;
  const int itemNo = Global.EditorSwitchToBody;
  Global.EditorSwitchToEntry = -1;
  if (!keepItem || itemNo <= 0) {
    Global.EditorSwitchToBody = -1;
    Global.ReportedFieldRef.clear();
    Global.ReportedMessageKind.clear();
  }
  JumpToEntryNo(entryNo, false, true);
  return itemNo;
}

void EntryEditor::KeepPlaceInSlot() {
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  slot.FormNo = CurrentFormNo;
  slot.EntryNo = CurrentEntryNo;
  Global.WorkFormNo = CurrentFormNo;
}

bool OwnFirmIsKestrane() { return Global.OwnCompanyName == "Kestrane"; }

bool DeclarationOrDepositForm(int formNo) {
  const auto& af = Global.Roles.AF;
  return formNo > 0 && (formNo == af[0] || formNo == af[15]);
}

int PrintFormOfDeclaration(int currentFormNo, bool isDeclarationForm, const std::string& depositAmount) {
  const auto& af = Global.Roles.AF;
  if (!OwnFirmIsKestrane() || Global.IEType == "E" || currentFormNo <= 0 || !isDeclarationForm)
    return currentFormNo;
  std::string prefix, suffix;
  double amount = 0;
  SplitNumberText(depositAmount, prefix, amount, suffix);
  return amount > 0 ? af[15] : af[0];
}

bool EntryEditor::ReopenAfterTool(int keepFormNo) {
  const bool kept = keepFormNo > 0 &&
                    std::any_of(Forms.begin(), Forms.end(),
                                [keepFormNo](const EntryFormRow& form) { return form.FormNo == keepFormNo; });
  const int formNo =
      kept ? keepFormNo : Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].FormNo;
  // What the memo held was stored or abandoned before the tool ran.
  Memo = EntryMemo{};
  entry_.reset();
  RebuildLostWorkFolder();
  if (!LoadEditorData()) return false;
  CurrentEntryNo = 0;
  PreviousEntryNo = 0;
  SelectForm(formNo > 0 ? formNo : CurrentFormNo);
  return true;
}

}  // namespace vyr
