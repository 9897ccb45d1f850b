/*
 * Converts between item marks, range texts and the rows they cover, and lays out an assignment
 * list in aligned columns. Both public range functions go through ParseItemRanges and its mask,
 * where "*" at index n - 1 means that item n is named. For the printout the sources are formatted
 * and the columns measured over the whole list before the first line is built.
 */
#include "editors/bodytools/PackingRangeTexts.h"

#include <algorithm>
#include <cstdint>

#include "common/datafile/BodyRoutines.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool ReadsAsItemNumber(const std::string& text, std::int64_t& value) {
  return !text.empty() && TryTextToInt(text, value);
}

std::string RangeTextOfMask(const std::string& mask) {
  std::string text;
  // Stars at indexes 0, 1, 2 and 4 give "1-3,5": the first run ends at index 2, and the + 1 turns
  // an index into an item number.
  for (std::size_t i = 0; i < mask.size();) {
    if (mask[i] != '*') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < mask.size() && mask[end + 1] == '*') ++end;
    if (!text.empty()) text += ",";
    text += std::to_string(i + 1);
    if (end > i) text += "-" + std::to_string(end + 1);
    i = end + 1;
  }
  return text;
}

std::string PaddedRight(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The range padded to ten, then the display text cut to what the line holds.
std::string PrintedSourceText(const std::string& srcItem) {
  const std::size_t blank = srcItem.find(' ');
  if (blank == std::string::npos) return srcItem;
  std::string range = srcItem.substr(0, blank);
  range = range.size() < 10 ? PaddedRight(range, 10) : range + " ";
  // The range "5" is padded to 10 and leaves 38 for the text; a range of 12 takes 13 with its
  // blank and leaves 35. From 47 on there is no room and the text is dropped.
  const int room = 48 - static_cast<int>(range.size());
  const std::string rest = Trim(srcItem.substr(blank));
  return range + (room > 0 ? FirstWrappedLine(rest, room, true, true) : std::string());
}

std::string QuantityText(double quantity) {
  return quantity > 0 ? GeneralFloatText(quantity) : std::string();
}

}  // namespace

std::string PickedItemsRangeText(const std::vector<std::string>& marks) {
  std::string list;
  for (const std::string& mark : marks) {
    std::int64_t value = 0;
    if (!ReadsAsItemNumber(Trim(mark), value)) continue;
    if (!list.empty()) list += ",";
    list += std::to_string(value);
  }
  // Going through the mask sorts the items and drops duplicates: marks 3, 1, 2, 2 come out as
  // "1-3".
  int count = 0;
  std::string mask;
  ParseItemRanges(list, count, mask);
  return RangeTextOfMask(mask);
}

std::vector<bool> TakenPackingRows(const std::vector<std::string>& marks,
                                   const std::vector<std::string>& rangeTexts) {
  std::vector<bool> taken(marks.size(), false);
  for (const std::string& rangeText : rangeTexts) {
    int count = 0;
    std::string mask;
    ParseItemRanges(rangeText.substr(0, rangeText.find(' ')), count, mask);
    std::int64_t current = 0;
    for (std::size_t row = 0; row < marks.size(); ++row) {
      const std::string mark = Trim(marks[row]);
      // The test also stores the number in current. An empty mark leaves current alone, so the row
      // follows the item above; after a heading it is 0 and unmarked rows stay untaken until the
      // next number.
      if (!mark.empty() && !ReadsAsItemNumber(mark, current)) current = 0;  // "B", "S", "T"
      // Relies on ascending items: the first number past the mask ends the scan, which also keeps
      // the index below within the mask.
      if (current > static_cast<std::int64_t>(mask.size())) break;
      if (current > 0 && mask[static_cast<std::size_t>(current - 1)] == '*') taken[row] = true;
    }
  }
  return taken;
}

std::vector<std::string> AssignmentListLines(const std::vector<NetWeightAssignment>& rows,
                                             bool withQuantities) {
  std::vector<std::string> sources;
  std::size_t width = 0, srcQtyWidth = 0, objQtyWidth = 0;
  for (const NetWeightAssignment& row : rows) {
    sources.push_back(PrintedSourceText(row.SrcItem));
    width = std::max(width, sources.back().size());
    srcQtyWidth = std::max(srcQtyWidth, QuantityText(row.SrcQty).size());
    objQtyWidth = std::max(objQtyWidth, QuantityText(row.ObjQty).size());
  }
  // At least 32 wide, otherwise two blanks follow the longest source: 30 gives 32, 41 gives 43.
  width = width >= 30 ? width + 2 : 32;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const NetWeightAssignment& row = rows[i];
    std::string line = PaddedLeft(std::to_string(i + 1), 4) + ". " +
                       PaddedRight(sources[i].empty() ? "(Empty)" : sources[i], width);
    if (withQuantities) line += PaddedLeft(QuantityText(row.SrcQty), srcQtyWidth + 2) + "  ";
    line += row.ObjItem > 0 ? PaddedLeft(std::to_string(row.ObjItem), 4) : "(Empty)";
    if (withQuantities) line += PaddedLeft(QuantityText(row.ObjQty), objQtyWidth + 4);
    lines.push_back(TrimRight(line));
  }
  return lines;
}

}  // namespace vyr
