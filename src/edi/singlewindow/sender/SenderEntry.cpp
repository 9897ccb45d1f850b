/*
 * Passes an editor's request to the installed sender window, or returns a default outcome when no
 * window is installed.
 */
#include "edi/singlewindow/sender/SenderEntry.h"

namespace vyr {

template <>
HookSet<DXSenderEntryHooks>& HooksOf<DXSenderEntryHooks>() {
  static HookSet<DXSenderEntryHooks> hooks;
  return hooks;
}

DXSenderOutcome OpenDXSenderFromEditor(bool hasData) {
  const auto& open = HooksOf<DXSenderEntryHooks>().Installed().OpenSender;
  return open ? open(1, hasData) : DXSenderOutcome{};
}

}  // namespace vyr
