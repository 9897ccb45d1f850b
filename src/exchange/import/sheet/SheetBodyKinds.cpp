// The value kinds of a sheet body rule that are no plain text: quantities
// (with the "@" carry into a placeholder row), units, carton and number
// ranges, whole numbers, arithmetic, block texts and the locate-and-write
// pair J and M.
#include <algorithm>
#include <cmath>

#include "common/declaration/CartonRanges.h"
#include "common/formulas/MathExpression.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Accepts plain digits only, at most 15 of them, so std::stoll can neither throw nor overflow. An
// empty text, a sign or a blank inside gives false and leaves number as it was.
bool ReadCartonNumber(const std::string& text, long long& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15)
    return false;
  number = std::stoll(text);
  return true;
}

// Word writes a range like 3-5 as a date when it turns a table into cells:
// "3月5日" is the range again, the smaller number first.
std::string RangeFromWordDate(const std::string& value) {
  static const std::string kMonth = LocalizeWording("月"_b5), kDay = LocalizeWording("日"_b5);
  const std::size_t month = Big5Find(value, kMonth);
  // The value must end with the day mark, and the month mark must end before the day mark begins.
  // Without the second test the length computed for the day's substr below could wrap below zero.
  if (month == std::string::npos || !value.ends_with(kDay) ||
      month + kMonth.size() > value.size() - kDay.size())
    return value;
  long long a = 0, b = 0;
  // Both parts must be pure digits, or the value comes back unchanged. "12月3日" reads a = 12 and b
  // = 3 and returns "3-12".
  if (!ReadCartonNumber(value.substr(0, month), a) ||
      !ReadCartonNumber(
          value.substr(month + kMonth.size(), value.size() - kDay.size() - month - kMonth.size()), b))
    return value;
  return std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b));
}

// A carton range as the C and c kinds write it (blanks removed, "~" as "-").
std::string CartonRangeText(std::string value, bool normalise, bool fromWord) {
  value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
  std::replace(value.begin(), value.end(), '~', '-');
  if (fromWord) value = RangeFromWordDate(value);
  // The split is at the first dash. "1-2-3" leaves "2-3" as the last part, which is no number, so
  // normalising returns such a value whole.
  const std::size_t dash = value.find('-');
  long long low = 0, high = 0;
  if (dash == std::string::npos) {
    if (normalise && ReadCartonNumber(value, low)) return std::to_string(low);
    return value;
  }
  const std::string first = value.substr(0, dash), last = value.substr(dash + 1);
  if (normalise) {
    if (!ReadCartonNumber(first, low) || !ReadCartonNumber(last, high)) return value;
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
  }
  return first == last ? first : value;
}

// A blank text counts as 0 without being parsed, so the callers' tests for one carton and for more
// than one both fail before a carton has been read.
int CartonCount(const std::string& text) {
  int first = 0, last = 0;
  std::string prefix, suffix;
  return Trim(text).empty() ? 0 : ParseCartonRange(Trim(text), first, last, prefix, suffix);
}

}  // namespace

// Builds the value part by part in the order of the expression: literal texts as they stand,
// columns from the current line, and under an item separator also from the following lines of the
// same item.
std::string SheetReader::ExpressionValue(BodyRun& run, const SheetRule& rule, const std::string& line) {
  std::vector<MixPart> parts;
  std::string error;
  ParseMixExpression(rule.Expression, parts, error);
  const bool arithmetic = !rule.Mode.empty() && rule.Mode[0] == 'n';
  const bool separated = settings_.ItemSeparator > 0;
  std::string value;
  for (const MixPart& part : parts) {
    if (part.Column < 0) {
      value += part.Text;
      continue;
    }
    std::string cell = Trim(GetCSVField(line, part.Column));
    // Cleaning comes before slicing, so the slice positions count in the cleaned number and not in
    // the cell as typed: "(1,250)" is already "-1250" when it is cut.
    if (arithmetic) cell = NormalizeSignedNumber(cell);
    if (part.From > 0 && part.Length >= 0) cell = SliceColumns(cell, part.From, part.Length);
    if (separated && part.Text == "W" && part.Width > static_cast<int>(cell.size()))
      cell.append(part.Width - cell.size(), ' ');
    value += cell;
    // Under an item separator a lettered part gathers its column from the
    // lines of the same item.
    if (!separated || part.Text.empty() || part.Text == "W" || part.Text == "C") continue;
    // "I" puts a blank between the gathered pieces, "b" trims them, "i" does both, and other
    // letters join them untouched.
    const bool blank = part.Text == "I" || part.Text == "i";
    const bool trim = part.Text == "i" || part.Text == "b";
    for (std::size_t next = static_cast<std::size_t>(run.Index) + 1; next < run.Lines.size(); ++next) {
      const std::string& later = run.Lines[next];
      // A filled separator column marks the next item, so gathering ends there. Blank cells before
      // that point are passed over and add no separating blank.
      if (!Trim(GetCSVField(later, settings_.ItemSeparator)).empty()) break;
      std::string more = GetCSVField(later, part.Column);
      if (trim) more = Trim(more);
      if (Trim(more).empty()) continue;
      value += (blank && !value.empty() ? " " : "") + more;
    }
  }
  return value;
}

// Splits the value into prefix, number and unit, settles the "@" cases against the row above and
// the next line, and then either fills the row below an earlier "@" or hands the formatted text to
// NewItemCheck and WriteRuleValue.
void SheetReader::RunQuantityKind(BodyRun& run, SheetRule& rule, std::string value, char kind, char option) {
  const std::string name = SheetFieldName(rule.Target);
  SheetFieldDef& def = run.Fields[rule.Target];
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(value, prefix, number, unit, false, false, true);
  // Ditto: an "@" item of one carton takes the "@" off the row above.
  if (prefix == "@" && option == '@' && CartonCount(run.LastCarton) == 1 && EnsureLineRow(run) > 1 &&
      !SheetCellFilled(*work_, run.ItemField)) {
    // The row number is above 1 here, so there is a row before it. EditSheetRow posts the line's
    // own row before moving, and the call below returns to it so that later rules write in the
    // right place.
    EditSheetRow(*work_, run.LineRow - 1);
    std::string above = ImportCellText(*work_, name);
    const std::size_t at = Big5Find(above, "@");
    // The mark becomes a blank instead of being erased, so the number behind it keeps its place in
    // the column.
    if (at != std::string::npos) above[at] = ' ';
    SetImportCell(*work_, name, above);
    EditSheetRow(*work_, run.LineRow);
  }
  // An "@" without a number of its own has its quantity in the same column
  // of the next line.
  const bool take = (prefix == "@" && number == 0) || (run.TakenFromNext && Trim(value).empty());
  // The next line must lie inside the block as well as inside Lines; on the last line of the block
  // nothing is taken and the number stays as read.
  if (run.Type == 'I' && take && rule.Column > 0 && run.Index < run.LastIndex &&
      static_cast<std::size_t>(run.Index) + 1 < run.Lines.size()) {
    std::string& next = run.Lines[static_cast<std::size_t>(run.Index) + 1];
    const std::string taken = GetCSVField(next, rule.Column);
    // The cell is cut out of the stored line so the quantity is not read again when that line's
    // turn comes. Its later fields move one column to the left: "a,5,c" without field 2 becomes
    // "a,c".
    next = DeleteCSVField(next, rule.Column);
    // From here a blank value also takes the cell of the line after it, because its own quantity
    // may already have gone to the line before.
    run.TakenFromNext = true;
    std::string takenPrefix;
    SplitNumberTextEx(taken, takenPrefix, number, unit, false, false, true);
    // An "@" read on this line stays in force; otherwise the prefix found with the taken quantity
    // replaces the one read here.
    if (prefix != "@") prefix = takenPrefix;
  }
  // A unit made of digits and commas is a leftover of a number, not a unit: "1,200" becomes
  // "1200", is recognised as a number and gives way to the default unit.
  std::string bare = unit;
  bare.erase(std::remove(bare.begin(), bare.end(), ','), bare.end());
  long long ignored = 0;
  if (ReadCartonNumber(bare, ignored)) unit.clear();
  if (unit.empty()) unit = def.DefaultUnit;
  bool placed = false;
  if (number == 0) {
    value.clear();
  } else {
    // A quantity without "@" first tries the row below the open "@". Only when FillCarryRow finds
    // none does it go to the line's own row.
    if (prefix != "@" && def.Carry) placed = FillCarryRow(run, rule, prefix, unit, number);
    if (placed) prefix.clear();
    if (prefix == "@") def.Carry = true;
    // These kinds force their own mark over whatever prefix was read, while "?" adds "#" only to
    // an unmarked quantity whose last carton range covers more than one carton.
    if (kind == '!' || kind == '#' || kind == '@') prefix = std::string(1, kind);
    if (kind == '?' && prefix.empty() && CartonCount(run.LastCarton) > 1) prefix = "#";
    value = placed ? std::string() : FormatSheetQuantity(def, prefix, unit, number);
  }
  // A quantity placed below an earlier "@" must not start an item on this line. WriteRuleValue
  // still runs with a blank value, because it also closes a heading row when the option asks for
  // it.
  if (!placed) NewItemCheck(run, rule, value);
  WriteRuleValue(run, rule, value, kind);
}

// Searches upward from the end of the table for the last filled cell of the field. Only if that
// cell starts with "@" is the quantity written, in the row below it; true tells the caller not to
// write it again.
bool SheetReader::FillCarryRow(BodyRun& run, const SheetRule& rule, const std::string& prefix,
                               const std::string& unit, double number) {
  const std::string name = SheetFieldName(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  EnsureLineRow(run);
  // The open row has to be posted before the cursor moves, and so that it is counted in
  // RecordCount.
  PostSheetRow(*work_);
  int found = 0;
  for (int row = work_->RecordCount(); row >= 1; --row) {
    work_->SetRecNo(row);
    const std::string text = Trim(ImportCellText(*work_, name));
    if (text.starts_with("@")) {
      found = row;
      break;
    }
    // Blank cells are passed, but a filled cell without "@" means the placeholder has already been
    // answered, so the search fails and the caller uses the line's own row.
    if (!text.empty()) break;
  }
  if (found == 0) {
    EditSheetRow(*work_, run.LineRow);
    return false;
  }
  // With "@" in row 5 of 5 a row 6 is appended; with more rows the existing row 6 is edited and
  // its other fields stay.
  if (found >= work_->RecordCount()) {
    work_->Append();
  } else {
    work_->SetRecNo(found + 1);
    work_->Edit();
  }
  SetImportCell(*work_, name, FormatSheetQuantity(def, prefix, unit, number));
  work_->Post();
  EditSheetRow(*work_, run.LineRow);
  return true;
}

// Cleans the unit and maps it, looks for the row whose quantity it belongs to, and rewrites that
// quantity with the new unit. The cursor returns to the line's row, open for editing.
void SheetReader::RunUnitKind(BodyRun& run, SheetRule& rule, const std::string& value, char option) {
  const std::string name = SheetFieldName(rule.Target);
  SheetFieldDef& def = run.Fields[rule.Target];
  EnsureLineRow(run);
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(value, prefix, number, unit, true, false, true);
  // When the split finds no unit, the text it put into the prefix is taken as the unit.
  if (unit.empty()) std::swap(unit, prefix);
  // A text more than two bytes longer than the field's unit is not taken as a unit and changes
  // nothing: with UnitLength 3, five bytes pass and six do not.
  if (static_cast<int>(unit.size()) > def.UnitLength + 2) return;
  if (!unit.empty()) {
    if (option == 'U' || option == 'u') unit = Big5UpperCase(unit);
    if (option == 'L' || option == 'l') unit = Big5LowerCase(unit);
    if (option == 'u' || option == 'l' || option == 's') unit = SqueezeBlanks(unit);
  } else {
    // Without a unit of its own the value takes the field's current unit
    // when the field already holds a quantity.
    std::string heldPrefix, heldUnit;
    double held = 0;
    SplitNumberTextEx(Trim(ImportCellText(*work_, name)), heldPrefix, held, heldUnit, false, false, true);
    if (held > 0) unit = def.CurrentUnit;
  }
  unit = MapImportUnit(context_, unit);
  if (unit.empty()) return;
  // Only a unit of two or more bytes that starts with a Latin letter becomes the current unit.
  // Others are used for this value without being remembered.
  if (unit.size() > 1 && ((unit[0] >= 'A' && unit[0] <= 'Z') || (unit[0] >= 'a' && unit[0] <= 'z')))
    def.CurrentUnit = unit;
  // The quantity a unit belongs to: below an "@" carry the last one written.
  int target = run.LineRow;
  PostSheetRow(*work_);
  if (def.Carry)
    for (int row = work_->RecordCount(); row >= 1; --row) {
      work_->SetRecNo(row);
      if (SheetCellFilled(*work_, name)) {
        target = row;
        break;
      }
    }
  // Without a carry the unit can belong to a marked row: the nearest one at or above the line's
  // row whose join field is filled. If no row qualifies, the target stays the line's own row.
  if (rule.JoinTarget > 0 && !def.Carry) {
    const std::string marked = SheetFieldName(rule.JoinTarget);
    for (int row = run.LineRow; row >= 1; --row) {
      work_->SetRecNo(row);
      if (SheetCellFilled(*work_, marked)) {
        target = row;
        break;
      }
    }
  }
  work_->SetRecNo(target);
  const std::string current = ImportCellText(*work_, name);
  std::string quantityPrefix, oldUnit;
  double quantity = 0;
  SplitNumberTextEx(Trim(current), quantityPrefix, quantity, oldUnit, false, false, true);
  std::string result;
  // An existing quantity is formatted anew with the unit, keeping only the marks "@", "#" and "!".
  // Without a quantity the unit stands alone in the cell, and only if it is the current unit.
  if (quantity != 0) {
    if (quantityPrefix != "@" && quantityPrefix != "#" && quantityPrefix != "!") quantityPrefix.clear();
    if (!quantityPrefix.empty()) def.Carry = true;
    result = FormatSheetQuantity(def, quantityPrefix, unit, quantity);
  } else if (unit == def.CurrentUnit) {
    result = unit;
  }
  // A formatted quantity already contains the old number, so it is placed after blanks alone; a
  // lone unit goes behind the text the cell holds.
  if (rule.Offset > 0) result = PlaceAtColumn(quantity != 0 ? std::string() : current, rule.Offset, result);
  if (!result.empty()) {
    work_->Edit();
    SetImportCell(*work_, name, result);
    work_->Post();
  }
  EditSheetRow(*work_, run.LineRow);
}

// C and c write a whole range, S writes its start and E adds the end to what S left in the cell.
// The remaining kinds attach a text to both ends of the range already there.
void SheetReader::RunRangeKind(BodyRun& run, SheetRule& rule, std::string value, char kind) {
  const std::string name = SheetFieldName(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  if (kind == 'C' || kind == 'c') {
    value = SheetRightAligned(CartonRangeText(value, kind == 'c', CSVFromWord), def.FieldLength);
    if (!Trim(value).empty()) {
      // LastCarton holds the aligned text, so the comparison is made on the form that is written.
      // A repeated range returns before NewItemCheck and therefore starts no item.
      if (!settings_.SameCarton && value == run.LastCarton) return;
      run.LastCarton = value;
    }
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return;
  }
  if (kind == 'S') {
    value = SheetRightAligned(value, def.FieldLength);
    NewItemCheck(run, rule, value);
    WriteRuleValue(run, rule, value, kind);
    return;
  }
  const std::string current = Trim(ImportCellText(*work_, name));
  std::string start = current, end = Trim(value);
  if (kind != 'E') {
    // With nothing to attach, or no range to attach it to, the blank value leaves the cell alone
    // but still lets WriteRuleValue close a heading row.
    if (end.empty() || current.empty()) {
      WriteRuleValue(run, rule, "", kind);
      return;
    }
    const std::size_t dash = current.find('-');
    start = Trim(current.substr(0, dash));
    std::string last = dash == std::string::npos ? std::string() : Trim(current.substr(dash + 1));
    // With "A" and a cell of "3-5", kind L gives "A3-A5" and the other kinds give "3A-5A". A cell
    // without a dash has no last part, so only its single number gets the text.
    if (!start.empty()) start = kind == 'L' ? end + start : start + end;
    if (!last.empty()) last = kind == 'L' ? end + last : last + end;
    end = last;
  }
  // Start "3" and end "5" give "3-5". Equal ends give "3", or "3-3" when StartDashEnd is set; if
  // one side is empty, the other stands alone.
  const std::string range = !start.empty() && !end.empty()
                                ? (settings_.StartDashEnd || start != end ? start + "-" + end : start)
                            : start.empty() ? end
                                            : start;
  value = SheetRightAligned(range, def.FieldLength);
  if (kind == 'E' && !Trim(value).empty()) {
    if (!settings_.SameCarton && value == run.LastCarton) {
      // The start of the range is already in the cell, so a repeated carton has to be blanked here
      // and not merely left unwritten.
      SetImportCell(*work_, name, "");
      return;
    }
    run.LastCarton = value;
  }
  if (kind == 'E') NewItemCheck(run, rule, value);
  WriteRuleValue(run, rule, value, kind);
}

void SheetReader::RunNumberKind(BodyRun& run, SheetRule& rule, std::string value, char kind) {
  const SheetFieldDef& def = run.Fields[rule.Target];
  if (kind == 'R') {
    std::string prefix, unit;
    double number = 0;
    SplitNumberTextEx(value, prefix, number, unit, true, false, true);
    value = number != 0 ? SheetRightAligned(QuantityToText("", "", 0, number, -1, false, ""), def.FieldLength)
                        : std::string();
  } else {
    // The parse state outlives the call. Clearing it first keeps an error of an earlier expression
    // from blanking this result.
    LastMathParse() = {};
    const double result = EvaluateMathExpression(value);
    value =
        LastMathParse().ParseError || LastMathParse().MathError ? std::string() : GeneralFloatText(result);
  }
  NewItemCheck(run, rule, value);
  WriteRuleValue(run, rule, value, kind);
}

void SheetReader::RunBlockTextKind(BodyRun& run, SheetRule& rule, const std::string& value) {
  const std::string name = SheetFieldName(rule.Target);
  EnsureLineRow(run);
  PostSheetRow(*work_);
  // The first row of the block of continuation rows the line belongs to.
  int row = run.LineRow;
  // On a row without F1 the text moves up to the first row below the nearest filled cell of the
  // field: with row 4 filled and the line on row 7 it goes to row 5. A row with F1 filled keeps
  // its text.
  if (!SheetCellFilled(*work_, "F1")) {
    while (row > 1) {
      work_->SetRecNo(row - 1);
      if (SheetCellFilled(*work_, name)) break;
      --row;
    }
  }
  if (!Trim(value).empty()) {
    EditSheetRow(*work_, row);
    SetImportCell(*work_, name, value);
    work_->Post();
  }
  EditSheetRow(*work_, run.LineRow);
}

void SheetReader::RunLocateKind(BodyRun& run, SheetRule& rule, const std::string& value) {
  const long long wanted = SheetWholeNumber(value);
  // The old location is dropped before the value is looked at, so a value without a number also
  // makes the located texts that follow go nowhere.
  run.LocatedRow = 0;
  run.LocatedField.clear();
  if (wanted == 0) return;
  const std::string name = SheetFieldName(rule.Target);
  const int home = LineRowNumber();
  PostSheetRow(*work_);
  for (int row = 1; row <= work_->RecordCount(); ++row) {
    work_->SetRecNo(row);
    const std::string text = Trim(ImportCellText(*work_, name));
    // The cell may hold digits and points only. "12 PCS" also reads as 12 but is not accepted as
    // item 12. The first match from the top wins.
    if (!text.empty() && SheetWholeNumber(text) == wanted &&
        text.find_first_not_of("0123456789.") == std::string::npos) {
      run.LocatedRow = row;
      run.LocatedField = name;
      break;
    }
  }
  EditSheetRow(*work_, home);
}

void SheetReader::RunLocatedTextKind(BodyRun& run, SheetRule& rule, const std::string& value) {
  // Without a located item there is nowhere to write: the value is dropped.
  if (run.LocatedRow <= 0 || run.LocatedField.empty() || Trim(value).empty()) return;
  const std::string name = SheetFieldName(rule.Target);
  const int home = LineRowNumber();
  PostSheetRow(*work_);
  // The item's block runs to the row before the next filled cell of the located field, or to the
  // end of the table when no such cell follows.
  int blockEnd = work_->RecordCount();
  for (int row = run.LocatedRow + 1; row <= work_->RecordCount(); ++row) {
    work_->SetRecNo(row);
    if (SheetCellFilled(*work_, run.LocatedField)) {
      blockEnd = row - 1;
      break;
    }
  }
  int row = run.LocatedRow;
  // Writing starts below the last filled cell of the target field inside the block, or on the
  // located row itself when the field is blank throughout, so earlier texts are kept.
  for (int at = blockEnd; at >= run.LocatedRow; --at) {
    work_->SetRecNo(at);
    if (SheetCellFilled(*work_, name)) {
      row = at + 1;
      break;
    }
  }
  int width = run.IsDescField(name) ? run.DescWidthOf(name) : run.Fields[rule.Target].FieldLength;
  if (width <= 0) width = static_cast<int>(value.size());
  std::vector<std::string> pieces;
  WrapTextBig5(value, width, pieces, true, true, false);
  int inserted = 0;
  for (const std::string& piece : pieces) {
    // With a block of rows 4 to 7 and text up to row 5, three pieces go to rows 6 and 7 and a new
    // row 8, and the next item moves from 8 to 9.
    if (row > blockEnd) {
      // The block is used up: a row goes in after it.
      if (row > work_->RecordCount()) {
        work_->Append();
      } else {
        work_->SetRecNo(row);
        work_->Insert();
      }
      // The block grows with the inserted row, so the next piece is again one row past its end and
      // gets a row of its own instead of overwriting the next item.
      ++blockEnd;
      ++inserted;
    } else {
      work_->SetRecNo(row);
      work_->Edit();
    }
    SetImportCell(*work_, name, piece);
    work_->Post();
    ++row;
  }
  EditSheetRow(*work_, home > run.LocatedRow ? home + inserted : home);
}

}  // namespace vyr
