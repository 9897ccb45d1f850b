/*
 * Plays the user for the code under test: messages are stored in order and answers are taken from
 * the front of a queue.
 */
#include "support/ScriptedUiPort.h"

#include <gtest/gtest.h>

namespace vyr::test {

int ScriptedUiPort::ShowMessage(const MessageRequest& request) {
  messages_.push_back(request);
  // The queue is consulted before the buttons, so a plain OK message uses up a queued answer as
  // well.
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (request.Buttons != mbOK) {
    ADD_FAILURE() << "Unexpected question: " << request.Text;
    // ADD_FAILURE does not stop the test, so the caller still needs an answer to go on with.
    return EscapeAnswer(request.Buttons);
  }
  return mrOk;
}

bool ScriptedUiPort::Progress(std::int64_t, std::int64_t, const std::string&) {
  ++ProgressCalls;
  ProgressOpen = true;
  return !CancelProgress;
}

std::vector<std::string> ScriptedUiPort::Texts() const {
  std::vector<std::string> texts;
  for (const auto& message : messages_) texts.push_back(message.Text);
  return texts;
}

ScriptedUiPort::~ScriptedUiPort() {
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answers were never asked for";
}

}  // namespace vyr::test
