/*
 * Holds the single hook set for DeclParamHooks and runs its two services, testing for an installed
 * function before each call.
 */
#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

template <>
HookSet<DeclParamHooks>& HooksOf<DeclParamHooks>() {
  // Built on first use, so a hook installed during static initialisation already finds the set
  // constructed.
  static HookSet<DeclParamHooks> hooks;
  return hooks;
}

void RunSumTotalItemBody(const std::string& ieType, bool on, bool check) {
  if (const auto& sum = HooksOf<DeclParamHooks>().Installed().SumTotalItemBody) sum(ieType, on, check);
}

bool RunExtraValueDialog(const std::vector<std::string>& lines, int decimalsMode) {
  const auto& dialog = HooksOf<DeclParamHooks>().Installed().ExtraValueDialog;
  return dialog && dialog(lines, decimalsMode);
}

}  // namespace vyr
