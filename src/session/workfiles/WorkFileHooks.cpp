/*
 * Keeps the program's one set of work-file hooks, built when it is first asked for.
 */
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

template <>
HookSet<WorkFileHooks>& HooksOf<WorkFileHooks>() {
  static HookSet<WorkFileHooks> hooks;
  return hooks;
}

const WorkFileHooks& InstalledWorkFileHooks() { return HooksOf<WorkFileHooks>().Installed(); }

}  // namespace vyr
