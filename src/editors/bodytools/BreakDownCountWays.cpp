/*
 * Turns packing rows into the text lines of a break down in two ways. ShoeBreakDown sorts the rows
 * by style and writes one size table for each, multiplying cartons by the counts per carton.
 * BigMarkBreakDown keeps the row order and folds quantities and carton numbers into one summary
 * line per heading and unit. Both leave the rows as they are and hand back lines or an error text
 * in the result, with Store set once lines were made.
 */
#include "editors/bodytools/BreakDownCountWays.h"

#include <algorithm>
#include <cmath>

#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/bodytools/BreakDownTable.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Total rows repeat what other rows already hold, so counting them would double the sums.
bool IsTotalRowMark(const std::string& mark) { return mark == "S" || mark == "T"; }

const std::string& NoCountData() {
  static const std::string text = "沒有可作 Break Down 的資料 !"_b5;
  return text;
}

struct CountQuantity {
  std::string Prefix, Unit;
  double Number = 0;
};

CountQuantity SplitCountQuantity(const std::string& text) {
  CountQuantity parts;
  SplitNumberText(text, parts.Prefix, parts.Number, parts.Unit);
  return parts;
}

std::string ShoeQuantityUnit(const std::string& text) { return SplitCountQuantity(text).Unit; }

// --- way 5: shoe lists ---------------------------------------------------------

// Removes the size columns that are 0 in every row.
void DropEmptySizeColumns(BreakDownSheet& sheet) {
  // Runs from the last column to the first, so that erasing one does not shift those still to be
  // tested.
  for (std::size_t k = sheet.Sizes.size(); k-- > 0;) {
    bool empty = true;
    for (std::size_t r = 0; r < sheet.Rows.size() && empty; ++r) empty = sheet.Cell(r, k) == 0;
    if (!empty) continue;
    sheet.Sizes.erase(sheet.Sizes.begin() + static_cast<std::ptrdiff_t>(k));
    for (BreakDownRow& row : sheet.Rows)
      if (row.Cells.size() > k) row.Cells.erase(row.Cells.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// A text read as a whole number, 0 when it is none.
double ShoeCountOf(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  return number;
}

}  // namespace

BreakDownResult ShoeBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options) {
  BreakDownResult result;
  if (options.ShoeLastField < options.ShoeFirstField) {
    result.Error = "PK18, PK19 定義錯誤 !"_b5;
    result.KeepOpen = true;
    return result;
  }
  struct ShoeLine {
    std::string Style, Code, Name, Unit, Key;
    double Cartons = 0;
    std::vector<double> Counts;
  };
  std::vector<ShoeLine> lines;
  for (const BreakDownPackingRow& row : rows) {
    const std::string mark = Trim(row.Carton);
    // Rows marked B, total rows and rows without a style take no part in the count.
    if (mark == "B" || IsTotalRowMark(mark) || Trim(row.ShoeStyle).empty()) continue;
    ShoeLine line;
    // Padding to fixed widths lines the parts up in the sort key, where style comes first, then
    // colour code and name.
    line.Style = PadRightSpaces(row.ShoeStyle, options.ShoeStyleWidth);
    line.Code = PadRightSpaces(row.ShoeColorCode, options.ShoeColorCodeWidth);
    line.Name = PadRightSpaces(row.ShoeColorName, options.ShoeColorNameWidth);
    const double cartons = ShoeCountOf(row.CartonSubtotal);
    // A carton subtotal that is no whole number counts no cartons.
    line.Cartons = cartons == std::trunc(cartons) ? cartons : 0;
    line.Unit = ShoeQuantityUnit(row.Quantity);
    for (const std::string& count : row.SizeCounts) line.Counts.push_back(std::trunc(ShoeCountOf(count)));
    // The lines sort as a whole: rows of one style and colour keep the order
    // of their cartons, quantities and counts.
    line.Key = line.Style + line.Code + line.Name + PadRightSpaces(FloatToPlainText(cartons), 8) +
               PadRightSpaces(FloatToPlainText(SplitCountQuantity(row.Quantity).Number), 8) +
               PadRightSpaces(line.Unit, 8);
    for (const double count : line.Counts) line.Key += PadRightSpaces(FloatToPlainText(count), 8);
    lines.push_back(line);
  }
  if (lines.empty()) {
    result.Error = NoCountData();
    return result;
  }
  // Sorting brings the rows of a style together, which the loop below needs because it closes a
  // table at each change of style. Rows with equal keys keep their order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ShoeLine& a, const ShoeLine& b) { return WorkLineBefore(a.Key, b.Key); });
  BreakDownSheet sheet;
  // The sizes are loaded afresh for each style, since DropEmptySizeColumns has removed some of
  // them for the style before.
  const auto loadSizes = [&] {
    sheet.ClearTable();
    for (const std::string& size : options.ShoeSizes) sheet.Sizes.push_back({size, 0, 0});
  };
  std::string style = lines.front().Style;
  // Uses the current style as its title, so it must run before style takes the next value.
  const auto writeStyle = [&] {
    if (sheet.Sizes.empty() && sheet.Rows.empty()) return;
    sheet.Output.push_back("~STYLE NO. : " + Trim(style));
    DropEmptySizeColumns(sheet);
    WriteBreakDownTable(sheet, "", false);
  };
  loadSizes();
  for (const ShoeLine& line : lines) {
    if (line.Style != style) {
      if (!sheet.Sizes.empty() || !sheet.Rows.empty()) {
        writeStyle();
        sheet.Output.emplace_back();
      }
      loadSizes();
      style = line.Style;
    }
    sheet.Rows.push_back({Trim(line.Code) + " " + Trim(line.Name), line.Unit, {}});
    // Counts and sizes are matched by position. A line of 3 cartons with the counts 2 and 4 adds 6
    // to the first size and 12 to the second.
    for (std::size_t j = 0; j < line.Counts.size(); ++j)
      sheet.AddToCell(sheet.Rows.size() - 1, j, line.Cartons * line.Counts[j]);
  }
  // No change of style follows the last table, so it is written here.
  writeStyle();
  result.Lines = sheet.Output;
  result.Store = true;
  return result;
}

// --- way 6: summary lines under big product names ---------------------------

namespace {

// Kept in parts until the end, because the column widths are known only when every summary has
// been made.
struct BMarkLine {
  bool Summary = false;
  std::string Text;  // a plain line, or the heading of a summary
  std::string Quantity, Unit, Cartons;
};

}  // namespace

// Quantities and cartons gather until the next run of B rows, a change of unit or the end closes
// them with addSummary. B rows go out as plain lines, except that the last of a run becomes the
// heading of what follows.
BreakDownResult BigMarkBreakDown(const std::vector<BreakDownPackingRow>& rows,
                                 const BreakDownOptions& options) {
  const int code = options.QuantityDecimalCode;
  const auto quantityText = [code](double sum) {
    // Decimal codes from 0 to 99 format the sum as money text; other codes go through the quantity
    // format.
    if (code >= 100 || code < 0) return Trim(QuantityToText("", "", code, sum, 20, false, ""));
    return MoneyText(code, sum);
  };
  std::vector<BMarkLine> out;
  std::string heading, unit, cartons;
  double sum = 0;
  int labelWidth = 0, quantityWidth = 0;
  bool inHeading = false;
  // Clears the sum and the cartons but keeps the heading, so a change of unit gives a second
  // summary under the same heading.
  const auto addSummary = [&] {
    BMarkLine line{true, heading, quantityText(sum), unit, CompressCartonList(cartons)};
    labelWidth = std::max(labelWidth, static_cast<int>(heading.size()));
    quantityWidth = std::max(quantityWidth, static_cast<int>(line.Quantity.size()));
    out.push_back(line);
    sum = 0;
    cartons.clear();
  };
  for (const BreakDownPackingRow& row : rows) {
    const std::string mark = Trim(row.ItemNo);
    if (IsTotalRowMark(mark)) continue;
    if (mark != "B") {
      // The first row after a run of B rows takes the last line back out as heading: the B rows
      // "MEN" and "BLACK" leave "MEN" as a plain line and make "BLACK" the heading.
      if (inHeading) {
        inHeading = false;
        if (!out.empty()) {
          heading = out.back().Text;
          out.pop_back();
        }
      }
    } else {
      // Only the first B row of a run closes the summary before it; the others would add empty
      // ones.
      if (!heading.empty() && !inHeading) addSummary();
      inHeading = true;
      out.push_back({false, row.Text, {}, {}, {}});
    }
    std::string text = Trim(row.Quantity);
    if (text.empty()) continue;
    // A quantity in brackets counts like any other: "(120 PCS)" is read as "120 PCS".
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    CountQuantity q = SplitCountQuantity(text);
    // A unit written before the number is used when none follows it; a quantity with neither takes
    // the unit in force.
    if (!q.Prefix.empty() && q.Unit.empty()) q.Unit = q.Prefix;
    if (unit.empty()) unit = q.Unit;
    if (q.Unit.empty()) q.Unit = unit;
    // Different units cannot share a sum, so the one so far is closed first.
    if (q.Unit != unit) {
      addSummary();
      unit = q.Unit;
    }
    // The quantity of a B row can set the unit but is not added to the sum.
    if (mark != "B") {
      sum += q.Number;
      cartons += Trim(row.Carton) + ",";
    }
  }
  addSummary();
  // A blank line after a summary that two or more lines follow before the
  // next summary.
  for (std::size_t i = out.size(); i-- > 1;) {
    // Going backwards, an inserted blank line does not shift the lines still to be looked at.
    if (!out[i].Summary) continue;
    std::size_t others = 0;
    for (std::size_t j = i + 1; j < out.size() && !out[j].Summary; ++j) ++others;
    if (others >= 2) out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, BMarkLine{});
  }
  // Leaves at least one blank between the longest heading and its quantity.
  ++labelWidth;
  BreakDownResult result;
  // With a longest heading of 5 and a longest quantity of 3 characters, the headings fill 6
  // columns, the quantities end at column 9, and the unit and the cartons in brackets follow
  // directly.
  for (const BMarkLine& line : out)
    result.Lines.push_back(line.Summary ? PadRightSpaces(line.Text, labelWidth) +
                                              PadLeftSpaces(line.Quantity, quantityWidth) + line.Unit + "(" +
                                              line.Cartons + ")"
                                        : line.Text);
  result.Store = true;
  return result;
}

}  // namespace vyr
