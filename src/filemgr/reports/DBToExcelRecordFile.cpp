// The older plain export: the program's own record-level ".XLS" file, each
// record a 16-bit type and a 16-bit length (little-endian) and its data.
#include <cstring>

#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "filemgr/reports/DBToExcelExport.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The row field of a cell record holds 16 bits.
constexpr int kLastRecordRow = 0xFFFF;

void PutXlsWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Record type, length, row, column and the three attribute bytes of a cell.
std::string XlsCellHead(unsigned type, std::size_t dataLength, int row, int column) {
  std::string out;
  PutXlsWord(out, type);
  PutXlsWord(out, static_cast<unsigned>(7 + dataLength));
  PutXlsWord(out, static_cast<unsigned>(row));
  PutXlsWord(out, static_cast<unsigned>(column));
  out.append(3, '\0');
  return out;
}

// The text of a record-level cell: trailing line breaks removed, the other
// line breaks as line feeds.
std::string XlsRecordCellText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A column's value as the record-level file writes it: its text, dates in
// the short date form the file is written with.
std::string XlsFieldText(const Field& field) {
  if (field.IsNull()) return {};
  switch (field.DataType()) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
      const TDateTime value = field.AsDateTime();
      if (value <= 0 && field.DataType() != FieldKind::Time) return {};
      if (field.DataType() == FieldKind::Date) return FormatDateTimeGeneral("yyyy/mm/dd", value);
      if (field.DataType() == FieldKind::Time) return FormatDateTimeGeneral("hh:nn:ss", value);
      return FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", value);
    }
    default: return field.AsString();
  }
}

}  // namespace

std::string XlsNumberRecord(int row, int column, double value) {
  std::string out = XlsCellHead(0x0003, 8, row, column);
  char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  out.append(bytes, sizeof bytes);
  return out;
}

std::string XlsIntegerRecord(int row, int column, std::int64_t value) {
  if (value < 0 || value > 0xFFFF) return XlsNumberRecord(row, column, static_cast<double>(value));
  std::string out = XlsCellHead(0x0002, 4, row, column);
  PutXlsWord(out, static_cast<unsigned>(value));
  out.append(2, '\0');
  return out;
}

std::string XlsTextRecord(int row, int column, const std::string& text) {
  const std::string whole = XlsRecordCellText(text);
  const std::string_view cut = Big5SafeHead(whole, 255);
  std::string out = XlsCellHead(0x0004, 1 + cut.size(), row, column);
  out += static_cast<char>(cut.size());
  out.append(cut);
  return out;
}

void DBToExcelExport::WriteRecordFile(DataSet& source) {
  if (view_) view_->ShowWorkbookName(OutputFile);
  SetTitle(NameOfPath(OutputFile));
  std::string bytes;
  bytes += std::string("\x09\x08\x06\x00\x00\x00\x10\x00\x00\x00", 10);
  bytes += std::string("\x00\x02\x0A\x00", 4) + std::string(10, '\0');
  int row = 0;
  if (WriteFieldNames) {
    for (int c = 0; c < source.FieldCount(); ++c) bytes += XlsTextRecord(0, c, source.Fields(c).FieldName());
    row = 1;
  }
  bool tooLong = false;
  WalkRows(source, [&] {
    if (row > kLastRecordRow) {
      tooLong = true;
      return;
    }
    for (int c = 0; c < source.FieldCount(); ++c) {
      const Field& field = source.Fields(c);
      const std::string text = XlsFieldText(field);
      if (text.empty()) continue;
      switch (field.DataType()) {
        case FieldKind::SmallInt:
        case FieldKind::Integer: bytes += XlsIntegerRecord(row, c, field.AsInteger()); break;
        case FieldKind::Float:
        case FieldKind::Currency: bytes += XlsNumberRecord(row, c, field.AsFloat()); break;
        default: bytes += XlsTextRecord(row, c, text); break;
      }
    }
    ++row;
  });
  bytes += std::string("\x0A\x00\x00\x00", 4);
  Succeeded = !StopRequested && !tooLong;
  if (StopRequested) SetTitle("由使用者中止 !"_b5);
  // Rows past the last one a record can address would overwrite the first ones.
  if (tooLong) SetTitle(OutputFile + " 只能寫入 65536 列資料 !"_b5);
  if (!WriteFileAtomically(OutputFile, bytes).Ok) {
    Succeeded = false;
    SetTitle("建立 "_b5 + OutputFile + " 檔失敗 !"_b5);
  }
  if (!Succeeded) {
    if (view_) view_->HideWindow();
    ShowTitleMessage();
  }
}

}  // namespace vyr
