// An export run's written lines reworked: carton ranges expanded to one
// line a carton, records regrouped by their tags, and record counts filled in.
#include "exchange/export/ExportRun.h"

#include <algorithm>
#include <cctype>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/export/ExportRunMarks.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A carton range wider than this is taken as one carton: a typing slip must
// not blow the packing list up to millions of rows.
constexpr long long kMostCartonsPerRange = 99999;

}  // namespace

// Each numbered item of the packing table is written out once per carton, together with its
// heading and continuation rows, and the result replaces the table's rows. Ranges "1-3" and "4-5"
// give five copies, numbered 1 to 5 straight through. Without columns for fields 1 and 2 the table
// is left as it stands.
void ExportRun::ExpandCartonNumbers() {
  ExportBodyTable& packing = tables_['P'];
  const int f1 = packing.ColumnOf(1);
  const int f2 = packing.ColumnOf(2);
  const int f4 = packing.ColumnOf(4);
  if (f1 < 0 || f2 < 0) return;
  std::vector<std::vector<std::string>> expanded;
  const int count = static_cast<int>(packing.Rows.size());
  int item = 0;
  int r = 0;
  while (r < count) {
    int first = -1;
    int numbered = -1;
    bool ended = false;
    // Unmarked rows at the very top count as the first item's heading, though no B row opens them.
    if (r == 0 && Trim(packing.Cell(0, f1)).empty()) first = 0;
    for (; r < count; ++r) {
      const std::string mark = Trim(packing.Cell(r, f1));
      if (mark == "S" || mark.empty()) continue;
      if (mark == "B") {
        if (first < 0) first = r;
        continue;
      }
      if (mark == "T")
        ended = true;
      else
        numbered = r;
      break;
    }
    // A total row, or no further numbered row, ends the expansion. Rows from here on are not
    // copied, so the totals leave the table.
    if (ended || numbered < 0) break;
    if (first < 0) first = numbered;
    // Unmarked rows below the number continue the item and are repeated with it for each carton.
    int last = numbered + 1;
    while (last < count && Trim(packing.Cell(last, f1)).empty()) ++last;
    --last;
    const std::string range = Trim(packing.Cell(numbered, f2));
    const std::size_t dash = range.find('-');
    const std::string startPart = dash == std::string::npos ? range : range.substr(0, dash);
    const std::string endPart = dash == std::string::npos ? range : range.substr(dash + 1);
    std::string prefix;
    std::string suffix;
    std::string endPrefix;
    std::string endSuffix;
    double startNumber = 0;
    double endNumber = 0;
    SplitNumberText(startPart, prefix, startNumber, suffix, true);
    SplitNumberText(endPart, endPrefix, endNumber, endSuffix, true);
    long long from = static_cast<long long>(startNumber);
    long long to = static_cast<long long>(endNumber);
    // The span is compared, not the count: 1-99999 spans 99998 and is expanded in full, while
    // 1-100000 spans 99999 and becomes carton 1 alone.
    if (to - from >= kMostCartonsPerRange) to = from;
    // The width of the number as typed, so that leading zeros come back: with prefix "C", "C001"
    // has 3 digits and carton 2 is written as "C002".
    const int digits = static_cast<int>(startPart.size() - prefix.size() - suffix.size());
    for (long long carton = from; carton <= to; ++carton) {
      ++item;
      for (int row = first; row <= last; ++row) {
        std::vector<std::string> cells(packing.Columns.size());
        // The numbered row is copied whole, with a new item number and a single carton number. The
        // block's other rows keep just field 4, so their marks come out blank.
        if (row == numbered) {
          cells = packing.Rows[static_cast<std::size_t>(row)];
          for (std::string& cell : cells) {
            const std::size_t at = cell.find('@');
            if (at != std::string::npos) cell[at] = ' ';
          }
          cells[static_cast<std::size_t>(f1)] = RightAlignedField(std::to_string(item), 4);
          std::string number = std::to_string(carton);
          if (static_cast<int>(number.size()) < digits)
            number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
          cells[static_cast<std::size_t>(f2)] = prefix + number + suffix;
        } else if (f4 >= 0) {
          cells[static_cast<std::size_t>(f4)] = packing.Cell(row, f4);
        }
        expanded.push_back(std::move(cells));
      }
    }
    r = last + 1;
  }
  packing.Rows = std::move(expanded);
}

// Puts child records behind the master record with the same key, the key being the bytes at
// comparePos_ for compareLen_. With tags A and D, the lines A1 A2 D2 D1 become A1 D1 A2 D2. Lines
// with neither kind of tag keep their place in the sequence.
void ExportRun::Regroup() {
  if (tags_.empty()) return;
  const std::string& master = tags_[0];
  const auto startsWith = [](const std::string& line, const std::string& tag) {
    return !tag.empty() && line.compare(0, tag.size(), tag) == 0;
  };
  const auto keyOf = [this](const std::string& line) { return CopyBytes(line, comparePos_, compareLen_); };
  const auto isChild = [&](const std::string& line) {
    for (std::size_t t = 1; t < tags_.size(); ++t)
      if (startsWith(line, tags_[t])) return true;
    return false;
  };
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (!startsWith(line, master)) {
      // A child is left out where it stands, since its master collects it below.
      if (!isChild(line)) out.push_back(line);
      continue;
    }
    out.push_back(line);
    const std::string key = keyOf(line);
    // Masters in direct succession with one key share their children, which follow the last of
    // them.
    if (i + 1 < lines_.size() && startsWith(lines_[i + 1], master) && keyOf(lines_[i + 1]) == key) continue;
    for (std::size_t j = i + 1; j < lines_.size(); ++j) {
      if (keyOf(lines_[j]) != key) continue;
      for (std::size_t t = 1; t < tags_.size(); ++t)
        if (startsWith(lines_[j], tags_[t])) out.push_back(lines_[j]);
    }
  }
  lines_ = std::move(out);
}

// Replaces each run of count marks with the record count in exactly the run's width. It needs the
// final count, so it has to come after the records are written.
void ExportRun::FillRecordCount() {
  const std::string count = std::to_string(std::max(recordCount_, 0));
  for (std::string& line : lines_) {
    std::size_t start = line.find(kCountPlace);
    while (start != std::string::npos) {
      std::size_t end = line.find_first_not_of(kCountPlace, start);
      if (end == std::string::npos) end = line.size();
      const int width = static_cast<int>(end - start);
      std::string digits = static_cast<int>(count.size()) < width
                               ? std::string(static_cast<std::size_t>(width) - count.size(), '0') + count
                               : count;
      // A short count is padded with zeros and a long one loses its leading digits: 12 in six
      // places gives "000012", 1234 in three gives "234". The length stays the same, so end is
      // still valid for the next search.
      line.replace(start, end - start, digits.substr(digits.size() - static_cast<std::size_t>(width)));
      start = line.find(kCountPlace, end);
    }
  }
}

}  // namespace vyr
