/*
 * Matches listed firm codes against search results and joins memo lines into one text for
 * printing.
 */
#include "refdata/FirmSelection.h"

#include <set>

#include "common/files/TextFiles.h"
#include "platform/text/Trim.h"

namespace vyr {

// The result runs parallel to listed: entry i is true when listed[i] was found, and repeated codes
// are each marked.
std::vector<bool> CodesFoundBySearch(const std::vector<std::string>& listed,
                                     const std::vector<std::string>& searchCodes) {
  const std::set<std::string> found(searchCodes.begin(), searchCodes.end());
  std::vector<bool> chosen;
  chosen.reserve(listed.size());
  for (const std::string& code : listed) chosen.push_back(found.count(code) > 0);
  return chosen;
}

std::string JoinAddressLines(const std::string& memo) {
  std::string joined;
  for (const std::string& raw : SplitTextLines(memo)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    // The cast matters: with a signed char, a Big5 lead byte would be negative and pass as ASCII.
    if (static_cast<unsigned char>(line.front()) < 128 && !joined.empty()) joined += ' ';
    joined += line;
  }
  return joined;
}

std::string JoinShipAddressLines(const std::string& memo) {
  std::string joined;
  for (const std::string& line : SplitTextLines(memo)) {
    const std::string trimmed = Trim(line);
    if (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) < 128 && !joined.empty())
      joined += ' ';
    // The untrimmed line is added, so "A" and "B" give "A  B " with two blanks between and one at
    // the end.
    joined += line + ' ';
  }
  return joined;
}

}  // namespace vyr
