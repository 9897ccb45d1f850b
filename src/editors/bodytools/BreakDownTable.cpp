/*
 * Collects quantities in a BreakDownSheet and lays them out as text lines. For the cloth layout
 * ParseSizeHeader must come first: it sets the size columns with their byte regions, and
 * AddSizeRow cuts the data lines by those regions and adds to the cells. WriteBreakDownTable then
 * appends the finished table to Output and empties sizes and rows for the next one. Output,
 * LastLabel, LastCartons and the warning switch survive that, so they carry over from table to
 * table. Other layouts can fill the same sheet through RowOf, SizeOf and AddToCell.
 */
#include "editors/bodytools/BreakDownTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/MessageBox.h"
#include "common/declaration/CartonRanges.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

double BreakDownSheet::Cell(std::size_t row, std::size_t size) const {
  const std::vector<double>& cells = Rows[row].Cells;
  return size < cells.size() ? cells[size] : 0;
}

void BreakDownSheet::AddToCell(std::size_t row, std::size_t size, double value) {
  std::vector<double>& cells = Rows[row].Cells;
  // Skipped sizes are filled with 0: adding to index 3 of a row with one cell makes it four long.
  if (cells.size() <= size) cells.resize(size + 1, 0);
  cells[size] += value;
}

// An existing row keeps the unit it was made with; the unit passed in counts for a new row alone.
std::size_t BreakDownSheet::RowOf(const std::string& label, const std::string& unit) {
  for (std::size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].Label == label) return i;
  Rows.push_back({label, unit, {}});
  return Rows.size() - 1;
}

std::size_t BreakDownSheet::SizeOf(const std::string& label) {
  for (std::size_t i = 0; i < Sizes.size(); ++i)
    if (Sizes[i].Label == label) return i;
  Sizes.push_back({label, 0, 0});
  return Sizes.size() - 1;
}

void BreakDownSheet::ClearTable() {
  Sizes.clear();
  Rows.clear();
}

int RowCartonCount(BreakDownSheet& sheet, const std::string& cartonNumber) {
  int first = 0, last = 0;
  std::string prefix, suffix;
  const int count = ParseCartonRange(cartonNumber, first, last, prefix, suffix);
  // LastCartons starts at 0, so rows before the first countable carton number give 0 cartons.
  if (count > 0) sheet.LastCartons = count;
  return sheet.LastCartons;
}

namespace {

// Digits after the point of the number's shortest text (0 for a whole one).
int BreakDownDecimalsOf(double x) {
  if (x <= 0 || x == std::floor(x)) return 0;
  const std::string text = FloatToPlainText(x);
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The limits are strict and the widths leave room for thousands commas and a blank in front: 999
// takes 4, 1000 takes 6.
int ColumnWidthFor(double largest) {
  return largest > 999999 ? 10 : largest > 99999 ? 8 : largest > 9999 ? 7 : largest > 999 ? 6 : 4;
}

int TotalWidthFor(double total) {
  return total > 999999  ? 9
         : total > 99999 ? 7
         : total > 9999  ? 6
         : total > 999   ? 5
         : total > 99    ? 3
         : total > 9     ? 2
                         : 1;
}

// The text padded to the width, or cut to it on a character boundary.
std::string FitToWidth(const std::string& text, int width) {
  if (static_cast<int>(text.size()) <= width) return PadRightSpaces(text, width);
  // A cut that would split a two-byte character comes out a byte short, so the head is padded
  // again to keep what follows in line.
  return PadRightSpaces(Big5SafeHead(text, static_cast<std::size_t>(width)), width);
}

}  // namespace

void WriteBreakDownTable(BreakDownSheet& sheet, std::string caption, bool totalOnly) {
  if (caption.empty()) caption = "COLOR/SIZE :";
  std::vector<BreakDownRow>& rows = sheet.Rows;
  // Later rows of a label are added into its first row and blanked rather than erased, so indexes
  // hold during the loop. Blank rows at the end are removed afterwards, because the last row must
  // be a printed one: it carries the closing "__".
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Label.empty()) continue;
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[j].Label != rows[i].Label) continue;
      for (std::size_t k = 0; k < rows[j].Cells.size(); ++k) sheet.AddToCell(i, k, rows[j].Cells[k]);
      rows[j].Label.clear();
      rows[j].Cells.clear();
    }
  }
  while (!rows.empty() && rows.back().Label.empty()) rows.pop_back();

  const std::size_t sizeCount = sheet.Sizes.size();
  // Without size columns a row's quantity is its first cell.
  const std::size_t columns = std::max<std::size_t>(sizeCount, 1);
  std::vector<double> columnTotals(columns, 0);
  int decimals = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t k = 0; k < columns; ++k) {
      columnTotals[k] += sheet.Cell(i, k);
      decimals = std::max(decimals, BreakDownDecimalsOf(sheet.Cell(i, k)));
    }
  // There is at least one column even without sizes or rows, so max_element has an element to
  // point to.
  const double largest = *std::max_element(columnTotals.begin(), columnTotals.end());
  double grandTotal = 0;
  for (double total : columnTotals) grandTotal += total;

  int labelWidth = static_cast<int>(caption.size()), unitWidth = 0, sizeWidth = 0;
  for (const BreakDownRow& row : rows) {
    labelWidth = std::max(labelWidth, static_cast<int>(row.Label.size()));
    unitWidth = std::max(unitWidth, static_cast<int>(row.Unit.size()));
  }
  for (const BreakDownSize& size : sheet.Sizes)
    sizeWidth = std::max(sizeWidth, static_cast<int>(size.Label.size()));
  // One decimal count serves the whole table. Column totals of 1200 and 80 give width 6, and a
  // single cell of 2.5 among whole numbers widens that by 2, for the point and one digit.
  int columnWidth = ColumnWidthFor(largest) + (decimals > 0 ? decimals + 1 : 0);
  columnWidth = std::max(columnWidth, sizeWidth + 1);
  const int totalWidth = TotalWidthFor(grandTotal) + (decimals > 0 ? decimals + 1 : 0);
  const auto money = [decimals](double x, int width) { return MoneyTextRight(width, decimals, x); };
  const std::string firstUnit = rows.empty() ? std::string() : rows.front().Unit;

  std::string header = PadRightSpaces(caption, labelWidth) + "__";
  if (sizeCount > 0) {
    if (!totalOnly)
      for (const BreakDownSize& size : sheet.Sizes) header += PadLeftSpaces(size.Label, columnWidth);
    // The 5 covers " = ", the blank before the unit and the one before "__", so the header ends
    // level with the last row when the first unit is the widest.
    header += SpaceString(static_cast<int>(firstUnit.size()) + totalWidth + 5) + "__";
  } else {
    header += SpaceString(static_cast<int>(firstUnit.size()) + totalWidth + 2) + "__";
  }
  sheet.Output.push_back(header);

  std::string unitAbove;
  bool rowAbove = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BreakDownRow& row = rows[i];
    if (row.Label.empty()) continue;
    const bool last = i + 1 == rows.size();
    std::string line = FitToWidth(row.Label, labelWidth) + (last ? "__" : "  ");
    double rowTotal = sheet.Cell(i, 0);
    if (totalOnly) {
      line += "   ";
    } else if (sizeCount > 0) {
      rowTotal = 0;
      for (std::size_t k = 0; k < sizeCount; ++k) {
        line += money(sheet.Cell(i, k), columnWidth);
        rowTotal += sheet.Cell(i, k);
      }
      line += " = ";
    }
    line += money(rowTotal, totalWidth) + " ";
    // A unit repeated from the row above is written as a ditto mark; the
    // first row, or one without a unit, has nothing to repeat.
    const bool ditto = rowAbove && !row.Unit.empty() && row.Unit == unitAbove;
    std::string unitText = ditto ? SpaceString(std::max(1, unitWidth / 2)) + "\"" : row.Unit;
    unitAbove = row.Unit;
    rowAbove = true;
    if (last) unitText = PadRightSpaces(unitText, unitWidth) + " __";
    sheet.Output.push_back(line + unitText);
  }

  std::string totals = SpaceString(labelWidth + 2);
  if (sizeCount > 0) {
    if (!totalOnly)
      for (double total : columnTotals) totals += money(total, columnWidth);
    totals += " = ";
  }
  sheet.Output.push_back(totals + money(grandTotal, totalWidth) + " " + firstUnit);
  sheet.ClearTable();
}

namespace {

const std::string& ColorSizeWord() {
  static const std::string word = "COLOR/SIZE";
  return word;
}

// The size label of a header region: trimmed, every "_" removed.
std::string SizeLabelOf(const std::string& text, int from, int to) {
  std::string label = Trim(CopyBytes(text, from, to - from + 1));
  label.erase(std::remove(label.begin(), label.end(), '_'), label.end());
  return label;
}

}  // namespace

// Clears the table, so an unwritten one must be written before. A region runs from just behind the
// previous size to the end of its own word, since numbers stand right-aligned under it. In
// "COLOR/SIZE   S   M   L" the scan starts at 12 and finds S at 14, M at 18 and L at 22; the
// regions become 11 to 14, 15 to 18 and 19 to 22.
void ParseSizeHeader(BreakDownSheet& sheet, const std::string& text) {
  sheet.ClearTable();
  const int length = static_cast<int>(text.size());
  const int firstPos = text.find(ColorSizeWord()) != std::string::npos ? 12 : 1;
  int regionStart = firstPos;
  bool inWord = false;
  for (int pos = firstPos; pos <= length;) {
    const auto at = static_cast<std::size_t>(pos - 1);
    const int charSize = static_cast<int>(Big5CharSize(text, at));
    if (text[at] != ' ') {
      inWord = true;
      pos += charSize;
      continue;
    }
    if (inWord) {
      const std::string label = SizeLabelOf(text, regionStart, pos - 1);
      // A word of underscores alone leaves no label; regionStart then stays where it was and the
      // next size takes over that stretch.
      if (!label.empty()) {
        // A narrow region still takes the numbers written a little left of
        // its size.
        sheet.Sizes.push_back({label, std::min(regionStart, pos - 4), pos - 1});
        regionStart = pos;
      }
    }
    inWord = false;
    ++pos;
  }
  if (inWord) {
    const std::string label = SizeLabelOf(text, regionStart, length);
    if (!label.empty()) sheet.Sizes.push_back({label, regionStart, length});
  }
  // The widening by pos - 4 can fall below the text: in "S M" the first region would start at -2
  // and is raised to 1.
  if (!sheet.Sizes.empty()) sheet.Sizes.front().RegionStart = std::max(sheet.Sizes.front().RegionStart, 1);
}

namespace {

char ByteAt(const std::string& text, int pos) {
  return pos >= 1 && pos <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(pos - 1)] : ' ';
}

bool IsSizeDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a data line's label: the text before the first digit that
// follows a blank (the whole text without one).
int RawLabelLength(const std::string& text) {
  // "RED  1  2" gives 5, the blanks included. A digit at the very start or inside a word, as in
  // "A1", does not end the label.
  for (std::size_t pos = 0; pos < text.size(); pos += Big5CharSize(text, pos))
    if (pos > 0 && IsSizeDigit(text[pos]) && text[pos - 1] == ' ') return static_cast<int>(pos);
  return static_cast<int>(text.size());
}

std::string CleanRowLabel(std::string label) {
  label = Trim(label);
  while (!label.empty() && (label.back() == '.' || label.back() == '-') &&
         IsBig5CharBoundary(label, label.size() - 1))
    label.pop_back();
  return label;
}

// The multiplier after "x", "X" or "*" in the numbers of a data line: the
// whole number after it, when a blank or digit stands before it.
int RowMultiplier(const std::string& numbers) {
  for (const char* mark : {"x", "X", "*"}) {
    // The search starts at index 1 so that a hit has a byte before it to look at.
    const std::size_t at = Big5Find(numbers, mark, 1);
    if (at == std::string::npos) continue;
    const char before = numbers[at - 1];
    // Keeps a letter inside a word, such as the X of "BOX", from being read as a multiplier. The
    // first kind of mark found decides; the others are not tried after it.
    if (before != ' ' && !IsSizeDigit(before)) return 1;
    std::int64_t value = 0;
    if (TryTextToInt(Trim(numbers.substr(at + 1)), value)) return static_cast<int>(value);
    return 1;
  }
  return 1;
}

void WarnNumbersOutOfLine(BreakDownSheet& sheet, int rowNumber) {
  if (sheet.AlignWarningOff) return;
  const std::string text = "警告：表身第 "_b5 + std::to_string(rowNumber) + " 行可能有錯 !"_b5 + "\r\n" +
                           "建議您檢查數字是否和上方的 Size 對齊。"_b5 + "\r\n" +
                           "如果真的沒問題可以不理會此訊息。"_b5 + "\r\n\r\n" +
                           "不需再提示請按 [忽略] 鈕。"_b5;
  if (ShowMessageBox(text, mtInformation, mbOK | mbIgnore) == mrIgnore) sheet.AlignWarningOff = true;
}

}  // namespace

// With regions 11 to 14, 15 to 18 and 19 to 22, a line with RED at 1, the numbers 1, 2 and 3 at
// 14, 18 and 22 and then " X 5" has the multiplier 5; with 2 cartons the cells grow by 10, 20 and
// 30.
void AddSizeRow(BreakDownSheet& sheet, const std::string& text, const std::string& unit, int cartons,
                int rowNumber, int prefixLength) {
  const int rawLength = RawLabelLength(text);
  std::string label = CleanRowLabel(text.substr(0, static_cast<std::size_t>(rawLength)));
  if (label.empty()) label = sheet.LastLabel;
  sheet.LastLabel = label;
  const int multiplier = RowMultiplier(text.substr(static_cast<std::size_t>(rawLength)));

  // Must be asked before RowOf, which appends the row; the erase at the end relies on it to spare
  // rows that were there before.
  const bool existing = std::any_of(sheet.Rows.begin(), sheet.Rows.end(),
                                    [&](const BreakDownRow& row) { return row.Label == label; });
  const std::size_t row = sheet.RowOf(label, unit);
  const int length = static_cast<int>(text.size());
  bool anyNumber = false;
  for (std::size_t k = 0; k < sheet.Sizes.size(); ++k) {
    // The first size starts right behind the label instead of at its header region, so a long
    // label is not read as a number.
    const int start = k == 0 ? std::max(rawLength - prefixLength, 0) + 1 + prefixLength
                             : sheet.Sizes[k].RegionStart + prefixLength;
    const int end = sheet.Sizes[k].RegionEnd + prefixLength;
    // Text running across a region's border ends the reading of this row; sizes already added
    // stay. An x or X right behind the region is let through as the multiplier, as in "3X5".
    const bool splitAtStart = ByteAt(text, start) != ' ' && ByteAt(text, start - 1) != ' ' && start > 1;
    const char next = ByteAt(text, end + 1);
    const bool splitAtEnd =
        end < length && ByteAt(text, end) != ' ' && next != ' ' && next != 'X' && next != 'x';
    if (splitAtStart || splitAtEnd) break;
    const std::string region = Trim(start <= end ? CopyBytes(text, start, end - start + 1) : std::string());
    std::int64_t number = 0;
    if (!region.empty() && !TryTextToInt(region, number)) {
      number = 0;
      // Of several words the last counts, being nearest the size's end: "7 12" gives 12 and the
      // warning.
      const std::size_t blank = region.rfind(' ');
      if (blank != std::string::npos) {
        if (!TryTextToInt(Trim(region.substr(blank + 1)), number)) number = 0;
        WarnNumbersOutOfLine(sheet, rowNumber);
      }
    }
    const double value = static_cast<double>(number) * multiplier * cartons;
    if (value != 0) anyNumber = true;
    sheet.AddToCell(row, k, value);
  }
  // A new row without any number is not kept.
  if (!existing && !anyNumber) sheet.Rows.erase(sheet.Rows.begin() + static_cast<std::ptrdiff_t>(row));
}

// The input order is kept, and a run needs equal prefix and suffix: "A1,A2,B3," gives "A1-A2,B3",
// while "3,3," stays "3,3".
std::string CompressCartonList(const std::string& cartons) {
  std::string result, runPrefix, runSuffix;
  std::int64_t runLast = 0;
  int runLength = 0;
  const auto closeRun = [&] {
    if (runLength > 1) result += "-" + runPrefix + std::to_string(runLast) + runSuffix;
  };
  std::size_t from = 0;
  while (from < cartons.size()) {
    std::size_t comma = Big5Find(cartons, ",", from);
    if (comma == std::string::npos) comma = cartons.size();
    const std::string text = cartons.substr(from, comma - from);
    from = comma + 1;
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(text, prefix, number, suffix, true);
    const auto whole = static_cast<std::int64_t>(number);
    // Passed over without closing the run, so "1,0,2," still gives "1-2".
    if (whole <= 0) continue;
    if (runLength > 0 && prefix == runPrefix && suffix == runSuffix && whole == runLast + 1) {
      runLast = whole;
      ++runLength;
      continue;
    }
    if (runLength > 0) {
      closeRun();
      result += ",";
    }
    result += prefix + std::to_string(whole) + suffix;
    runPrefix = prefix;
    runSuffix = suffix;
    runLast = whole;
    runLength = 1;
  }
  closeRun();
  return result;
}

}  // namespace vyr
