#include "edi/etrade/transport/TransferWait.h"

#include "edi/etrade/TransportHooks.h"

namespace vyr {

void TransferStop::Request() {
  std::function<void()> abort;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    abort = abort_;
  }
  if (abort) abort();
}

void TransferStop::OnRequest(std::function<void()> abort) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    abort_ = abort;
  }
  if (abort && requested_) abort();
}

ScopedTransferAbort::ScopedTransferAbort(TransferStop* stop, std::function<void()> abort) : stop_(stop) {
  if (stop_) stop_->OnRequest(std::move(abort));
}

ScopedTransferAbort::~ScopedTransferAbort() {
  if (stop_) stop_->OnRequest({});
}

template <>
HookSet<TransferWaitHooks>& HooksOf<TransferWaitHooks>() {
  static HookSet<TransferWaitHooks> hooks;
  return hooks;
}

int RunTransferWhileWaiting(const TransferWaitRequest& request,
                            const std::function<int(TransferStop& stop)>& work) {
  const auto& run = HooksOf<TransferWaitHooks>().Installed().RunWhileWaiting;
  if (run) return run(request, work);
  TransferStop stop;
  return work(stop);
}

int RunTransferWhileWaiting(const std::string& text, const std::function<int()>& work) {
  return RunTransferWhileWaiting({{}, {}, {}, text}, [&work](TransferStop&) { return work(); });
}

}  // namespace vyr
