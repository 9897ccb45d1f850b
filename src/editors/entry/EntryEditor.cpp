// The header/footer editor's state and decisions over Entry and the master
// form's tables.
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
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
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
#include "editors/entry/EntryConsequences.h"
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

TDBDInfo& EditedSlot() { return Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)]; }

std::string UpperText(const std::string& text) { return Big5UpperCase(text); }

// Parts of a text between separators, the separator found on character
// boundaries only.
std::vector<std::string> SplitStatements(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = Big5Find(text, separator); at != std::string::npos;
       at = Big5Find(text, separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The value's line that the editor compares: the second when the first is a mask.
std::string EditedValueLine(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  if (Big5Find(lines[0], "^") != std::string::npos) return lines.size() > 1 ? lines[1] : std::string();
  return lines[0];
}

int RoleEntry(const std::array<int, 100>& roles, int n) { return roles[static_cast<std::size_t>(n)]; }

template <std::size_t N>
bool IsRoleOf(int entryNo, const std::array<int, N>& roles, std::initializer_list<int> codes) {
  if (entryNo <= 0) return false;
  return std::any_of(codes.begin(), codes.end(),
                     [&](int code) { return roles[static_cast<std::size_t>(code)] == entryNo; });
}

// A LIKE pattern that matches the text anywhere, its own "%", "_" and "\"
// taken literally.
std::string ContainsPattern(const std::string& text) {
  std::string pattern = "%";
  for (std::size_t at = 0; at < text.size(); at += Big5CharSize(text, at)) {
    const char c = text[at];
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern.append(text, at, Big5CharSize(text, at));
  }
  return pattern + "%";
}

// The rate of the currency on the declaration date; empty when none is
// found or the rate table cannot be read, so the rate typed stays.
std::string RateOnDate(const std::string& dateText, const std::string& ieType, const std::string& currency) {
  try {
    return LookupExchangeRate(dateText, ieType, currency);
  } catch (const std::exception&) {
    return {};
  }
}

// The slot's work folder read again from its data file, as it was stored.
void ReloadSlotFromDataFile(int index) {
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
  const std::string folder = SlotWorkDatabase(index);
  ReleaseDataFileUserLock();
  ClearWorkFolder(folder);
  if (MakeWorkTables(folder, false, false))
    ReadDBDToFolder(slot.Folder + slot.Name + ".DBD", folder, false, false);
  CreateDataFileUserLock();
}

void PostPendingEntry(DataSet& set) {
  try {
    if (set.State() == DataSetState::Edit || set.State() == DataSetState::Insert) set.Post();
  } catch (const DbError&) {
    set.Cancel();
  }
}

}  // namespace

EntryEditor::EntryEditor() = default;

EntryEditor::~EntryEditor() {
  if (entry_) SetSharedEditorDataset(kEntrySlot, {});
}

DataSet* EntryEditor::EntryTable() { return entry_ && entry_->Active() ? entry_.get() : nullptr; }

void EntryEditor::MarkChanged() {
  EditedSlot().Modified = true;
  Global.WorkFileSaved = false;
}

bool EntryEditor::LoadEditorData(const std::string& dataFolder) {
  Global.WorkDataPath = dataFolder.empty() ? SlotWorkDatabase(Global.CurrentSlot) : dataFolder;
  FormulasEnabled = false;
  ReadOnlyMode = Global.DataFileReadOnly;
  try {
    entry_ = std::make_unique<Table>("Entry", Global.WorkDataPath);
    entry_->Open();
  } catch (const std::exception& error) {
    entry_.reset();
    ShowMessageBox("開啟資料庫 [Entry] 發生錯誤 !"_b5 + "\r\n" + error.what(), mtWarning, mbOK);
    return false;
  }
  Table* opened = entry_.get();
  SetSharedEditorDataset(kEntrySlot, [opened] {
    PostPendingEntry(*opened);
    opened->Close();
  });
  ListForms();
  if (RoleEntry(Global.Roles.EZ, 10) > 0)
    ReadSayTotalUnitSwitch(ReadEntryField(*entry_, RoleEntry(Global.Roles.EZ, 10)));
  FormulasEnabled = true;
  return true;
}

void EntryEditor::CloseEditorTables(bool saveAll) {
  if (EntryTable()) PostPendingEntry(*entry_);
  LeaveEntry();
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
    query.SetSQL(sql + " Order by `FormName`");
    query.ParamByName("On").SetAsBoolean(true);
    if (!ClassFilter.empty()) query.ParamByName("Class").SetAsString(ClassFilter);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      Forms.push_back({static_cast<int>(query.FieldByName("FormNo").AsInteger()),
                       query.FieldByName("FormName").AsString(), query.FieldByName("Class").AsString()});
  } catch (const std::exception&) {
    // A master form without its form table lists none.
  }
}

bool EntryEditor::SelectForm(int formNo) {
  LeaveEntry();
  if (formNo != CurrentFormNo && CurrentFormNo != 0) AdvanceAutoSave();
  PreviousEntryNo = 0;
  CurrentFormNo = formNo;
  Entries.clear();
  try {
    Query query(Global.WorkMainPath);
    query.SetSQL(
        "Select `FormNo`, `EntryNo`, `EntryName`, `Type`, `RefEntryNo`, `IsM` From `CB23` "
        "Where `FormNo` = :FormNo And (`Type` = 'E' Or `Type` = 'B')" +
        std::string(ListMode == 3                                         ? " Order by `EntryName`, `EntryNo`"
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
    Entries.clear();
  }
  CurrentRow = -1;
  return ShowEntryAt(0);
}

std::pair<int, std::string> EntryEditor::ListedValue(const EntryListRow& row) {
  if (!EntryTable()) return {0, {}};
  const int entryNo = row.RefEntryNo != 0 ? formula::ResolveRefEntryNo(row.RefEntryNo) : row.EntryNo;
  std::vector<std::string> lines;
  ReadEntryLines(*entry_, entryNo, lines, true);
  return {static_cast<int>(lines.size()), ReadEntryField(*entry_, entryNo)};
}

bool EntryEditor::ShowEntryAt(int row) {
  LeaveEntry();
  Memo.Changed = false;
  if (Entries.empty() || row < 0 || row >= static_cast<int>(Entries.size())) {
    // The memo stays off until a form with entries is shown; nothing else
    // keeps the display from coming back.
    InfoText = LocalizeWording(Entries.empty() ? "此表單沒有表頭尾。"_b5 : "此項次號碼錯誤，不應該為 0 !"_b5);
    Memo = EntryMemo{};
    MemoEnabled = false;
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

void EntryEditor::ShowCurrentEntry() {
  const EntryListRow& row = Entries[static_cast<std::size_t>(CurrentRow)];
  bool looped = false;
  CurrentEntryNo = row.RefEntryNo != 0 ? formula::ResolveRefEntryNo(row.RefEntryNo, &looped) : row.EntryNo;
  if (looped) ShowMessageBox(formula::ReferenceLoopText(row.EntryNo, CurrentEntryNo), mtWarning, mbOK);
  MemoEnabled = true;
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
  if (Big5Find(EntryNote, "[*]") != std::string::npos) EntryNote = "[*]";
  // The label names the entry as the list does; its formula is the
  // program's business, not text for the user to read.
  InfoText = std::to_string(row.EntryNo) + " " + row.EntryName;

  const bool hasWindow = Big5Find(EntryFormular, "//E") != std::string::npos;
  const bool produced = FormulasEnabled && CurrentEntryNo != PreviousEntryNo && !hasWindow &&
                        UpperText(EntryFormularMode) == "E" &&
                        CurrentEntryNo != RoleEntry(Global.Roles.EY, 1);
  if (!produced) LoadMemo();
  if (FormulasEnabled && CurrentEntryNo != PreviousEntryNo) {
    const bool suspended = formula::IsSuspendedEntry(CurrentEntryNo);
    const std::string mode = UpperText(EntryFormularMode);
    if (mode == "S") {
      if (Memo.Lines.empty() && !suspended) RunEntryDefaultFormula();
    } else if (mode == "E") {
      const std::vector<std::string> before = Memo.Lines;
      if (hasWindow) {
        for (const char* kind : {"//E<貨櫃>", "//E<發票>", "//E<聯別份數>", "//E<應加減費用>",
                                 "//E<紡拓會配額>", "//E<進口押款金額>"})
          if (Big5Find(EntryFormular, Utf8ToBig5(kind)) != std::string::npos &&
              (JumpNextPending || JumpPriorPending))
            WindowState.AutoWindow = true;
      } else {
        Memo = EntryMemo{};
      }
      if (!suspended) RunEntryDefaultFormula();
      if (CurrentEntryNo == RoleEntry(Global.Roles.EY, 1) && Memo.Lines.empty()) Memo.Lines = before;
    }
  }
  PreviousEntryNo = CurrentEntryNo;
  if (WindowState.AutoWindow) {
    // Moved onto a window's entry: after the window the move goes on.
    WindowState.AutoWindow = false;
    const int next = JumpNextPending ? CurrentRow + 1 : CurrentRow - 1;
    const bool more = JumpNextPending ? next < static_cast<int>(Entries.size()) : next >= 0;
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
  if (!entry_->Locate("EntryNo", {CurrentEntryNo})) return;
  // -1 in the data file's row switches the dictionary's limit off for it.
  const auto switchedOff = [this](const char* column) {
    const Field* field = entry_->FindField(column);
    return field != nullptr && field->AsInteger() == -1;
  };
  if (EntryInputWidth > 0 && switchedOff("InputWidth")) EntryInputWidth = 0;
  if (EntryInputHeight > 0 && switchedOff("InputHeight")) EntryInputHeight = 0;
  Memo.Lines = TextToLines(entry_->FieldByName("Data").AsString());
  if (Memo.Lines.empty()) return;
  if (Big5Find(Memo.Lines[0], "^") == std::string::npos) {
    LoadedValueLine = Memo.Lines[0];
    return;
  }
  if (Memo.Lines.size() == 1) {
    Memo.Lines.emplace_back();
    Memo.Caret = {1, static_cast<int>(Memo.Lines[0].size()) + 2};
    Memo.ClampCaret();
  }
  LoadedValueLine = Memo.Lines[1];
}

void EntryEditor::LeaveEntry() {
  if (!EntryTable() || CurrentEntryNo <= 0) return;
  const bool changed = Memo.Changed;
  if (changed) {
    UpperCaseCodeEntry(CurrentEntryNo, Memo.Lines);
    if (Global.Settings.On("CheckOrderNo") && CurrentEntryNo == RoleEntry(Global.Roles.EZ, 61) &&
        EditedValueLine(Memo.Lines) != LoadedValueLine) {
      const TDBDInfo& slot = EditedSlot();
      // A number another data file carries is not stored; the check comes
      // again at the next move.
      if (!CheckOrderNoUnique(slot.Folder, slot.Name, Trim(EditedValueLine(Memo.Lines)))) return;
    }
    TidyEntryLines(Memo.Lines, CurrentEntryNo);
    const std::string warning =
        EntryLimitWarning(CurrentEntryNo, Memo.Lines, EntryInputWidth, EntryInputHeight);
    if (!warning.empty()) ShowMessageBox(LocalizeWording(warning), mtWarning, mbOK);
    const int grossWeight = RoleEntry(Global.Roles.EZ, 62);
    if (CurrentEntryNo == grossWeight && !Memo.Lines.empty()) Memo.Lines[0] = GrossWeightLine(Memo.Lines[0]);
    StoreMemo(true);
    if (CurrentEntryNo == RoleEntry(Global.Roles.EZ, 41) && Memo.Lines.empty()) {
      for (int detail : {RoleEntry(Global.Roles.EZ, 98), RoleEntry(Global.Roles.EZ, 99)})
        if (detail > 0) WriteEntryField(*entry_, detail, "");
    }
  }
  if (!changed && EntryActive && FormulasEnabled && EntryLookupMode == "a") RunEntryLookups();
  if (EntryActive && (changed || EntryNote == "[*]")) RunConsequences();
  Memo.Changed = false;
  EntryActive = false;
}

void EntryEditor::StoreMemo(bool changed) {
  if (!EntryTable()) return;
  if (WriteEntryField(*entry_, CurrentEntryNo, LinesToText(Memo.Lines)) && changed) {
    MarkChanged();
    if (!FormulasEnabled) return;
    const std::string mode = UpperText(EntryFormularMode);
    if (mode == "X") RunEntryPostCommands(false);
    if (mode != "N" && Big5Find(UpperText(EntryFormular), "//T2") != std::string::npos)
      RunEntryPostCommands(true);
    const std::string lookup = UpperText(EntryLookupMode);
    if (lookup == "X" || lookup == "A") RunEntryLookups();
  }
}

void EntryEditor::RunConsequences() {
  const auto& ey = Global.Roles.EY;
  const auto& ez = Global.Roles.EZ;
  const std::string first = Memo.Lines.empty() ? std::string() : Trim(Memo.Lines[0]);
  if (CurrentEntryNo == RoleEntry(ez, 10)) ReadSayTotalUnitSwitch(first);
  ApplyInsuranceDefault(first);
  RecomputeValues();
  if (IsRoleOf(CurrentEntryNo, ez, {48, 49, 50, 51})) JoinDeclarationNumber();
  MirrorEntryToRegistry(*entry_, CurrentEntryNo, Memo.Lines, customerShortName_);
  NoteContainersInRegistry();
  if (CurrentEntryNo == RoleEntry(ey, 41) && RoleEntry(ez, 2) > 0)
    MirrorEntryLineToColumn(*entry_, RoleEntry(ez, 2), CurrentEntryNo, "Stock");
  struct Column {
    int EntryNo;
    const char* Name;
  };
  const int grossWeight = RoleEntry(ez, 62) > 0 ? RoleEntry(ez, 62) : 16068;
  for (const Column& column :
       {Column{RoleEntry(ez, 2), "Stock"}, Column{RoleEntry(ey, 47), "NetWeight"},
        Column{RoleEntry(ez, 66), "ContainerNo"}, Column{grossWeight, "GrossWeight"}}) {
    if (column.EntryNo <= 0 || column.EntryNo != CurrentEntryNo) continue;
    try {
      UpdateFileMgrField(column.Name, first, "");
    } catch (const std::exception&) {
      // A registry without the column keeps its row.
    }
  }
  PassTermAndCurrencyToItems(first, EditedValueLine(Memo.Lines) != LoadedValueLine);
  if (CurrentEntryNo == RoleEntry(ey, 83)) FillMandateRemarks();
  if (CurrentEntryNo == 21700 && EditedValueLine(Memo.Lines) != LoadedValueLine) SetTypeTDefaultUnit(first);
}

void EntryEditor::RecomputeValues() {
  const std::string dateText = ReadEntryDateText(*entry_, RoleEntry(Global.Roles.EY, 23));
  if (Global.IEType != "I") {
    RecomputeExportValues(dateText);
    return;
  }
  RecomputeImportValues(dateText);
  // The deposits and taxes follow a changed deposit item.
  if (IsRoleOf(CurrentEntryNo, Global.Roles.ED, {11, 12, 23, 26, 29, 31, 33})) {
    RecalcImportTaxes(*entry_);
    entry_->Refresh();
    entry_->Locate("EntryNo", {CurrentEntryNo});
    MarkChanged();
  }
}

void EntryEditor::RecomputeImportValues(const std::string& dateText) {
  const auto& ey = Global.Roles.EY;
  if (!IsRoleOf(CurrentEntryNo, ey,
                {0,  1,  2,  3,  9,  66, 24, 21, 25, 26, 27, 30, 32, 33, 34, 35, 37, 23, 61, 62,
                 63, 65, 67, 68, 69, 60, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 28, 81, 48}))
    return;
  LoadImportValueFields(entry_.get());
  if (IsRoleOf(CurrentEntryNo, ey, {0, 23})) {
    const std::string rate = RateOnDate(dateText, "I", Global.ValueParams.Currency);
    if (!rate.empty()) Global.ValueParams.ExchangeRate = rate;
  }
  if (IsRoleOf(CurrentEntryNo, ey, {34, 23})) {
    const std::string rate = RateOnDate(dateText, "I", Global.ValueParams.BLCurrency);
    if (!rate.empty()) Global.ValueParams.BLRate = rate;
  }
  if (IsRoleOf(CurrentEntryNo, ey, {23, 0, 33, 34}))
    ConvertBLFreight(Global.ValueParams, ReadEntryField(*entry_, RoleEntry(ey, 97)),
                     CurrentEntryNo == RoleEntry(ey, 0));
  ComputeImportValues(false);
  const FieldDefNo fi06 = GetFieldDefNo("FI06");
  const bool exact = IsFormulaActive(fi06.DoIt, "FI06") && (fi06.FieldNo == 300 || fi06.FieldNo == 310);
  SaveImportValueFields(entry_.get(), {}, false, !exact);
  MarkChanged();
}

void EntryEditor::RecomputeExportValues(const std::string& dateText) {
  const auto& ey = Global.Roles.EY;
  if (!IsRoleOf(CurrentEntryNo, ey,
                {0, 1, 2, 3, 24, 5, 4, 21, 25, 26, 27, 9, 10, 31, 60, 61, 62, 29, 48, 23}))
    return;
  if (CurrentEntryNo == RoleEntry(ey, 27) && Trim(EditedValueLine(Memo.Lines)) == "D5" &&
      EditedValueLine(Memo.Lines) != LoadedValueLine && RoleEntry(ey, 92) > 0)
    WriteEntryField(*entry_, RoleEntry(ey, 92), "N");
  LoadExportValueFields(entry_.get());
  if (IsRoleOf(CurrentEntryNo, ey, {0, 23})) {
    const std::string rate = RateOnDate(dateText, "E", Global.ValueParams.Currency);
    if (!rate.empty()) Global.ValueParams.ExchangeRate = rate;
  }
  if (!Global.ValueParams.NoAutoCompute) ComputeExportFOB(false);
  SaveExportValueFields(entry_.get());
  MarkChanged();
}

void EntryEditor::JoinDeclarationNumber() {
  const auto& ez = Global.Roles.EZ;
  auto part = [](int entryNo) { return entryNo > 0 ? ReadWorkEntryField(entryNo) : std::string(); };
  const std::string number = JoinDeclarationNo(part(RoleEntry(ez, 48)), part(RoleEntry(ez, 49)),
                                               part(RoleEntry(ez, 50)), part(RoleEntry(ez, 51)));
  try {
    UpdateFileMgrAppNo("Original", number);
  } catch (const std::exception&) {
    // The registry keeps its number when its row cannot be written.
  }
  const int declNo = RoleEntry(Global.Roles.EY, 39);
  if (declNo <= 0 || !EntryTable()) return;
  std::vector<std::string> stored;
  if (entry_->Locate("EntryNo", {declNo})) stored = TextToLines(entry_->FieldByName("Data").AsString());
  PutValueThroughMask(stored, number, false);
  WriteEntryField(*entry_, declNo, LinesToText(stored));
}

void EntryEditor::RunEntryDefaultFormula() {
  if (Trim(EntryFormular).empty()) return;
  WindowState.EditedEntryNo = CurrentEntryNo;
  Memo.Changed = true;
  // Each statement is put in and run once.
  for (const std::string& statement : SplitStatements(EntryFormular, ";")) {
    if (Trim(statement).empty()) continue;
    if (Big5Find(statement, "//E") == std::string::npos) {
      if (Memo.Lines.empty()) Memo.Lines.emplace_back();
      Memo.ClampCaret();
      const MemoCaret at = Memo.Caret;
      std::string& line = Memo.Lines[static_cast<std::size_t>(at.Row)];
      line.insert(static_cast<std::size_t>(at.Col), statement);
      std::string rewritten = line;
      if (RunEntryFormularBlock(rewritten)) line = rewritten;
      RunEntryFormularLine(at.Row, at.Col, Memo.Lines, &WindowState);
      while (Memo.Lines.size() > 2 && Trim(Memo.Lines.back()).empty()) Memo.Lines.pop_back();
      Memo.Caret = at;
      if (Memo.Lines.size() == 1 && Trim(Memo.Lines[0]).empty()) Memo.Caret = MemoCaret{};
      if (Memo.Lines.size() >= 2 &&
          Big5Find(RemoveUnquotedBlanks(Memo.Lines[0]), "^_") != std::string::npos) {
        std::string mask = Memo.Lines[0];
        std::string value = Memo.Lines[1];
        if (FillValueIntoMask(CurrentEntryNo, mask, value)) Memo.Lines[1] = value;
      }
      Memo.ClampCaret();
    } else {
      if (Memo.Lines.empty())
        Memo.Lines.push_back(statement);
      else
        Memo.Lines[0] = statement + Memo.Lines[0];
      RunEntryFormularLine(0, 0, Memo.Lines, &WindowState);
      Memo.Caret = MemoCaret{};
    }
  }
}

void EntryEditor::ExecuteEditAreaFormula() {
  if (Memo.Lines.empty()) return;
  Memo.ClampCaret();
  std::string& line = Memo.Lines[static_cast<std::size_t>(Memo.Caret.Row)];
  if (Big5Find(line, "//") == std::string::npos) return;
  std::string rewritten = line;
  if (RunEntryFormularBlock(rewritten)) line = rewritten;
  Memo.Changed = true;
  WindowState.EditedEntryNo = CurrentEntryNo;
  RunEntryFormularLine(Memo.Caret.Row, 0, Memo.Lines, &WindowState);
  Memo.ClampCaret();
}

void EntryEditor::RunEntryPostCommands(bool t2Mode) {
  if (formula::IsSuspendedEntry(CurrentEntryNo) || !EntryTable()) return;
  std::string text = EntryFormular;
  if (t2Mode) {
    const std::size_t at = Big5Find(UpperText(text), "//T2");
    if (at == std::string::npos) return;
    std::string rest = text.substr(at + 4);
    rest = rest.substr(0, Big5Find(rest, "//"));
    text = "//To" + rest;
  }
  FormulasEnabled = false;
  std::string block = text;
  if (RunEntryFormularBlock(block)) text = block;
  text = RemoveAllOf(text, " ");
  while (Big5Find(text, "//") != std::string::npos && RunPostCommand(text)) {
  }
  FormulasEnabled = true;
}

// One command of the post text; false when none was carried out, which ends
// the loop.
bool EntryEditor::RunPostCommand(std::string& text) {
  const std::string upper = UpperText(text);
  if (const std::size_t at = Big5Find(upper, "//TO"); at != std::string::npos) {
    const std::size_t open = Big5Find(text, "<", at);
    const std::size_t close = open == std::string::npos ? open : Big5Find(text, ">", open);
    if (close == std::string::npos) {
      text.erase(at, 4);
      return true;
    }
    const std::vector<std::string> spec = SplitStatements(text.substr(open + 1, close - open - 1), ".");
    text.erase(at, close + 1 - at);
    const int target = TextToIntDef(spec[0], 0);
    if (target <= 0) return true;
    std::vector<int> numbers;
    char option = 0;
    for (std::size_t i = 1; i < spec.size(); ++i) {
      if (!spec[i].empty() && std::isalpha(static_cast<unsigned char>(spec[i][0])))
        option = spec[i][0];
      else
        numbers.push_back(TextToIntDef(spec[i], 0));
    }
    std::vector<std::string> lines = Memo.Lines;
    if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) lines.erase(lines.begin());
    if (!numbers.empty() && numbers[0] > 0) {
      const std::size_t row = static_cast<std::size_t>(numbers[0]) - 1;
      lines = row < lines.size() ? std::vector<std::string>{lines[row]} : std::vector<std::string>{};
      if (numbers.size() >= 3 && !lines.empty()) lines[0] = CopyBytes(lines[0], numbers[1], numbers[2]);
    }
    if (option != 0 && !lines.empty()) {
      std::string prefix;
      std::string unit;
      double number = 0;
      SplitNumberText(Trim(lines[0]), prefix, number, unit);
      if (number > 0) {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(option)));
        if (std::islower(static_cast<unsigned char>(option)) &&
            !Trim(ReadEntryField(*entry_, target)).empty())
          return true;
        std::string value = unit.empty() ? Trim(prefix) : unit;
        if (kind == 'V') value = NumberToTextByMode(0, true, number);
        if (kind == 'T') {
          try {
            Query units;
            units.SetSQL("Select `NewUnit` From `Unit` Where `OldUnit` = :Unit");
            units.ParamByName("Unit").SetAsString(value);
            units.Open();
            if (!units.IsEmpty()) value = units.FieldByName("NewUnit").AsString();
          } catch (const std::exception&) {
            // Without the unit table the unit stays.
          }
        }
        if (kind == 'U' || kind == 'T' || kind == 'V') lines = {value};
      }
    }
    WriteEntryField(*entry_, target, LinesToText(lines));
    MarkChanged();
    const std::string column = EntryNoToFileMgrField(target, Global.IEType).Column;
    if (!column.empty()) {
      try {
        UpdateFileMgrField(column, lines.empty() ? std::string() : Trim(lines[0]), "");
      } catch (const std::exception&) {
        // The registry is a copy; its errors do not stop the command.
      }
    }
    return true;
  }
  if (Big5Find(text, "//E<出口報單特殊申報"_b5) != std::string::npos) {
    RunEntryDefaultFormula();
    return false;
  }
  if (Big5Find(text, "//G<空運提單檢查碼>"_b5) != std::string::npos) {
    const std::string value = Trim(EditedValueLine(Memo.Lines));
    const std::string message = CheckMasterBLNo(value, MainCodeTables());
    const std::size_t proposal = Big5Find(message, "檢查碼應為"_b5);
    if (proposal != std::string::npos && proposal + 11 < message.size()) {
      WriteEntryField(*entry_, CurrentEntryNo, value + message[proposal + 11]);
      MarkChanged();
    } else if (!message.empty()) {
      ShowMessageBox(message, mtWarning, mbOK);
    }
    return false;
  }
  if (Big5Find(text, "//G<報驗申請書檢查碼>"_b5) != std::string::npos) {
    const std::string value = Trim(EditedValueLine(Memo.Lines));
    if (value.size() > 10 && value.size() <= 13) {
      const std::string digits = (value + "00").substr(0, 13);
      int sum = 0;
      for (std::size_t i = 0; i < digits.size(); ++i) {
        const unsigned char c =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(digits[i])));
        const int worth = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 0;
        sum += worth * static_cast<int>(13 - i);
      }
      WriteEntryField(*entry_, CurrentEntryNo, digits + std::to_string(sum % 13 % 10));
      MarkChanged();
    }
    return false;
  }
  if (const std::size_t at = Big5Find(upper, "//F("); at != std::string::npos) {
    const std::size_t close = Big5Find(text, ")", at);
    if (close == std::string::npos) {
      text.erase(at, 4);
      return true;
    }
    const std::string pattern = text.substr(at + 4, close - at - 4);
    text.erase(at, close + 1 - at);
    std::vector<std::string> lines = TextToLines(ReadEntryField(*entry_, CurrentEntryNo));
    for (std::string& line : lines) {
      if (Trim(line).empty()) continue;
      std::string formatted;
      FormatFieldByPattern(Trim(line), pattern, formatted);
      line = formatted;
    }
    WriteEntryField(*entry_, CurrentEntryNo, LinesToText(lines));
    MarkChanged();
    return true;
  }
  if (const std::size_t at = Big5Find(text, "//K{"); at != std::string::npos) {
    const std::size_t close = Big5Find(text, "}", at);
    if (close == std::string::npos) {
      text.erase(at, 4);
      return true;
    }
    std::vector<std::string> lines;
    if (ReadBlockMemo(text.substr(at + 4, close - at - 4), lines)) {
      for (const std::string& line : lines) {
        const int doomed = TextToIntDef(Trim(line), 0);
        if (doomed > 0 && entry_->Locate("EntryNo", {doomed})) {
          entry_->Delete();
          MarkChanged();
        }
      }
    }
    text.erase(at, close + 1 - at);
    return true;
  }
  if (const std::size_t at = Big5Find(upper, "//G"); at != std::string::npos) {
    const std::size_t to = Big5Find(upper, ">TO<", at);
    if (to == std::string::npos) return false;
    const std::size_t close = Big5Find(text, ">", to + 4);
    if (close == std::string::npos) {
      text.erase(at, 3);
      return true;
    }
    const int target = TextToIntDef(text.substr(to + 4, close - to - 4), 0);
    // The value is what the text up to the formula's ">" gives on a line of
    // its own (the words before the formula name a remark); the memo stays.
    std::vector<std::string> lines{text.substr(0, to + 1)};
    text.erase(0, close + 1);
    if (target <= 0) return true;
    RunEntryFormularLine(0, 0, lines, &WindowState);
    const std::string value = lines.empty() || Big5Find(lines[0], "//") != std::string::npos ? "" : lines[0];
    std::string stored = value;
    if (target == RoleEntry(Global.Roles.EY, 90)) {
      std::vector<std::string> remarks;
      if (entry_->Locate("EntryNo", {target})) remarks = TextToLines(entry_->FieldByName("Data").AsString());
      stored = LinesToText(PutRemarkLine(std::move(remarks), value));
    }
    WriteEntryField(*entry_, target, stored);
    MarkChanged();
    return true;
  }
  return false;
}

void EntryEditor::RunEntryLookups(bool onDemand) {
  const int entryNo = CurrentEntryNo;
  if (onDemand && Big5SameText(Trim(LoadEntryLookupDefinition(entryNo).Table), "X101Area")) {
    // The origin criteria are edited in their own window, not looked up.
    const auto& edit = InstalledEntryLookupHooks().EditOriginCriteria;
    if (edit && edit(Memo.Lines)) Memo.Changed = true;
    return;
  }
  const std::string value = Memo.Lines.empty() ? std::string() : Trim(EditedValueLine(Memo.Lines));
  LookupEntryValue(entryNo, value, onDemand);
  CurrentEntryNo = entryNo;
}

void EntryEditor::LookupEntryValue(int entryNo, const std::string& value, bool onDemand) {
  if (!EntryTable()) return;
  const LookupDefinition definition = LoadEntryLookupDefinition(entryNo);
  std::string key = LookupKeyOf(definition, value);
  if (key.empty() && !Global.Settings.On("LookupEntryKeyCanNull")) return;
  const bool formulas = FormulasEnabled;
  FormulasEnabled = false;
  entry_->Refresh();
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  int count = FindLookupRows(definition, key, rows);
  const bool autoFind = Global.Settings.On("EntryLookupTableAutoFind");
  const bool autoEdit = Global.Settings.On("EntryLookupTableAutoEdit") && Global.CanDBase;
  const bool pick = count > 1 || (count == 0 && (autoFind || autoEdit)) || (count >= 0 && onDemand);
  if (pick) {
    const auto& picker = InstalledEntryLookupHooks().PickLookupRow;
    LookupPick pick;
    pick.Key = key;
    pick.FromLookup = !onDemand;
    // Several rows of one key are told apart in the search window.
    pick.Search = autoFind || (count > 1 && !onDemand);
    count = 0;
    if (picker && picker(definition, pick)) {
      key = pick.Key;
      if (FindLookupRows(definition, key, rows) > 0) KeepPickedRows(pick, rows);
      count = static_cast<int>(rows.size());
    }
    if (count == 1) {
      if (definition.Mode == "x" || definition.Mode == "a") ClearLookupTargets(*entry_, definition);
      // The picked key becomes the entry's value unless the key is only a
      // part of it.
      if (entryNo == CurrentEntryNo && definition.KeyStart <= 0 && definition.KeyLength <= 0) {
        if (Memo.Lines.empty()) Memo.Lines.emplace_back();
        Memo.Lines[Memo.Lines.size() >= 2 && Big5Find(Memo.Lines[0], "^") != std::string::npos ? 1 : 0] = key;
        Memo.Changed = true;
      }
    }
  }
  if (count == 1) {
    LookupFillOptions options{LoadedValueLine, Global.Settings.On("LookupTableForce"),
                              Global.Settings.On("LookupTableConfirm")};
    const std::vector<int> written =
        FillEntriesFromLookupRow(*entry_, definition, rows.front(), key, options);
    if (!written.empty()) MarkChanged();
    AfterLookupFill(entryNo, definition, written);
    for (const LookupPair& pair : definition.Pairs)
      if (pair.Chain)
        LookupEntryValue(std::abs(pair.EntryNo), Trim(ReadEntryField(*entry_, std::abs(pair.EntryNo))),
                         false);
  }
  FormulasEnabled = formulas;
}

bool EntryEditor::WriteBackToDBase() {
  if (!EntryTable()) return false;
  LeaveAndFlushEntry();
  // Other routines write the header through tables of their own.
  entry_->Refresh();
  const LookupDefinition definition = LoadEntryLookupDefinition(CurrentEntryNo);
  const std::string value = Memo.Lines.empty() ? std::string() : EditedValueLine(Memo.Lines);
  const bool formulas = FormulasEnabled;
  FormulasEnabled = false;
  const bool written = WriteEntriesBackToLookupTable(*entry_, CurrentEntryNo, LookupKeyOf(definition, value));
  FormulasEnabled = formulas;
  return written;
}

bool EntryEditor::GoToNextEntry() {
  LeaveEntry();
  Memo.Changed = false;
  if (CurrentRow + 1 >= static_cast<int>(Entries.size())) return false;
  return ShowEntryAt(CurrentRow + 1);
}

bool EntryEditor::GoToPriorEntry() {
  LeaveEntry();
  Memo.Changed = false;
  if (CurrentRow <= 0) return false;
  return ShowEntryAt(CurrentRow - 1);
}

bool EntryEditor::LocateRowOfEntry(int entryNo) {
  for (std::size_t row = 0; row < Entries.size(); ++row) {
    if (Entries[row].EntryNo != entryNo) continue;
    ShowEntryAt(static_cast<int>(row));
    return true;
  }
  return false;
}

bool EntryEditor::JumpToEntry(const std::string& target, bool lookupEnding, bool showMessage) {
  std::int64_t number = 0;
  int entryNo = 0;
  if (TryTextToInt(Trim(target), number)) {
    entryNo = static_cast<int>(number);
  } else {
    // A name: the first entry of this form whose name holds it, else of the
    // dictionary; the text is bound, its own wildcards taken literally.
    const std::string pattern = ContainsPattern(target);
    try {
      Query query(Global.WorkMainPath);
      query.SetSQL(
          "Select `EntryNo` From `CB23` Where `FormNo` = :FormNo And `EntryName` Like :Name Escape '\\' "
          "And (`Type` = 'E' Or `Type` = 'B') Order by `EntryNo`");
      query.ParamByName("FormNo").SetAsInteger(CurrentFormNo);
      query.ParamByName("Name").SetAsString(pattern);
      query.Open();
      if (!query.IsEmpty()) {
        entryNo = static_cast<int>(query.FieldByName("EntryNo").AsInteger());
      } else {
        Query dictionary(Global.WorkMainPath);
        dictionary.SetSQL(
            "Select `EntryNo` From `CB21` Where `EntryName` Like :Name Escape '\\' Order by `EntryNo`");
        dictionary.ParamByName("Name").SetAsString(pattern);
        dictionary.Open();
        if (!dictionary.IsEmpty()) entryNo = static_cast<int>(dictionary.FieldByName("EntryNo").AsInteger());
      }
    } catch (const std::exception&) {
      entryNo = 0;
    }
  }
  bool reached = entryNo > 0 && LocateRowOfEntry(entryNo);
  if (entryNo > 0 && !reached) {
    std::vector<int> forms;
    try {
      std::set<int> masterForms;
      Query masters(Global.WorkMainPath);
      masters.SetSQL("Select `FormNo` From `CB20` Where `MasterForm` = :On");
      masters.ParamByName("On").SetAsBoolean(true);
      masters.Open();
      for (masters.First(); !masters.Eof(); masters.Next())
        masterForms.insert(static_cast<int>(masters.FieldByName("FormNo").AsInteger()));
      Query query(Global.WorkMainPath);
      query.SetSQL("Select `FormNo` From `CB23` Where `EntryNo` = :iEntryNo Order by `FormNo`");
      query.ParamByName("iEntryNo").SetAsInteger(entryNo);
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) {
        const int formNo = static_cast<int>(query.FieldByName("FormNo").AsInteger());
        if (masterForms.count(formNo) > 0 && std::find(forms.begin(), forms.end(), formNo) == forms.end())
          forms.push_back(formNo);
      }
    } catch (const std::exception&) {
      forms.clear();
    }
    auto listed = [this](int formNo) {
      return std::any_of(Forms.begin(), Forms.end(),
                         [formNo](const EntryFormRow& form) { return form.FormNo == formNo; });
    };
    for (int formNo : forms) {
      if (!listed(formNo)) continue;
      SelectForm(formNo);
      if ((reached = LocateRowOfEntry(entryNo))) break;
    }
    if (!reached && !forms.empty() && !ClassFilter.empty()) {
      // The form stands in a class the filter hides: that class is chosen.
      try {
        Query query(Global.WorkMainPath);
        query.SetSQL("Select `Class` From `CB20` Where `FormNo` = :iFormNo And `MasterForm` = :On");
        query.ParamByName("iFormNo").SetAsInteger(forms.front());
        query.ParamByName("On").SetAsBoolean(true);
        query.Open();
        if (!query.IsEmpty()) {
          ClassFilter = query.FieldByName("Class").AsString();
          ListForms();
          SelectForm(forms.front());
          reached = LocateRowOfEntry(entryNo);
        }
      } catch (const std::exception&) {
        reached = false;
      }
    }
  }
  if (reached) {
    EntryActive = true;
    return true;
  }
  if (showMessage)
    ShowMessageBox(
        LocalizeWording("沒有找到項次號碼："_b5 + target + " !\r\n" + "必須在一個可編輯的表單內設定"_b5 +
                        "\r\n" + "這個號碼，才可以"_b5 + (lookupEnding ? "參考到資料庫。"_b5 : "編輯。"_b5)),
        mtWarning, mbOK);
  return false;
}

bool EntryEditor::JumpToEntryNo(int entryNo, bool lookupEnding, bool showMessage) {
  return JumpToEntry(std::to_string(entryNo), lookupEnding, showMessage);
}

bool EntryEditor::SearchEntryData(const std::string& text, bool fromStart) {
  if (!EntryTable()) return false;
  LeaveEntry();
  const std::string wanted = UpperText(text);
  entry_->Refresh();
  std::vector<std::pair<int, std::string>> rows;
  for (entry_->First(); !entry_->Eof(); entry_->Next())
    rows.emplace_back(static_cast<int>(entry_->FieldByName("EntryNo").AsInteger()),
                      entry_->FieldByName("Data").AsString());
  std::size_t start = 0;
  if (!fromStart && LastFoundEntryNo != -1) {
    const auto last = std::find_if(rows.begin(), rows.end(),
                                   [this](const auto& row) { return row.first == LastFoundEntryNo; });
    start = last == rows.end() ? 0 : static_cast<std::size_t>(last - rows.begin()) + 1;
  }
  const bool wraps = start != 0;
  for (int pass = 0; pass < (wraps ? 2 : 1); ++pass) {
    const std::size_t from = pass == 0 ? start : 0;
    for (std::size_t i = from; i < rows.size(); ++i) {
      const std::string data = UpperText(RemoveAllOf(RemoveAllOf(rows[i].second, "\r"), "\n"));
      if (Big5Find(data, wanted) == std::string::npos) continue;
      if (JumpToEntryNo(rows[i].first, true, true)) {
        LastFoundEntryNo = rows[i].first;
        return true;
      }
    }
  }
  LastFoundEntryNo = -1;
  ShowMessageBox(LocalizeWording("沒有找到字串 ["_b5 + text + "] !"), mtWarning, mbOK);
  return false;
}

EntryEditor::EscAction EntryEditor::EscCommandKey(char key) {
  if (key >= '0' && key <= '9') {
    EscCount = EscCount * 10 + (key - '0');
    return EscAction::Stay;
  }
  EscCommandMode = false;
  const int count = std::max(EscCount, 1);
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case '+': InsertBlankLines(Memo, count); break;
    case '-': DeleteLines(Memo, count); break;
    case '*': return EscAction::Calculator;
    case 'A': CaretToStart(Memo); break;
    case 'Z': CaretToEnd(Memo); break;
    case 'C': RunEntryDefaultFormula(); break;
    case 'S':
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
  FormulasEnabled = false;
  if (!entry_->Locate("EntryNo", {CurrentEntryNo})) {
    entry_->Append();
    entry_->FieldByName("EntryNo").SetAsInteger(CurrentEntryNo);
  } else {
    entry_->Edit();
  }
  entry_->FieldByName(column).SetAsInteger(-1);
  PostPendingEntry(*entry_);
  MarkChanged();
  FormulasEnabled = formulas;
  limit = 0;
}

void EntryEditor::CheckTypingLimits() {
  if (!LimitWarningsEnabled || !EntryTable() || CurrentEntryNo <= 0) return;
  const std::string head = "項次號碼："_b5 + std::to_string(CurrentEntryNo) + "\r\n";
  const std::string tail = "\r\n\r\n" + "忽略此信息請按 [取消] 鈕，否則請按 [確定]。"_b5;
  auto switchOff = [this](const char* column, int& limit) { SwitchLimitOff(column, limit); };
  // The print mask above the value is no line the user typed.
  const int lines = static_cast<int>(Memo.Lines.size()) - (MemoMaskLine(Memo).empty() ? 0 : 1);
  if (EntryInputHeight > 0 && lines > EntryInputHeight &&
      ShowMessageBox(
          LocalizeWording(head + "目前共有 "_b5 + std::to_string(lines) + " 行，已超過可輸入的高度 ("_b5 +
                          std::to_string(EntryInputHeight) + "行)。"_b5 + tail),
          mtWarning, mbOK | mbCancel) == mrCancel)
    switchOff("InputHeight", EntryInputHeight);
  const int column = Memo.Caret.Col;
  if (EntryInputWidth > 0 && column > EntryInputWidth &&
      ShowMessageBox(
          LocalizeWording(head + "本行共有 "_b5 + std::to_string(column) + " 字，已超過可輸入的字數 ("_b5 +
                          std::to_string(EntryInputWidth) + "字)。"_b5 + tail),
          mtWarning, mbOK | mbCancel) == mrCancel)
    switchOff("InputWidth", EntryInputWidth);
}

void EntryEditor::LeaveAndFlushEntry() {
  if (!EntryTable()) return;
  PostPendingEntry(*entry_);
  const bool active = EntryActive;
  LeaveEntry();
  EntryActive = active;
  Memo.Changed = false;
}

void EntryEditor::RunSumBeforeSave(bool flag) {
  const FieldDefNo fi43 = GetFieldDefNo("FI43");
  static const std::set<int> kSumParameters{0, 1, 60, 61, 100, 101, 160, 161};
  if (flag && IsFormulaActive(fi43.DoIt, "FI43") && kSumParameters.count(fi43.FieldNo) > 0 &&
      ConfirmSumTotal(true, fi43.FieldNo)) {
    if (SumRunning) SumRunning(true);
    RunSumTotalItemBody(Global.IEType, true, true);
    if (SumRunning) SumRunning(false);
  }
  // The sum wrote the header through tables of its own.
  if (EntryTable()) entry_->Refresh();
  RunEntryFormulars(EntryTable(), "V", "", false, Global.WorkDataPath);
}

bool EntryEditor::SaveOpenDataFile() {
  LeaveAndFlushEntry();
  TDBDInfo& slot = EditedSlot();
  if (slot.Modified && !ReadOnlyMode && !WriteCurrentSlot(true)) return false;
  slot.Modified = false;
  return true;
}

bool EntryEditor::WriteCurrentSlot(bool sum) {
  RunSumBeforeSave(sum);
  StampEntryLastEdit(Global.CurrentSlot);
  if (!SaveSlotWorkFileToDBD(Global.CurrentSlot)) {
    // The edits stay in the work folder and the file stays changed, so the
    // next save or the exit question tries again.
    ShowMessageBox(LocalizeWording("資料檔儲存失敗，修改的資料仍保留在工作區中。"_b5), mtError, mbOK);
    return false;
  }
  Global.WorkFileSaved = true;
  return true;
}

bool EntryEditor::AdvanceAutoSave() {
  if (!Global.Settings.On("DBDAdvanceAutoSave") || !EntryTable() ||
      Global.WorkDataPath != SlotWorkDatabase(Global.CurrentSlot))
    return false;
  LeaveAndFlushEntry();
  TDBDInfo& slot = EditedSlot();
  SaveAnswer = AskSaveChanges(slot.Modified);
  if (SaveAnswer != mrYes || !slot.Modified || ReadOnlyMode) return false;
  if (!WriteCurrentSlot(GetFieldDefNo("FI43").FieldNo < 100)) return false;
  slot.Modified = false;
  return true;
}

bool EntryEditor::SaveAllChangedFiles() {
  bool saved = true;
  const int current = Global.CurrentSlot;
  for (int index = 0; index < kWorkFileSlotCount; ++index) {
    TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
    if (!slot.Modified || (index != current && slot.ReadOnlySetting && slot.Name.empty())) continue;
    if (index == current && ReadOnlyMode) continue;
    if (index == current) RunSumBeforeSave(true);
    StampEntryLastEdit(index);
    if (!SaveSlotWorkFileToDBD(index)) {
      ShowMessageBox(
          LocalizeWording("資料檔 ["_b5 + slot.Name + "] 儲存失敗，修改的資料仍保留在工作區中。"_b5), mtError,
          mbOK);
      saved = false;
      continue;
    }
    slot.Modified = false;
  }
  if (saved) Global.WorkFileSaved = true;
  return saved;
}

int EntryEditor::AskAndSave() {
  LeaveAndFlushEntry();
  SaveAnswer = AskSaveChanges(EditedSlot().Modified);
  if (SaveAnswer == mrNo) {
    ClosingConfirmed = true;
    ExitCode = 1;
    AbandonChanges(false);
  } else if (SaveAnswer == mrYes && !SaveOpenDataFile()) {
    SaveAnswer = mrCancel;
  }
  return SaveAnswer;
}

bool EntryEditor::AbandonChanges(bool fromMenu) {
  LeaveEntry();
  Memo.Changed = false;
  if (!EntryTable()) return false;
  PostPendingEntry(*entry_);
  std::vector<int> changed;
  for (int index = 0; index < kWorkFileSlotCount; ++index)
    if (Global.WorkFileSlots[static_cast<std::size_t>(index)].Modified) changed.push_back(index);
  std::vector<int> marked;
  if (!fromMenu && changed.size() == 1) {
    marked = changed;
  } else {
    for (int index : changed) {
      const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
      const int answer =
          ShowMessageBox(LocalizeWording("客戶 ["_b5 + slot.Customer + "] 的 ["_b5 + slot.Name +
                                         "] 資料已被修改 !"_b5 + "\r\n" + "是不是要放棄修改過的資料 ?"_b5),
                         mtConfirmation, mbYes | mbNo | mbCancel);
      if (answer == mrCancel) return false;
      if (answer == mrYes) marked.push_back(index);
    }
  }
  if (!marked.empty()) {
    entry_->Close();
    for (int index : marked) {
      TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
      slot.Modified = false;
      ReloadSlotFromDataFile(index);
    }
    try {
      entry_->Open();
    } catch (const std::exception& error) {
      ShowMessageBox("開啟資料庫 [Entry] 發生錯誤 !"_b5 + "\r\n" + error.what(), mtWarning, mbOK);
      return true;
    }
    Memo = EntryMemo{};
    if (CurrentRow >= 0 && CurrentRow < static_cast<int>(Entries.size())) {
      PreviousEntryNo = CurrentEntryNo;
      LoadMemo();
    }
  }
  const bool currentMarked = std::find(marked.begin(), marked.end(), Global.CurrentSlot) != marked.end();
  return currentMarked || !EditedSlot().Modified;
}

template <>
HookSet<EntryToolHooks>& HooksOf<EntryToolHooks>() {
  static HookSet<EntryToolHooks> hooks;
  return hooks;
}

const EntryToolHooks& InstalledEntryToolHooks() { return HooksOf<EntryToolHooks>().Installed(); }

bool& EntryInsertMode() {
  static bool insertMode = true;
  return insertMode;
}

void RunEntryHeadless(const std::string& dataFolder, int entryNo) {
  const int formNo = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].FormNo;
  const std::string folder = Global.WorkDataPath;
  {
    EntryEditor editor;
    if (editor.LoadEditorData(dataFolder)) {
      editor.CurrentFormNo = formNo;
      editor.JumpToEntryNo(entryNo, true, false);
      editor.LoadedValueLine.clear();
      // Without the windows: only a key that finds its one row fills.
      auto& switches = Global.Settings.Switches;
      const bool edit = switches["EntryLookupTableAutoEdit"];
      const bool find = switches["EntryLookupTableAutoFind"];
      switches["EntryLookupTableAutoEdit"] = switches["EntryLookupTableAutoFind"] = false;
      editor.RunEntryLookups();
      switches["EntryLookupTableAutoEdit"] = edit;
      switches["EntryLookupTableAutoFind"] = find;
      editor.CloseEditorTables(false);
    }
  }
  Global.WorkDataPath = folder;
}

}  // namespace vyr
