// The message port every benchmark runs with: a message box a benchmark's
// window or routine raises is a fault of the fixture or of the code (the
// user would have had to answer it), so each one is printed at once, loud,
// and counted; the bench ends with a failing status when any was shown. A
// benchmark that runs itself again in a child process passes the child's
// lines through PassChildLine, which counts them in the parent.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/interaction/UiPort.h"

namespace vyr::bench {

inline constexpr const char* kMessageLine = "MESSAGE BOX RAISED: ";

inline int& MessagesShown() {
  static int shown = 0;
  return shown;
}

// Answers as the headless port does (the default button).
class CountingUiPort : public HeadlessUiPort {
 public:
  int ShowMessage(const MessageRequest& request) override {
    ++MessagesShown();
    std::string text = request.Text;
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    std::printf("%s%s\n", kMessageLine, text.c_str());
    std::fflush(stdout);
    return DefaultAnswer(request);
  }
};

inline void InstallCountingUiPort() { InstallUiPort(std::make_shared<CountingUiPort>()); }

// True (the line printed and counted) when a child's line reports a message box.
inline bool PassChildLine(const std::string& line) {
  if (line.rfind(kMessageLine, 0) != 0) return false;
  ++MessagesShown();
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  return true;
}

}  // namespace vyr::bench
