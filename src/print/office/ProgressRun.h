// The status text of a long export step: its caption followed by a row of
// ">" that grows by one at each step, so the user sees the work go on.
#pragma once

#include <cstddef>
#include <string>

namespace vyr {

class ProgressRun {
 public:
  // width: the status panel's width in bytes; once the text reaches it the
  // row starts again at one ">".
  explicit ProgressRun(int width) : width_(width) {}

  std::string Step(const std::string& caption) {
    std::string shown = caption + std::string(static_cast<std::size_t>(count_), '>');
    count_ = static_cast<int>(shown.size()) < width_ ? count_ + 1 : 1;
    return shown;
  }
  void Restart() { count_ = 1; }

 private:
  int width_;
  int count_ = 1;
};

}  // namespace vyr
