// Transfers over the network run away from the window thread: the installed
// wait window shows what is being done while the work runs on a thread of
// its own, offers a stop, and gives back the work's transfer code. The work
// must not ask the user anything; what it needs from the user or the
// databases is had before.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// A stop the user asked for in the wait window. The work looks at
// Requested() between its steps; an abort it registered for the step that
// runs (a connection's) is called at once, from the window's thread.
class TransferStop {
 public:
  void Request();
  bool Requested() const { return requested_; }
  // Registers the abort of the running step; runs it at once when a stop
  // was already asked for. An empty function forgets it (the step is over).
  void OnRequest(std::function<void()> abort);

  // What the work is at, for the wait window to show as it goes (Big5): a
  // status line and, when given, a new title (the file or task). Any thread.
  void ShowDoing(const std::string& doing, const std::string& title = {});
  // The texts shown since the last call; false when nothing new was shown.
  // An empty title leaves the window's as it is.
  bool TakeDoing(std::string& doing, std::string& title);

  // Ends a failed transfer with its text (and a second status line, when
  // given): the wait window keeps them with its leave button until the user
  // leaves it, after a warning box of `warning` when that is not empty.
  // Without a window the warning, else the text, is shown as a warning box.
  void Finish(const std::string& text, const std::string& second = {}, const std::string& warning = {});
  // The texts of Finish; false when the work did not finish with them.
  bool TakeFinish(std::string& text, std::string& second, std::string& warning);
  bool Finished() const { return finished_; }

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::function<void()> abort_;
  std::string doing_, title_;
  bool shown_ = false;
  std::string finish_, finishSecond_, finishWarning_;
  std::atomic<bool> finished_{false};
};

class FtpSession;
// Shows the steps of an FTP session in the wait window: the connection, the
// bytes moved so far and the end of a transfer.
void FollowFtpSession(FtpSession& session, TransferStop* stop, bool upload);

// The registration of an abort for the lifetime of a step.
class ScopedTransferAbort {
 public:
  ScopedTransferAbort(TransferStop* stop, std::function<void()> abort);
  ~ScopedTransferAbort();
  ScopedTransferAbort(const ScopedTransferAbort&) = delete;
  ScopedTransferAbort& operator=(const ScopedTransferAbort&) = delete;

 private:
  TransferStop* stop_;
};

// What the wait window shows: the form it is ("TSendXMLToUVCFrm",
// "TToTVFrm", "TSendSeaCargoFrm", "TSend2FTPFrm"), its caption, the file or
// task and the first status text (Big5).
struct TransferWaitRequest {
  std::string Form, Caption, Title, Text;
};

struct TransferWaitHooks {
  std::function<int(const TransferWaitRequest& request, const std::function<int(TransferStop& stop)>& work)>
      RunWhileWaiting;
};
template <>
HookSet<TransferWaitHooks>& HooksOf<TransferWaitHooks>();

// The installed wait window's run; without one the work runs at once and a
// failure it finished with is shown as a warning box. A stopped run that did
// not finish gives 8 (stopped by the user).
int RunTransferWhileWaiting(const TransferWaitRequest& request,
                            const std::function<int(TransferStop& stop)>& work);
// The same with only a status text and a work that cannot be stopped.
int RunTransferWhileWaiting(const std::string& text, const std::function<int()>& work);

}  // namespace vyr
