/*
 * Reads item-range texts into a mask, chooses the layout letter of the body forms and puts empty
 * rows between the items of a table. ReadItemNumber decides for both the mask and the rows what
 * counts as an item number, so "5(remark)" is item 5 in either.
 */
#include "common/datafile/BodyRoutines.h"

#include <algorithm>
#include <charconv>

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// The text before any "(", trimmed, as an integer.
bool ReadItemNumber(std::string_view text, long long& number) {
  const std::size_t bracket = text.find('(');
  const std::string digits = Trim(text.substr(0, bracket));
  if (digits.empty()) return false;
  // std::from_chars accepts no plus sign, so one is stepped over. The test of end below refuses
  // leftovers such as "5a".
  const std::size_t start = digits[0] == '+' ? 1 : 0;
  const auto [end, error] = std::from_chars(digits.data() + start, digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size();
}

// A start below 1 is raised to 1, but an end above kMaxItemNumber drops the range: "0-3" marks 1
// to 3, "5-100000" marks nothing here.
void MarkItems(std::string& mask, long long first, long long last) {
  if (first < 1) first = 1;
  if (last > kMaxItemNumber || first > last) return;
  if (static_cast<long long>(mask.size()) < last) mask.resize(static_cast<std::size_t>(last), ' ');
  for (long long n = first; n <= last; ++n) mask[static_cast<std::size_t>(n - 1)] = '*';
}

}  // namespace

void ParseItemRanges(const std::string& text, int& count, std::string& mask) {
  mask.clear();
  // The added comma closes the last piece, so it needs no step of its own after the loop.
  const std::string list = text + ",";
  std::size_t start = 0;
  for (std::size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', start)) {
    const std::string piece = Trim(std::string_view(list).substr(start, comma - start));
    start = comma + 1;
    std::string_view head = piece;
    const std::size_t dash = piece.find('-');
    if (dash != std::string::npos) {
      head = std::string_view(piece).substr(0, dash);
      long long first = 0, last = 0;
      if (ReadItemNumber(head, first) && ReadItemNumber(std::string_view(piece).substr(dash + 1), last) &&
          last >= first) {
        MarkItems(mask, first, last);
      }
    }
    long long number = 0;
    // After a good range this marks its start a second time, without effect; after a refused one
    // it is what chooses the start, so "7-3" gives item 7.
    if (ReadItemNumber(head, number) && number > 0) MarkItems(mask, number, number);
  }
  // Counting the mask keeps duplicates out: "1-3,2" gives 3.
  count = static_cast<int>(std::count(mask.begin(), mask.end(), '*'));
}

std::string GetBodyFormKind(const std::string& ieType, const std::string& formLetter) {
  if (!Global.EditBodyFixForm) return ieType;
  if (Global.DefaultShowFOC) return "f";
  return Big5LowerCase(formLetter);
}

void InsertRowsBetweenItems(DataSet& table, int count, const std::string& fieldName) {
  if (count <= 0 || !table.Active()) return;
  Field* field = table.FindField(fieldName);
  if (!field) return;
  bool itemMet = false;
  bool skipNextItem = false;
  table.First();
  while (!table.Eof()) {
    const std::string mark = Trim(field->AsString());
    long long number = 0;
    const bool isNumber = ReadItemNumber(mark, number);
    const bool isHeading = mark == "B" || mark == "T";
    const bool newItem = isNumber && number > 1;
    // With rows 1, 2, B, 3, T the gaps go before 2, B and T. Row 3 gets none because the gap
    // already stands before its heading.
    if ((newItem || isHeading) && itemMet && !(newItem && skipNextItem)) {
      // Inserting moves the cursor to the new rows; the bookmark brings it back, so that Next goes
      // on from the row being handled.
      const Bookmark row = table.GetBookmark();
      for (int i = 0; i < count; ++i) {
        try {
          table.Insert();
          table.Post();
        } catch (const DbError&) {
          // Leaves the insert state that a refused Post would otherwise keep.
          table.Cancel();
        }
      }
      table.GotoBookmark(row);
      if (isHeading) skipNextItem = true;
    }
    if (isNumber && number > 0) {
      itemMet = true;
      skipNextItem = false;
    }
    if (mark == "T") break;
    table.Next();
  }
}

}  // namespace vyr
