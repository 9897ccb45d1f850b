/*
 * Holds the program's single hook set for these forms, created on first use.
 */
#include "refdata/RefDataHooks.h"

namespace vyr {

template <>
HookSet<RefDataHooks>& HooksOf<RefDataHooks>() {
  static HookSet<RefDataHooks> hooks;
  return hooks;
}

const RefDataHooks& InstalledRefDataHooks() { return HooksOf<RefDataHooks>().Installed(); }

}  // namespace vyr
