// The header/footer editor's lookups: an entry's value looked up in its
// lookup table, the found row written into the entries, written back, and
// the lookup run without the editor's windows.
#include "editors/entry/EntryEditor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/TariffNotes.h"
#include "common/declaration/Validators.h"
#include "common/files/FileHelpers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/printing/PrintPatterns.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/RoundingModes.h"
#include "common/text/TextOperations.h"
#include "editors/entry/EntryEditorHelpers.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/RegistryMirror.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

void EntryEditor::RunEntryLookups(bool onDemand) {
  const int entryNo = CurrentEntryNo;
  const LookupDefinition definition = LoadEntryLookupDefinition(entryNo);
  if (onDemand && Big5SameText(Trim(definition.Table), "X101Area")) {
    // The origin criteria are edited in their own window, not looked up.
    const auto& edit = InstalledEntryLookupHooks().EditOriginCriteria;
    if (edit && edit(Memo.Lines)) Memo.Changed = true;
    return;
  }
  const std::string value = Memo.Lines.empty() ? std::string() : Trim(EditedValueLine(Memo.Lines));
  // After a store an empty entry looks nothing up; asked for, the picker
  // opens on it all the same, so the user can choose the first value.
  if (!onDemand && value.empty() && !Global.Settings.On("LookupEntryKeyCanNull")) return;
  const bool filled = LookupEntryValue(entryNo, value, onDemand);
  // The entries this one's pairs mark with "*" look up their own values
  // once each, in pair order, also when the key found no row; their own
  // marks chain no further, so entries that name each other end. Asked for,
  // they follow only a row the user picked.
  if ((!onDemand || filled) && EntryTable())
    for (const LookupPair& pair : definition.Pairs)
      if (pair.Chain)
        LookupEntryValue(std::abs(pair.EntryNo), Trim(ReadEntryField(*entry_, std::abs(pair.EntryNo))),
                         false);
  CurrentEntryNo = entryNo;
}

bool EntryEditor::LookupEntryValue(int entryNo, const std::string& value, bool onDemand) {
  if (!EntryTable()) return false;
  const LookupDefinition definition = LoadEntryLookupDefinition(entryNo);
  std::string key = LookupKeyOf(definition, value);
  if (key.empty() && !onDemand && !Global.Settings.On("LookupEntryKeyCanNull")) return false;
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
      // The row is found again by what the window gave: the first row that
      // holds it (a firm window gives the key alone).
      if (rows.size() > 1) rows.resize(1);
      count = static_cast<int>(rows.size());
    }
    if (count == 1) {
      if (definition.Mode == "x" || definition.Mode == "a") ClearLookupTargets(*entry_, definition);
      if (entryNo == CurrentEntryNo) TakePickedKey(definition, key);
    }
  }
  if (count == 1) {
    LookupFillOptions options{LoadedValueLine, Global.Settings.On("LookupTableForce"),
                              Global.Settings.On("LookupTableConfirm")};
    const std::vector<int> written =
        FillEntriesFromLookupRow(*entry_, definition, rows.front(), key, options);
    if (!written.empty()) MarkChanged();
    AfterLookupFill(entryNo, definition, written);
  }
  FormulasEnabled = formulas;
  return count == 1;
}

void EntryEditor::TakePickedKey(const LookupDefinition& definition, const std::string& key) {
  // The picked key becomes the value: the only line of an empty entry, or
  // the value line when that does not hold the key already (a key that is
  // a part of the value, "(start,length)", keeps the rest of it).
  const std::size_t line =
      Memo.Lines.size() >= 2 && Big5Find(Memo.Lines[0], "^") != std::string::npos ? 1 : 0;
  if (Memo.Lines.empty())
    Memo.Lines.push_back(key);
  else if (Big5Find(Memo.Lines[line], key) == std::string::npos)
    Memo.Lines[line] = key;
  else
    return;
  Memo.Changed = true;
  // Stored at once: a lookup run from a store would otherwise leave the
  // partial text typed in the entry.
  if (definition.KeyStart <= 0 && definition.KeyLength <= 0) LeaveEntry();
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
