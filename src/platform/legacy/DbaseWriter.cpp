#include "platform/legacy/DbaseWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfDescriptorSize = 32;
constexpr unsigned char kDbfVersionNoMemo = 0x03;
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

}  // namespace

int DbaseTableData::ColumnIndex(const std::string& name) const {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Big5SameText(Columns[i].Name, name)) return static_cast<int>(i);
  return -1;
}

std::size_t DbaseTableData::CellOffset(int column) const {
  std::size_t offset = 0;
  for (int i = 0; i < column; ++i) offset += static_cast<std::size_t>(Columns[i].Length);
  return offset;
}

std::size_t DbaseTableData::RowLength() const { return CellOffset(static_cast<int>(Columns.size())); }

std::string DbaseTableData::BlankRow() const { return std::string(RowLength(), ' '); }

bool DbaseTableData::EncodeCell(int column, const LegacyValue& value, std::string& cell,
                                std::string& error) const {
  const DbaseColumn& def = Columns[static_cast<std::size_t>(column)];
  const std::size_t width = static_cast<std::size_t>(def.Length);
  cell.assign(width, ' ');
  if (value.Null) return true;
  switch (def.Type) {
    case 'N': {
      const std::string text = NumberCell(value.Number, def);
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
    default: {
      const std::string_view head = Big5SafeHead(value.Text, width);
      cell.replace(0, head.size(), head);
      return true;
    }
  }
}

void DbaseTableData::SetCell(std::string& row, int column, const std::string& cell) const {
  row.replace(CellOffset(column), cell.size(), cell);
}

std::string DbaseTableData::Cell(const std::string& row, int column) const {
  return row.substr(CellOffset(column),
                    static_cast<std::size_t>(Columns[static_cast<std::size_t>(column)].Length));
}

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
  if (table.RowLength() + 1 != recordLength) {
    error = "damaged dBASE header: " + path;
    return false;
  }
  // A count past the file's end is not trusted: only whole rows are read.
  const std::size_t available = (bytes.size() - headerLength) / recordLength;
  const std::size_t rows = std::min<std::size_t>(rowCount, available);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t at = headerLength + i * recordLength;
    if (bytes[at] == '*') continue;
    table.Rows.push_back(bytes.substr(at + 1, recordLength - 1));
  }
  return true;
}

std::string DbaseTableBytes(const DbaseTableData& table, TDateTime today) {
  const DateParts day = DecodeDate(today);
  std::string bytes;
  bytes += static_cast<char>(kDbfVersionNoMemo);
  bytes += static_cast<char>(day.Year >= 1900 ? (day.Year - 1900) & 0xFF : 0);
  bytes += static_cast<char>(day.Month);
  bytes += static_cast<char>(day.Day);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(table.Rows.size()), 4);
  AppendLittleEndian(
      bytes, static_cast<std::uint32_t>(kDbfHeaderSize + kDbfDescriptorSize * table.Columns.size() + 1), 2);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(table.RowLength() + 1), 2);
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
  for (const std::string& row : table.Rows) bytes += ' ' + row;
  bytes += '\x1A';
  return bytes;
}

bool SaveDbaseTableData(const std::string& path, const DbaseTableData& table, TDateTime today,
                        std::string& error) {
  const AtomicWriteResult written = WriteFileAtomically(path, DbaseTableBytes(table, today));
  if (!written.Ok) error = written.Error;
  return written.Ok;
}

}  // namespace vyr
