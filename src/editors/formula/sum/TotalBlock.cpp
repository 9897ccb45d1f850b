// The total block at the end of a body table: the sum modes of the fields,
// clearing the old block, writing the rules and total lines, the extra
// lines users add under an amount, the carton units below the block, the
// subtotal rows of a marked block and the reading of total lines back.
#include <algorithm>

#include "common/Global.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldAttributes.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Variant.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The trimmed text has to match the width exactly: with size 4, "----" is a rule and "---" is not.
// A size of zero or less matches nothing, which also keeps a negative size out of the cast.
bool IsRuleOf(const std::string& value, char rule, int size) {
  return size > 0 && Trim(value) == std::string(static_cast<std::size_t>(size), rule);
}

// A rule line of any width: nothing but the rule character.
bool IsRuleLineOf(const std::string& value, char rule) {
  const std::string text = Trim(value);
  return !text.empty() && text.find_first_not_of(rule) == std::string::npos;
}

// A line a user typed under the total of an "E" field: "+50", "-20" (a
// rule of "-" is none).
bool IsExtraLine(const std::string& value) {
  // Blanks before the sign are skipped. A lone "-" counts as an extra line, while "--" does not,
  // because the second character decides.
  const std::string text = TrimLeft(value);
  return (!text.empty() && text[0] == '+') ||
         (!text.empty() && text[0] == '-' && (text.size() < 2 || text[1] != '-'));
}

// Restores a flag of the program or the editor when the scope ends, however
// it ends.
class FlagScope {
 public:
  // old_ is read in the initializer list, before the body overwrites the flag. The scope holds a
  // reference, so the flag has to outlive it; copying is deleted because a second destructor would
  // restore the flag again.
  FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

SumTotals::SumTotals(BodyEditor& editor) : editor_(editor) {}

// Fills one mode letter per field, indexed like the fields of the table. 'X' means the field is
// not summed, and it stays for the row mark field and for names without a positive body field
// number. Loading again also drops what RestrictSumModes and ExcludeFromSum changed.
void SumTotals::LoadSumModes() {
  DataSet& body = editor_.DataTable();
  const int fields = body.FieldCount();
  DefinedSumModes.assign(static_cast<std::size_t>(fields), 'X');
  const std::string amountField = Global.Roles.BodyField("IV04");
  const std::string& bodyType = editor_.CurBodyType();
  const bool itemLike = bodyType == "I" || bodyType == "X" || bodyType == "T";
  for (int f = 0; f < fields; ++f) {
    const std::string name = body.Fields(f).FieldName();
    if (name == editor_.RowMarkField() || BodyFieldNumber(name) <= 0) continue;
    const std::string mode = Trim(editor_.LoadFieldAttributes(name).SumMode);
    char letter = mode.empty() ? 'X' : mode[0];
    // A letter outside this list would reach the default branch of TotalLineText and be summed, so
    // it is turned into 'X'.
    if (std::string("XAEPBbCD").find(letter) == std::string::npos) letter = 'X';
    // Only 'E' fields keep lines typed under the total. The amount field gets that mode on these
    // three body types, and only if it was defined as 'A'.
    if (itemLike && letter == 'A' && name == amountField) letter = 'E';
    DefinedSumModes[static_cast<std::size_t>(f)] = letter;
  }
  SumModes = DefinedSumModes;
  // -1 stands for "no extra lines"; PrepareTotalBlock replaces it with the row of the last one it
  // meets.
  ExtraLinesEnd.assign(static_cast<std::size_t>(fields), -1);
}

// Starts from DefinedSumModes, so a field switched off by an earlier call comes back when it is
// named here. Fields not named become 'X'. Before LoadSumModes has run there are no modes and the
// call does nothing.
void SumTotals::RestrictSumModes(const std::vector<std::string>& fieldNames) {
  DataSet& body = editor_.DataTable();
  for (std::size_t f = 0; f < SumModes.size(); ++f) {
    const std::string name = body.Fields(static_cast<int>(f)).FieldName();
    const bool chosen = std::find(fieldNames.begin(), fieldNames.end(), name) != fieldNames.end();
    SumModes[f] = chosen ? DefinedSumModes[f] : 'X';
  }
}

// Works on the current modes, unlike RestrictSumModes, so repeated calls add up. Call it after
// RestrictSumModes; the other way round, a field named in both lists would be summed again.
void SumTotals::ExcludeFromSum(const std::vector<std::string>& fieldNames) {
  DataSet& body = editor_.DataTable();
  for (std::size_t f = 0; f < SumModes.size(); ++f)
    if (std::find(fieldNames.begin(), fieldNames.end(), body.Fields(static_cast<int>(f)).FieldName()) !=
        fieldNames.end())
      SumModes[f] = 'X';
}

bool SumTotals::HasItemData() {
  DataSet& body = editor_.DataTable();
  const Field* mark = body.FindField(editor_.RowMarkField());
  const int markIndex = mark != nullptr ? mark->Index() : -1;
  for (int row = 0; row < body.RecordCount(); ++row) {
    const std::string rowMark = markIndex >= 0 ? Trim(body.FieldTextAt(row, markIndex)) : std::string();
    // Rows with these marks do not count as items, whatever text they hold. In a table without a
    // row mark field the mark is empty and each row is examined.
    if (rowMark == "B" || rowMark == "T" || rowMark == "S") continue;
    for (int f = 0; f < body.FieldCount(); ++f)
      if (f != markIndex && !Trim(body.FieldTextAt(row, f)).empty()) return true;
  }
  return false;
}

// Works from the bottom up and stops at the first row with text, so blank rows between items stay.
// The row mark is ignored: a row holding nothing but "T" counts as blank and goes.
void SumTotals::DeleteTrailingBlankRows() {
  DataSet& body = editor_.DataTable();
  const Field* mark = body.FindField(editor_.RowMarkField());
  const int markIndex = mark != nullptr ? mark->Index() : -1;
  // Record numbers start at 1 while FieldTextAt counts from 0, hence row - 1 for reading and row
  // for SetRecNo.
  for (int row = body.RecordCount(); row >= 1; --row) {
    bool blank = true;
    for (int f = 0; f < body.FieldCount() && blank; ++f)
      blank = f == markIndex || Trim(body.FieldTextAt(row - 1, f)).empty();
    if (!blank) break;
    body.SetRecNo(row);
    body.Delete();
  }
}

// Returns the 1-based row of the first rule in a row marked "T", or 0 if there is none or the
// table has no row mark field. It looks at DefinedSumModes, so the block is also found when its
// fields are switched off in SumModes for the current pass.
int SumTotals::FirstTotalRuleRow() {
  DataSet& body = editor_.DataTable();
  if (static_cast<int>(DefinedSumModes.size()) < body.FieldCount()) LoadSumModes();
  const Field* markField = body.FindField(editor_.RowMarkField());
  if (markField == nullptr) return 0;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (Trim(body.FieldTextAt(row - 1, markField->Index())) != "T") continue;
    for (int f = 0; f < body.FieldCount(); ++f)
      if (DefinedSumModes[static_cast<std::size_t>(f)] != 'X' &&
          IsRuleOf(body.FieldTextAt(row - 1, f), '-', body.Fields(f).Size()))
        return row;
  }
  return 0;
}

// Expects a 1-based row and loaded DefinedSumModes; FirstTotalRuleRow loads them before
// MoveItemsAboveTotalBlock gets here. A single extra line in an 'E' field makes the whole row part
// of the block, even if other fields hold data.
bool SumTotals::IsItemRowAfterTotals(int row) {
  DataSet& body = editor_.DataTable();
  const Field* markField = body.FindField(editor_.RowMarkField());
  const int markIndex = markField != nullptr ? markField->Index() : -1;
  const std::string mark = markIndex >= 0 ? Trim(body.FieldTextAt(row - 1, markIndex)) : std::string();
  if (mark == "T" || mark == "S") return false;
  bool data = false;
  for (int f = 0; f < body.FieldCount(); ++f) {
    if (f == markIndex) continue;
    const std::string value = body.FieldTextAt(row - 1, f);
    // A fee line typed under the invoice total belongs to the block.
    if (DefinedSumModes[static_cast<std::size_t>(f)] == 'E' && IsExtraLine(value)) return false;
    data = data || !Trim(value).empty();
  }
  return data;
}

// Returns the number of rows moved. With the rule in row 6 and items in rows 9 and 11, the copies
// go in as rows 6 and 7, which pushes the originals to 11 and 13, where they are deleted.
int SumTotals::MoveItemsAboveTotalBlock() {
  DataSet& body = editor_.DataTable();
  const int ruleRow = FirstTotalRuleRow();
  if (ruleRow == 0) return 0;
  std::vector<int> itemRows;
  for (int row = ruleRow + 1; row <= body.RecordCount(); ++row)
    if (IsItemRowAfterTotals(row)) itemRows.push_back(row);
  if (itemRows.empty()) return 0;
  // Copies go in above the block first, the rows below it go after: a
  // failure undoes the batch and leaves every row where it was.
  BatchUpdate batch(editor_);
  // All values are read before the first insert, because each insert shifts the rows that itemRows
  // points at.
  std::vector<std::vector<Variant>> rows;
  for (const int row : itemRows) {
    body.SetRecNo(row);
    std::vector<Variant>& values = rows.emplace_back();
    for (int f = 0; f < body.FieldCount(); ++f) values.push_back(body.Fields(f).Value());
  }
  const int moved = static_cast<int>(rows.size());
  for (int i = 0; i < moved; ++i) {
    body.SetRecNo(ruleRow + i);
    body.Insert();
    for (int f = 0; f < body.FieldCount(); ++f)
      body.Fields(f).SetValue(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]);
    body.Post();
  }
  // Deleting from the bottom up keeps the remaining row numbers valid; removing the upper row
  // first would shift the lower one.
  for (int i = moved - 1; i >= 0; --i) {
    body.SetRecNo(itemRows[static_cast<std::size_t>(i)] + moved);
    body.Delete();
  }
  return moved;
}

// Makes room for a new block: stray items go above the old one, its summed fields are emptied and
// the users' extra lines are kept. Returns the last item row, or -1 when the table has no rows
// left.
int SumTotals::PrepareTotalBlock() {
  DataSet& body = editor_.DataTable();
  if (static_cast<int>(SumModes.size()) < body.FieldCount()) LoadSumModes();
  if (body.IsEmpty()) return -1;
  MoveItemsAboveTotalBlock();
  DeleteTrailingBlankRows();
  const int count = body.RecordCount();
  if (count == 0) return -1;
  const Field* markField = body.FindField(editor_.RowMarkField());
  const int markIndex = markField != nullptr ? markField->Index() : -1;
  // Only the last 101 rows are searched for the old block: with 250 rows the search starts at row
  // 150, with 101 or fewer at row 1.
  const int start = count >= 101 ? count - 100 : 1;
  // Without an old block this value stays, and the clearing loop below has no rows to visit.
  int lastItem = count;
  for (int row = start; row <= count; ++row) {
    if (markIndex < 0 || Trim(body.FieldTextAt(row - 1, markIndex)) != "T") continue;
    bool rule = false;
    for (int f = 0; f < body.FieldCount() && !rule; ++f)
      rule = SumModes[static_cast<std::size_t>(f)] != 'X' &&
             IsRuleOf(body.FieldTextAt(row - 1, f), '-', body.Fields(f).Size());
    if (!rule) continue;
    if (row == start) return count;
    lastItem = row - 1;
    break;
  }
  std::fill(ExtraLinesEnd.begin(), ExtraLinesEnd.end(), -1);
  // The rows are emptied, not deleted, so that extra lines keep their place and NextRow can reuse
  // the rows. Fields with mode 'X' keep their text.
  for (int row = lastItem + 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    body.Edit();
    for (int f = 0; f < body.FieldCount(); ++f) {
      const char mode = SumModes[static_cast<std::size_t>(f)];
      if (mode == 'X') continue;
      Field& field = body.Fields(f);
      const std::string value = field.AsString();
      if (mode == 'E' && IsExtraLine(value)) {
        // Rows are visited in ascending order, so the last extra line wins.
        ExtraLinesEnd[static_cast<std::size_t>(f)] = row;
        continue;
      }
      if (!value.empty()) field.Clear();
    }
    if (markField != nullptr) body.FieldByName(editor_.RowMarkField()).SetAsString("T");
    PostSumRow(body);
  }
  // Rows that now hold only their "T" mark disappear from the end; those above a kept extra line
  // remain.
  DeleteTrailingBlankRows();
  LastItemRow = lastItem;
  return lastItem;
}

void SumTotals::ClearUnitSlots() {
  for (FieldSum& sum : Sums)
    for (FieldSumSlot& slot : sum.Slots) slot.Unit.clear();
}

// Opens the row after writeRow_ for writing. A total reuses the emptied rows of the old block,
// while a subtotal inserts a row so that the items below are pushed down and not overwritten. Both
// append at the end of the table. MarkAndPost has to follow, as it posts the row and moves
// writeRow_ on.
void SumTotals::NextRow(bool total) {
  DataSet& body = editor_.DataTable();
  PostSumRow(body);
  const int next = writeRow_ + 1;
  if (next > body.RecordCount()) {
    body.Append();
  } else if (total) {
    body.SetRecNo(next);
    body.Edit();
  } else {
    body.SetRecNo(next);
    body.Insert();
    editor_.ShiftBlockOnInsert(next);
  }
}

void SumTotals::MarkAndPost(bool total) {
  DataSet& body = editor_.DataTable();
  if (Field* mark = body.FindField(editor_.RowMarkField())) mark->SetAsString(total ? "T" : "S");
  PostSumRow(body);
  writeRow_ = body.RecNo();
}

// Builds the text of line k, counted from 0, in field f. An empty result means the cell is left
// alone: that happens for sums of zero or less unless the attribute is "r".
std::string SumTotals::TotalLineText(int f, int k) {
  DataSet& body = editor_.DataTable();
  const std::string name = body.Fields(f).FieldName();
  const TCellParam& attr = editor_.LoadFieldAttributes(name);
  FieldSum& sum = Sums[static_cast<std::size_t>(f)];
  const char mode = SumModes[static_cast<std::size_t>(f)];
  const int slotIndex = mode == 'b' ? k + 1 : k;
  // This is a copy, so the change of unit below does not reach the stored sums.
  FieldSumSlot slot = sum.Slot(slotIndex);
  if (!(slot.Value > 0 || attr.Attribute == "r")) return {};
  if (editor_.PluralUnits && editor_.ComplexTable != nullptr && slot.Value <= 1 && !slot.Unit.empty())
    slot.Unit = editor_.PluralUnit(slot.Unit, true);
  const int width = attr.FieldLength > 0 ? attr.FieldLength : body.Fields(f).Size();
  switch (mode) {
    case 'B': {
      std::string unit;
      // The unit shown depends on how many carton units were met: none takes the default unit or
      // "CTNS", one takes its own name, and several share "P'KGS", with the single units listed
      // later by WriteCartonUnitLines.
      if (sum.CartonUnitCount == 0)
        unit = attr.DefaultUnit.empty() ? "CTNS" : attr.DefaultUnit;
      else if (sum.CartonUnitCount == 1)
        unit = sum.Slot(1).Unit;
      else
        unit = "P'KGS";
      return RightAlignNumberText(MoneyText(0, sum.ValueAt(0)) + unit, width);
    }
    case 'D':
      // The sum is multiplied by a number from the entry header: a slot of 3 and a header number
      // of 40 give 120, followed by a foot mark.
      return RightAlignNumberText(MoneyText(0, slot.Value * HeaderNumber(editor_.EntryTable, "EY20")) + "'",
                                  width);
    case 'P': {
      std::string text = editor_.FormatFieldText(FloatToPlainText(slot.Value) + slot.Unit, name);
      // From the second line on, the amount is shown as an addition to the line above, with a "+"
      // in front and pushed to the right edge of the field.
      if (k > 0) text = PadLeftSpaces("+" + Trim(text), body.Fields(f).Size());
      return text;
    }
    default: return editor_.FormatFieldText(FloatToPlainText(slot.Value) + slot.Unit, name);
  }
}

// Writes below the current record, so the caller must first stand on the last summed row. If that
// is row 5 and a field has two slots, its rule goes to row 6, the amounts to 7 and 8 and the
// closing rule to 9. A field with one slot closes in row 8 already.
void SumTotals::WriteTotalLines(bool total) {
  DataSet& body = editor_.DataTable();
  const int fields = body.FieldCount();
  const auto slotCount = [this](int f) {
    const FieldSum& sum = Sums[static_cast<std::size_t>(f)];
    return SumModes[static_cast<std::size_t>(f)] == 'b' ? sum.CartonUnitCount : sum.Count;
  };
  writeRow_ = body.IsEmpty() ? 0 : body.RecNo();
  NextRow(total);
  int most = 0;
  for (int f = 0; f < fields; ++f) {
    // The size check has to come first, since slotCount indexes Sums.
    if (static_cast<std::size_t>(f) >= Sums.size() || slotCount(f) <= 0 || SumModes[f] == 'X') continue;
    body.Fields(f).SetAsString(std::string(static_cast<std::size_t>(body.Fields(f).Size()), '-'));
    most = std::max(most, slotCount(f));
  }
  MarkAndPost(total);
  if (total) TotalBlockRow = body.RecNo();
  // The loop runs one step past the longest field to leave a row for its closing rule.
  for (int k = 0; k <= most; ++k) {
    NextRow(total);
    for (int f = 0; f < fields; ++f) {
      if (static_cast<std::size_t>(f) >= Sums.size() || SumModes[f] == 'X') continue;
      const int slots = slotCount(f);
      if (slots > k) {
        const std::string text = TotalLineText(f, k);
        // A total closes with 'v' and a subtotal with '-'; ReadTotalLinesOf finds the block by the
        // 'v'. A field with extra lines gets no closing rule here, because WriteExtraTotals puts
        // one under its own result.
        if (!text.empty()) editor_.SetFieldText(body.Fields(f).FieldName(), text);
      } else if (slots == k && slots > 0 && !(total && ExtraLinesEnd[static_cast<std::size_t>(f)] >= 0)) {
        body.Fields(f).SetAsString(
            std::string(static_cast<std::size_t>(body.Fields(f).Size()), total ? 'v' : '-'));
      }
    }
    MarkAndPost(total);
  }
  if (!total) return;
  WriteExtraTotals();
  WriteCartonUnitLines();
}

// Adds the extra lines to the total just written above them. With the last item in row 5, the rule
// in 6, 1000 in 7, "+50" in 8 and "-20" in 9, it writes a rule in row 10, 1030 in 11 and the 'v'
// rule in 12.
void SumTotals::WriteExtraTotals() {
  DataSet& body = editor_.DataTable();
  for (int f = 0; f < body.FieldCount(); ++f) {
    const int end = ExtraLinesEnd[static_cast<std::size_t>(f)];
    if (end < 0) continue;
    const std::string name = body.Fields(f).FieldName();
    double total = 0;
    // LastItemRow + 1 is the rule, so the reading starts at the total line itself.
    for (int row = LastItemRow + 2; row <= std::min(end, body.RecordCount()); ++row) {
      std::string text = TrimLeft(body.FieldTextAt(row - 1, f));
      bool minus = false;
      if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        minus = text[0] == '-';
        // The sign is blanked out so that the split sees a plain number; it is applied again when
        // the number is added.
        text[0] = ' ';
      }
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase);
      if (number > 0) total += minus ? -number : number;
    }
    const int width = std::max(editor_.LoadFieldAttributes(name).FieldLength, 1);
    const std::string lines[] = {std::string(static_cast<std::size_t>(width), '-'),
                                 editor_.FormatFieldText(FloatToPlainText(total), name),
                                 std::string(static_cast<std::size_t>(width), 'v')};
    for (int i = 0; i < 3; ++i) {
      const int row = end + 1 + i;
      if (row > body.RecordCount()) {
        body.Append();
      } else {
        body.SetRecNo(row);
        body.Edit();
      }
      editor_.SetFieldText(name, lines[i]);
      MarkAndPost(true);
    }
  }
}

// Lists the amount of each carton unit below the block when a 'B' field has more than one. A
// single unit already stands in the total line.
void SumTotals::WriteCartonUnitLines() {
  DataSet& body = editor_.DataTable();
  int most = 0;
  for (int f = 0; f < body.FieldCount(); ++f)
    if (SumModes[static_cast<std::size_t>(f)] == 'B')
      most = std::max(most, Sums[static_cast<std::size_t>(f)].CartonUnitCount);
  if (most <= 1) return;
  for (int f = 0; f < body.FieldCount(); ++f) {
    if (SumModes[static_cast<std::size_t>(f)] != 'B') continue;
    FieldSum& sum = Sums[static_cast<std::size_t>(f)];
    for (int low = 1; low <= sum.CartonUnitCount; ++low)
      for (int high = low + 1; high <= sum.CartonUnitCount; ++high)
        if (!sum.Slot(high).Unit.empty() && sum.Slot(high).Unit == sum.Slot(low).Unit) {
          // Slots with the same unit are folded into the first: 10 CTNS, 2 PALLETS and 5 CTNS
          // become 15 CTNS and 2 PALLETS. CartonUnitCount is not lowered, so the writing loop
          // below skips slots whose value is 0.
          sum.Slot(low).Value += sum.Slot(high).Value;
          sum.Slot(high) = FieldSumSlot{};
        }
  }
  for (int k = 1; k <= most; ++k) {
    for (int f = 0; f < body.FieldCount(); ++f) {
      if (SumModes[static_cast<std::size_t>(f)] != 'B') continue;
      FieldSum& sum = Sums[static_cast<std::size_t>(f)];
      if (k > sum.CartonUnitCount || sum.Slot(k).Value == 0) continue;
      // Leaves room for the rule, one total line and the closing rule: with TotalBlockRow 6, unit
      // 1 goes to row 9.
      const int row = TotalBlockRow + k + 2;
      // Each appended row is marked and posted at once, so the row becomes part of the block even
      // if it stays empty.
      while (body.RecordCount() < row) {
        body.Append();
        MarkAndPost(true);
      }
      body.SetRecNo(row);
      body.Edit();
      const std::string name = body.Fields(f).FieldName();
      const int width = std::max(editor_.LoadFieldAttributes(name).FieldLength, body.Fields(f).Size());
      editor_.SetFieldText(name,
                           RightAlignNumberText(MoneyText(0, sum.Slot(k).Value) + sum.Slot(k).Unit, width));
      MarkAndPost(true);
    }
  }
}

// Rebuilds the total block of the whole table. The modes come first, as PrepareTotalBlock needs
// them to tell old totals from other text, and the old totals are cleared before the columns are
// summed.
void SumTotals::QuickSumTotal() {
  if (!HasItemData()) return;
  DataSet& body = editor_.DataTable();
  FlagScope inside(Global.SumPassRunning, true);
  FlagScope unitFromAbove(editor_.InheritUnit, false);
  BatchUpdate batch(editor_);
  LoadSumModes();
  PrepareTotalBlock();
  if (ColumnSums(1, body.RecordCount(), false)) {
    body.SetRecNo(LastItemRow);
    WriteTotalLines(true);
  }
  editor_.ShowProgress(0, 0);
}

// Writes subtotal rows under the marked block after dealing with the old ones below it. Does
// nothing for read-only data or without a valid block.
void SumTotals::SubTotalBlock() {
  BodyEditor& editor = editor_;
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || editor.BlockStart < 1 || editor.BlockEnd < editor.BlockStart) return;
  PostSumRow(body);
  FlagScope inside(Global.SumPassRunning, true);
  // The loop below starts at the row after the block, so one is added if the block reaches the end
  // of the table.
  if (editor.BlockEnd >= body.RecordCount()) {
    body.Append();
    PostSumRow(body);
  }
  BatchUpdate batch(editor);
  FlagScope unitFromAbove(editor.InheritUnit, false);
  const std::string markField = editor.RowMarkField();
  bool passedEmpty = false, lastWasSubtotal = false;
  // Removes the "S" rows directly under the block and stops at the next unmarked row. If unmarked
  // rows come first, it goes on to the next run of "S" rows and empties those. Any other mark,
  // such as "T", ends the search.
  for (int row = editor.BlockEnd + 1; row <= body.RecordCount();) {
    body.SetRecNo(row);
    const std::string mark = GetInheritedFieldValue(body, markField);
    if (mark == "S") {
      lastWasSubtotal = true;
      if (!passedEmpty) {
        // The next row slides into this number, so row is not advanced: with "S" in rows 6 and 7,
        // both are deleted as row 6.
        body.Delete();
        continue;
      }
      body.Edit();
      for (int f = 0; f < body.FieldCount(); ++f) body.Fields(f).Clear();
      // Clearing also removed the row mark; this puts the "S" back so that the row is still known
      // as a subtotal row.
      MarkAndPost(false);
      ++row;
    } else if (mark.empty()) {
      passedEmpty = true;
      ++row;
      if (lastWasSubtotal) break;
    } else {
      break;
    }
  }
  LoadSumModes();
  if (ColumnSums(editor.BlockStart, editor.BlockEnd, true)) {
    // Taken before the lines are written, because each insert calls ShiftBlockOnInsert on the
    // editor. The cursor ends on this row, the first one below the summed block.
    const int after = editor.BlockEnd + 1;
    body.SetRecNo(editor.BlockEnd);
    WriteTotalLines(false);
    body.SetRecNo(std::min(after, body.RecordCount()));
  }
  editor.ShowProgress(0, 0);
  ClearUnitSlots();
}

// Searches upwards for the lowest 'v' rule and collects the lines between it and the next '-' rule
// above, returned from top to bottom. For a field with extra lines that is only the final result,
// as its own '-' rule stands right above it. An unknown field or a missing rule gives an empty
// list.
std::vector<std::string> ReadTotalLinesOf(DataSet& body, const std::string& fieldName) {
  const Field* field = fieldName.empty() ? nullptr : body.FindField(fieldName);
  if (field == nullptr) return {};
  const int f = field->Index();
  int row = body.RecordCount();
  while (row >= 1 && !IsRuleLineOf(body.FieldTextAt(row - 1, f), 'v')) --row;
  std::vector<std::string> lines;
  for (--row; row >= 1; --row) {
    const std::string value = body.FieldTextAt(row - 1, f);
    if (IsRuleLineOf(value, '-')) break;
    lines.insert(lines.begin(), value);
  }
  // The top was reached without a '-' rule, so the lines collected are not a total block and are
  // dropped.
  if (row < 1) return {};
  return lines;
}

std::vector<std::string> SumTotals::ReadTotalLinesOf(const std::string& fieldName) {
  // The qualifier is needed: inside the class the plain name finds this method and not the free
  // function.
  return vyr::ReadTotalLinesOf(editor_.DataTable(), fieldName);
}

// Adds the numbers of all lines whatever their units, so "10PCS" and "5SETS" give 15. Without a
// total block the result is 0.
double SumTotals::SumTotalLinesOf(const std::string& fieldName) {
  double total = 0;
  for (const std::string& line : ReadTotalLinesOf(fieldName)) {
    std::string prefix, unit;
    double number = 0;
    SplitNumberTextEx(line, prefix, number, unit, false, Global.UseDOZ, true);
    total += number;
  }
  return total;
}

}  // namespace vyr
