// The desktop's clipboard behind the clipboard port: its Unicode text
// crosses as Big5 (code page 950).
#pragma once

#include "platform/interaction/SystemClipboard.h"

namespace vyr {

class QtClipboard : public SystemClipboard {
 public:
  std::string Text() override;
  bool SetText(const std::string& big5) override;
};

}  // namespace vyr
