/*
 * Converts between five tick marks and one text line of codes inside a header entry. Reading and
 * writing find that line by the same localized prefix, so a line written under one wording is
 * found again only while the wording stays the same.
 */
#include "editors/entry/OriginCriteria.h"

#include <algorithm>

#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string CriteriaPrefix() { return LocalizeWording("原產地認定標準："_b5); }

// The prefix must stand at the very start; a line indented by a blank is not recognized.
bool IsCriteriaLine(const std::string& line, const std::string& prefix) {
  return line.size() >= prefix.size() && line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

OriginCodes ReadOriginCriteria(const std::vector<std::string>& lines) {
  OriginCodes codes{};
  const std::string prefix = CriteriaPrefix();
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&prefix](const std::string& text) { return IsCriteriaLine(text, prefix); });
  if (line == lines.end()) return codes;
  std::string rest = Trim(line->substr(prefix.size()));
  while (true) {
    const std::size_t slash = rest.find('/');
    // The last code is followed by the full stop.
    const std::string piece = slash == std::string::npos ? rest.substr(0, 2) : rest.substr(0, slash);
    const int code = TextToIntDef(Trim(piece), 0);
    // Text that is no number gives 0 and fails the range test, which also keeps the index within
    // the array.
    if (code >= 1 && code <= 5) codes[static_cast<std::size_t>(code - 1)] = true;
    if (slash == std::string::npos) break;
    rest = rest.substr(slash + 1);
  }
  return codes;
}

std::string OriginCriteriaLine(const OriginCodes& codes) {
  std::string joined;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (!codes[i]) continue;
    if (!joined.empty()) joined += '/';
    // A fixed "0" is enough because the codes end at 5: ticks one and three give "01/03".
    joined += "0" + std::to_string(i + 1);
  }
  return CriteriaPrefix() + joined + LocalizeWording("。"_b5);
}

bool WriteOriginCriteria(std::vector<std::string>& lines, const OriginCodes& codes) {
  // Tested before anything is touched, so an existing criteria line survives an empty choice.
  if (std::none_of(codes.begin(), codes.end(), [](bool ticked) { return ticked; })) return false;
  const std::string prefix = CriteriaPrefix();
  const std::string line = OriginCriteriaLine(codes);
  const auto old = std::find_if(lines.begin(), lines.end(),
                                [&prefix](const std::string& text) { return IsCriteriaLine(text, prefix); });
  if (old != lines.end())
    *old = line;
  else
    lines.insert(lines.begin(), line);
  return true;
}

}  // namespace vyr
