/*
 * Converts the copy counts of an export declaration between entry text and one string per sheet,
 * and keeps a request line in a work entry in step with a yes-or-no answer. The two conversions
 * touch nothing but their arguments. FollowCopyRequest reads the work entry, changes its lines and
 * writes them back.
 */
#include "editors/entry/dialogs/lists/ExportSpecialValues.h"

#include <algorithm>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "editors/entry/FormulaLine.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

SheetCopies ReadSheetCopies(const std::string& text) {
  SheetCopies copies;
  for (const std::string& line : TextToLines(text)) {
    const std::string sheet = Trim(CopyBytes(line, 1, 4));
    if (sheet.size() != 1 || sheet[0] < '3' || sheet[0] > '7') continue;
    // The 8-character line "3     12" gives start 5, so "  12" is taken and trimmed to "12"; the
    // maximum keeps the start at column 1 for very short lines.
    const int from = std::max(1, static_cast<int>(line.size()) - 3);
    copies[static_cast<std::size_t>(sheet[0] - '3')] = Trim(CopyToEnd(line, from));
  }
  return copies;
}

std::string SheetCopiesText(const SheetCopies& copies) {
  std::string text;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const std::string count = Trim(copies[i]);
    if (count.empty()) continue;
    if (text.empty()) text = "^     ^";
    text += "\r\n" + std::to_string(i + 3) + "     " + count;
  }
  return text;
}

void FollowCopyRequest(const std::string& request) {
  const int entryNo = Global.Roles.EY[90];
  if (entryNo <= 0 || (request != "Y" && request != "N")) return;
  static const std::string requestLine = "申請核發報單副本"_b5;
  std::vector<std::string> lines = formula::WorkEntryLines(entryNo);
  auto found = lines.begin();
  while (found != lines.end() && Big5Find(*found, requestLine) == std::string::npos) ++found;
  // Only these two cases change the lines; when they already agree with the answer, the entry is
  // not written again.
  if (found != lines.end() && request == "N") {
    lines.erase(found);
  } else if (found == lines.end() && request == "Y") {
    lines.push_back(requestLine);
  } else {
    return;
  }
  formula::WriteWorkEntryLines(entryNo, lines);
}

}  // namespace vyr
