// The installed dialogs of the line-item editor.
#include "editors/body/BodyToolHooks.h"

namespace vyr {

// Holds the dialog callbacks in one function-local static set and forwards each Show function to
// its callback in the installed hooks. The static is built on the first call, so code that reaches
// it during start-up never meets an unconstructed set. Each Show call reads the installed hooks
// afresh and keeps no copy. The caller's dialog struct goes through by reference, which is how
// choices come back beside the result code.
template <>
HookSet<BodyToolHooks>& HooksOf<BodyToolHooks>() {
  static HookSet<BodyToolHooks> hooks;
  return hooks;
}

const BodyToolHooks& InstalledBodyToolHooks() { return HooksOf<BodyToolHooks>().Installed(); }

namespace {

// Dialog is deduced from both arguments, so a hook paired with the wrong dialog struct does not
// compile. Calling an empty std::function would throw, hence the test; Cancel then leaves the
// struct untouched.
template <class Dialog>
int ShowInstalled(const std::function<int(Dialog&)>& hook, Dialog& dialog) {
  return hook ? hook(dialog) : kDialogCancel;
}

}  // namespace

int ShowPerCartonQuantityDialog(PerCartonQuantityDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().PerCartonQuantity, d);
}
int ShowStatConversionDialog(StatConversionDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().StatConversion, d);
}
int ShowGoodsTaxDialog(GoodsTaxDialog& d) { return ShowInstalled(InstalledBodyToolHooks().GoodsTax, d); }
int ShowHsMapDialog(HsMapDialog& d) { return ShowInstalled(InstalledBodyToolHooks().HsMap, d); }
int ShowVehicleNumbersDialog(VehicleNumbersDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().VehicleNumbers, d);
}
int ShowAdvancedTransferDialog(AdvancedTransferDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().AdvancedTransfer, d);
}
int ShowFontDialog(FontDialog& d) { return ShowInstalled(InstalledBodyToolHooks().ChooseFont, d); }
int ShowBlankRowDialog(BlankRowDialog& d) { return ShowInstalled(InstalledBodyToolHooks().BlankRows, d); }
int ShowItemCopyDialog(ItemCopyDialog& d) { return ShowInstalled(InstalledBodyToolHooks().ItemCopies, d); }
int ShowAdvanceDataCopyDialog(AdvanceDataCopyDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().AdvanceDataCopy, d);
}
int ShowNetWeightApportionDialog(NetWeightApportionDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().DispatchNetWeight, d);
}
int ShowSumNetWeightDialog(PackingToolDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().SumNetWeight, d);
}
// This hook and SumNetWeight share one dialog type, so the compiler would not notice the two being
// swapped.
int ShowCartonNumbersToCertificateDialog(PackingToolDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().TransPakgCNo2ECFA, d);
}
int ShowDetailTariffDialog(DetailTariffDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().DispatchCCCode, d);
}
int ShowTransferSelectionDialog(TransferSelectionDialog& d) {
  return ShowInstalled(InstalledBodyToolHooks().IPSelection, d);
}
int ShowSumDescriptionDialog(SumDescriptionOptions& options, bool blockMarked) {
  // The second argument keeps this hook out of ShowInstalled, so the empty test is repeated here.
  const auto& hook = InstalledBodyToolHooks().SumDescription;
  return hook ? hook(options, blockMarked) : kDialogCancel;
}
void ShowMemoViewer(const MemoViewer& memo) {
  // There is no result to return, so without a viewer the text is silently not shown.
  if (InstalledBodyToolHooks().ShowMemo) InstalledBodyToolHooks().ShowMemo(memo);
}

}  // namespace vyr
