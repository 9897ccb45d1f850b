/*
 * Copies the work tables of a load folder into memory and answers the engines from that copy. Load
 * must succeed first; it replaces whatever an earlier file left. Header entries are kept as raw
 * text by number and cleaned only when asked for, and body tables are kept by name with each cell
 * as text. Missing entries, rows and columns read as empty, so callers need no checks of their
 * own.
 */
#include "exchange/dbexport/ExportSourceFile.h"

#include "common/datafile/HeaderFields.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

ExportSourceTable ReadSourceTable(const std::string& name, const std::string& folder) {
  ExportSourceTable body;
  Table table(name, folder);
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  const int count = table.FieldCount();
  for (int i = 0; i < count; ++i) {
    body.Columns.push_back(table.Fields(i).FieldName());
    body.Sizes.push_back(table.Fields(i).Size());
  }
  for (table.First(); !table.Eof(); table.Next()) {
    // Each row gets exactly one cell per column, which lets Cell use a column index on the row
    // without checking it again.
    std::vector<std::string> cells(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(i)] = table.Fields(i).AsString();
    body.Rows.push_back(std::move(cells));
  }
  table.Close();
  return body;
}

}  // namespace

int ExportSourceTable::ColumnIndex(const std::string& name) const {
  // An empty name means no column, so Cell gives an empty text for it.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Big5SameText(Columns[i], name)) return static_cast<int>(i);
  return -1;
}

std::string ExportSourceTable::Cell(int row, const std::string& column) const {
  const int index = ColumnIndex(column);
  if (index < 0 || row < 0 || row >= RowCount()) return {};
  return Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
}

bool ExportSourceTable::RowIsBlank(int row) const {
  // A row outside the table counts as blank.
  if (row < 0 || row >= RowCount()) return true;
  for (const std::string& cell : Rows[static_cast<std::size_t>(row)])
    if (!Trim(cell).empty()) return false;
  return true;
}

bool ExportSourceFile::Load(const std::string& folder) {
  folder_ = folder;
  entries_.clear();
  bodies_.clear();
  try {
    auto store = FindDatabase(folder);
    // Entry is the one table that must exist; without it the load fails before a body table is
    // read.
    if (!store || !store->TableExists("Entry")) return false;
    Table entry("Entry", folder);
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
    // When an EntryNo occurs twice, the later row replaces the earlier one.
    for (entry.First(); !entry.Eof(); entry.Next())
      entries_[static_cast<int>(entry.FieldByName("EntryNo").AsInteger())] =
          entry.FieldByName("Data").AsString();
    entry.Close();
    // A table that is absent gets no place in the map, and Body then answers with its empty table.
    for (const char* name : {"Item", "Packing", "eTrade", "Body"})
      if (store->TableExists(name)) bodies_[name] = ReadSourceTable(name, folder);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::vector<std::string> ExportSourceFile::EntryLines(int entryNo) const {
  const auto found = entries_.find(entryNo);
  if (entryNo <= 0 || found == entries_.end()) return {};
  // Marked lines go first, so the test for "^" sees the first line that remains. Only that line
  // can be dropped; a "^" further down stays.
  std::vector<std::string> lines = TextToLines(StripMarkedLines(found->second));
  if (!lines.empty() && Big5Find(lines.front(), "^") != std::string::npos) lines.erase(lines.begin());
  return lines;
}

std::string ExportSourceFile::EntryValue(int entryNo) const {
  const auto found = entries_.find(entryNo);
  if (entryNo <= 0 || found == entries_.end()) return {};
  // The raw lines are passed on, since EntryValueFromLines does its own choosing and needs the
  // entry number for it.
  return EntryValueFromLines(TextToLines(found->second), entryNo);
}

std::string ExportSourceFile::HeaderLine(int entryNo, int line) const {
  if (line <= 0) return EntryValue(entryNo);
  const std::vector<std::string> lines = EntryLines(entryNo);
  return line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : std::string();
}

std::string ExportSourceFile::HeaderText(int entryNo) const {
  const auto found = entries_.find(entryNo);
  if (entryNo <= 0 || found == entries_.end()) return {};
  // Unlike EntryLines this keeps the marked lines, so "^" is looked for in the very first line of
  // the entry.
  std::vector<std::string> lines = TextToLines(found->second);
  if (!lines.empty() && Big5Find(lines.front(), "^") != std::string::npos) lines.erase(lines.begin());
  return LinesToText(lines);
}

const ExportSourceTable& ExportSourceFile::Body(const std::string& name) const {
  // The static table outlives the call, so the returned reference stays valid. A reference to a
  // loaded table holds only until the next Load clears the map.
  static const ExportSourceTable kNoTable;
  const auto found = bodies_.find(name);
  return found == bodies_.end() ? kNoTable : found->second;
}

}  // namespace vyr
