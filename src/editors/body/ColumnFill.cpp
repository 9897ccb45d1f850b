/*
 * Writes a chosen text into one column over a run of rows, or reworks what those rows already hold
 * there. FillColumn first settles what is the same for the whole run: the row range, the chosen
 * item numbers, the condition field and the formatted value. Its loop then moves the body's cursor
 * row by row, skips rows by mark, item number and condition, and writes through the editor. The
 * carton helpers serve one mode of that loop, where a row's own numbers get a new prefix or
 * suffix.
 */
#include "editors/body/ColumnFill.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/Global.h"
#include "common/datafile/BodyRoutines.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Empty parts are kept, so "1,,3" gives three parts and an empty text gives one empty part.
// ReplaceCartonAffixes relies on this to put each separator back where it was.
std::vector<std::string> SplitFillParts(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A carton number's prefix, whole number and suffix: the number is the
// first run of digits, so a prefix ending in a dot ("C/NO.1") stays whole.
std::int64_t CartonNumberParts(const std::string& side, std::string& prefix, std::string& suffix) {
  // "C/NO.12A" splits into the prefix "C/NO.", the number 12 and the suffix "A".
  const std::string text = Trim(side);
  const auto digit = [&text](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
  std::size_t start = 0;
  // Steps over whole Big5 characters, so only a single-byte digit can end the prefix.
  while (start < text.size() && !(Big5CharSize(text, start) == 1 && digit(start)))
    start += Big5CharSize(text, start);
  std::size_t end = start;
  while (end < text.size() && digit(end)) ++end;
  // The prefix loses its outer blanks, so "NO. 5" is put together again as "NO.5".
  prefix = Trim(text.substr(0, start));
  suffix = text.substr(end);
  std::int64_t number = 0;
  if (end > start && !TryTextToInt(text.substr(start, end - start), number)) number = 0;
  return number;
}

// Each side of each range of the carton numbers with its prefix or suffix
// replaced: "1-5,7" with the prefix "C/NO." gives "C/NO.1-C/NO.5,C/NO.7".
std::string ReplaceCartonAffixes(const std::string& cartons, const std::string& affix, bool prefix,
                                 bool suffix) {
  std::string out;
  const std::vector<std::string> parts = SplitFillParts(cartons, ',');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ",";
    const std::vector<std::string> sides = SplitFillParts(parts[i], '-');
    for (std::size_t j = 0; j < sides.size(); ++j) {
      if (j > 0) out += "-";
      std::string before, after;
      const std::int64_t number = CartonNumberParts(sides[j], before, after);
      // A flag that is off keeps the side's own part. With only the suffix "A" chosen, "C/NO.1-5"
      // becomes "C/NO.1A-5A".
      if (prefix) before = affix;
      if (suffix) after = affix;
      out += before + std::to_string(number) + after;
    }
  }
  return out;
}

}  // namespace

std::string DefaultFillConditionField(const std::string& bodyType) {
  if (bodyType == "I" || bodyType == "X" || bodyType == "T") return Global.Roles.BodyField("IV01");
  if (bodyType == "P") return Global.Roles.BodyField("PK03");
  return Global.Roles.BodyField("ST22");
}

bool FillColumn(BodyEditor& editor, const std::string& fieldName, const ColumnFillChoice& choice) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.IsEmpty() || body.FindField(fieldName) == nullptr) return false;
  // Row numbers count from 1 and both ends are included. A block that reaches past the last row is
  // cut to it: a block of 5 to 50 in 20 rows fills 5 to 20.
  int first = 1, last = body.RecordCount();
  if (choice.RowRange == ColumnFillChoice::FromCursor) first = body.RecNo();
  if (choice.RowRange == ColumnFillChoice::Block) {
    if (editor.BlockStart < 1 || editor.BlockEnd < editor.BlockStart) return false;
    first = editor.BlockStart;
    last = std::min(editor.BlockEnd, last);
  }
  const std::string& type = editor.CurBodyType();
  // These two modes exclude each other by body type. Both start from the row's own content; the
  // net weight mode does not write the dialog's text at all.
  const bool netWeight = choice.FixedNetWeight && type == "I" && fieldName == Global.Roles.BodyField("IV24");
  const bool cartons = (choice.CartonPrefix || choice.CartonSuffix) && type == "P" &&
                       fieldName == Global.Roles.BodyField("PK01");
  std::string text = choice.Text;
  if (type == "I" && fieldName == Global.Roles.BodyField("IV25") && text.find('.') == std::string::npos)
    text = FormatCCCCode(text);
  const bool byItems = choice.ConditionKind == ColumnFillChoice::ByItemNumbers;
  int chosenCount = 0;
  std::string mask;
  if (byItems) ParseItemRanges(choice.ItemList, chosenCount, mask);
  // For an equality condition the tested field is the filled field itself, so the command works as
  // a replace: the row's old value is compared before the new one is written.
  const std::string conditionField =
      choice.ConditionKind == ColumnFillChoice::WhereFieldEquals ? fieldName : choice.ConditionField;

  BatchUpdate batch(editor);
  const int startRow = body.RecNo();
  const TCellParam attr = editor.LoadFieldAttributes(fieldName);
  std::string value;
  const bool numeric = attr.Attribute == "R" || attr.Attribute == "r" || attr.Attribute == "m";
  std::string prefix, unit;
  double number = 0;
  // The comma operator runs the split first, which sets prefix, number and unit, and only then
  // tests the number. In a numeric field a text without a nonzero number is written exactly as
  // typed, unformatted.
  if (numeric && (SplitNumberText(Trim(text), prefix, number, unit, Global.UnitNotUppercase), number != 0))
    value = editor.FormatFieldText(prefix + FloatToPlainText(number) + unit, fieldName);
  else if (numeric)
    value = text;
  else
    value = editor.FormatFieldText(TrimRight(text), fieldName);

  for (int row = first; row <= last; ++row) {
    body.SetRecNo(row);
    editor.ShowProgress(row - first + 1, last - first + 1);
    const std::string mark = GetInheritedFieldValue(body, editor.RowMarkField());
    // Rows marked B, S or T are left alone, except when an empty text is filled into every row:
    // clearing the column reaches them as well.
    const bool everyRowEmptied = choice.ConditionKind == ColumnFillChoice::EveryRow && Trim(text).empty();
    if (!everyRowEmptied && (mark == "B" || mark == "S" || mark == "T")) continue;
    if ((byItems || choice.OnlyNumberedRows) && mark.empty()) continue;
    // The mask holds '*' at the chosen number less one: for "1,3,5-10" item 5 looks at mask[4].
    // Marks that are not item numbers, and numbers beyond the mask's length, are passed over.
    if (byItems) {
      std::int64_t item = 0;
      if (!IsItemNumberMark(mark) || !TryTextToInt(mark, item) ||
          item > static_cast<std::int64_t>(mask.size()) || mask[item - 1] != '*')
        continue;
    }
    const std::string condition =
        conditionField.empty() ? std::string() : Trim(editor.GetFieldText(conditionField));
    if (choice.ConditionKind == ColumnFillChoice::WhereFieldEquals && condition != Trim(choice.CompareText))
      continue;
    if (choice.ConditionKind == ColumnFillChoice::WhereFieldHasData && condition.empty()) continue;
    std::string written = value;
    if (netWeight) {
      const std::string own = editor.GetFieldText(fieldName);
      std::string before, after;
      double weight = 0;
      SplitNumberText(Trim(own), before, weight, after, Global.UnitNotUppercase);
      // The number is rebuilt behind a single "+" and whatever stood before it is dropped, its
      // unit kept. A row without a positive weight gets its own text back.
      written = weight > 0 ? editor.FormatFieldText("+" + FloatToPlainText(weight) + after, fieldName) : own;
    } else if (cartons) {
      const std::string own = Trim(editor.GetFieldText(fieldName));
      // A row without carton numbers stays empty, since splitting an empty text would otherwise
      // produce a number.
      written = own.empty()
                    ? own
                    : editor.FormatFieldText(
                          ReplaceCartonAffixes(own, Trim(text), choice.CartonPrefix, choice.CartonSuffix),
                          fieldName);
    }
    editor.SetFieldText(fieldName, written);
  }
  editor.ShowProgress(0, 0);
  body.SetRecNo(startRow);
  return true;
}

}  // namespace vyr
