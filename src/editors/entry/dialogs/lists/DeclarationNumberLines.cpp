/*
 * Translates between the entry's lines, one for each covered item, and rows that hold a
 * declaration number with its items as ranges. Reading groups consecutive lines by number and
 * shortens their items into ranges; writing expands the ranges again, one line per item. Two
 * further functions bring a typed number into its stored form and check the rows before they are
 * saved.
 */
#include "editors/entry/dialogs/lists/DeclarationNumberLines.h"

#include "common/datafile/BodyRoutines.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string RunText(int start, int end) {
  return start == end ? std::to_string(start) : std::to_string(start) + "-" + std::to_string(end);
}

}  // namespace

std::string ItemRangesText(const std::vector<int>& items) {
  std::string text;
  int start = 0;
  int end = 0;
  for (int item : items) {
    if (item <= 0) continue;
    // Items of 0 or less are skipped above, so a start of 0 can mean that no run is open.
    if (start == 0) {
      start = end = item;
      continue;
    }
    // A repeated number passes through and leaves the run as it is: 1, 2, 2, 3, 5 gives "1-3,5",
    // while 4, 2 gives "4,2".
    if (item > end + 1 || item < end) {
      text += RunText(start, end) + ",";
      start = item;
    }
    end = item;
  }
  if (start != 0) text += RunText(start, end);
  return text;
}

std::vector<DeclarationItems> ReadDeclarationNumberLines(const std::vector<std::string>& lines) {
  std::vector<DeclarationItems> rows;
  std::string current;
  bool started = false;
  std::vector<int> items;
  auto flush = [&] {
    rows.push_back({current, ItemRangesText(items)});
    items.clear();
  };
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    std::string number = Trim(CopyBytes(line, 1, 14));
    if (!started) {
      current = number;
      started = true;
    }
    // A blank number belongs to the declaration above it.
    if (number.empty()) number = current;
    if (number != current) {
      flush();
      current = number;
    }
    const int item = TextToIntDef(Trim(CopyBytes(line, 16, 4)), -1);
    if (item > 0) items.push_back(item);
  }
  if (!items.empty()) flush();
  return rows;
}

std::vector<std::string> DeclarationNumberLines(const std::vector<DeclarationItems>& rows) {
  std::vector<std::string> lines;
  for (const DeclarationItems& row : rows) {
    int count = 0;
    std::string mask;
    ParseItemRanges(Trim(row.ItemNo), count, mask);
    bool first = true;
    for (std::size_t p = 0; p < mask.size(); ++p) {
      // Position p stands for item p + 1. A row whose mask has no mark gives no line at all.
      if (mask[p] != '*') continue;
      // The 15 blanks match the padded number and its blank, so the item starts in column 16,
      // where the reader looks for it.
      const std::string head = first ? PadRightSpaces(row.AppNo, 14) + " " : std::string(15, ' ');
      lines.push_back(head + PadLeftSpaces(std::to_string(p + 1), 4));
      first = false;
    }
  }
  return lines;
}

std::string StoredDeclarationNumber(const std::string& typed) {
  std::string bare;
  for (char c : typed)
    if (c != ' ') bare += c;
  // "AB 1234567890" has 12 characters without its blank and becomes "AB  1234567890", the 14
  // characters that DeclarationNumbersFault asks for.
  if (bare.size() != 12) return typed;
  return bare.substr(0, 2) + "  " + bare.substr(2);
}

std::string DeclarationNumbersFault(const std::vector<DeclarationItems>& rows) {
  bool numbered = false;
  for (const DeclarationItems& row : rows) {
    if (row.AppNo.empty()) continue;
    if (row.AppNo.size() != 14) return "報單號碼不足 14 碼 !"_b5;
    numbered = true;
  }
  // An empty list passes, so all declarations can be removed. Rows without a number pass as long
  // as another row has one.
  return rows.empty() || numbered ? std::string() : "沒有輸入報單號碼 !"_b5;
}

}  // namespace vyr
