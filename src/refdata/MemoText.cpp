/*
 * Builds two texts for the memo editor: the caret position label with its size counts, and the
 * caption lines for a table's fields.
 */
#include "refdata/MemoText.h"

#include <algorithm>

#include "common/files/TextFiles.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string MemoCaretLabel(int line, int column, bool insertMode, const std::string& big5Text) {
  const std::vector<std::string> lines = SplitTextLines(big5Text);
  std::size_t size = 0;
  // Summing the split lines leaves the line breaks out of the count.
  for (const std::string& text : lines) size += text.size();
  return LocalizeWording("(" + std::to_string(line) + ":" + std::to_string(column) + ") " +
                         (insertMode ? "INS" : "OVR") + " " + "[共 "_b5 + std::to_string(lines.size()) +
                         "行 "_b5 + std::to_string(size) + "字]"_b5);
}

std::vector<std::string> FieldCaptionLines(const std::vector<std::string>& captions,
                                           const std::vector<std::string>& fieldNames,
                                           const std::vector<std::string>& dataSetFields) {
  std::vector<std::string> lines;
  // Stops at the shorter of the two lists and after 101 pairs at the latest.
  for (std::size_t i = 0; i < captions.size() && i < fieldNames.size() && i < 101; ++i)
    lines.push_back(captions[i] + "::" + fieldNames[i]);
  // The search covers the whole of fieldNames, not just the names paired above, and tells upper
  // from lower case.
  for (const std::string& field : dataSetFields)
    if (std::find(fieldNames.begin(), fieldNames.end(), field) == fieldNames.end())
      lines.push_back("::" + field);
  return lines;
}

}  // namespace vyr
