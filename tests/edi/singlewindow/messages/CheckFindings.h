// The findings of a single-window check's result lines that hold one of the
// given wordings, for tests that pick a rule's findings out of a whole run.
#pragma once

#include <string>
#include <vector>

#include "platform/text/TextCodec.h"

namespace vyr::test {

// Each result line (Big5) holding one of the texts, as UTF-8 from that text on.
inline std::vector<std::string> FindingsHolding(const std::vector<std::string>& lines,
                                                const std::vector<std::string>& texts) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    const std::string utf8 = Big5ToUtf8(line);
    for (const std::string& text : texts) {
      if (const auto at = utf8.find(text); at != std::string::npos) {
        found.push_back(utf8.substr(at));
        break;
      }
    }
  }
  return found;
}

}  // namespace vyr::test
