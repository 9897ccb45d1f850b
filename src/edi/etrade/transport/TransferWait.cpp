/*
 * Passes status lines, stop requests and closing texts between the thread doing a transfer and the
 * window waiting for it. The work posts with ShowDoing and Finish, the window collects with
 * TakeDoing and TakeFinish, and each collection clears its flag so that a text is handed over
 * once. A stop goes the other way: Request sets a flag and calls the abort registered for the
 * running step. RunTransferWhileWaiting gives the work to an installed window or else runs it on
 * the calling thread.
 */
#include "edi/etrade/transport/TransferWait.h"

#include "common/MessageBox.h"
#include "edi/etrade/TransportHooks.h"
#include "platform/net/FtpSession.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void TransferStop::Request() {
  // The abort is copied under the lock but called outside it, so an abort that calls back into
  // this object does not deadlock on the mutex.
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
  // Catches a stop asked for before the registration. When both happen at the same moment, Request
  // and this line may each call the abort, so it must bear being called twice.
  if (abort && requested_) abort();
}

void TransferStop::ShowDoing(const std::string& doing, const std::string& title) {
  const std::lock_guard<std::mutex> lock(mutex_);
  doing_ = doing;
  // An empty title keeps one that has not been collected yet, while a newer status line replaces
  // the older one.
  if (!title.empty()) title_ = title;
  shown_ = true;
}

bool TransferStop::TakeDoing(std::string& doing, std::string& title) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!shown_) return false;
  doing = doing_;
  title = title_;
  title_.clear();
  shown_ = false;
  return true;
}

void TransferStop::Finish(const std::string& text, const std::string& second, const std::string& warning) {
  const std::lock_guard<std::mutex> lock(mutex_);
  finish_ = text;
  finishSecond_ = second;
  finishWarning_ = warning;
  finished_ = true;
}

bool TransferStop::TakeFinish(std::string& text, std::string& second, std::string& warning) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!finished_) return false;
  text = finish_;
  second = finishSecond_;
  warning = finishWarning_;
  finished_ = false;
  return true;
}

void FollowFtpSession(FtpSession& session, TransferStop* stop, bool upload) {
  if (!stop) return;
  // The first report announces the start and its counts are dropped; the flag lives in the
  // closure, so it starts anew with each call of FollowFtpSession.
  session.Progress = [stop, upload, started = false](std::int64_t done, std::int64_t total) mutable {
    if (!started) {
      started = true;
      stop->ShowDoing(upload ? "... 開始上載 ..."_b5 : "... 開始下載 ..."_b5);
      return;
    }
    if (done <= 0) return;
    stop->ShowDoing(upload ? std::to_string(done) + " / " + std::to_string(total) + " Bytes"
                           : std::to_string(done) + " Bytes");
  };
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
  const int code = work(stop);
  std::string text, second, warning;
  if (code != kDelivered && stop.TakeFinish(text, second, warning))
    ShowMessageBox(!warning.empty() ? warning
                   : second.empty() ? text
                                    : text + "\r\n" + second,
                   mtWarning, mbOK);
  return code;
}

int RunTransferWhileWaiting(const std::string& text, const std::function<int()>& work) {
  return RunTransferWhileWaiting({{}, {}, {}, text}, [&work](TransferStop&) { return work(); });
}

}  // namespace vyr
