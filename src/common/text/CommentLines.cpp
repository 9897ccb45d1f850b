/*
 * Removes comments from a list of lines in place, deleting whole comment lines and shortening the
 * others.
 */
#include "common/text/CommentLines.h"

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

void StripCommentLines(std::vector<std::string>& lines) {
  // Runs from the last line to the first, so erasing one never shifts a line still to be visited.
  for (std::size_t i = lines.size(); i-- > 0;) {
    std::string& line = lines[i];
    const std::string head = TrimLeft(line);
    if (!head.empty() && head[0] == '*') {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const std::size_t mark = Big5Find(line, "*:");
    if (mark != std::string::npos) line = Trim(std::string_view(line).substr(0, mark));
  }
}

}  // namespace vyr
