/*
 * Copies item rows and header entries from a source work folder into the tables being edited, and
 * can put those tables back. PrepareAdvanceCopySource fills the source folder before anything is
 * copied. AdvanceDataCopier then walks the source by row number, treating a row with a key and the
 * keyless rows after it as one item, and moves the cursors of both data sets as it goes. The
 * tables for undoing lie in the same source folder under a prefix, so a caller keeps them after
 * preparing the source and before the first change.
 */
#include "editors/bodytools/AdvanceDataCopy.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Indexed by kind, 0 to 3, and also the list of tables copied as a source and put back by the
// undo.
constexpr const char* kAdvanceCopyTables[] = {"Item", "Packing", "eTrade", "Body"};
const char kUndoPrefix[] = "Undo";

// These columns are left out of the copy and do not count as content of a row.
bool IsAdvanceCopyFlag(const std::string& name) { return name == "FA" || name == "FB" || name == "F999"; }

// "12" gives 12. An empty key, letters such as "T", a negative number or one above 99999 gives -1.
int AdvanceCopyItemNumber(const std::string& key) {
  std::int64_t value = 0;
  return !key.empty() && TryTextToInt(key, value) && value >= 0 && value <= 99999 ? static_cast<int>(value)
                                                                                  : -1;
}

}  // namespace

// A kind outside 0 to 3 falls back to "Item".
std::string AdvanceCopyTable(int kind) { return kAdvanceCopyTables[kind >= 0 && kind <= 3 ? kind : 0]; }

std::string AdvanceCopyKeyField(int kind) { return Global.Roles.BodyField(kind == 1 ? "PK00" : "IV00"); }

// With a file, the tables are made first and then read into, and a failure of either step gives
// false. Without one, the tables being edited are copied over, so that rows can be copied within
// the same data while source and target remain separate tables.
bool PrepareAdvanceCopySource(const std::string& sourceFile) {
  ClearWorkFolder(Global.WorkSourcePath);
  if (!sourceFile.empty())
    return MakeWorkTables(Global.WorkSourcePath, false, false) &&
           ReadDBDToFolder(sourceFile, Global.WorkSourcePath, false, false);
  std::shared_ptr<Database> from = FindDatabase(Global.WorkDataPath),
                            to = FindDatabase(Global.WorkSourcePath);
  for (const char* name : kAdvanceCopyTables)
    if (from->TableExists(name)) from->CopyTable(name, *to, name);
  return true;
}

// Keeps references, so both data sets must outlive the copier.
AdvanceDataCopier::AdvanceDataCopier(DataSet& target, DataSet& source, int kind)
    : target_(target), source_(source), key_(AdvanceCopyKeyField(kind)) {}

// Judges the row the source stands on. A row with nothing but its item number or flags still
// counts as blank.
bool AdvanceDataCopier::IsBlankRow() const {
  for (int i = 0; i < source_.FieldCount(); ++i) {
    Field& field = source_.Fields(i);
    const std::string& name = field.FieldName();
    if (name == key_ || IsAdvanceCopyFlag(name)) continue;
    if (!field.IsNull() && !field.AsString().empty()) return false;
  }
  return true;
}

// Writes to the source table, not the target, and does nothing where the source has no "FA"
// column.
void AdvanceDataCopier::MarkTaken() {
  Field* mark = source_.FindField("FA");
  if (mark == nullptr) return;
  source_.Edit();
  mark->SetAsBoolean(true);
  source_.Post();
}

void AdvanceDataCopier::CopyCurrentRow(const AdvanceCopyOptions& options) {
  if (options.ToCurrent)
    target_.Insert();
  else
    target_.Append();
  for (int i = 0; i < source_.FieldCount(); ++i) {
    Field& field = source_.Fields(i);
    if (IsAdvanceCopyFlag(field.FieldName())) continue;
    // Columns are matched by name, and those the target lacks are passed over. Null is carried
    // over as null and not as empty text.
    Field* into = target_.FindField(field.FieldName());
    if (into == nullptr) continue;
    if (field.IsNull())
      into->Clear();
    else
      into->SetAsString(field.AsString());
  }
  target_.Post();
  // The new row went in before the current one. Stepping forward returns to that old row, so the
  // next insert follows this one and the rows keep their source order.
  if (options.ToCurrent) target_.Next();
}

// Also moves the source to the row. IsBlankRow, MarkTaken and CopyCurrentRow work on the current
// row and rely on that move.
std::string AdvanceDataCopier::KeyOfSourceRow(int row) {
  source_.SetRecNo(row);
  Field* key = key_.empty() ? nullptr : source_.FindField(key_);
  return key == nullptr ? std::string() : Trim(key->AsString());
}

int AdvanceDataCopier::CopyRowRange(int first, int last, int position, const AdvanceCopyOptions& options) {
  // A position outside the target, as with an empty table, leaves the cursor where it is.
  if (options.ToCurrent && position >= 1 && position <= target_.RecordCount()) target_.SetRecNo(position);
  int copied = 0;
  for (int row = first; row <= last && row <= source_.RecordCount(); ++row) {
    const std::string key = KeyOfSourceRow(row);
    if (options.SkipBlank && IsBlankRow()) continue;
    MarkTaken();
    // Rows keyed "T" or "S" are marked as taken but not copied, and so are missing from the count
    // returned.
    if (key == "T" || key == "S") continue;
    CopyCurrentRow(options);
    ++copied;
  }
  return copied;
}

// Takes the rows in ascending order whatever the order of selection, and gives the target row
// where the copies begin: the current row when inserting, else the one after the old last row.
int AdvanceDataCopier::CopySelected(std::vector<int> rows, const AdvanceCopyOptions& options) {
  std::sort(rows.begin(), rows.end());
  const int before = target_.RecordCount();
  const int current = std::max(target_.RecNo(), 1);
  int position = current, copiedUpTo = 0;
  const int count = source_.RecordCount();
  for (int row : rows) {
    // With row 2 selected and row 3 keyless, rows 2 and 3 go together and copiedUpTo is 3, so a
    // selected row 3 or a repeated 2 is not copied twice.
    if (row <= copiedUpTo || row < 1 || row > count) continue;
    // The selected row brings the rest of its item with it.
    int end = row;
    while (end < count && KeyOfSourceRow(end + 1).empty()) ++end;
    // Moves on by the rows really copied: from position 5, three copied rows make the next item go
    // in at 8.
    position += CopyRowRange(row, end, position, options);
    copiedUpTo = end;
  }
  return options.ToCurrent ? current : before + 1;
}

int AdvanceDataCopier::CopyAll(const AdvanceCopyOptions& options) {
  const int before = target_.RecordCount();
  const int current = std::max(target_.RecNo(), 1);
  CopyRowRange(1, source_.RecordCount(), current, options);
  return options.ToCurrent ? current : before + 1;
}

int AdvanceDataCopier::CopyItemsByNumber(int from, int to, bool skipBlank,
                                         const AdvanceCopyOptions& options) {
  const int count = source_.RecordCount();
  int copied = 0;
  for (int row = 1; row <= count;) {
    const int number = AdvanceCopyItemNumber(KeyOfSourceRow(row));
    // The walk ends at the first number above the range, so it counts on ascending item numbers; a
    // smaller number further down is not reached.
    if (number > to) break;
    // Rows whose key is no number give -1 and are stepped over here, as are items before the
    // range.
    if (number < from) {
      ++row;
      continue;
    }
    // The item: its numbered row and the rows up to the next marked one.
    do {
      source_.SetRecNo(row);
      MarkTaken();
      // A blank row that is skipped here has already been marked as taken, whereas CopyRowRange
      // passes over it before marking.
      if (!(skipBlank && IsBlankRow())) {
        CopyCurrentRow(options);
        ++copied;
      }
      ++row;
    } while (row <= count && KeyOfSourceRow(row).empty());
  }
  return copied;
}

namespace {

// The table as it stood before the window's first change to it, kept in the
// source work folder.
void KeepUndoOf(const std::string& name) {
  std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath),
                            source = FindDatabase(Global.WorkSourcePath);
  // An existing undo table is kept, so several copies in a row can be taken back to the state
  // before the first of them.
  if (source->TableExists(kUndoPrefix + name) || !work->TableExists(name)) return;
  work->CopyTable(name, *source, kUndoPrefix + name);
}

}  // namespace

void CopyAdvanceHeaderEntries() {
  // The header copy alone is no change the window's Cancel asks about; a
  // Cancel that takes back a later copy takes the header back with it.
  KeepUndoOf("Entry");
  Table source("Entry", Global.WorkSourcePath);
  source.SetOpenMode(OpenMode::ReadOnly);
  source.Open();
  Table target("Entry", Global.WorkDataPath);
  target.Open();
  for (source.First(); !source.Eof(); source.Next()) {
    const std::string data = source.FieldByName("Data").AsString();
    // Empty source entries are passed over, so they do not wipe what the target holds.
    if (data.empty()) continue;
    const std::int64_t entryNo = source.FieldByName("EntryNo").AsInteger();
    // Editing the entry found, and appending only when there is none, keeps a repeated copy from
    // adding the same EntryNo again.
    if (target.Locate("EntryNo", {Variant(entryNo)}))
      target.Edit();
    else
      target.Append();
    target.FieldByName("EntryNo").SetAsInteger(entryNo);
    target.FieldByName("Data").SetAsString(data);
    target.Post();
  }
  ShowMessageBox("表頭尾資料拷貝完成 !"_b5, mtInformation, mbOK);
}

void KeepAdvanceCopyUndo(int kind) { KeepUndoOf(AdvanceCopyTable(kind)); }

void RestoreAdvanceCopyUndo() {
  std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath),
                            source = FindDatabase(Global.WorkSourcePath);
  std::vector<std::string> kept(std::begin(kAdvanceCopyTables), std::end(kAdvanceCopyTables));
  kept.push_back("Entry");
  // A table without an undo copy was not kept before a change and is left as it stands.
  for (const std::string& name : kept)
    if (source->TableExists(kUndoPrefix + name)) source->CopyTable(kUndoPrefix + name, *work, name);
}

}  // namespace vyr
