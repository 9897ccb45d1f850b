// The header/footer editor's state: its tables, the master forms and their
// entries, the entry shown in the memo, the memo's key commands and the
// limits of what may be typed into it.
#include "editors/entry/EntryEditor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportTaxDeposits.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/TariffNotes.h"
#include "common/declaration/Validators.h"
#include "common/files/FileHelpers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/printing/PrintPatterns.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "editors/body/EditorTables.h"
#include "editors/entry/EntryEditorHelpers.h"
#include "editors/entry/EntryLeaving.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/RegistryMirror.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

using namespace literals;

namespace {

// The shared editor slot where the header editor parks its Entry.
constexpr int kEntrySlot = 1;

}  // namespace

EntryEditor::EntryEditor() = default;

EntryEditor::~EntryEditor() {
  // The callback parked in the slot holds a bare pointer to the table, so the slot is emptied
  // before the table is destroyed.
  if (entry_) SetSharedEditorDataset(kEntrySlot, {});
}

bool EntryEditor::EditedFileHeld() const { return ReadOnlyMode || SlotHeldReadOnly(Global.CurrentSlot); }

// Null unless the table exists and is open. The methods here use it as their guard, because
// LetGoOfEntry can leave a closed table behind.
DataSet* EntryEditor::EntryTable() { return entry_ && entry_->Active() ? entry_.get() : nullptr; }

// Both marks are needed: one belongs to the slot of the edited file, the other is the program-wide
// saved state.
void EntryEditor::MarkChanged() {
  EditedSlot().Modified = true;
  Global.WorkFileSaved = false;
}

bool EntryEditor::LoadEditorData(const std::string& dataFolder) {
  Global.WorkDataPath = dataFolder.empty() ? SlotWorkDatabase(Global.CurrentSlot) : dataFolder;
  // Formulas stay off while the tables are being opened, and remain off when that fails.
  FormulasEnabled = false;
  ReadOnlyMode = ShowFileStateInCaption(EditorCaption, "編輯表頭尾資料"_b5);
  if (!OpenEntryTable()) return false;
  ListForms();
  if (RoleEntry(Global.Roles.EZ, 10) > 0)
    ReadSayTotalUnitSwitch(ReadEntryField(*entry_, RoleEntry(Global.Roles.EZ, 10)));
  FormulasEnabled = true;
  return true;
}

bool EntryEditor::OpenEntryTable() {
  try {
    entry_ = std::make_unique<Table>("Entry", Global.WorkDataPath);
    entry_->Open();
  } catch (const std::exception& error) {
    // Table and slot are cleared together, so that no callback is left pointing at a table that is
    // gone.
    entry_.reset();
    SetSharedEditorDataset(kEntrySlot, {});
    ShowMessageBox("開啟資料庫 [Entry] 發生錯誤 !"_b5 + "\r\n" + error.what(), mtWarning, mbOK);
    return false;
  }
  // The callback lets a user of the shared slot post and close this table. It captures the bare
  // pointer, so it must be replaced or emptied once entry_ lets go of the table.
  Table* opened = entry_.get();
  SetSharedEditorDataset(kEntrySlot, [opened] {
    PostPendingEntry(*opened);
    opened->Close();
  });
  return true;
}

bool EntryEditor::ReopenOnReadData() {
  WorkFolderReread = true;
  // The memo's text belongs to the data before the reread, so it is dropped without being stored.
  Memo = EntryMemo{};
  if (!OpenEntryTable()) return false;
  if (CurrentRow >= 0 && CurrentRow < static_cast<int>(Entries.size())) {
    // With both numbers equal, showing this entry again does not run its default formula over the
    // data just read.
    PreviousEntryNo = CurrentEntryNo;
    LoadMemo();
  }
  return true;
}

// Closes the table but keeps the object; EntryTable then returns null and the methods guarded by
// it do nothing. The result tells whether there was an open table to close.
bool EntryEditor::LetGoOfEntry() {
  if (EntryTable() == nullptr) return false;
  entry_->Close();
  return true;
}

void EntryEditor::FollowRereadDataFile() {
  if (!rereads_.TakeReread()) return;
  if (!Global.OpenDataPath.empty()) {
    ReopenOnReadData();
    return;
  }
  // The file could not be read: no data file is open to go on with.
  WorkFolderReread = true;
  Memo = EntryMemo{};
  entry_.reset();
  SetSharedEditorDataset(kEntrySlot, {});
}

void EntryEditor::CloseEditorTables(bool saveAll) {
  if (EntryTable()) PostPendingEntry(*entry_);
  // Leaving the entry writes the memo and may run formulas, so it has to happen while the table is
  // open and before the files are saved.
  LeaveEntry();
  // Text that LeaveEntry declined to store is given up here.
  Memo.Changed = false;
  EditedSlot().FormNo = CurrentFormNo;
  EditedSlot().EntryNo = CurrentEntryNo;
  if (saveAll) SaveAllChangedFiles();
  if (entry_) entry_->Close();
  entry_.reset();
  SetSharedEditorDataset(kEntrySlot, {});
}

void EntryEditor::ListForms() {
  Forms.clear();
  try {
    Query query(Global.WorkMainPath);
    std::string sql = "Select `FormNo`, `FormName`, `Class` From `CB20` Where `MasterForm` = :On";
    if (!ClassFilter.empty()) sql += " And `Class` = :Class";
    query.SetSQL(sql + (FormsByNumber ? " Order by `FormNo`" : " Order by `FormName`"));
    query.ParamByName("On").SetAsBoolean(true);
    // The parameter is set only when the SQL names it; the two tests of ClassFilter must stay in
    // step.
    if (!ClassFilter.empty()) query.ParamByName("Class").SetAsString(ClassFilter);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      Forms.push_back({static_cast<int>(query.FieldByName("FormNo").AsInteger()),
                       query.FieldByName("FormName").AsString(), query.FieldByName("Class").AsString()});
  } catch (const std::exception&) {
    // A master form without its form table lists none.
  }
}

void EntryEditor::RestoreClassFilter() {
  ClassFilter = FormClassFilter();
  ListForms();
  if (!Forms.empty() || ClassFilter.empty()) return;
  // The class chosen last lists no form of this master form: all are shown.
  FormClassFilter().clear();
  ClassFilter.clear();
  ListForms();
}

bool EntryEditor::SelectForm(int formNo) {
  // The old entry is stored first, while CurrentEntryNo still names it.
  LeaveEntry();
  // Neither the first form shown nor the same form listed in another order counts as a step toward
  // the automatic save.
  if (formNo != CurrentFormNo && CurrentFormNo != 0) AdvanceAutoSave();
  // Form changes forget the last entry, so the first entry's formula may run even if it has the
  // number just left.
  PreviousEntryNo = 0;
  CurrentFormNo = formNo;
  Entries.clear();
  try {
    Query query(Global.WorkMainPath);
    // ListMode 3 sorts by name, 2 by number and 1 by SEQ. Mode 0 follows the two preferences, and
    // name wins if both are set.
    query.SetSQL(
        "Select `FormNo`, `EntryNo`, `EntryName`, `Type`, `RefEntryNo`, `IsM` From `CB23` "
        "Where `FormNo` = :FormNo And (`Type` = 'E' Or `Type` = 'B')" +
        std::string(ListMode == 3 || (ListMode == 0 && EntriesByName)     ? " Order by `EntryName`, `EntryNo`"
                    : ListMode == 2 || (ListMode == 0 && EntriesByNumber) ? " Order by `EntryNo`"
                                                                          : " Order by `SEQ`"));
    query.ParamByName("FormNo").SetAsInteger(formNo);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      Entries.push_back({static_cast<int>(query.FieldByName("EntryNo").AsInteger()),
                         query.FieldByName("EntryName").AsString(),
                         static_cast<int>(query.FieldByName("RefEntryNo").AsInteger()),
                         query.FieldByName("IsM").AsBoolean()});
  } catch (const std::exception&) {
    // A read that breaks off midway leaves no partial list.
    Entries.clear();
  }
  CurrentRow = -1;
  return ShowEntryAt(0);
}

// Gives the line count and the text of a row's entry as stored, following a reference to the entry
// it ends at. The memo is not consulted, so typing not yet stored does not appear.
std::pair<int, std::string> EntryEditor::ListedValue(const EntryListRow& row) {
  if (!EntryTable()) return {0, {}};
  const int entryNo = row.RefEntryNo != 0 ? formula::ResolveRefEntryNo(row.RefEntryNo) : row.EntryNo;
  std::vector<std::string> lines;
  ReadEntryLines(*entry_, entryNo, lines, true);
  return {static_cast<int>(lines.size()), ReadEntryField(*entry_, entryNo)};
}

bool EntryEditor::ShowEntryAt(int row) {
  // LeaveEntry stores under CurrentEntryNo, so it must come before the row and the number change.
  LeaveEntry();
  Memo.Changed = false;
  if (Entries.empty() || row < 0 || row >= static_cast<int>(Entries.size())) {
    // The memo stays off until a form with entries is shown; nothing else
    // keeps the display from coming back.
    InfoText = LocalizeWording(Entries.empty() ? "此表單沒有表頭尾。"_b5 : "此項次號碼錯誤，不應該為 0 !"_b5);
    Memo = EntryMemo{};
    MemoEnabled = false;
    // A wrong row in a filled list leaves the current row where it was.
    CurrentRow = Entries.empty() ? -1 : CurrentRow;
    return false;
  }
  CurrentRow = row;
  if (Entries[static_cast<std::size_t>(row)].EntryNo == 0) {
    InfoText = LocalizeWording("此項次號碼錯誤，不應該為 0 !"_b5);
    Memo = EntryMemo{};
    MemoEnabled = false;
    return false;
  }
  ShowCurrentEntry();
  return true;
}

// Shows the entry of CurrentRow: resolves its reference, reads formula, modes and limits from the
// dictionary, loads the memo and then lets the default formula run if the mode asks for it. Needs
// a valid CurrentRow, which ShowEntryAt checks.
void EntryEditor::ShowCurrentEntry() {
  // Restores the earlier value rather than false, because the showing can nest through
  // ShowEntryAt, and does so on an exception too.
  struct Showing {
    bool& flag;
    bool before;
    explicit Showing(bool& shown) : flag(shown), before(shown) { flag = true; }
    ~Showing() { flag = before; }
  } showing(ShowingEntry);
  const EntryListRow& row = Entries[static_cast<std::size_t>(CurrentRow)];
  bool looped = false;
  // The number is that of the entry referred to, while the label keeps the row's own. If row 100
  // refers to 200, the memo edits 200 under a label that says 100.
  CurrentEntryNo = row.RefEntryNo != 0 ? formula::ResolveRefEntryNo(row.RefEntryNo, &looped) : row.EntryNo;
  if (looped) ShowMessageBox(formula::ReferenceLoopText(row.EntryNo, CurrentEntryNo), mtWarning, mbOK);
  MemoEnabled = true;
  // Cleared first, so an entry missing from the dictionary does not inherit the formula and limits
  // of the one before.
  EntryFormular.clear();
  EntryFormularMode.clear();
  EntryLookupMode.clear();
  EntryNote.clear();
  EntryInputWidth = 0;
  EntryInputHeight = 0;
  try {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    if (dictionary.Locate("EntryNo", {CurrentEntryNo})) {
      EntryFormular = dictionary.FieldByName("Formular").AsString();
      EntryFormularMode = dictionary.FieldByName("FormularMode").AsString();
      EntryLookupMode = dictionary.FieldByName("LookupMode").AsString();
      EntryNote = dictionary.FieldByName("Note").AsString();
      EntryInputWidth = static_cast<int>(dictionary.FieldByName("InputWidth").AsInteger());
      EntryInputHeight = static_cast<int>(dictionary.FieldByName("InputHeight").AsInteger());
    }
  } catch (const std::exception&) {
    // Without a dictionary the entry has no formula and no limits.
  }
  // A note with the mark anywhere is cut to the bare mark, because LeaveEntry compares the whole
  // note with it to run the consequences even without a change.
  if (Big5Find(EntryNote, "[*]") != std::string::npos) EntryNote = "[*]";
  // The label names the entry and shows its formula. The name goes to a
  // label that shows "&" as it stands, so it is not doubled.
  InfoText = "<" + std::to_string(row.EntryNo) + " " + row.EntryName + "> " + EntryFormular;

  const bool hasWindow = Big5Find(EntryFormular, "//E") != std::string::npos;
  // Mode "E" without a window computes the content afresh, so loading the stored text would be
  // wasted. EY[1] is still loaded, since its old text may be needed again below.
  const bool produced = FormulasEnabled && CurrentEntryNo != PreviousEntryNo && !hasWindow &&
                        UpperText(EntryFormularMode) == "E" &&
                        CurrentEntryNo != RoleEntry(Global.Roles.EY, 1);
  if (!produced) LoadMemo();
  // Showing the same entry again runs no formula, so what was typed or computed is not replaced.
  if (FormulasEnabled && CurrentEntryNo != PreviousEntryNo) {
    const bool suspended = formula::IsSuspendedEntry(CurrentEntryNo);
    const std::string mode = UpperText(EntryFormularMode);
    if (mode == "S") {
      // Mode "S" only fills an empty entry; a stored value wins over the formula.
      if (Memo.Lines.empty() && !suspended) RunEntryDefaultFormula();
    } else if (mode == "E") {
      const std::vector<std::string> before = Memo.Lines;
      if (hasWindow) {
        // Only a move by next or prior sets AutoWindow. An entry picked directly opens its window
        // and stays.
        for (const char* kind : {"//E<貨櫃>", "//E<發票>", "//E<聯別份數>", "//E<應加減費用>",
                                 "//E<紡拓會配額>", "//E<進口押款金額>"})
          if (Big5Find(EntryFormular, Utf8ToBig5(kind)) != std::string::npos &&
              (JumpNextPending || JumpPriorPending))
            WindowState.AutoWindow = true;
      } else {
        Memo = EntryMemo{};
      }
      if (!suspended) RunEntryDefaultFormula();
      // EY[1] gets its former lines back when the formula yields nothing.
      if (CurrentEntryNo == RoleEntry(Global.Roles.EY, 1) && Memo.Lines.empty()) Memo.Lines = before;
      if (Big5Find(EntryFormular, "//E<進口押款金額>"_b5) != std::string::npos) ShowDepositAmount();
    }
  }
  PreviousEntryNo = CurrentEntryNo;
  if (WindowState.AutoWindow) {
    // Moved onto a window's entry: after the window the move goes on.
    WindowState.AutoWindow = false;
    const int next = JumpNextPending ? CurrentRow + 1 : CurrentRow - 1;
    const bool more = JumpNextPending ? next < static_cast<int>(Entries.size()) : next >= 0;
    // The flags are cleared before moving on, so a second window entry right behind the first is
    // shown and stays, instead of passing the move along again.
    JumpNextPending = JumpPriorPending = false;
    if (more) {
      ShowEntryAt(next);
      return;
    }
  }
  JumpNextPending = JumpPriorPending = false;
  EntryActive = true;
}

void EntryEditor::LoadMemo() {
  Memo = EntryMemo{};
  LoadedValueLine.clear();
  if (!EntryTable()) return;
  // Formulas and commands write entries through tables of their own.
  entry_->Refresh();
  // An entry the data file has no row for shows as an empty memo.
  if (!entry_->Locate("EntryNo", {CurrentEntryNo})) return;
  // -1 in the data file's row switches the dictionary's limit off for it.
  const auto switchedOff = [this](const char* column) {
    const Field* field = entry_->FindField(column);
    // A data file without the column keeps the dictionary's limit.
    return field != nullptr && field->AsInteger() == -1;
  };
  if (EntryInputWidth > 0 && switchedOff("InputWidth")) EntryInputWidth = 0;
  if (EntryInputHeight > 0 && switchedOff("InputHeight")) EntryInputHeight = 0;
  Memo.Lines = TextToLines(entry_->FieldByName("Data").AsString());
  if (Memo.Lines.empty()) return;
  // A first line with "^" is not the value; the value line is then the second. LoadedValueLine
  // remembers it so LeaveEntry can tell whether the order number was altered.
  if (Big5Find(Memo.Lines[0], "^") == std::string::npos) {
    LoadedValueLine = Memo.Lines[0];
    return;
  }
  if (Memo.Lines.size() == 1) {
    // With nothing but the "^" line there would be no value line to type into, so an empty one is
    // added.
    Memo.Lines.emplace_back();
    Memo.Caret = {1, static_cast<int>(Memo.Lines[0].size()) + 2};
    Memo.ClampCaret();
  }
  LoadedValueLine = Memo.Lines[1];
}

// Finishes the entry in the memo: corrects and stores changed text, then runs the lookups and
// consequences. Without a change just mode "a" and a "[*]" note still cause work. At the end
// Changed and EntryActive are off, so a second call finds nothing to do.
void EntryEditor::LeaveEntry() {
  if (!EntryTable() || CurrentEntryNo <= 0) return;
  const bool changed = Memo.Changed;
  if (changed) {
    // Codes are brought to upper case before the order number is compared, so the comparison sees
    // the text that would be stored.
    UpperCaseCodeEntry(CurrentEntryNo, Memo.Lines);
    if (Global.Settings.On("CheckOrderNo") && CurrentEntryNo == RoleEntry(Global.Roles.EZ, 61) &&
        EditedValueLine(Memo.Lines) != LoadedValueLine) {
      const TDBDInfo& slot = EditedSlot();
      // A number another data file carries is not stored; the check comes
      // again at the next move.
      if (!CheckOrderNoUnique(slot.Folder, slot.Name, Trim(EditedValueLine(Memo.Lines)))) return;
    }
    // Tidying comes before the limit check, which thus measures the text as it will be stored. The
    // warning does not stop the storing.
    TidyEntryLines(Memo.Lines, CurrentEntryNo);
    const std::string warning =
        EntryLimitWarning(CurrentEntryNo, Memo.Lines, EntryInputWidth, EntryInputHeight);
    if (!warning.empty()) ShowMessageBox(LocalizeWording(warning), mtWarning, mbOK);
    const int grossWeight = RoleEntry(Global.Roles.EZ, 62);
    if (CurrentEntryNo == grossWeight && !Memo.Lines.empty()) Memo.Lines[0] = GrossWeightLine(Memo.Lines[0]);
    StoreMemo(true);
    // Emptying the EZ[41] entry also empties the two entries EZ[98] and EZ[99].
    if (CurrentEntryNo == RoleEntry(Global.Roles.EZ, 41) && Memo.Lines.empty()) {
      for (int detail : {RoleEntry(Global.Roles.EZ, 98), RoleEntry(Global.Roles.EZ, 99)})
        if (detail > 0) WriteEntryField(*entry_, detail, "");
    }
  }
  // The mode is compared as written: small "a" runs the lookups even on an unchanged entry. After
  // a change StoreMemo has already run them, hence the test for no change.
  if (!changed && EntryActive && FormulasEnabled && EntryLookupMode == "a") RunEntryLookups();
  if (EntryActive && (changed || EntryNote == "[*]")) RunConsequences();
  Memo.Changed = false;
  EntryActive = false;
}

void EntryEditor::StoreMemo(bool changed) {
  if (!EntryTable()) return;
  // The write is tried even when changed is false; only a successful write with changed set marks
  // the file and goes on to the commands.
  if (WriteEntryField(*entry_, CurrentEntryNo, LinesToText(Memo.Lines)) && changed) {
    MarkChanged();
    if (!FormulasEnabled) return;
    // Mode "X" runs its commands after each changed store. A "//T2" in the formula adds the second
    // kind of run, which mode "N" suppresses.
    const std::string mode = UpperText(EntryFormularMode);
    if (mode == "X") RunEntryPostCommands(false);
    if (mode != "N" && Big5Find(UpperText(EntryFormular), "//T2") != std::string::npos)
      RunEntryPostCommands(true);
    // Upper-casing makes "a" and "A" alike here; they differ only in LeaveEntry.
    const std::string lookup = UpperText(EntryLookupMode);
    if (lookup == "X" || lookup == "A") RunEntryLookups();
  }
}

EntryEditor::EscAction EntryEditor::EscCommandKey(char key) {
  if (key >= '0' && key <= '9') {
    // Digits build the count in front of a command: 1, 2 and + insert 12 blank lines.
    EscCount = EscCount * 10 + (key - '0');
    return EscAction::Stay;
  }
  EscCommandMode = false;
  // No digits, or 0, means once.
  const int count = std::max(EscCount, 1);
  // The cast is needed because toupper is undefined for negative values, which the bytes of Big5
  // text have where char is signed.
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case '+': InsertBlankLines(Memo, count); break;
    case '-': DeleteLines(Memo, count); break;
    case '*': return EscAction::Calculator;
    case 'A': CaretToStart(Memo); break;
    case 'Z': CaretToEnd(Memo); break;
    case 'C': RunEntryDefaultFormula(); break;
    case 'S':
      // Stores the memo through the same path as a move, though the entry stays on show.
      LeaveEntry();
      Memo.Changed = false;
      break;
    case 'E':
      LeaveEntry();
      Memo.Changed = false;
      return EscAction::Close;
    case 'N': {
      LeaveEntry();
      Memo.Changed = false;
      // Here the digits are an entry number, so EscCount is used as typed and not raised to 1.
      LocateRowOfEntry(EscCount);
      break;
    }
    default: break;
  }
  return EscAction::Stay;
}

// Cancel stores -1 in the entry's row: the limit no longer holds for this file.
void EntryEditor::SwitchLimitOff(const char* column, int& limit) {
  if (!EntryTable() || CurrentEntryNo <= 0) return;
  const bool formulas = FormulasEnabled;
  // Formulas are off while the row is posted and get their former state back afterwards.
  FormulasEnabled = false;
  if (!entry_->Locate("EntryNo", {CurrentEntryNo})) {
    // A limit can be switched off before the entry was ever stored, so its row may have to be
    // added first.
    entry_->Append();
    entry_->FieldByName("EntryNo").SetAsInteger(CurrentEntryNo);
  } else {
    entry_->Edit();
  }
  entry_->FieldByName(column).SetAsInteger(-1);
  PostPendingEntry(*entry_);
  MarkChanged();
  FormulasEnabled = formulas;
  // Clearing the caller's limit makes the change count at once; later LoadMemo finds the -1 and
  // does the same.
  limit = 0;
}

// Warns during typing. OK keeps the limit, so the warning can return; Cancel switches that limit
// off through SwitchLimitOff. Height and width are judged separately, so one call can ask twice.
void EntryEditor::CheckTypingLimits() {
  if (!LimitWarningsEnabled || !EntryTable() || CurrentEntryNo <= 0) return;
  const std::string head = "項次號碼："_b5 + std::to_string(CurrentEntryNo) + "\r\n";
  const std::string tail = "\r\n\r\n" + "忽略此信息請按 [取消] 鈕，否則請按 [確定]。"_b5;
  auto switchOff = [this](const char* column, int& limit) { SwitchLimitOff(column, limit); };
  const int lines = static_cast<int>(Memo.Lines.size());
  if (EntryInputHeight > 0 && lines > EntryInputHeight &&
      ShowMessageBox(
          LocalizeWording(head + "目前共有 "_b5 + std::to_string(lines) + " 行，已超過可輸入的高度 ("_b5 +
                          std::to_string(EntryInputHeight) + "行)。"_b5 + tail),
          mtWarning, mbOK | mbCancel) == mrCancel)
    switchOff("InputHeight", EntryInputHeight);
  // The caret's column is measured, not the length of the line, so just the place being typed at
  // is judged.
  const int column = Memo.Caret.Col;
  if (EntryInputWidth > 0 && column > EntryInputWidth &&
      ShowMessageBox(
          LocalizeWording(head + "本行共有 "_b5 + std::to_string(column) + " 字，已超過可輸入的字數 ("_b5 +
                          std::to_string(EntryInputWidth) + "字)。"_b5 + tail),
          mtWarning, mbOK | mbCancel) == mrCancel)
    switchOff("InputWidth", EntryInputWidth);
}

template <>
HookSet<EntryToolHooks>& HooksOf<EntryToolHooks>() {
  // A static inside the function is built on first use, so hooks can be installed during start-up
  // whatever the order of initialisation, and installer and reader share one set.
  static HookSet<EntryToolHooks> hooks;
  return hooks;
}

const EntryToolHooks& InstalledEntryToolHooks() { return HooksOf<EntryToolHooks>().Installed(); }

}  // namespace vyr
