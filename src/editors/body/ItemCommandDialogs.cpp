// The installed dialogs of the item, series, carton-number and form-list
// commands.
#include "editors/body/ItemCommandDialogs.h"

#include <algorithm>

#include "common/Global.h"
#include "editors/body/BodyToolHooks.h"

namespace vyr {

// Fills the values of the combine-forms dialog and passes each dialog's values to whatever form is
// installed for it. PrepareCombinedForm runs before ShowCombineFormsDialog and leaves the dialog
// untouched when it refuses. The Show functions look their hook up at each call and hand the
// structure over by reference, so what the hook writes there is what the caller reads afterwards.
bool PrepareCombinedForm(const std::vector<int>& selected, CombineFormsDialog& dialog) {
  if (selected.size() < 2) return false;
  // Forms past the limit are dropped without a message: of 35 selected, the first 30 are kept in
  // the selection's order.
  const std::size_t count = std::min(selected.size(), kMaxCombinedForms);
  dialog.FormNos.assign(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(count));
  dialog.MasterFolder = Global.WorkMainPath;
  return true;
}

int ShowBodyDeleteDialog(BodyDeleteDialog& d) {
  const auto& hook = InstalledBodyToolHooks().BodyDelete;
  return hook ? hook(d) : kDialogCancel;
}
int ShowFillSequenceDialog(FillSequenceDialog& d) {
  const auto& hook = InstalledBodyToolHooks().FillSequence;
  return hook ? hook(d) : kDialogCancel;
}
int ShowSetCartonDialog(SetCartonDialog& d) {
  const auto& hook = InstalledBodyToolHooks().SetCartonNumbers;
  return hook ? hook(d) : kDialogCancel;
}
int ShowRenumberCartonsDialog(RenumberCartonsDialog& d) {
  const auto& hook = InstalledBodyToolHooks().RenumberCartons;
  return hook ? hook(d) : kDialogCancel;
}
int ShowBreakDownDialog(BreakDownDialog& d) {
  const auto& hook = InstalledBodyToolHooks().BreakDown;
  return hook ? hook(d) : kDialogCancel;
}
int ShowCombineFormsDialog(CombineFormsDialog& d) {
  const auto& hook = InstalledBodyToolHooks().CombineForms;
  return hook ? hook(d) : kDialogCancel;
}
int ShowFormDescriptionsDialog(FormDescriptionsDialog& d) {
  const auto& hook = InstalledBodyToolHooks().FormDescriptions;
  return hook ? hook(d) : kDialogCancel;
}

}  // namespace vyr
