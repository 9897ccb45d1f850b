#include "shell/workfiles/WorkFileHooks.h"

#include <utility>

#include "shell/mainwindow/MainWindowState.h"

namespace vyr {
namespace {

WorkFileHooks& Hooks() {
  static WorkFileHooks hooks;
  return hooks;
}

}  // namespace

void InstallWorkFileHooks(WorkFileHooks hooks) { Hooks() = std::move(hooks); }
const WorkFileHooks& InstalledWorkFileHooks() { return Hooks(); }

void HighlightWorkButton(MainWindowState& state, const std::string& buttonName) {
  if (const auto& highlight = Hooks().HighlightMainButton) {
    highlight(state, buttonName);
    return;
  }
  state.CurrentButtonName = buttonName;
  state.PointerToHighlightRequested = true;
}

}  // namespace vyr
