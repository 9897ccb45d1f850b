// The installed services of the sum pass.
#include "editors/formula/sum/SumHooks.h"

namespace vyr {

template <>
HookSet<SumHooks>& HooksOf<SumHooks>() {
  // Built on the first call, so hooks can be installed during static initialization whatever the
  // order of the source files.
  static HookSet<SumHooks> hooks;
  return hooks;
}

const SumHooks& InstalledSumHooks() { return HooksOf<SumHooks>().Installed(); }

int ShowCartonModeDialog(CartonModeDialog& dialog) {
  const auto& hook = InstalledSumHooks().CartonMode;
  // 0 differs from kCartonModeOK, so a missing dialog reads as not confirmed.
  return hook ? hook(dialog) : 0;
}

int ShowSimpleSumDialog(SimpleSumDialog& dialog) {
  const auto& hook = InstalledSumHooks().SimpleSumOptions;
  return hook ? hook(dialog) : 0;
}

}  // namespace vyr
