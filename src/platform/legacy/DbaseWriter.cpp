/*
 * Loads a dBASE table whole into memory, encodes and changes its cells, and writes it back with
 * its memo file. In memory a row is its fixed-width cells side by side without the deletion mark,
 * and a memo cell holds the memo's place in Memos, counted from 1. Loading turns the file's block
 * numbers into such places, and saving turns the places into new block numbers. LayOutMemos
 * decides those numbers for both output files, so both have to be built from the same unchanged
 * table.
 */
#include "platform/legacy/DbaseWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfDescriptorSize = 32;
constexpr unsigned char kDbfVersionNoMemo = 0x03;
constexpr unsigned char kDbfVersionWithMemo = 0x83;
constexpr std::size_t kDbtBlockSize = 512;
constexpr std::size_t kDbtCellWidth = 10;
constexpr char kDbtEndMark = 0x1A;
// The language driver byte of code page 950 (traditional Chinese).
constexpr char kDbfLanguageBig5 = 0x78;

std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string NumberCell(double number, const DbaseColumn& column) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", column.Length, column.Decimals, number);
  return buffer;
}

bool HasMemoColumn(const DbaseTableData& table) {
  for (const DbaseColumn& column : table.Columns)
    if (column.Type == 'M') return true;
  return false;
}

// The number in a memo cell (a memo's place in Memos, or a block number in
// the file); 0 for a blank or damaged cell.
std::size_t MemoCellNumber(const std::string& cell) {
  std::size_t number = 0;
  for (const char c : cell) {
    if (c == ' ') continue;
    if (c < '0' || c > '9' || number > 100000000) return 0;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

// Ten characters, right-aligned: 37 gives eight blanks and 37, and 0 gives ten blanks, the form of
// no memo.
std::string MemoCell(std::size_t number) {
  const std::string digits = number == 0 ? std::string() : std::to_string(number);
  return std::string(kDbtCellWidth - std::min(kDbtCellWidth, digits.size()), ' ') + digits;
}

// The memos the rows refer to, in row order, with the block each starts at.
struct MemoLayout {
  std::vector<std::size_t> Order;           // places in Memos (from 1)
  std::vector<std::uint32_t> BlockOfPlace;  // by place; 0 when not written
  std::uint32_t NextBlock = 1;
};

// Gives blocks to the memos in the order in which the rows first refer to them. A memo that no row
// refers to gets none and so is not written; one referred to twice keeps its first block.
MemoLayout LayOutMemos(const DbaseTableData& table) {
  MemoLayout layout;
  layout.BlockOfPlace.assign(table.Memos.size() + 1, 0);
  for (const std::string& row : table.Rows)
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
      if (table.Columns[c].Type != 'M') continue;
      const std::size_t place = MemoCellNumber(table.Cell(row, static_cast<int>(c)));
      if (place == 0 || place > table.Memos.size() || layout.BlockOfPlace[place] != 0) continue;
      layout.BlockOfPlace[place] = layout.NextBlock;
      layout.Order.push_back(place);
      // Two end marks follow the text, and the sum is rounded up to whole blocks: 510 bytes take
      // 1023 / 512 = 1 block, 511 bytes take 1024 / 512 = 2.
      layout.NextBlock +=
          static_cast<std::uint32_t>((table.Memos[place - 1].size() + 2 + kDbtBlockSize - 1) / kDbtBlockSize);
    }
  return layout;
}

// The text of the memo at a block: a dBASE IV memo starts with FF FF 08 00
// and its length; a dBASE III memo runs to 0x1A (no Big5 byte has that value).
std::string MemoAt(const std::string& memo, std::size_t block, std::size_t blockSize) {
  const std::size_t at = block * blockSize;
  if (block == 0 || at >= memo.size()) return {};
  if (memo.compare(at, 4, "\xFF\xFF\x08\x00", 4) == 0 && at + 8 <= memo.size()) {
    const std::size_t length = LittleEndianAt(memo, at + 4, 4);
    if (length < 8) return {};
    // A length running past the end of the file is cut to what is there, so it does not stop the
    // table from loading.
    return memo.substr(at + 8, std::min(length - 8, memo.size() - at - 8));
  }
  const std::size_t end = memo.find(kDbtEndMark, at);
  return memo.substr(at, (end == std::string::npos ? memo.size() : end) - at);
}

// The memo file beside a new table: its ending replaced by .DBT, in the
// letter case of the table's ending.
std::string NewMemoFilePath(const std::string& tablePath) {
  const std::size_t slash = tablePath.find_last_of('/');
  const std::size_t dot = tablePath.find_last_of('.');
  // A dot in a folder name is no ending: data.v2/items becomes data.v2/items.DBT, while items.dbf
  // becomes items.dbt.
  const bool ending = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const bool lower =
      ending && dot + 1 < tablePath.size() && std::islower(static_cast<unsigned char>(tablePath[dot + 1]));
  return (ending ? tablePath.substr(0, dot) : tablePath) + (lower ? ".dbt" : ".DBT");
}

}  // namespace

int DbaseTableData::ColumnIndex(const std::string& name) const {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Big5SameText(Columns[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// Adds up the widths before the column: with widths 10, 8 and 4, column 2 starts at 18. The column
// count itself is allowed and gives 22, which is how RowLength uses it.
std::size_t DbaseTableData::CellOffset(int column) const {
  std::size_t offset = 0;
  for (int i = 0; i < column; ++i) offset += static_cast<std::size_t>(Columns[i].Length);
  return offset;
}

std::size_t DbaseTableData::RowLength() const { return CellOffset(static_cast<int>(Columns.size())); }

std::string DbaseTableData::BlankRow() const { return std::string(RowLength(), ' '); }

// Encodes a value into a cell of the column's width; Null gives blanks. A memo value that is not
// Null is refused, as this const version cannot add to Memos.
bool DbaseTableData::EncodeCell(int column, const LegacyValue& value, std::string& cell,
                                std::string& error) const {
  const DbaseColumn& def = Columns[static_cast<std::size_t>(column)];
  const std::size_t width = static_cast<std::size_t>(def.Length);
  cell.assign(width, ' ');
  if (value.Null) return true;
  switch (def.Type) {
    case 'N': {
      const std::string text = NumberCell(value.Number, def);
      // The width in the format is a minimum, so a large number gives longer text: 123456 in a
      // cell of 5 without decimals has six characters and is refused, not cut. Infinity could fit
      // the width as text, so it is tested separately.
      if (text.size() > width || !std::isfinite(value.Number)) {
        error = def.Name + ": " + text;
        return false;
      }
      cell = text;
      return true;
    }
    case 'D': {
      if (value.Number == 0) return true;
      const DateParts day = DecodeDate(value.Number);
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", day.Year, day.Month, day.Day);
      cell = std::string(buffer).substr(0, width);
      cell.resize(width, ' ');
      return true;
    }
    case 'L': cell[0] = value.Number != 0 ? 'T' : 'F'; return true;
    case 'M': error = def.Name + ": memo"; return false;
    default: {
      const std::string_view head = Big5SafeHead(value.Text, width);
      cell.replace(0, head.size(), head);
      return true;
    }
  }
}

// Stores a memo's text as a new entry of Memos and puts its place in the cell. The entry of an
// overwritten cell stays in Memos, so places held by other rows remain valid; saving leaves it out
// once no row refers to it.
bool DbaseTableData::EncodeCell(int column, const LegacyValue& value, std::string& cell, std::string& error) {
  const DbaseColumn& def = Columns[static_cast<std::size_t>(column)];
  // as_const picks the const overload; without it this function would call itself without end.
  if (def.Type != 'M') return std::as_const(*this).EncodeCell(column, value, cell, error);
  cell = MemoCell(0);
  cell.resize(static_cast<std::size_t>(def.Length), ' ');
  if (value.Null || value.Text.empty()) return true;
  Memos.push_back(value.Text);
  cell = MemoCell(Memos.size());
  cell.resize(static_cast<std::size_t>(def.Length), ' ');
  return true;
}

std::string DbaseTableData::MemoText(const std::string& row, int column) const {
  const std::size_t place = MemoCellNumber(Cell(row, column));
  return place == 0 || place > Memos.size() ? std::string() : Memos[place - 1];
}

// The cell has to be as wide as its column: a longer one would overwrite the next column.
void DbaseTableData::SetCell(std::string& row, int column, const std::string& cell) const {
  row.replace(CellOffset(column), cell.size(), cell);
}

std::string DbaseTableData::Cell(const std::string& row, int column) const {
  return row.substr(CellOffset(column),
                    static_cast<std::size_t>(Columns[static_cast<std::size_t>(column)].Length));
}

// Reads the table and its memo file whole. An unreadable table file or bad header sizes leave
// table as it was; later failures come after it has been cleared.
bool LoadDbaseTableData(const std::string& path, DbaseTableData& table, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  if (bytes.size() < kDbfHeaderSize + 1) {
    error = "not a dBASE table: " + path;
    return false;
  }
  const std::uint32_t rowCount = LittleEndianAt(bytes, 4, 4);
  const std::size_t headerLength = LittleEndianAt(bytes, 8, 2);
  const std::size_t recordLength = LittleEndianAt(bytes, 10, 2);
  if (headerLength > bytes.size() || recordLength == 0) {
    error = "damaged dBASE header: " + path;
    return false;
  }
  table = {};
  for (std::size_t at = kDbfHeaderSize; at + kDbfDescriptorSize <= headerLength && bytes[at] != 0x0D;
       at += kDbfDescriptorSize) {
    DbaseColumn column;
    const std::string name = bytes.substr(at, 11);
    column.Name = name.substr(0, name.find('\0'));
    column.Type = bytes[at + 11];
    column.Length = static_cast<unsigned char>(bytes[at + 16]);
    column.Decimals = static_cast<unsigned char>(bytes[at + 17]);
    table.Columns.push_back(column);
  }
  // Cells are found by adding up column widths, so these plus the deletion mark have to give the
  // record length exactly.
  if (table.RowLength() + 1 != recordLength) {
    error = "damaged dBASE header: " + path;
    return false;
  }
  // A count past the file's end is not trusted: only whole rows are read.
  const std::size_t available = (bytes.size() - headerLength) / recordLength;
  // With a header of 97, records of 20 and a file of 200 bytes, 103 / 20 = 5 rows are read even
  // when the header says 10.
  const std::size_t rows = std::min<std::size_t>(rowCount, available);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t at = headerLength + i * recordLength;
    // Deleted rows are not loaded, so saving the table drops them for good.
    if (bytes[at] == '*') continue;
    table.Rows.push_back(bytes.substr(at + 1, recordLength - 1));
  }
  if (!HasMemoColumn(table)) return true;
  // Memo cells are turned from block numbers into places in Memos; a table
  // whose memo file is gone keeps its rows with blank memos.
  std::string memo;
  const std::string memoPath = FindCompanionFile(path, ".DBT");
  if (!memoPath.empty() && !ReadWholeFile(memoPath, memo)) {
    error = "cannot read " + memoPath;
    return false;
  }
  std::size_t blockSize = kDbtBlockSize;
  // Version 0x83 has fixed 512-byte blocks. For others the size is taken from bytes 20 and 21 of
  // the memo file, which therefore needs 22 bytes; 0 there keeps 512.
  if (static_cast<unsigned char>(bytes[0]) != kDbfVersionWithMemo && memo.size() >= 22 &&
      LittleEndianAt(memo, 20, 2) != 0)
    blockSize = LittleEndianAt(memo, 20, 2);
  for (std::string& row : table.Rows)
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
      if (table.Columns[c].Type != 'M') continue;
      const std::size_t block = MemoCellNumber(table.Cell(row, static_cast<int>(c)));
      const std::string text = MemoAt(memo, block, blockSize);
      std::string cell = MemoCell(0);
      if (!text.empty()) {
        table.Memos.push_back(text);
        cell = MemoCell(table.Memos.size());
      }
      cell.resize(static_cast<std::size_t>(table.Columns[c].Length), ' ');
      table.SetCell(row, static_cast<int>(c), cell);
    }
  return true;
}

// Builds the memo file: a header block that starts with the next free block number, then the
// texts. They are appended in layout order and padded to whole blocks as LayOutMemos counted them,
// or the block numbers in the rows would point elsewhere.
std::string DbaseMemoBytes(const DbaseTableData& table) {
  const MemoLayout layout = LayOutMemos(table);
  std::string bytes;
  AppendLittleEndian(bytes, layout.NextBlock, 4);
  bytes.resize(kDbtBlockSize, '\0');
  for (const std::size_t place : layout.Order) {
    bytes += table.Memos[place - 1];
    bytes += std::string(2, kDbtEndMark);
    bytes.resize((bytes.size() + kDbtBlockSize - 1) / kDbtBlockSize * kDbtBlockSize, '\0');
  }
  return bytes;
}

std::string DbaseTableBytes(const DbaseTableData& table, TDateTime today) {
  const DateParts day = DecodeDate(today);
  std::string bytes;
  const bool memos = HasMemoColumn(table);
  // The same calculation as in DbaseMemoBytes, so the block numbers agree as long as both get the
  // same table.
  const MemoLayout layout = memos ? LayOutMemos(table) : MemoLayout{};
  bytes += static_cast<char>(memos ? kDbfVersionWithMemo : kDbfVersionNoMemo);
  bytes += static_cast<char>(day.Year >= 1900 ? (day.Year - 1900) & 0xFF : 0);
  bytes += static_cast<char>(day.Month);
  bytes += static_cast<char>(day.Day);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(table.Rows.size()), 4);
  // Three columns give 32 + 96 + 1 = 129, the 1 being the mark after the descriptors.
  AppendLittleEndian(
      bytes, static_cast<std::uint32_t>(kDbfHeaderSize + kDbfDescriptorSize * table.Columns.size() + 1), 2);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(table.RowLength() + 1), 2);
  // 12 bytes are written so far; 17 more put the language byte at offset 29, and the last two fill
  // the header to 32.
  bytes += std::string(17, '\0');
  bytes += kDbfLanguageBig5;
  bytes += std::string(2, '\0');
  for (const DbaseColumn& column : table.Columns) {
    std::string name = column.Name.substr(0, 10);
    name.resize(11, '\0');
    bytes += name;
    bytes += column.Type;
    bytes += std::string(4, '\0');
    bytes += static_cast<char>(column.Length);
    bytes += static_cast<char>(column.Decimals);
    bytes += std::string(14, '\0');
  }
  bytes += '\x0D';
  // row is a copy: its memo cells change from places to blocks, while the table keeps the places.
  for (std::string row : table.Rows) {
    for (std::size_t c = 0; memos && c < table.Columns.size(); ++c) {
      if (table.Columns[c].Type != 'M') continue;
      const std::size_t place = MemoCellNumber(table.Cell(row, static_cast<int>(c)));
      std::string cell = MemoCell(place == 0 || place > table.Memos.size() ? 0 : layout.BlockOfPlace[place]);
      cell.resize(static_cast<std::size_t>(table.Columns[c].Length), ' ');
      table.SetCell(row, static_cast<int>(c), cell);
    }
    bytes += ' ' + row;
  }
  bytes += '\x1A';
  return bytes;
}

bool SaveDbaseTableData(const std::string& path, const DbaseTableData& table, TDateTime today,
                        std::string& error) {
  if (HasMemoColumn(table)) {
    std::string memoPath = FindCompanionFile(path, ".DBT");
    if (memoPath.empty()) memoPath = NewMemoFilePath(path);
    // The memo file goes first: when it cannot be written, the table file is not touched.
    const AtomicWriteResult memo = WriteFileAtomically(memoPath, DbaseMemoBytes(table));
    if (!memo.Ok) {
      error = memo.Error;
      return false;
    }
  }
  const AtomicWriteResult written = WriteFileAtomically(path, DbaseTableBytes(table, today));
  if (!written.Ok) error = written.Error;
  return written.Ok;
}

}  // namespace vyr
