#include "platform/db/ServerAnswerLimit.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

struct AnswerDeadline::Watch {
  std::mutex Mutex;
  std::condition_variable Done;
  bool Finished = false;
  bool Passed = false;
  std::thread Thread;
};

AnswerDeadline::AnswerDeadline(int socket, int seconds) {
  if (socket < 0 || seconds <= 0) return;
  watch_ = std::make_unique<Watch>();
  Watch* watch = watch_.get();
  watch->Thread = std::thread([watch, socket, seconds] {
    std::unique_lock lock(watch->Mutex);
    if (watch->Done.wait_for(lock, std::chrono::seconds(seconds), [watch] { return watch->Finished; }))
      return;
    // The wait is still on (the owner cannot close the socket before it
    // ends the watch): cutting the socket ends the connector's read.
    ::shutdown(socket, SHUT_RDWR);
    watch->Passed = true;
  });
}

AnswerDeadline::~AnswerDeadline() {
  if (watch_ == nullptr) return;
  {
    std::lock_guard lock(watch_->Mutex);
    watch_->Finished = true;
  }
  watch_->Done.notify_all();
  watch_->Thread.join();
}

bool AnswerDeadline::Passed() const {
  if (watch_ == nullptr) return false;
  std::lock_guard lock(watch_->Mutex);
  return watch_->Passed;
}

}  // namespace vyr
