#include "print/composer/PrintRows.h"

#include <algorithm>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/WorkTableColumns.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

int PrintRows::ColumnIndex(const std::string& name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (SameName(Columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int PrintRows::SizeOf(const std::string& name) const {
  const int at = ColumnIndex(name);
  return at < 0 ? 0 : Sizes[at];
}

std::string PrintRows::Text(std::size_t row, const std::string& column) const {
  const int at = ColumnIndex(column);
  if (at < 0 || row >= Rows.size()) return {};
  return Rows[row].Text(static_cast<std::size_t>(at));
}

void PrintRows::Set(std::size_t row, const std::string& column, const std::string& value) {
  const int at = ColumnIndex(column);
  if (at < 0 || row >= Rows.size()) return;
  Rows[row].Set(static_cast<std::size_t>(at), Variant(value));
}

std::string PrintRows::Marker(std::size_t row) const { return Trim(Text(row, MarkColumn)); }

bool PrintRows::StartsItem(std::size_t row) const {
  std::int64_t number = 0;
  return TryTextToInt(Marker(row), number) && number > 0;
}

std::size_t PrintRows::ItemRowCount(std::size_t start) const {
  std::size_t end = start + 1;
  while (end < Rows.size() && Marker(end).empty()) ++end;
  return start < Rows.size() ? end - start : 0;
}

std::string PrintRows::InheritedMarker(std::size_t row) const {
  std::string own = Marker(row);
  if (!own.empty() || !Global.UseOneBigBMark || !Has(MarkColumn)) return own;
  for (std::size_t above = row; above-- > 0;) {
    std::string mark = Marker(above);
    if (!mark.empty()) return mark;
  }
  return "B";
}

void PrintRows::AddColumn(const std::string& name, int size) {
  if (Has(name)) return;
  Columns.push_back(name);
  Sizes.push_back(size);
  for (Row& row : Rows) row.emplace_back();
}

bool LoadPrintRows(const std::string& folder, const std::string& table, const std::string& markColumn,
                   PrintRows& rows, std::vector<FieldDef>* defs) {
  // The rows of an earlier load lend their storage: a form's passes load
  // the same rows one after the other, and memory handed back to the system
  // between them costs a page fault a page to take again.
  std::vector<PrintRows::Row> spare = std::move(rows.Rows);
  rows = PrintRows();
  rows.Rows.reserve(spare.size());
  rows.MarkColumn = markColumn;
  Table source(table, folder);
  source.SetOpenMode(OpenMode::ReadOnly);
  try {
    source.Open();
    const std::vector<FieldDef> fields = source.FieldDefs();
    for (const FieldDef& def : fields) {
      rows.Columns.push_back(def.Name);
      rows.Sizes.push_back(def.Kind == FieldKind::String ? def.Size : 0);
    }
    if (defs) *defs = fields;
    const int mark = rows.ColumnIndex(markColumn);
    std::vector<Variant> values(static_cast<std::size_t>(source.FieldCount()));
    for (source.First(); !source.Eof(); source.Next()) {
      if (mark >= 0 && Trim(source.Fields(mark).AsString()) == "-") continue;
      PrintRows::Row& row = rows.Rows.emplace_back();
      if (rows.Rows.size() <= spare.size()) row = std::move(spare[rows.Rows.size() - 1]);
      for (int i = 0; i < source.FieldCount(); ++i)
        values[static_cast<std::size_t>(i)] = source.Fields(i).Value();
      row.Assign(values);
    }
    source.Close();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

namespace {

// Storing a widened column first drops the housekeeping columns of a table
// wider than this (TrimWorkTableFields); a margin covers columns the layer
// keeps to itself.
constexpr std::size_t kWidestKeptTable = 240;

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A value as its field stores it and reads it back.
Variant AsStoredValue(const Variant& value, const FieldDef& def) {
  if (value.IsNull()) return value;
  if (def.Kind == FieldKind::String && value.GetKind() == Variant::Kind::Text) {
    // A plain text that fits comes back as it went: the common case
    // spared two conversions.
    const std::string text = value.AsString();
    if (!text.empty() && (def.Size <= 0 || text.size() <= static_cast<std::size_t>(def.Size)) &&
        IsAscii(text))
      return value;
  }
  const DbValue stored = ToStoredValue(value, def);
  return FromStoredValue(ViewOf(stored), def);
}

}  // namespace

bool KeepPrintRowsAsStored(PrintRows& rows, std::vector<FieldDef>& defs) {
  // The fields after the store, as StorePrintRows changes the table: a
  // column missing or narrower than the rows hold is made again at the end.
  std::vector<FieldDef> after = defs;
  for (std::size_t i = 0; i < rows.Columns.size(); ++i) {
    auto found = std::find_if(after.begin(), after.end(),
                              [&](const FieldDef& def) { return SameName(def.Name, rows.Columns[i]); });
    if (found != after.end() && found->Fixed) return false;
    if (found != after.end() && !(found->Kind == FieldKind::String && found->Size < rows.Sizes[i])) continue;
    if (after.size() >= kWidestKeptTable) return false;
    if (found != after.end()) after.erase(found);
    after.push_back({rows.Columns[i], FieldKind::String, rows.Sizes[i]});
  }
  // Where each field's value is in the rows (-1: none, stored null).
  std::vector<int> from;
  for (const FieldDef& def : after) from.push_back(rows.ColumnIndex(def.Name));
  std::vector<std::string> columns;
  std::vector<int> sizes;
  for (const FieldDef& def : after) {
    columns.push_back(def.Name);
    sizes.push_back(def.Kind == FieldKind::String ? def.Size : 0);
  }
  bool inPlace = columns.size() == rows.Columns.size();
  for (std::size_t i = 0; inPlace && i < from.size(); ++i) inPlace = from[i] == static_cast<int>(i);
  std::vector<Variant> values(after.size());
  for (PrintRows::Row& row : rows.Rows) {
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (from[i] < 0) continue;
      const auto at = static_cast<std::size_t>(from[i]);
      if (row.IsNull(at)) {
        values[i] = Variant();
        continue;
      }
      const Variant value = row.Get(at);
      values[i] = AsStoredValue(value, after[i]);
      if (inPlace && !(values[i] == value)) row.Set(at, values[i]);
    }
    if (!inPlace) row.Assign(values);
  }
  rows.Columns = std::move(columns);
  rows.Sizes = std::move(sizes);
  defs = std::move(after);
  const int mark = rows.ColumnIndex(rows.MarkColumn);
  if (mark >= 0) {
    std::erase_if(rows.Rows, [mark](const PrintRows::Row& row) {
      return Trim(row.Text(static_cast<std::size_t>(mark))) == "-";
    });
  }
  return true;
}

bool StorePrintRows(const std::string& folder, const std::string& table, const PrintRows& rows) {
  try {
    {
      Table probe(table, folder);
      probe.Open();
      for (std::size_t i = 0; i < rows.Columns.size(); ++i) {
        const Field* field = probe.FindField(rows.Columns[i]);
        // A column added by a pass, or a text column a pass widened.
        if (!field || (field->DataType() == FieldKind::String && field->Size() < rows.Sizes[i])) {
          probe.Close();
          AlterWorkTableColumn(table, folder, rows.Columns[i], 0, rows.Sizes[i]);
          probe.Open();
        }
      }
      probe.Close();
    }
    // The rows go after the old ones are deleted: a cursor opened on the
    // emptied table has no rows of the old to read out first.
    const std::shared_ptr<Database> db = FindDatabase(folder);
    db->RunInTransaction([&] {
      db->EmptyTable(table);
      Table target(table, folder);
      target.Open();
      std::vector<Field*> fields;
      for (const std::string& column : rows.Columns) fields.push_back(target.FindField(column));
      for (const PrintRows::Row& row : rows.Rows) {
        target.Append();
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (fields[i] && !row.IsNull(i)) fields[i]->SetValue(row.Get(i));
        }
        target.Post();
      }
      target.Close();
    });
    return true;
  } catch (const DbError& error) {
    ShowMessageBox("列印資料處理失敗！"_b5 + "\r\n" + error.what(), mtError, mbOK, 0);
    return false;
  }
}

}  // namespace vyr
