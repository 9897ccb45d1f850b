/*
 * Copies rows between the Item and Packing tables of one work folder, column by column along
 * source and target pairs. PrepareMap turns the field definitions into those pairs once per
 * direction; the transfers then open both tables, turn the chosen rows into ranges and hand them
 * to TransferRange, which makes the target rows. SumToItem sends only its first range that way and
 * gives the others to AddIntoRow, which adds their numbers into the first row made. The insert
 * position and the first row made are passed by reference, so that successive ranges follow one
 * another.
 */
#include "editors/bodytools/AdvanceIPTransfer.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Pairs beyond this many are left out of the map without a message.
constexpr std::size_t kMaxAdvanceTransferPairs = 301;

// One field definition held in memory; a TransferNo or Transfer2ndNo of 0 means no such target.
struct AdvanceTransferDef {
  std::string Type, FieldName;
  int FieldNo = 0, TransferNo = 0, Transfer2ndNo = 0;
};

// A missing column and a null value both read as 0.
int AdvanceTransferInt(DataSet& set, const char* name) {
  Field* field = set.FindField(name);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

// The table is read into a list because AdvanceTargetLabel searches the definitions while
// PrepareMap is still walking them, which a single cursor could not serve.
std::vector<AdvanceTransferDef> ReadAdvanceTransferDefs(DataSet& defs) {
  std::vector<AdvanceTransferDef> rows;
  for (defs.First(); !defs.Eof(); defs.Next())
    rows.push_back({Trim(defs.FieldByName("Type").AsString()), Trim(defs.FieldByName("FieldName").AsString()),
                    AdvanceTransferInt(defs, "FieldNo"), AdvanceTransferInt(defs, "TransferNo"),
                    AdvanceTransferInt(defs, "Transfer2ndNo")});
  return rows;
}

// "[欄位 n 名稱]", the number alone when the target has no definition.
std::string AdvanceTargetLabel(const std::vector<AdvanceTransferDef>& defs, const std::string& type, int no) {
  std::string label = std::to_string(no);
  for (const AdvanceTransferDef& def : defs)
    if (def.Type == type && def.FieldNo == no) {
      label += " " + def.FieldName;
      break;
    }
  return "[欄位 "_b5 + label + "]";
}

// "F12" gives 12; a column of one character or without a number after the first gives 0.
int TransferFieldNumber(const std::string& column) {
  return column.size() > 1 ? TextToIntDef(std::string_view(column).substr(1), 0) : 0;
}

// On success the cursor stays on the definition found, and the caller reads its columns from
// there.
bool LocateTransferFileDef(DataSet* defs, const std::string& type, const std::string& column) {
  return defs != nullptr && defs->Active() &&
         defs->Locate("Type;FieldNo",
                      {Variant(type), Variant(static_cast<std::int64_t>(TransferFieldNumber(column)))});
}

// A column the table lacks reads as empty, so its pair transfers nothing.
std::string TransferCellText(DataSet& set, const std::string& column) {
  Field* field = set.FindField(column);
  return field == nullptr ? std::string() : field->AsString();
}

// The row must already be in edit or insert state; a column the table lacks is passed over.
void SetTransferCell(DataSet& set, const std::string& column, const std::string& text) {
  if (Field* field = set.FindField(column)) field->SetAsString(text);
}

// Edits and posts the current source row by itself; a table without an FA column is left alone.
void MarkTransferredRow(DataSet& source) {
  Field* mark = source.FindField("FA");
  if (mark == nullptr) return;
  source.Edit();
  mark->SetAsBoolean(true);
  source.Post();
}

std::string TransferBodyTable(const std::string& type) { return type == "P" ? "Packing" : "Item"; }

// The text of a numeric source: "#" becomes a blank; "@" takes the same
// column of the next row, whose own turn then gives nothing.
std::string PairSourceText(DataSet& source, AdvanceTransferPair& pair) {
  std::string text = TransferCellText(source, pair.Source);
  // Only numeric sources give "#" and "@" a meaning; other texts keep both characters.
  if (!pair.Numeric) return text;
  // This row's value was already used by the row before, so it is dropped once. With "@" in one
  // row and "5" in the next, the first gives "5" and the second nothing.
  if (pair.TookNextRow) {
    pair.TookNextRow = false;
    return {};
  }
  // The last row has no next row to read, so an "@" there stays in the text.
  if (text.find('@') != std::string::npos && source.RecNo() < source.RecordCount()) {
    const int row = source.RecNo();
    source.SetRecNo(row + 1);
    text = TransferCellText(source, pair.Source);
    // The cursor must return, or the pairs still to come would read the wrong row.
    source.SetRecNo(row);
    pair.TookNextRow = true;
  }
  std::replace(text.begin(), text.end(), '#', ' ');
  return text;
}

std::string ConvertForTarget(const std::string& text, const AdvanceTransferPair& pair,
                             const AdvanceTransferMap& map, DataSet& target) {
  const TransferTargetDef& def = pair.TargetDef;
  int length = def.FieldLength;
  // Without a defined length the target column's own width limits the text.
  if (length <= 0)
    if (Field* field = target.FindField(pair.Target)) length = field->Size();
  std::string result;
  ConvertValueForFieldType(text, def.Attribute, def.UnitPosition, pair.Target, map.TargetItemNo, length,
                           def.UnitLength, def.Decimal, false, result);
  return result;
}

}  // namespace

AdvanceIPTransfer::AdvanceIPTransfer(std::string workFolder, DataSet& fieldDefs, DataSet* fileFieldDefs)
    : folder_(std::move(workFolder)), fieldDefs_(fieldDefs), fileFieldDefs_(fileFieldDefs) {}

// Before the first PrepareMap of a direction its map holds no pairs and no item-number columns.
const AdvanceTransferMap& AdvanceIPTransfer::Map(const std::string& sourceType) const {
  return sourceType == "I" ? toPacking_ : toItem_;
}

// Built is set only at the very end, so a cancelled question makes the next call start again and
// ask again. The first pass collects the pairs, the second adds the types and lengths from the
// data file's definitions.
bool AdvanceIPTransfer::PrepareMap(const std::string& sourceType) {
  AdvanceTransferMap& map = sourceType == "I" ? toPacking_ : toItem_;
  if (map.Built) return true;
  const bool toPacking = sourceType == "I";
  const std::string targetType = toPacking ? "P" : "I";
  // Drops the pairs a cancelled run may have left behind.
  map = AdvanceTransferMap();
  map.TargetType = targetType;
  map.SourceItemNo = Global.Roles.BodyField(toPacking ? "IV00" : "PK00");
  map.TargetItemNo = Global.Roles.BodyField(toPacking ? "PK00" : "IV00");

  const std::vector<AdvanceTransferDef> defs = ReadAdvanceTransferDefs(fieldDefs_);
  bool asked = false;
  // A local copy carries the answer from one dialog to the next; the member changes only once no
  // question was cancelled.
  bool perCarton = PerCarton;
  for (const AdvanceTransferDef& def : defs) {
    if (def.Type != sourceType) continue;
    int first = def.TransferNo, second = def.Transfer2ndNo;
    if (first != 0 && second != 0) {
      TransferSelectionDialog dialog;
      dialog.FromText = "從 ["_b5 + def.FieldName + "] 傳至"_b5;
      dialog.Target1Text = AdvanceTargetLabel(defs, targetType, first);
      dialog.Target2Text = AdvanceTargetLabel(defs, targetType, second);
      dialog.CartonPartEnabled = toPacking;
      dialog.PerCarton = perCarton;
      if (ShowTransferSelectionDialog(dialog) != kDialogOK) return false;
      asked = true;
      if (toPacking) perCarton = dialog.PerCarton;
      if (!dialog.Target1) first = 0;
      if (!dialog.Target2) second = 0;
    }
    // Field 5 with the targets 7 and 9 gives the pairs F5 to F7 and F5 to F9; a target not chosen
    // in the dialog is 0 here and gives none.
    for (int target : {first, second}) {
      if (target == 0 || map.Pairs.size() >= kMaxAdvanceTransferPairs) continue;
      AdvanceTransferPair pair;
      pair.Source = "F" + std::to_string(def.FieldNo);
      pair.Target = "F" + std::to_string(target);
      map.Pairs.push_back(pair);
    }
  }
  // The per-carton choice is still needed when no field had two targets, so the dialog is shown
  // for that part alone.
  if (toPacking && !asked) {
    TransferSelectionDialog dialog;
    dialog.FieldPartEnabled = false;
    dialog.PerCarton = perCarton;
    if (ShowTransferSelectionDialog(dialog) != kDialogOK) return false;
    perCarton = dialog.PerCarton;
  }
  if (toPacking) PerCarton = perCarton;

  for (AdvanceTransferPair& pair : map.Pairs) {
    if (pair.Target == map.TargetItemNo) map.TargetsItemNo = true;
    // Numeric has to be read before the target is looked up, because the second lookup moves the
    // same cursor.
    if (LocateTransferFileDef(fileFieldDefs_, sourceType, pair.Source))
      pair.Numeric = Trim(fileFieldDefs_->FieldByName("Attribute").AsString()) == "R";
    if (!LocateTransferFileDef(fileFieldDefs_, targetType, pair.Target)) continue;
    DataSet& d = *fileFieldDefs_;
    pair.TargetDef.Attribute = Trim(d.FieldByName("Attribute").AsString());
    pair.TargetDef.UnitPosition = Trim(d.FieldByName("UnitPosition").AsString());
    pair.TargetDef.UnitLength = AdvanceTransferInt(d, "UnitLength");
    pair.TargetDef.FieldLength = AdvanceTransferInt(d, "FieldLength");
    pair.TargetDef.Decimal = AdvanceTransferInt(d, "Decimal");
    pair.TargetDef.DefaultUnit = Trim(d.FieldByName("DefaultUnit").AsString());
  }
  map.Built = true;
  return true;
}

// Turns row numbers into ranges that reach downwards from each chosen row, moving the source
// cursor on the way. With item numbers on rows 3 and 6, choosing 3 and 5 gives the one range 3 to
// 5. Numbers outside the table are passed over.
std::vector<AdvanceIPTransfer::Range> AdvanceIPTransfer::SelectedRanges(DataSet& source,
                                                                        const std::string& sourceType,
                                                                        std::vector<int> rows,
                                                                        bool wholeItem) const {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const std::string itemNo = Map(sourceType).SourceItemNo;
  const std::string quantity = Global.Roles.BodyField("PK03");
  const int count = source.RecordCount();
  std::vector<Range> ranges;
  for (int row : rows) {
    if (row < 1 || row > count) continue;
    if (!wholeItem) {
      ranges.push_back({row, row});
      continue;
    }
    // The row already lies in the range before it; this test relies on the sorted order.
    if (!ranges.empty() && row <= ranges.back().Last) continue;
    int last = row;
    for (int next = row + 1; next <= count; ++next) {
      source.SetRecNo(next);
      if (!Trim(TransferCellText(source, itemNo)).empty()) break;
      last = next;
    }
    // A one-row packing item whose quantity starts with "@" takes its value from the row below, so
    // that row joins the range although it has an item number of its own.
    if (sourceType == "P" && last == row && row < count) {
      source.SetRecNo(row);
      if (Trim(TransferCellText(source, quantity)).rfind('@', 0) == 0) last = row + 1;
    }
    ranges.push_back({row, last});
  }
  return ranges;
}

// Makes the target rows for one range and returns their number, continuation rows included. An
// insertAt of 0 appends; otherwise it moves on past the rows made. firstMade is set only while it
// is 0, so over several ranges it keeps the first row of all.
int AdvanceIPTransfer::TransferRange(DataSet& source, DataSet& target, AdvanceTransferMap& map, Range range,
                                     int& insertAt, int& firstMade) {
  const std::string netWeight = Global.Roles.BodyField("IV24");
  const std::string quantity = Global.Roles.BodyField("PK03");
  const bool toPacking = map.TargetType == "P";
  const bool plusNetWeight =
      Options.FI36Active && map.TargetType == "I" &&
      (Options.FI36Parameter == 10 || Options.FI36Parameter == 11 || Options.FI36Parameter == 12);
  // The map is kept between calls, so an "@" at the end of an earlier range would otherwise
  // swallow a value here.
  for (AdvanceTransferPair& pair : map.Pairs) pair.TookNextRow = false;
  int made = 0;
  for (int row = range.First; row <= range.Last; ++row) {
    source.SetRecNo(row);
    // Marked before the total test, so total rows count as taken although they are not copied.
    MarkTransferredRow(source);
    const std::string mark = Trim(TransferCellText(source, map.SourceItemNo));
    if (mark == "T" || mark == "S") continue;
    bool open = false;
    int continued = 0;
    // The target row is made only when the first value arrives, so a source row without values
    // leaves no blank row behind.
    const auto makeRow = [&] {
      if (open) return;
      if (insertAt > 0 && insertAt <= target.RecordCount()) {
        target.SetRecNo(insertAt);
        target.Insert();
      } else {
        // A position past the end turns into appending for this range and those after it.
        insertAt = 0;
        target.Append();
      }
      open = true;
    };
    if (Options.KeepEmptyRows) makeRow();
    for (AdvanceTransferPair& pair : map.Pairs) {
      std::string text = PairSourceText(source, pair);
      if (text.empty()) continue;
      makeRow();
      const std::string& attribute = pair.TargetDef.Attribute;
      // With per-carton numbers a text such as "12" becomes "!12" before it is converted; a number
      // of 0 or less gets no "!".
      if (toPacking && PerCarton && attribute == "R") {
        std::string prefix, suffix;
        double number = 0;
        SplitNumberText(text, prefix, number, suffix);
        if (number > 0) text = "!" + Trim(text);
      }
      if (attribute != "W") {
        text = ConvertForTarget(text, pair, map, target);
        // The sign replaces a leading blank, so the text keeps its length; a text that fills its
        // column from the first character gets none.
        if (plusNetWeight && pair.Target == netWeight && !text.empty() && text[0] == ' ') text[0] = '+';
        SetTransferCell(target, pair.Target, text);
      } else {
        const Field* sourceField = source.FindField(pair.Source);
        const int length = pair.TargetDef.FieldLength;
        // Text wraps only when the target's defined length is smaller than the source column and
        // the text is longer than that length.
        if (length <= 0 || sourceField == nullptr || length >= sourceField->Size() ||
            static_cast<int>(text.size()) <= length) {
          SetTransferCell(target, pair.Target, text);
        } else {
          // A long text continues on rows right after the row made.
          std::vector<std::string> lines;
          WrapTextBig5(text, length, lines, true, false, false);
          if (!lines.empty()) SetTransferCell(target, pair.Target, lines.front());
          // The row is posted first because the continuation lines become rows of the same table,
          // and its record number is the base for placing them.
          target.Post();
          const int current = target.RecNo();
          for (std::size_t i = 1; i < lines.size(); ++i) {
            // continued also counts the lines of earlier pairs. If the row is 4 and a first text
            // added rows 5 and 6, the next long text starts at 7.
            const int at = current + continued + 1;
            if (at <= target.RecordCount()) {
              target.SetRecNo(at);
              target.Insert();
            } else {
              target.Append();
            }
            SetTransferCell(target, pair.Target, lines[i]);
            target.Post();
            ++continued;
          }
          // Back to the row made and into edit again, since the remaining pairs still write to it.
          target.SetRecNo(current);
          target.Edit();
        }
      }
      // A packing row without an item number that brings its own quantity gets "N"; left empty, it
      // would read as part of the item above, as DeleteWholeItem takes it.
      if (!toPacking && map.TargetsItemNo && pair.Target == quantity && mark.empty() && Options.WholeItem)
        SetTransferCell(target, map.TargetItemNo, "N");
    }
    if (!open) continue;
    if (IsEditing(target)) target.Post();
    if (firstMade == 0) firstMade = target.RecNo();
    // The next row goes below the continuation rows: row 4 with two of them gives 7.
    if (insertAt > 0) insertAt = target.RecNo() + 1 + continued;
    made += 1 + continued;
  }
  return made;
}

// Adds the numbers of one packing range into the given target row. Rows without an item number and
// those marked T, S or B are marked as taken but add nothing.
void AdvanceIPTransfer::AddIntoRow(DataSet& source, DataSet& target, AdvanceTransferMap& map, Range range,
                                   int row) {
  for (AdvanceTransferPair& pair : map.Pairs) pair.TookNextRow = false;
  for (int at = range.First; at <= range.Last; ++at) {
    source.SetRecNo(at);
    MarkTransferredRow(source);
    const std::string mark = Trim(TransferCellText(source, map.SourceItemNo));
    if (mark.empty() || mark == "T" || mark == "S" || mark == "B") continue;
    target.SetRecNo(row);
    target.Edit();
    for (AdvanceTransferPair& pair : map.Pairs) {
      // Texts and the item number are not summed, so the target keeps what the first item gave it.
      if (!pair.Numeric || pair.Target == map.TargetItemNo) continue;
      const std::string text = Trim(PairSourceText(source, pair));
      if (text.empty()) continue;
      std::string prefix, suffix, targetPrefix, targetUnit;
      double added = 0, present = 0;
      SplitNumberText(text, prefix, added, suffix);
      SplitNumberText(TransferCellText(target, pair.Target), targetPrefix, present, targetUnit);
      // Prefix and unit stay those of the target and only the number changes: 10 and 5 give 15.
      // The sum is converted again to fit the column.
      const std::string sum = targetPrefix + GeneralFloatText(present + added) + targetUnit;
      SetTransferCell(target, pair.Target, ConvertForTarget(sum, pair, map, target));
      SetTransferCell(target, map.TargetItemNo, "N");
    }
    target.Post();
  }
}

// The questions come before the tables are opened, so a cancel changes no row. Source and target
// are different tables, so the ranges stay right while target rows are inserted.
int AdvanceIPTransfer::TransferSelected(const std::string& sourceType, std::vector<int> rows, int targetRow) {
  if (!PrepareMap(sourceType)) return -1;
  AdvanceTransferMap& map = sourceType == "I" ? toPacking_ : toItem_;
  Table source(TransferBodyTable(sourceType), folder_), target(TransferBodyTable(map.TargetType), folder_);
  source.Open();
  target.Open();
  int insertAt = Options.ToCurrent ? targetRow : 0;
  int made = 0, firstMade = 0;
  for (Range range : SelectedRanges(source, sourceType, std::move(rows), Options.WholeItem))
    made += TransferRange(source, target, map, range, insertAt, firstMade);
  return made;
}

// The whole source is one range, so item limits and Options.WholeItem play no part in choosing the
// rows.
int AdvanceIPTransfer::TransferAll(const std::string& sourceType, int targetRow) {
  if (!PrepareMap(sourceType)) return -1;
  AdvanceTransferMap& map = sourceType == "I" ? toPacking_ : toItem_;
  Table source(TransferBodyTable(sourceType), folder_), target(TransferBodyTable(map.TargetType), folder_);
  source.Open();
  target.Open();
  if (source.RecordCount() == 0) return 0;
  int insertAt = Options.ToCurrent ? targetRow : 0;
  int firstMade = 0;
  return TransferRange(source, target, map, {1, source.RecordCount()}, insertAt, firstMade);
}

int AdvanceIPTransfer::SumToItem(std::vector<int> packingRows, int targetRow) {
  // TransferRange reads this option too when it writes "N"; it stays set after the call.
  Options.WholeItem = true;
  if (!PrepareMap("P")) return -1;
  Table source("Packing", folder_), target("Item", folder_);
  source.Open();
  target.Open();
  const std::vector<Range> ranges = SelectedRanges(source, "P", std::move(packingRows), true);
  if (ranges.empty()) return 0;
  int insertAt = Options.ToCurrent ? targetRow : 0;
  int firstMade = 0;
  const int made = TransferRange(source, target, toItem_, ranges.front(), insertAt, firstMade);
  // When the first item made no row there is nothing to add into, and the further items are left
  // unmarked.
  if (firstMade == 0) return made;
  for (std::size_t i = 1; i < ranges.size(); ++i) AddIntoRow(source, target, toItem_, ranges[i], firstMade);
  return made;
}

void AdvanceIPTransfer::ClearMarks() {
  for (const char* name : {"Item", "Packing"}) {
    Table table(name, folder_);
    table.Open();
    Field* mark = table.FindField("FA");
    if (mark == nullptr) continue;
    for (table.First(); !table.Eof(); table.Next()) {
      // Only rows that carry the mark are edited and posted.
      if (!mark->AsBoolean()) continue;
      table.Edit();
      mark->SetAsBoolean(false);
      table.Post();
    }
  }
}

void DeleteWholeItem(DataSet& table, const std::string& itemNoField) {
  // A pending edit is posted first, because the search for the item's first row moves the cursor.
  if (IsEditing(table)) table.Post();
  if (table.RecordCount() == 0) return;
  while (table.RecNo() > 1 && Trim(TransferCellText(table, itemNoField)).empty()) table.Prior();
  const int at = table.RecNo();
  table.Delete();
  // After each deletion the following row takes the same number, so the position stays put. For an
  // item on rows 3 to 5, row 3 is deleted three times, until the former row 6 stands there with
  // its item number.
  while (table.RecordCount() >= at) {
    table.SetRecNo(at);
    if (!Trim(TransferCellText(table, itemNoField)).empty()) return;
    table.Delete();
  }
  // The item was the last one, so the cursor goes to the new last row.
  if (table.RecordCount() > 0) table.Last();
}

}  // namespace vyr
