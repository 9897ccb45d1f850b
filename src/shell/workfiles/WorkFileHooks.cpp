/*
 * Keeps one set of hooks for the whole program, default-built on first use; each install replaces
 * all of it.
 */
#include "shell/workfiles/WorkFileHooks.h"

#include <utility>

namespace vyr {
namespace {

WorkFileHooks& Hooks() {
  static WorkFileHooks hooks;
  return hooks;
}

}  // namespace

void InstallWorkFileHooks(WorkFileHooks hooks) { Hooks() = std::move(hooks); }
const WorkFileHooks& InstalledWorkFileHooks() { return Hooks(); }

}  // namespace vyr
