// Transfers over the network run away from the window thread: the installed
// wait window shows a text while the work runs on a thread of its own and
// gives back the work's transfer code. The work must not ask the user
// anything; what it needs from the user or the databases is had before.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

struct TransferWaitHooks {
  std::function<int(const std::string& text, const std::function<int()>& work)> RunWhileWaiting;
};
template <>
HookSet<TransferWaitHooks>& HooksOf<TransferWaitHooks>();

// The installed wait window's run; without one the work runs at once.
int RunTransferWhileWaiting(const std::string& text, const std::function<int()>& work);

}  // namespace vyr
