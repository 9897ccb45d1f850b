#include "platform/db/ServerAnswerLimit.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vyr {

namespace {

// A connection's handshake is a few packets: on a working network it takes
// milliseconds, so a server silent for this long is taken as down.
constexpr int kConnectSeconds = 3;

// A server that answers greets a new connection within milliseconds; one
// silent for this long is taken as gone.
constexpr int kGreetingWaitMs = 500;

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

void ServerAnswerLimit::NoteBusy() {
  for (ServerAnswerLimit* scope = this; scope != nullptr; scope = scope->outer_) scope->busy_ = true;
}

int ServerAnswerLimit::ConnectSeconds() const { return std::min(seconds_, kConnectSeconds); }

int ServerConnectSeconds() { return kConnectSeconds; }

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

  std::uint64_t Arm(int socket, int seconds, const ServerAddress* lookFirst, bool bounded) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      std::thread([this] { Run(); }).detach();
      started_ = true;
    }
    const std::uint64_t ticket = nextTicket_++;
    Watch& watch = watches_[ticket];
    watch.Socket = socket;
    watch.Seconds = seconds;
    watch.Due = Clock::now() + std::chrono::seconds(seconds);
    watch.LookFirst = lookFirst;
    watch.Bounded = bounded;
    // Statements follow one another by the thousand: the watcher is woken
    // only when it would sleep past the new watch's time.
    if (watch.Due < planned_) changed_.notify_all();
    return ticket;
  }

  // Ends the watch; true when its time had passed and the socket was cut,
  // greeted whether the server greeted the look before the cut.
  bool Disarm(std::uint64_t ticket, bool& greeted) {
    std::lock_guard lock(mutex_);
    const auto found = watches_.find(ticket);
    if (found == watches_.end()) return false;
    const bool passed = found->second.Passed;
    greeted = found->second.Greeted;
    watches_.erase(found);
    return passed;
  }

 private:
  using Clock = std::chrono::steady_clock;

  struct Watch {
    int Socket = -1;
    int Seconds = 0;
    Clock::time_point Due;
    bool Passed = false;
    bool Bounded = false;
    bool Greeted = false;
    // Read only under the lock: its owner outlives the watch.
    const ServerAddress* LookFirst = nullptr;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      planned_ = Clock::time_point::max();
      for (const auto& [ticket, watch] : watches_)
        if (!watch.Passed && watch.Due < planned_) planned_ = watch.Due;
      if (planned_ == Clock::time_point::max())
        changed_.wait(lock);
      else
        changed_.wait_until(lock, planned_);
      const auto now = Clock::now();
      std::vector<std::pair<std::uint64_t, ServerAddress>> looks;
      for (auto& [ticket, watch] : watches_) {
        if (watch.Passed || watch.Due > now) continue;
        if (watch.LookFirst != nullptr) {
          looks.emplace_back(ticket, *watch.LookFirst);
          continue;
        }
        // The owner is still waiting (it ends the watch before it can close
        // the socket): cutting the socket ends the connector's read.
        ::shutdown(watch.Socket, SHUT_RDWR);
        watch.Passed = true;
      }
      for (const auto& [ticket, address] : looks) {
        lock.unlock();
        const bool greets = ServerGreets(address, kGreetingWaitMs);
        lock.lock();
        // An owner whose answer came meanwhile has ended its watch.
        const auto found = watches_.find(ticket);
        if (found == watches_.end()) continue;
        Watch& watch = found->second;
        if (greets && !watch.Bounded) {
          watch.Due = Clock::now() + std::chrono::seconds(watch.Seconds);
        } else {
          watch.Greeted = greets;
          ::shutdown(watch.Socket, SHUT_RDWR);
          watch.Passed = true;
        }
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Watch> watches_;
  // When the watcher wakes next; the greatest time while it waits for a watch.
  Clock::time_point planned_ = Clock::time_point::max();
  std::uint64_t nextTicket_ = 1;
  bool started_ = false;
};

}  // namespace

AnswerDeadline::AnswerDeadline(int socket, int seconds, const ServerAddress* lookFirst, bool bounded) {
  if (socket >= 0 && seconds > 0)
    ticket_ = DeadlineWatcher::Instance().Arm(socket, seconds, lookFirst, bounded);
}

bool AnswerDeadline::End() {
  if (ticket_ == 0) return false;
  return DeadlineWatcher::Instance().Disarm(std::exchange(ticket_, 0), greeted_);
}

}  // namespace vyr
