// The header/footer editor's save and abandon decisions over the open data
// files: the sum before saving, the automatic save, the question on leaving,
// and changes given up.
#include "editors/entry/EntryEditor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFileRereads.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/TariffNotes.h"
#include "common/declaration/Validators.h"
#include "common/files/FileHelpers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditorHelpers.h"
#include "editors/entry/EntryLeaving.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

using namespace literals;

namespace {

// The slot's work folder read again from its data file, as it was stored;
// false when the work tables or the data file could not be read.
bool ReloadSlotFromDataFile(int index) {
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
  const std::string folder = SlotWorkDatabase(index);
  ReleaseDataFileUserLock();
  ClearWorkFolder(folder);
  const bool read = MakeWorkTables(folder, false, false) &&
                    ReadDBDToFolder(slot.Folder + slot.Name + ".DBD", folder, false, false);
  CreateDataFileUserLock();
  return read;
}

bool EntryTableOpens(const std::string& folder) {
  try {
    Table entry("Entry", folder);
    entry.Open();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void EntryEditor::RebuildLostWorkFolder() {
  if (EntryTableOpens(SlotWorkDatabase(Global.CurrentSlot))) return;
  if (ReloadSlotFromDataFile(Global.CurrentSlot)) return;
  // The data file could not be read: the editor goes on with the work
  // tables as built, of no data file.
  ClearCurrentDBDFile();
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

bool EntryEditor::SaveOpenDataFile(const std::string& originTag) {
  LeaveAndFlushEntry();
  TDBDInfo& slot = EditedSlot();
  if (slot.Modified && !EditedFileHeld() && !WriteCurrentSlot(true, originTag)) return false;
  slot.Modified = false;
  return true;
}

bool EntryEditor::WriteCurrentSlot(bool sum, const std::string& originTag) {
  RunSumBeforeSave(sum);
  StampEntryLastEdit(Global.CurrentSlot);
  if (!SaveSlotWorkFileToDBD(Global.CurrentSlot, originTag)) {
    // The edits stay in the work folder and the file stays changed, so the
    // next save or the exit question tries again; unless the user took the
    // file another workstation saved in their place.
    ReportFailedSlotSave(Global.CurrentSlot);
    FollowRereadDataFile();
    return false;
  }
  Global.WorkFileSaved = true;
  return true;
}

bool EntryEditor::AdvanceAutoSave() {
  // Only the main data file saves ahead, as in the line-item editor: a
  // second open file keeps its changes for its own save.
  if (!Global.Settings.On("DBDAdvanceAutoSave") || !EntryTable() || Global.CurrentSlot != 0) return false;
  LeaveAndFlushEntry();
  TDBDInfo& slot = EditedSlot();
  const bool held = EditedFileHeld();
  SaveAnswer = AskSaveChanges(slot.Modified && !held);
  if (SaveAnswer != mrYes || !slot.Modified || held) return false;
  if (!WriteCurrentSlot(GetFieldDefNo("FI43").FieldNo < 100, "EditEry.AdvanceAutoSave")) return false;
  slot.Modified = false;
  return true;
}

bool EntryEditor::SaveAllChangedFiles() {
  bool saved = true;
  const int current = Global.CurrentSlot;
  for (int index = 0; index < kWorkFileSlotCount; ++index) {
    TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(index)];
    if (!slot.Modified) continue;
    // A file held read-only is never written: its changes are let go.
    if (index == current ? EditedFileHeld() : SlotHeldReadOnly(index)) {
      slot.Modified = false;
      continue;
    }
    if (index == current) RunSumBeforeSave(true);
    StampEntryLastEdit(index);
    if (!SaveSlotWorkFileToDBD(index, "EditEry.SaveAllFilesToDisk")) {
      // Given up for the file read again or saved under another name.
      if (!slot.Modified) continue;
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

int EntryEditor::AskAndSave(const std::string& originTag) {
  LeaveAndFlushEntry();
  // A file held read-only is never saved, so leaving it asks nothing.
  SaveAnswer = AskSaveChanges(EditedSlot().Modified && !EditedFileHeld());
  if (SaveAnswer == mrNo) {
    ClosingConfirmed = true;
    ExitCode = 1;
    AbandonChanges(false);
  } else if (SaveAnswer == mrYes && !SaveOpenDataFile(originTag)) {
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
    if (!ReopenOnReadData()) return true;
  }
  const bool currentMarked = std::find(marked.begin(), marked.end(), Global.CurrentSlot) != marked.end();
  return currentMarked || !EditedSlot().Modified;
}

}  // namespace vyr
