// The row services of the sheet body import: the common write step, item
// starts and numbers, the collected values written below an item, the join
// into a marked row above, the copy of fields from the previous item and
// the end of a source line.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// An unset start field has an empty name and must never match, hence the test before each
// comparison.
bool SheetReader::BodyRun::IsStartField(int target) const {
  const std::string name = SheetFieldName(target);
  return (!Start1.empty() && name == Start1) || (!Start2.empty() && name == Start2);
}

std::string SheetFieldName(int number) {
  // Every rule of every line names its field: written without a second text.
  char name[16] = {'F'};
  // std::to_chars writes no terminating zero, so the returned end pointer gives the length. The
  // buffer has room for the letter and any int: 12 gives "F12".
  const char* end = std::to_chars(name + 1, name + sizeof name, number).ptr;
  return std::string(name, static_cast<std::size_t>(end - name));
}

std::string SheetRightAligned(const std::string& text, int width) {
  const std::string trimmed = Trim(text);
  // A text that fills or exceeds the width is returned trimmed and never cut; a width of 0 or less
  // means no alignment. "12" in width 5 gets three blanks in front.
  if (width <= 0 || static_cast<int>(trimmed.size()) >= width) return trimmed;
  return std::string(width - trimmed.size(), ' ') + trimmed;
}

std::string FormatSheetQuantity(const SheetFieldDef& def, const std::string& prefix, const std::string& unit,
                                double number) {
  const bool unitRight = def.UnitPosition == "R";
  // A unit on the right has its own columns at the end of the field: length 12 with UnitLength 3
  // leaves 9 for the number. When nothing is left, -1 is passed as the width.
  const int width = def.FieldLength - (unitRight ? def.UnitLength : 0);
  std::string text = QuantityToText(prefix, unit, def.Decimal, number, width > 0 ? width : -1, false, "");
  if (!unit.empty() && unitRight)
    text += std::string(Big5SafeHead(unit, static_cast<std::size_t>(def.UnitLength)));
  return text;
}

std::string PlaceAtColumn(const std::string& text, int column, const std::string& value) {
  if (Trim(value).empty()) return text;
  // Column 6 keeps 5 bytes, so "ABC" is padded with two blanks before the value. Column 1 or less
  // keeps nothing, and text beyond the column is dropped.
  const std::size_t keep = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
  std::string head(Big5SafeHead(text, keep));
  head.append(keep - std::min(keep, head.size()), ' ');
  return head + value;
}

std::string DeleteCSVField(const std::string& line, int n) {
  if (n < 1) return line;
  int field = 1;
  bool quoted = false;
  std::size_t start = 0;
  // The step is one Big5 character, so a two-byte character is passed as a whole. Commas count as
  // separators only outside quotes.
  for (std::size_t at = 0; at < line.size(); at += Big5CharSize(line, at)) {
    if (line[at] == '"') quoted = !quoted;  // a doubled quote toggles twice
    if (line[at] != ',' || quoted) continue;
    if (field == n) return line.substr(0, start) + line.substr(at + 1);
    ++field;
    start = at + 1;
  }
  // The last field has no comma after it, so only its text goes and the comma before it stays:
  // "a,b" without field 2 is "a,". A line with fewer fields comes back unchanged.
  return field == n ? line.substr(0, start) : line;
}

std::string NormalizeSignedNumber(const std::string& text) {
  std::string bare;
  for (char c : text)
    if (c != ' ' && c != ',') bare += c;
  bool negative = false;
  // The parentheses come off before the split and the sign is applied after the percent step:
  // "(5%)" becomes 0.05 and then -0.05.
  if (bare.size() >= 2 && bare.front() == '(' && bare.back() == ')') {
    negative = true;
    bare = bare.substr(1, bare.size() - 2);
  }
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(bare, prefix, number, unit, false, false, true);
  if (unit == "%") number /= 100;
  if (negative) number = -number;
  // A zero result can mean a real zero or no number at all. "0.00" contains a 0 digit and gives
  // "0"; "abc" does not and is returned as typed.
  if (number == 0) return text.find('0') != std::string::npos ? "0" : text;
  return GeneralFloatText(number);
}

long long SheetWholeNumber(const std::string& text) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(Trim(text), prefix, number, unit, false, false, true);
  // Fractions are rounded, halves away from zero, so "2.5" gives 3.
  return std::llround(number);
}

bool SheetCellFilled(DataSet& table, const std::string& name) {
  return !Trim(ImportCellText(table, name)).empty();
}

// Does nothing when no row is open, so callers can use it before any cursor move without checking
// the state themselves.
void PostSheetRow(DataSet& table) {
  if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Post();
}

void EditSheetRow(DataSet& table, int row) {
  PostSheetRow(table);
  table.SetRecNo(row);
  table.Edit();
}

void NextSheetRow(DataSet& table) {
  PostSheetRow(table);
  const int row = table.RecNo();
  if (row >= table.RecordCount()) {
    // The new row is posted before it is edited, so it already counts as a record and has a number
    // to return to.
    table.Append();
    table.Post();
    table.Last();
  } else {
    table.SetRecNo(row + 1);
  }
  table.Edit();
}

// A row still being inserted is posted first to get its record number, then opened again so the
// caller can go on writing. In any other state the row number is just read.
int SheetReader::LineRowNumber() {
  if (work_->State() == DataSetState::Insert) {
    work_->Post();
    work_->Edit();
  }
  return work_->RecNo();
}

int SheetReader::EnsureLineRow(BodyRun& run) {
  // A freshly inserted row becomes the line's row. Otherwise the remembered number stands, even if
  // the cursor is on another row at the moment.
  if (work_->State() == DataSetState::Insert || run.LineRow <= 0) run.LineRow = LineRowNumber();
  return run.LineRow;
}

// The first piece goes into the current row and each further one a row lower, into existing rows
// where there are any. The cursor ends on the last piece's row, posted, so the caller has to move
// back itself.
void SheetReader::WriteDownFrom(const std::string& name, const std::vector<std::string>& pieces) {
  for (std::size_t at = 0; at < pieces.size(); ++at) {
    if (at > 0) NextSheetRow(*work_);
    work_->Edit();
    SetImportCell(*work_, name, pieces[at]);
  }
  PostSheetRow(*work_);
}

void SheetReader::CloseHeadingRow(BodyRun& run) {
  if (work_->State() == DataSetState::Edit || work_->State() == DataSetState::Insert) {
    if (!run.ItemField.empty() && !SheetCellFilled(*work_, run.ItemField))
      SetImportCell(*work_, run.ItemField, "B");
    work_->Post();
  }
  // This runs after the "B" was set, and a row holding only a "B" in its first field still counts
  // as empty there, so a heading without text leaves no row behind.
  DeleteRowIfEmpty();
  work_->Append();
  work_->Post();
  work_->Last();
  work_->Edit();
  run.LineRow = work_->RecNo();
}

// The common last step of the rule kinds. A blank value leaves the cell and the pending joins
// alone, but the option test at the end still applies to it.
void SheetReader::WriteRuleValue(BodyRun& run, const SheetRule& rule, std::string value, char kind) {
  const std::string name = SheetFieldName(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  if (!Trim(value).empty()) {
    // The mark of a cell meant to stay blank, converted once.
    static const std::string kBlankCellMark = "[空白]"_b5;
    // The mark passes the blank test above and is cleared only here, so the cell is actually
    // overwritten with nothing instead of being left as it was.
    if (Trim(value) == kBlankCellMark) value.clear();
    for (char& c : value)
      if (c == kCsvCellBreak) c = ' ';
    value = TrimRight(value);
    // A value in this field arms the rules that join to it, so their next value can go to the row
    // marked here.
    for (SheetRule& each : rules_)
      if (each.JoinTarget == rule.Target) each.JoinPending = true;
    // Wrapping needs both a suitable field attribute and a text kind. Quantities and ranges are
    // never broken over rows, even when they are too long.
    const bool wraps = !def.Attribute.empty() &&
                       std::string("ACLTWX").find(def.Attribute[0]) != std::string::npos &&
                       std::string("ABIYZabiyz").find(kind) != std::string::npos;
    if (wraps && def.FieldLength > 0 && static_cast<int>(value.size()) > def.FieldLength) {
      std::vector<std::string> pieces;
      WrapTextBig5(value, def.FieldLength, pieces, true, true, false);
      const int home = LineRowNumber();
      WriteDownFrom(name, pieces);
      EditSheetRow(*work_, home);
    } else if (work_->State() == DataSetState::Edit || work_->State() == DataSetState::Insert) {
      SetImportCell(*work_, name, value);
    }
    const std::string separator = SheetFieldName(settings_.ItemSeparator);
    if (run.Found && settings_.ItemSeparator > 0) {
      MoveFieldToItemRow(*work_, separator, name);
    } else if (settings_.AlignItemTop && name == separator) {
      PostSheetRow(*work_);
      // The finished item's rows are aligned before the new top is recorded, because ItemTopRow
      // still points to that item. The new one then starts on the last row of the table.
      if (run.ItemTopRow != -1) AlignItemRowsToTop(*work_, run.ItemTopRow, false);
      work_->Last();
      run.ItemTopRow = work_->RecNo();
      run.LineRow = run.ItemTopRow;
      work_->Edit();
    }
  }
  if (run.Option == 'B' || run.Option == 'b' || run.Option == 'c') CloseHeadingRow(run);
}

// The kinds call this before WriteRuleValue, since starting an item can move the line to another
// row and the value has to land there. The value "NewItem" starts an item from any field.
void SheetReader::NewItemCheck(BodyRun& run, const SheetRule& rule, const std::string& value) {
  if (Trim(value).empty() || !settings_.SetToItemNo || run.ItemField.empty()) return;
  if (!run.IsStartField(rule.Target) && value != "NewItem") return;
  // A filled item cell means the row was numbered already, so a second start field on the same
  // line does not count the item twice.
  if (!SheetCellFilled(*work_, run.ItemField)) {
    work_->Edit();
    if (std::any_of(run.SideLists.begin(), run.SideLists.end(),
                    [](const SheetSideList& list) { return !list.Entries.empty(); })) {
      // The previous item's collected values go below it; the new item
      // starts on the last row, under them, and the rest of the line follows.
      FlushSideLists(run);
      run.LineRow = work_->RecNo();
    }
    ++run.ItemCounter;
    const Field* item = work_->FindField(run.ItemField);
    SetImportCell(*work_, run.ItemField,
                  SheetRightAligned(std::to_string(run.ItemCounter), item ? item->Size() : 0));
    // An open "@" belongs to the item that ended; left set, it would draw the new item's first
    // quantity into the old rows.
    for (auto& [number, def] : run.Fields) def.Carry = false;
  }
  const std::string itemField = run.ItemField;
  for (SheetRule& each : rules_)
    if (SheetFieldName(each.JoinTarget) == itemField) each.JoinPending = true;
}

bool SheetReader::JoinToMarkedRow(SheetRule& rule, std::string& value, char kind) {
  // Join kind 1 joins every non-blank value; the other kinds only while a join is pending.
  if (rule.JoinTarget <= 0 || Trim(value).empty() || !(rule.JoinKind == 1 || rule.JoinPending)) return false;
  const int home = LineRowNumber();
  PostSheetRow(*work_);
  const std::string marked = SheetFieldName(rule.JoinTarget);
  const std::string name = SheetFieldName(rule.Target);
  bool written = false;
  for (int row = home; row >= 1; --row) {
    work_->SetRecNo(row);
    // The search starts at the line's own row and goes up. Only the nearest marked row is used:
    // the loop ends there even when nothing could be written.
    if (!SheetCellFilled(*work_, marked)) continue;
    const std::string current = Trim(ImportCellText(*work_, name));
    const long long number = SheetWholeNumber(value);
    work_->Edit();
    if (kind == 'A') {
      SetImportCell(*work_, name, current.empty() ? value : current + " " + value);
      written = true;
    } else if (number > 0) {
      const Field* field = work_->FindField(name);
      // S replaces the cell, the other numeric kinds append the end of a range: "3" in the cell
      // and the value "5" give "3-5".
      const std::string text = kind == 'S' ? value : current + "-" + std::to_string(number);
      SetImportCell(*work_, name, SheetRightAligned(text, field ? field->Size() : 0));
      written = true;
    }
    PostSheetRow(*work_);
    break;
  }
  EditSheetRow(*work_, home);
  // The value is emptied once it is stored above, so the caller does not write it a second time in
  // the line's own row.
  if (written) value.clear();
  return written;
}

void SheetReader::FlushSideLists(BodyRun& run) {
  // With nothing collected the table is left untouched. Going on would move the cursor to the last
  // row and away from the row being written.
  if (std::all_of(run.SideLists.begin(), run.SideLists.end(),
                  [](const SheetSideList& list) { return list.Entries.empty(); }))
    return;
  for (SheetSideList& list : run.SideLists) {
    if (list.Entries.empty()) continue;
    int skipped = -1;
    for (const SheetRule& rule : rules_)
      if (SheetFieldName(rule.Target) == list.Field && rule.SkipIndex > 0) {
        skipped = rule.SkipIndex;
        break;
      }
    PostSheetRow(*work_);
    work_->Last();
    int row = work_->RecNo();
    // Climbs from the end to the item's row or to the last filled cell of the field. A filled cell
    // pushes the start one row down; a blank one is used itself, so the first entry can stand
    // beside the item number.
    while (row > 1 && !SheetCellFilled(*work_, run.ItemField) && !SheetCellFilled(*work_, list.Field))
      work_->SetRecNo(--row);
    if (SheetCellFilled(*work_, list.Field)) ++row;
    for (std::size_t at = 0; at < list.Entries.size(); ++at) {
      // SkipIndex counts from 1. The skipped entry does not advance the row, so it leaves no gap.
      if (static_cast<int>(at) + 1 == skipped) continue;
      try {
        if (row > work_->RecordCount()) {
          work_->Append();
        } else {
          work_->SetRecNo(row);
          work_->Edit();
        }
        SetImportCell(*work_, list.Field, list.Entries[at]);
        work_->Post();
      } catch (const std::exception&) {
        // An entry that cannot be stored is cancelled and its row passed over, so the remaining
        // entries are still written.
        work_->Cancel();
      }
      // Keeps a blank row below the last entry: three entries from row 4 fill rows 4 to 6 and add
      // row 7, where the next item starts.
      if (row >= work_->RecordCount()) {
        work_->Append();
        work_->Post();
      }
      ++row;
    }
    list.Entries.clear();
  }
  work_->Last();
  work_->Edit();
}

void SheetReader::DeleteRowIfEmpty() {
  if (!settings_.PassEmptyLine || work_->IsEmpty()) return;
  PostSheetRow(*work_);
  for (int at = 0; at < work_->FieldCount(); ++at) {
    const std::string text = Trim(work_->Fields(at).AsString());
    // A "B" alone in the first field is only the heading mark and does not count as content.
    if (!text.empty() && !(at == 0 && text == "B")) return;
  }
  work_->Delete();
}

void SheetReader::CopyPriorItemFields() {
  if (settings_.CopyPriorFields.empty() || settings_.ItemSeparator <= 0) return;
  const std::string separator = SheetFieldName(settings_.ItemSeparator);
  PostSheetRow(*work_);
  const int home = work_->RecNo();
  // Only a row that starts an item, seen by its filled separator field, receives copies;
  // continuation rows are left alone.
  if (home < 1 || !SheetCellFilled(*work_, separator)) return;
  for (int number : settings_.CopyPriorFields) {
    const std::string name = SheetFieldName(number);
    work_->SetRecNo(home);
    if (work_->FindField(name) == nullptr || SheetCellFilled(*work_, name)) continue;
    // The previous item's values, from its start row down to its last value.
    std::vector<std::string> values;
    for (int row = home - 1; row >= 1; --row) {
      work_->SetRecNo(row);
      const std::string text = ImportCellText(*work_, name);
      // Reading upward, blank rows below the last value are skipped, but blanks between values are
      // kept. Values in the first and third row of the item therefore land in the first and third
      // row of the new one.
      if (!Trim(text).empty() || !values.empty()) values.insert(values.begin(), text);
      if (SheetCellFilled(*work_, separator)) break;
    }
    for (std::size_t at = 0; at < values.size(); ++at) {
      const int row = home + static_cast<int>(at);
      if (row > work_->RecordCount()) {
        work_->Append();
      } else {
        work_->SetRecNo(row);
        work_->Edit();
      }
      SetImportCell(*work_, name, values[at]);
      work_->Post();
    }
  }
  work_->SetRecNo(home);
}

void SheetReader::FinishBodyLine(BodyRun& run) {
  if (settings_.SetToItemNo && !run.ItemField.empty() &&
      std::any_of(rules_.begin(), rules_.end(),
                  [](const SheetRule& rule) { return !rule.Condition.empty(); })) {
    for (const SheetRule& rule : rules_) {
      int tested = 0;
      // Only a condition that is a whole number of 1 or more names a field to test; rules with
      // other conditions are passed over.
      if (rule.Condition.empty() || !ReadDTXInteger(rule.Condition, tested) || tested < 1) continue;
      if (SheetCellFilled(*work_, SheetFieldName(tested)) ||
          SheetCellFilled(*work_, SheetFieldName(rule.Target)) || !run.IsStartField(rule.Target))
        continue;
      // The item number is taken back only when every start field in use is blank, so a line that
      // filled one of them keeps its item.
      if ((run.Start1.empty() || !SheetCellFilled(*work_, run.Start1)) &&
          (run.Start2.empty() || !SheetCellFilled(*work_, run.Start2))) {
        work_->Edit();
        SetImportCell(*work_, run.ItemField, "");
      }
    }
  }
  PostSheetRow(*work_);
  // This follows the step that may clear the item number, so a row left with nothing else is
  // recognised as empty.
  DeleteRowIfEmpty();
  if (settings_.AlignItemTop && run.ItemTopRow != -1) {
    PostSheetRow(*work_);
    AlignItemRowsToTop(*work_, run.ItemTopRow, true);
  }
  CopyPriorItemFields();
}

}  // namespace vyr
