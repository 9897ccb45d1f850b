// A user-interaction port for tests: records every message and answers
// questions from a queue. A question without a queued answer fails the test.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/interaction/UiPort.h"

namespace vyr::test {

class ScriptedUiPort : public UiPort {
 public:
  // Queues the answer to the next question (a message with more than OK).
  void Answer(int answer) { answers_.push_back(answer); }

  int ShowMessage(const MessageRequest& request) override;
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override;
  void ProgressDone() override { ProgressOpen = false; }

  const std::vector<MessageRequest>& Messages() const { return messages_; }
  // The texts (UTF-8) of all messages shown so far.
  std::vector<std::string> Texts() const;
  bool CancelProgress = false;
  int ProgressCalls = 0;
  // A progress window is up: shown and not yet closed.
  bool ProgressOpen = false;

  ~ScriptedUiPort() override;

 private:
  std::deque<int> answers_;
  std::vector<MessageRequest> messages_;
};

}  // namespace vyr::test
