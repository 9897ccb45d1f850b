#include "edi/etrade/transport/TransferWait.h"

namespace vyr {

template <>
HookSet<TransferWaitHooks>& HooksOf<TransferWaitHooks>() {
  static HookSet<TransferWaitHooks> hooks;
  return hooks;
}

int RunTransferWhileWaiting(const std::string& text, const std::function<int()>& work) {
  const auto& run = HooksOf<TransferWaitHooks>().Installed().RunWhileWaiting;
  return run ? run(text, work) : work();
}

}  // namespace vyr
