#include "platform/db/ServerAnswerLimit.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vyr {

namespace {

// A connection's handshake is a few packets: on a working network it takes
// milliseconds, so a server silent for this long is taken as down.
constexpr int kConnectSeconds = 3;

thread_local ServerAnswerLimit* activeLimit = nullptr;

}  // namespace

ServerAnswerLimit::ServerAnswerLimit(int seconds)
    : seconds_(std::max(1, seconds)),
      failed_(activeLimit != nullptr && activeLimit->failed_),
      outer_(activeLimit) {
  activeLimit = this;
}

ServerAnswerLimit::~ServerAnswerLimit() { activeLimit = outer_; }

ServerAnswerLimit* ServerAnswerLimit::Active() { return activeLimit; }

void ServerAnswerLimit::NoteTry() {
  for (ServerAnswerLimit* scope = this; scope != nullptr; scope = scope->outer_) ++scope->tries_;
}

void ServerAnswerLimit::NoteCut() {
  for (ServerAnswerLimit* scope = this; scope != nullptr; scope = scope->outer_) ++scope->cut_;
}

void ServerAnswerLimit::NoteSkip() {
  for (ServerAnswerLimit* scope = this; scope != nullptr; scope = scope->outer_) ++scope->skipped_;
}

void ServerAnswerLimit::NoteFailure() {
  for (ServerAnswerLimit* scope = this; scope != nullptr; scope = scope->outer_) scope->failed_ = true;
}

int ServerAnswerLimit::ConnectSeconds() const { return std::min(seconds_, kConnectSeconds); }

namespace {

// The watches of the process, served by one thread started at the first:
// a save that writes thousands of rows under a limit does not start a
// thread for each.
class DeadlineWatcher {
 public:
  static DeadlineWatcher& Instance() {
    // Never destroyed: its thread may still wait when the program ends.
    static DeadlineWatcher* watcher = new DeadlineWatcher;
    return *watcher;
  }

  std::uint64_t Arm(int socket, int seconds) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      std::thread([this] { Run(); }).detach();
      started_ = true;
    }
    const std::uint64_t ticket = nextTicket_++;
    watches_[ticket] = {socket, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), false};
    changed_.notify_all();
    return ticket;
  }

  // Ends the watch; true when its time had passed and the socket was cut.
  bool Disarm(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    const auto found = watches_.find(ticket);
    if (found == watches_.end()) return false;
    const bool passed = found->second.Passed;
    watches_.erase(found);
    changed_.notify_all();
    return passed;
  }

 private:
  struct Watch {
    int Socket;
    std::chrono::steady_clock::time_point Due;
    bool Passed;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      std::optional<std::chrono::steady_clock::time_point> next;
      for (const auto& [ticket, watch] : watches_)
        if (!watch.Passed && (!next || watch.Due < *next)) next = watch.Due;
      if (next)
        changed_.wait_until(lock, *next);
      else
        changed_.wait(lock);
      const auto now = std::chrono::steady_clock::now();
      for (auto& [ticket, watch] : watches_) {
        if (watch.Passed || watch.Due > now) continue;
        // The owner is still waiting (it ends the watch before it can close
        // the socket): cutting the socket ends the connector's read.
        ::shutdown(watch.Socket, SHUT_RDWR);
        watch.Passed = true;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Watch> watches_;
  std::uint64_t nextTicket_ = 1;
  bool started_ = false;
};

}  // namespace

AnswerDeadline::AnswerDeadline(int socket, int seconds) {
  if (socket >= 0 && seconds > 0) ticket_ = DeadlineWatcher::Instance().Arm(socket, seconds);
}

bool AnswerDeadline::End() {
  if (ticket_ == 0) return false;
  return DeadlineWatcher::Instance().Disarm(std::exchange(ticket_, 0));
}

}  // namespace vyr
