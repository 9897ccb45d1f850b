// Automatic save of the line-item editor.
#include "editors/body/AutoSave.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFileRereads.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/ItemDescription.h"
#include "common/text/Wording.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"

namespace vyr {

using namespace literals;

namespace {

// An empty std::function throws when called, so a step the caller left unset is tested first and
// passed over.
void RunStep(const std::function<void()>& step) {
  if (step) step();
}

// A slot written into its data file: saved and no longer changed, and its
// first item's description in the file registry.
void SlotWritten(TDBDInfo& info) {
  // Reached only after WriteChangedSlot returned true; a refused or failed write must not come
  // here, because clearing Modified would make the edits still in the work folder look saved.
  Global.WorkFileSaved = true;
  RecordItemDescriptionByFI50(info.WorkFolder);
  info.Modified = false;
}

// The data file keeps no row that holds nothing but its item number at a
// table's end: the user hears which rows before they go, and may stay to
// fill them. True to save.
bool ConfirmRowsTheSaveDrops(int slot) {
  const std::vector<datafile::DroppedBodyRow> rows = datafile::ListRowsTheSaveDrops(SlotWorkDatabase(slot));
  if (rows.empty()) return true;
  // Anything but Yes, closing the box included, counts as No, and WriteChangedSlot then stops
  // before it has touched the work folder.
  return ShowMessageBox(LocalizeWording("下列各行除了項次以外沒有其他資料，存檔時不會保留：\r\n\r\n"_b5) +
                            datafile::DroppedBodyRowsText(rows) + "\r\n" + LocalizeWording("仍要存檔嗎 ?"_b5),
                        mtConfirmation, mbYes | mbNo) == mrYes;
}

}  // namespace

void RecordItemDescriptionByFI50(const std::string& workFolder) {
  if (const FieldDefNo fi50 = GetFieldDefNo("FI50"); IsFormulaActive(fi50.DoIt, "FI50"))
    RecordFirstItemDescription(workFolder, fi50.FieldNo);
}

// Opening CB22D serves as the probe: when it opens, the folder is left alone and false comes back
// from inside the try. Only a DbError leads on to the rebuild; any other exception passes to the
// caller.
bool RebuildBrokenWorkFolder() {
  try {
    Table defs("CB22D", Global.WorkDataPath);
    defs.Open();
    return false;
  } catch (const DbError&) {
    // The field definitions are gone or damaged: the work folder is made
    // again from the data file below.
  }
  // The user lock is given up before the data file is read and made again at the end, also when
  // the read failed.
  ClearWorkFolder(Global.WorkDataPath);
  ReleaseDataFileUserLock();
  // The data file is read only when the work tables could be made; a failure of either step closes
  // the current data file.
  if (!MakeWorkTables(Global.WorkDataPath, false, false) ||
      !ReadDBDToFolder(Global.OpenDataPath, Global.WorkDataPath, false, false))
    ClearCurrentDBDFile();
  CreateDataFileUserLock();
  return true;
}

// False stands both for a No at the dropped rows and for a failed write. Callers treat the two
// alike and leave Modified set, so the slot can be saved again later.
bool WriteChangedSlot(int slot, const std::string& originTag, const std::function<void(bool)>& showBusy) {
  if (!ConfirmRowsTheSaveDrops(slot)) return false;
  // The formulas run after the user has agreed to the dropped rows, so a No leaves their results
  // out of the work folder, and before the write, so that the results reach the data file. The
  // hook may be unset.
  if (const auto& formulas = InstalledDataFileLoadingHooks().RunEntryFormulars)
    formulas("V", "", false, SlotWorkDatabase(slot));
  struct Busy {
    const std::function<void(bool)>& Show;
    explicit Busy(const std::function<void(bool)>& show) : Show(show) { RunBusy(true); }
    // The destructor switches the hourglass off also when the stamp or the write throws.
    ~Busy() { RunBusy(false); }
    void RunBusy(bool on) const {
      if (Show) Show(on);
    }
  };
  bool written = false;
  {
    // The inner block ends the guard before ReportFailedSlotSave, so the hourglass is off by the
    // time a failure is reported.
    const Busy busy(showBusy);
    // Stamped before the write, otherwise the data file would keep the previous stamp.
    StampEntryLastEdit(slot);
    written = SaveSlotWorkFileToDBD(slot, originTag);
  }
  if (written) return true;
  ReportFailedSlotSave(slot);
  return false;
}

// Runs for slot 0 only; any other slot returns Off before its row is posted.
AutoSaveResult AdvanceAutoSave(bool enabled, int slot, bool sumAllowed, const AutoSaveSteps& steps) {
  if (!enabled || slot != 0) return AutoSaveResult::Off;
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  RunStep(steps.PostRow);
  const bool writable = !SlotHeldReadOnly(slot);
  // Modified is read after PostRow, so an edit that posting marks as a change still counts. No and
  // Cancel both give Declined here, unlike in SaveClick.
  if (AskSaveChanges(info.Modified && writable) != mrYes) return AutoSaveResult::Declined;
  RunStep(steps.RememberPosition);
  // Tested again because a Yes does not by itself mean there is something to write; without a
  // write the flags below are still set and the result is Saved.
  if (info.Modified && writable) {
    RunStep(steps.TidyAllBodies);
    // The order of the tests matters: ConfirmSum may ask the user, so it is called only when a sum
    // is allowed and the step is set. The sum follows the tidying and comes before the write, so
    // its totals go into the file.
    if (sumAllowed && steps.ConfirmSum && steps.ConfirmSum()) RunStep(steps.RunSum);
    if (!WriteChangedSlot(slot, "EditBody.AdvanceAutoSave")) return AutoSaveResult::Failed;
    RecordItemDescriptionByFI50(info.WorkFolder);
  }
  info.Modified = false;
  Global.WorkFileSaved = true;
  return AutoSaveResult::Saved;
}

// A read-only file returns before PostRow, so nothing of the editor is touched.
AutoSaveResult SaveClick(int slot, bool readOnly, bool sumNeeded, const AutoSaveSteps& steps,
                         bool fromControl) {
  if (readOnly) return AutoSaveResult::Off;
  RunStep(steps.PostRow);
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  if (!info.Modified) return AutoSaveResult::Off;
  const int answer = AskSaveChanges(true);
  if (answer == mrNo) return AutoSaveResult::Declined;
  // Cancel ends as Off and No as Declined, which lets the caller tell staying in the editor from
  // giving the changes up.
  if (answer != mrYes) return AutoSaveResult::Off;
  RunStep(steps.RememberPosition);
  RunStep(steps.TidyBodies);
  if (sumNeeded && steps.ConfirmSum && steps.ConfirmSum()) RunStep(steps.RunSum);
  // A write that failed keeps the slot changed: the work folder still holds
  // the only copy of the edits.
  if (!WriteChangedSlot(slot, "EditBody.SaveClick", steps.ShowBusy)) return AutoSaveResult::Failed;
  SlotWritten(info);
  if (fromControl) {
    std::string name = info.Name;
    ShowMessageBox(LocalizeWording(name + " 已正確存檔。"_b5), mtInformation, mbOK);
  }
  return AutoSaveResult::Saved;
}

// Only the row is posted before the question; the bodies are neither tidied nor summed on this
// path. The write itself is left to SaveWithoutAsking.
AutoSaveResult SaveBeforeTool(int slot, bool readOnly, const std::string& originTag,
                              const AutoSaveSteps& steps) {
  RunStep(steps.PostRow);
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  const int answer = AskSaveChanges(info.Modified && !readOnly);
  if (answer == mrNo) return AutoSaveResult::Declined;
  if (answer != mrYes) return AutoSaveResult::Off;
  return SaveWithoutAsking(slot, readOnly, originTag) ? AutoSaveResult::Saved : AutoSaveResult::Failed;
}

// Posts no row itself: a caller with an edit still open in the grid must post it first, as
// SaveBeforeTool does. WorkFileSaved is set only when a write took place.
bool SaveWithoutAsking(int slot, bool readOnly, const std::string& originTag) {
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  if (info.Modified && !readOnly) {
    if (!WriteChangedSlot(slot, originTag)) return false;
    Global.WorkFileSaved = true;
  }
  info.Modified = false;
  return true;
}

// There is no save question here, though the sum and the rows to be dropped may still ask. The row
// is posted first so that Modified is current when it is tested.
bool CloseBodyEdit(int slot, bool readOnly, bool sumNeeded, const AutoSaveSteps& steps) {
  RunStep(steps.PostRow);
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  if (!info.Modified || readOnly || SlotHeldReadOnly(slot)) {
    info.Modified = false;
    return true;
  }
  RunStep(steps.TidyBodies);
  if (sumNeeded && steps.ConfirmSum && steps.ConfirmSum()) RunStep(steps.RunSum);
  if (!WriteChangedSlot(slot, "EditBody.CloseBodyEdit")) return false;
  SlotWritten(info);
  return true;
}

bool SaveAllChangedSlots(int currentSlot, bool sumNeeded, const AutoSaveSteps& steps) {
  RunStep(steps.PostRow);
  // The sum runs only on the body shown, so it is asked about only when
  // that file is to be written.
  const bool currentWritten =
      currentSlot >= 0 && currentSlot < static_cast<int>(Global.WorkFileSlots.size()) &&
      Global.WorkFileSlots[static_cast<std::size_t>(currentSlot)].Modified && !SlotHeldReadOnly(currentSlot);
  // Asked once before the loop, while the sum itself runs inside it just ahead of the current
  // slot's write. A currentSlot outside the slots, such as -1, never asks.
  const bool sum = currentWritten && sumNeeded && steps.ConfirmSum && steps.ConfirmSum();
  RunStep(steps.TidyAllBodies);
  bool written = true;
  // A failed write does not end the loop, so the other changed slots still get their turn; the
  // failure is remembered in written.
  for (int slot = 0; slot < static_cast<int>(Global.WorkFileSlots.size()); ++slot) {
    TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    if (!info.Modified) continue;
    if (SlotHeldReadOnly(slot)) {
      info.Modified = false;
      continue;
    }
    if (slot == currentSlot && sum) RunStep(steps.RunSum);
    if (WriteChangedSlot(slot, kSlotSaveOriginTag))
      SlotWritten(info);
    else
      written = false;
  }
  // Every file that may be written was: nothing is left for the main
  // window to write after the editor, least of all a file held read-only.
  if (written) Global.WorkFileSaved = true;
  return written;
}

// An empty list and nullopt differ: the first means no changes are thrown away, the second that
// the user cancelled. With slots 0 and 2 changed, Yes then No gives {0}, while Yes then Cancel
// gives nullopt and the first Yes is lost.
std::optional<std::vector<int>> ChooseSlotsToAbandon(bool asked) {
  std::vector<int> changed, taken;
  for (int slot = 0; slot < static_cast<int>(Global.WorkFileSlots.size()); ++slot)
    if (Global.WorkFileSlots[static_cast<std::size_t>(slot)].Modified) changed.push_back(slot);
  if (!asked && changed.size() == 1) return changed;
  for (const int slot : changed) {
    const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    const int answer =
        ShowMessageBox(LocalizeWording("客戶 ["_b5 + info.Customer + "] 的 ["_b5 + info.Name +
                                       "] 已經過修改 !"_b5 + "\r\n" + "是不是要放棄修改過的資料 ?"_b5),
                       mtInformation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return std::nullopt;
    if (answer == mrYes) taken.push_back(slot);
  }
  return taken;
}

void ReloadAbandonedSlots(const std::vector<int>& slots) {
  if (slots.empty()) return;
  // The lock is released once before the first folder is emptied and made again once after the
  // last; an empty list returned earlier and leaves the lock alone.
  ReleaseDataFileUserLock();
  for (const int slot : slots) {
    TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    info.Modified = false;
    // The folder the editor works in: the open work folder for slot 0.
    const std::string folder = SlotWorkDatabase(slot);
    ClearWorkFolder(folder);
    // The path is joined without a separator, so info.Folder has to end with one.
    if (MakeWorkTables(folder, false, false))
      ReadDBDToFolder(info.Folder + info.Name + ".DBD", folder, false, false);
  }
  CreateDataFileUserLock();
}

}  // namespace vyr
