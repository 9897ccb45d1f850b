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
        // Stored at once: a lookup run from a store would otherwise leave
        // the partial text typed in the entry.
        LeaveEntry();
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
