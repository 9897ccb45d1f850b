/*
 * Measures how long the printed values are and splits grouped lines over pages and columns. The
 * measuring functions walk the data's one row cursor and put it back on the first row, so they
 * must not be called from inside another walk over the same rows. Their lengths count bytes, not
 * millimetres. The counting functions keep no state: the caller passes the first unprinted line,
 * counted from 0, and advances it by the result. The search for a column height tries each height
 * with the same fitting count that later places the lines.
 */
#include "print/composer/ColumnWidths.h"

#include <algorithm>

#include "common/Global.h"
#include "common/db/FieldChecks.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/ItemWriters.h"
#include "print/composer/PrintData.h"

namespace vyr {

namespace {

// True for a value made up wholly of dashes or of the letter v over the full field length: with
// length 6, "------" is a rule and "-----" is text.
bool IsFullWidthRule(const std::string& value, int length) {
  return length > 0 && (value == std::string(length, '-') || value == std::string(length, 'v'));
}

// The attribute decides which side's blanks count as empty. With the unit on the left, a value
// that does not read as a number once its commas are gone is skipped, and otherwise the unit's
// length is added.
int MeasuredLength(const FieldDefinition& def, std::string value, bool& skip) {
  skip = false;
  const std::string& a = def.Attribute;
  if (a == "A" || a == "W") return static_cast<int>(TrimLeft(value).size());
  if (a == "L" || a == "D" || a == "d" || a == "X") return static_cast<int>(TrimRight(value).size());
  if (a == "C") return static_cast<int>(Trim(value).size());
  int extra = 0;
  if (def.UnitPosition == "L" || def.UnitPosition == "l") {
    std::string number = Trim(value);
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    double read = 0;
    if (!TryTextToFloat(number, read)) {
      skip = true;
      return 0;
    }
    extra = static_cast<int>(def.DefaultUnit.size());
  }
  // A sign at the head of the field would keep the blanks behind it from being trimmed: "-    125"
  // in a field of 8 counts 3 characters instead of 8.
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) value[0] = ' ';
  return static_cast<int>(TrimLeft(PadRightSpaces(value, def.FieldLength)).size()) + extra;
}

}  // namespace

// Works in three passes: choose the fields to measure, add those that the closing total rows fill,
// then take the longest lengths over all rows. Does nothing when the data is not open, so the old
// values stay.
void MeasureBodyColumnWidths(FormTemplates& templates, PrintData& data) {
  if (!data.IsOpen()) return;
  Table& rows = data.Rows();
  for (FieldDefinition& def : templates.FieldDefs) {
    // The lengths are only raised further down, so they must start from zero for each form.
    def.MaxLength = 0;
    def.MaxTotalLength = 0;
    for (const BodyFieldParam& field : templates.Fields) {
      if (field.FieldNo != def.FieldNo) continue;
      def.PrintChars = static_cast<int>(field.PrintWidth);
      def.FormAttribute = field.Attribute;
      def.FormAdjust = field.Adjust;
      break;
    }
    def.Measured = def.Summed || def.FormAdjust == "L" || def.FormAdjust == "I" || def.FormAttribute == "S" ||
                   def.UnitPosition == "R" || def.UnitPosition == "L" || def.UnitPosition == "I";
  }
  // A field left out by the rule still counts when the total rows at the end
  // give it a value.
  for (rows.Last(); !rows.Bof() && Trim(data.Field("F1")) == "T"; rows.Prior()) {
    for (FieldDefinition& def : templates.FieldDefs) {
      if (!def.Measured && !Trim(data.BodyField(def.FieldNo)).empty()) def.Measured = true;
    }
    if (rows.RecNo() <= 1) break;
  }
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const std::string marker = data.Marker();
    const bool totalRow = marker == "T" || marker == "S";
    for (FieldDefinition& def : templates.FieldDefs) {
      if (!def.Measured) continue;
      const std::string value = data.BodyField(def.FieldNo);
      if (value.empty() || (totalRow && IsFullWidthRule(value, def.FieldLength))) continue;
      // A total row counts twice: its trimmed value goes into MaxTotalLength, and its measured
      // length also goes into MaxLength like that of any other row.
      if (totalRow)
        def.MaxTotalLength = std::max(def.MaxTotalLength, static_cast<int>(TrimLeft(value).size()));
      bool skip = false;
      const int length = MeasuredLength(def, value, skip);
      if (!skip) def.MaxLength = std::max(def.MaxLength, length);
    }
  }
  rows.First();
}

// Zero stands for "no field yet", so the first field always sets the value and later ones can only
// lower it.
double ComputeBodyTextLeft(FormTemplates& templates, PrintData& data, ItemWriters& writers) {
  double left = 0;
  for (const BodyFieldParam& field : templates.Fields) {
    // The empty head can only move a text to the right, so a field that starts at or beyond the
    // smallest x is left out without walking the rows.
    if (left != 0 && left <= field.HPos) continue;
    double extra = 0;
    const FieldDefinition* def = templates.FieldDefinitionOf(field.FieldNo);
    if (def &&
        (def->Attribute == "R" || def->Attribute == "A" || def->Attribute == "T" || def->Attribute == "C") &&
        data.IsOpen()) {
      int longest = 0;
      for (data.Rows().First(); !data.Rows().Eof(); data.Rows().Next()) {
        const std::string value = Trim(data.BodyField(field.FieldNo));
        if (IsFullWidthRule(value, def->FieldLength)) continue;
        longest = std::max(longest, static_cast<int>(value.size()));
      }
      data.Rows().First();
      writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      // With a field length of 10 and a longest value of 6, a right-aligned column has 4 empty
      // characters at its head and a centred one 2.
      const int gap = def->Attribute == "C" ? (def->FieldLength - longest) / 2 : def->FieldLength - longest;
      if (gap > 0) extra = gap * writers.CharWidthMM;
    }
    if (left == 0 || left > field.HPos + extra) left = field.HPos + extra;
  }
  return left;
}

// Looks for the first group starting at or after line s + n and stops at the group start before
// it. With starts 0, 4, 9, 12 and s = 0, room for 9 gives 9, room for 8 gives 4 and room for 3
// gives 0.
int CountFittingLines(const std::vector<int>& starts, bool keep, int n, int total, int s, int groups,
                      bool bodyEmpty) {
  if (groups <= 0) return n;
  int result = 0;
  int found = -1;
  for (int i = 0; i < groups; ++i) {
    if (starts[i] >= s + n) {
      found = i;
      break;
    }
  }
  if (found >= 0) {
    if (starts[found] == s + n)
      result = n;
    else if (found > 0 && starts[found - 1] > s)
      result = starts[found - 1] - s;
    else
      result = 0;
  } else if (total - s <= n) {
    result = total - s;
  } else {
    result = s < starts[groups - 1] - 1 ? starts[groups - 1] - s : 0;
  }
  // Without this split a group taller than the page would give 0 on every page and never be
  // printed.
  if (result == 0 && keep && bodyEmpty) result = n;
  return result;
}

int CountColumnLines(const std::vector<int>& starts, int total, int k, int s, int groups) {
  int first = -1;
  for (int i = 0; i < groups; ++i) {
    if (starts[i] >= s) {
      first = i;
      break;
    }
  }
  const int last = groups < static_cast<int>(starts.size()) ? starts[groups] : total;
  if (first < 0) return last - s;
  int result = 0;
  bool hadNext = false;
  for (int j = first; j < first + k && j + 1 <= groups; ++j) {
    const int next = j + 1 < groups ? starts[j + 1] : last;
    if (j + 1 >= static_cast<int>(starts.size())) break;
    hadNext = true;
    result = std::max(result, next - starts[j]);
  }
  if (!hadNext) result = total - starts[first];
  if (result == 0) result = last - s;
  return result;
}

// Looks for the lowest column height that still places all the lines, starting at the full number
// of rows. Without groups the rows are returned as they are.
int CountEntryLinesToPlace(int lineCount, const std::vector<int>& starts, int rows, int n, int c, int groups,
                           int extraRows) {
  if (groups < 1) return rows;
  if (c >= lineCount) return 0;
  // Tries most, most - 1 ... rows a column; allPlacedAtMost tells whether
  // the first try placed every line.
  auto tryRows = [&](int most, bool& allPlacedAtMost) {
    allPlacedAtMost = true;
    int result = most;
    for (int i = most; i >= 1; --i) {
      int start = c, tallest = 0, lastColumn = 0;
      for (int column = 0; column < n && start < lineCount; ++column) {
        const int taken = CountFittingLines(starts, false, i, lineCount, start, groups, false);
        if (taken <= 0) break;
        start += taken;
        tallest = std::max(tallest, taken);
        lastColumn = taken;
      }
      if (start < lineCount) {
        if (i == most) allPlacedAtMost = false;
        // The height above was the last to place everything. With starts 0, 4, 9, 12 and two
        // columns, 8 rows place 4 and 8 lines while 7 place only 4 and 5, so 8 is returned.
        return i < most ? i + 1 : i;
      }
      result = i;
      // Stops lowering once the last column is less than half the tallest: from 12 rows, 11 give
      // columns of 9 and 3 lines, and 11 is returned.
      if (lastColumn < RoundHalfAway(tallest / 2.0)) return i;
    }
    return result;
  };
  bool placed = true;
  const int result = tryRows(rows, placed);
  // The extra rows are used only when they place everything; otherwise the count for the normal
  // rows stands.
  if (!placed && extraRows >= 1) {
    bool placedMore = true;
    const int more = tryRows(rows + extraRows, placedMore);
    if (placedMore) return more;
  }
  return result;
}

}  // namespace vyr
