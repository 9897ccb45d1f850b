// Automatic save of the line-item editor.
#include "editors/body/AutoSave.h"

#include "common/CurrentDataFile.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/TariffNotes.h"
#include "common/Wording.h"
#include "platform/text/TextCodec.h"
#include "shell/datafile/DataFileLoading.h"

namespace vyr {

using namespace literals;

namespace {

void RunStep(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

AutoSaveResult AdvanceAutoSave(bool enabled, int slot, bool sumAllowed, const AutoSaveSteps& steps) {
  if (!enabled || slot != 0) return AutoSaveResult::Off;
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  RunStep(steps.PostRow);
  if (AskSaveChanges(info.Modified) != mrYes) return AutoSaveResult::Declined;
  RunStep(steps.RememberPosition);
  if (info.Modified && !info.ReadOnlySetting) {
    RunStep(steps.TidyBodies);
    if (sumAllowed && steps.ConfirmSum && steps.ConfirmSum()) RunStep(steps.RunSum);
    if (const auto& formulas = InstalledDataFileLoadingHooks().RunEntryFormulars)
      formulas("V", "", false, SlotWorkDatabase(slot));
    StampEntryLastEdit(slot);
    if (!SaveSlotWorkFileToDBD(slot)) {
      ShowMessageBox(LocalizeWording("資料檔儲存失敗，修改的資料仍保留在工作區中。"_b5), mtError, mbOK);
      return AutoSaveResult::Failed;
    }
  }
  info.Modified = false;
  Global.WorkFileSaved = true;
  return AutoSaveResult::Saved;
}

}  // namespace vyr
