// Closes the progress window of a piece of work when the scope ends.
#pragma once

#include "platform/interaction/UiPort.h"

namespace vyr {

// However the work ends, no finished bar stays over the message that reports
// it.
struct ProgressWindowScope {
  ProgressWindowScope() = default;
  ProgressWindowScope(const ProgressWindowScope&) = delete;
  ProgressWindowScope& operator=(const ProgressWindowScope&) = delete;
  ~ProgressWindowScope() { CurrentUiPort().ProgressDone(); }
};

}  // namespace vyr
