/*
 * Moves master-form records between the buffered file, a DbtRecord in memory and a table row.
 * ReadDbtRecord and WriteDbtRecord both walk the layout's fields in order and ask DbtFieldPresent
 * whether each one takes part for the format date, so the layout alone fixes the sequence of
 * bytes. The reader and writer classes handle single values, while a field's quirk bends how it is
 * read, stored or written. A failure is returned at once, with the file position and the record
 * left partly advanced.
 */
#include "formats/masterform/MasterFormRecords.h"

#include <algorithm>
#include <cstring>

#include "common/files/ReadWriteLog.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

// Reading.

bool DbtFileReader::ReadExactly(void* destination, int n) {
  // A count of zero succeeds without asking the reader, so an empty string is complete once its
  // length is read. A partial read counts as failure.
  return n == 0 || reader_.BufReadBytes(handle_, destination, n) == n;
}

// A string is a 16-bit length and then that many bytes, so it holds at most 65535. After a failure
// text may already be resized, and its content must not be used.
bool DbtFileReader::ReadStr(std::string& text) {
  text.clear();
  std::uint16_t length = 0;
  if (!ReadExactly(&length, sizeof length)) return false;
  text.resize(length);
  return ReadExactly(text.data(), length);
}

bool DbtFileReader::ReadInt(std::int32_t& value) { return ReadExactly(&value, sizeof value); }

bool DbtFileReader::ReadDbl(double& value) { return ReadExactly(&value, sizeof value); }

bool DbtFileReader::ReadByte(bool& value) {
  std::uint8_t byte = 0;
  if (!ReadExactly(&byte, 1)) return false;
  value = byte != 0;
  return true;
}

// A presence byte comes first, and the value byte follows only when it is not 0: 0 gives null, 1 0
// gives false, 1 1 gives true.
bool DbtFileReader::ReadNBool(std::optional<bool>& value) {
  value.reset();
  bool present = false;
  if (!ReadByte(present)) return false;
  if (!present) return true;
  bool flag = false;
  if (!ReadByte(flag)) return false;
  value = flag;
  return true;
}

// Writing.

bool DbtFileWriter::WriteStr(std::string_view text) { return Note(writer_.BufWriteString(handle_, text)); }
bool DbtFileWriter::WriteInt(std::int32_t value) { return Note(writer_.BufWriteInt(handle_, value)); }
bool DbtFileWriter::WriteDbl(double value) { return Note(writer_.BufWriteDouble(handle_, value)); }
bool DbtFileWriter::WriteByte(bool value) { return Note(writer_.BufWriteByte(handle_, value ? 1 : 0)); }
bool DbtFileWriter::WriteNBool(const std::optional<bool>& value) {
  return Note(writer_.BufWriteBooleanField(handle_, value));
}

namespace {

// The kind Null stores nothing, so the column stays as the record had it. SameAs and Rule work on
// the record as read so far, so a column they draw on must come earlier in the layout.
void StoreAbsent(const DbtField& field, DbtRecord& record) {
  switch (field.Absent.How) {
    case DbtAbsent::Kind::Null: break;
    case DbtAbsent::Kind::Value: record.Set(field.Column, field.Absent.Value); break;
    case DbtAbsent::Kind::SameAs: record.Set(field.Column, record.Get(field.Absent.Column)); break;
    case DbtAbsent::Kind::Rule: record.Set(field.Column, field.Absent.Rule(record)); break;
  }
}

// A value that is not kept leaves its column untouched. For example, -1 is dropped under Positive
// but stored under NotZero, and 0 is dropped under both.
bool Kept(DbtStore store, const Variant& value) {
  switch (store) {
    case DbtStore::Always: return true;
    case DbtStore::Positive: return value.AsFloat() > 0;
    case DbtStore::NotZero: return value.AsFloat() != 0;
    case DbtStore::NotEmpty: return !value.AsString().empty();
    case DbtStore::Never: return false;
  }
  return true;
}

std::string FromFileText(const DbtField& field, const DbtFileReader& file, std::string raw) {
  return field.Utf8 && file.Utf8 ? Utf8ToBig5(raw) : raw;
}

// The memo of a block: its whole length, then pieces of at most 2048 bytes
// until that many bytes have been read.
bool ReadMemo(const DbtField& field, DbtFileReader& file, DbtRecord& record) {
  std::int32_t length = 0;
  // A negative length is refused before the cast to an unsigned size, which would turn it into a
  // huge count.
  if (!file.ReadInt(length) || length < 0) return false;
  std::string memo;
  std::string piece;
  auto remaining = static_cast<std::size_t>(length);
  while (remaining > 0) {
    // An empty piece before the end would never finish the memo: the file is damaged.
    if (!file.ReadStr(piece) || piece.empty()) return false;
    memo += piece;
    // The minimum keeps the unsigned count from wrapping: with 10 bytes remaining, a piece of 12
    // brings it to 0 and ends the loop.
    remaining -= std::min(remaining, piece.size());
  }
  // Conversion waits until the pieces are joined, because a multi-byte character may be split
  // between two of them.
  record.Set(field.Column, FromFileText(field, file, std::move(memo)));
  return true;
}

}  // namespace

bool ReadDbtRecord(const DbtTableLayout& layout, DbtFileReader& file, std::string_view formatDate,
                   DbtRecord& record) {
  for (const DbtField& field : layout.Fields) {
    if (!DbtFieldPresent(field, formatDate, record)) {
      // A field can also be missing for a reason other than the file's age. Then nothing is
      // stored, not even its Absent value.
      if (DbtFieldTooNew(field, formatDate)) StoreAbsent(field, record);
      continue;
    }
    if (field.Quirk == DbtQuirk::MemoPieces) {
      if (!ReadMemo(field, file, record)) return false;
      continue;
    }
    Variant value;
    switch (field.Encoding) {
      case DbtEncoding::Str: {
        std::string text;
        if (!file.ReadStr(text)) return false;
        // The marker ends the record early but successfully. Later columns are not touched, even
        // those with an Absent value of their own.
        if (field.Quirk == DbtQuirk::EndMarker && text == kEndOfRecordMarker) {
          StoreAbsent(field, record);
          return true;
        }
        value = FromFileText(field, file, std::move(text));
        break;
      }
      case DbtEncoding::Int: {
        std::int32_t number = 0;
        if (!file.ReadInt(number)) return false;
        value = static_cast<std::int64_t>(number);
        break;
      }
      case DbtEncoding::Dbl: {
        double number = 0;
        if (!file.ReadDbl(number)) return false;
        value = number;
        break;
      }
      case DbtEncoding::Byte: {
        bool flag = false;
        if (!file.ReadByte(flag)) return false;
        value = flag;
        break;
      }
      case DbtEncoding::NBool: {
        std::optional<bool> flag;
        if (!file.ReadNBool(flag)) return false;
        if (flag) value = *flag;
        break;
      }
    }
    // Quirks change the value before Kept sees it, so the store rule judges the corrected value.
    switch (field.Quirk) {
      case DbtQuirk::EmptyAsOne:
        if (value.AsString().empty()) value = "1";
        break;
      case DbtQuirk::FormularModeTwoAsI:
        if (value.AsString() == "2") value = "I";
        break;
      case DbtQuirk::AtLeastOne:
        if (value.AsInteger() <= 0) value = 1;
        break;
      case DbtQuirk::SwitchCode:
        if (formatDate <= kFormerSwitchCodesUntil) value = PresentSwitchCode(value.AsString());
        break;
      case DbtQuirk::TransferPair: {
        // Two numbers share one integer: 294017 gives TransferNo 17 and Transfer2ndNo 294, while
        // 17 sets TransferNo alone. The continue goes to the next field and bypasses the store
        // rule.
        const std::int64_t pair = value.AsInteger();
        record.Set("TransferNo", pair % 1000);
        if (pair / 1000 > 0) record.Set("Transfer2ndNo", pair / 1000);
        continue;
      }
      default: break;
    }
    if (Kept(field.Store, value)) record.Set(field.Column, std::move(value));
  }
  return true;
}

namespace {

// The record ends at its marker field when the marker holds its Absent value
// and every later column is empty, whatever the format date.
bool EndsAtMarker(const DbtTableLayout& layout, std::size_t marker, const DbtRecord& record) {
  const DbtField& field = layout.Fields[marker];
  const Variant& value = record.Get(field.Column);
  // Only the kind Value has something to compare with; for the other kinds the marker column must
  // be null.
  if (field.Absent.How == DbtAbsent::Kind::Value ? !(value == field.Absent.Value) : !value.IsNull())
    return false;
  // Reading stops at the marker, so one later value that is not null rules out the short form; it
  // would be lost on reading back.
  for (std::size_t i = marker + 1; i < layout.Fields.size(); ++i)
    if (!record.IsNull(layout.Fields[i].Column)) return false;
  return true;
}

bool WriteMemo(DbtFileWriter& file, const std::string& memo) {
  // The pieces add up to this length, which is how ReadMemo knows where to stop. An empty memo is
  // the length 0 and no pieces.
  if (!file.WriteInt(static_cast<std::int32_t>(memo.size()))) return false;
  for (std::size_t at = 0; at < memo.size(); at += kMemoPieceBytes)
    if (!file.WriteStr(std::string_view(memo).substr(at, kMemoPieceBytes))) return false;
  return true;
}

}  // namespace

bool WriteDbtRecord(const DbtTableLayout& layout, DbtFileWriter& file, std::string_view formatDate,
                    const DbtRecord& record) {
  for (std::size_t i = 0; i < layout.Fields.size(); ++i) {
    const DbtField& field = layout.Fields[i];
    // The whole record is known here, but ReadDbtRecord knows only the fields before this one. A
    // presence condition must therefore depend on earlier columns alone, or the two would disagree
    // about the bytes.
    if (!DbtFieldPresent(field, formatDate, record)) continue;
    switch (field.Quirk) {
      case DbtQuirk::EndMarker:
        if (EndsAtMarker(layout, i, record)) return file.WriteStr(kEndOfRecordMarker);
        break;
      case DbtQuirk::MemoPieces:
        if (!WriteMemo(file, record.Text(field.Column))) return false;
        continue;
      case DbtQuirk::SwitchCode:
        if (formatDate <= kFormerSwitchCodesUntil) {
          if (!file.WriteStr(FormerSwitchCode(record.Text(field.Column)))) return false;
          continue;
        }
        break;
      case DbtQuirk::Decimal191As3: {
        // The designer's "four places, cut" code is not known to older programs.
        const std::int64_t decimal = record.Int(field.Column);
        // Reading has no reverse step, so a 191 written here comes back as 3.
        if (!file.WriteInt(static_cast<std::int32_t>(decimal == 191 ? 3 : decimal))) return false;
        continue;
      }
      case DbtQuirk::TransferPair:
        // The inverse of the split in ReadDbtRecord: 17 and 294 give 294017. TransferNo must stay
        // below 1000, as 1017 with 0 would be read back as 17 and 1.
        if (!file.WriteInt(
                static_cast<std::int32_t>(record.Int("TransferNo") + 1000 * record.Int("Transfer2ndNo"))))
          return false;
        continue;
      default: break;
    }
    const Variant& value = record.Get(field.Column);
    bool ok = true;
    switch (field.Encoding) {
      case DbtEncoding::Str: ok = file.WriteStr(record.Text(field.Column)); break;
      case DbtEncoding::Int: ok = file.WriteInt(static_cast<std::int32_t>(record.Int(field.Column))); break;
      case DbtEncoding::Dbl: ok = file.WriteDbl(record.Float(field.Column)); break;
      case DbtEncoding::Byte: ok = file.WriteByte(record.Flag(field.Column)); break;
      case DbtEncoding::NBool:
        ok = file.WriteNBool(value.IsNull() ? std::nullopt : std::optional<bool>(value.AsBoolean()));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

DbtRecord RecordOfRow(DataSet& table) {
  DbtRecord record;
  for (int i = 0; i < table.FieldCount(); ++i) {
    Field& field = table.Fields(i);
    record.Set(field.FieldName(), field.Value());
  }
  return record;
}

bool AppendRecord(Table& table, const DbtRecord& record) {
  // A text column narrower than its text (a table of an older build that
  // could only be emptied) would cut it without a word: the row is refused.
  for (const auto& [column, value] : record.Values()) {
    const Field* field = table.FindField(column);
    // Sizes are compared in bytes, so ten two-byte Big5 characters need a column of 20. Columns
    // the table lacks are passed over here and again when the row is filled.
    if (!field || field->DataType() != FieldKind::String || field->Size() <= 0 || value.IsNull()) continue;
    const std::size_t length = value.AsString().size();
    if (length <= static_cast<std::size_t>(field->Size())) continue;
    LogReadWriteError(table.TableName() + "." + column + ": a text of " + std::to_string(length) +
                          " bytes is longer than the " + std::to_string(field->Size()) +
                          " bytes the column holds; the row is not stored",
                      true);
    return false;
  }
  try {
    table.Append();
    for (const auto& [column, value] : record.Values()) {
      if (Field* field = table.FindField(column)) field->SetValue(value);
    }
    table.Post();
    return true;
  } catch (const DbError&) {
    // Cancel gives up the pending row, so the table can be used for the next record. Exceptions
    // other than DbError pass through to the caller.
    table.Cancel();
    return false;
  }
}

}  // namespace vyr
