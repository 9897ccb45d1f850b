/*
 * Opens a Paradox table through pxlib and hands its rows out as decoded values. OpenParadoxTable
 * checks the file, opens it, works out where each field lies in a record and gives the pxlib
 * document to a ParadoxTable, which owns it from then on. ForEachRow reads one record at a time
 * into a buffer and passes each field through Decode, which branches to DecodeBcd or DecodeBlob
 * where a type needs it. Errors travel by two shared texts: pxlib's callback fills messages_, the
 * decoders fill fieldError_, and ForEachRow builds the full message from them.
 */
#include "platform/legacy/ParadoxTable.h"

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/legacy/ParadoxHeaderCheck.h"
#include "platform/legacy/ParadoxMemoFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// pxlib reports problems through a callback; the last error is kept for the
// caller (warnings are not errors).
struct PxMessages {
  // Keeps the latest message; a later error overwrites an earlier one.
  std::string LastError;
};

// Runs inside pxlib calls; data is the PxMessages pointer that was given to PX_new3.
void KeepPxError(pxdoc_t*, int level, const char* message, void* data) {
  if (level == PX_Warning || data == nullptr || message == nullptr) return;
  static_cast<PxMessages*>(data)->LastError = message;
}

// Where a field's bytes lie within the record buffer, with pxlib's type code, which Decode
// switches on.
struct ParadoxFieldLayout {
  int Offset = 0;
  int Length = 0;
  char Type = 0;
  int Decimals = 0;
};

// Blobs, OLE objects and pictures fall to Bytes here, although Decode still fetches their contents
// through DecodeBlob; only the two memo types count as text memos.
LegacyFieldKind ParadoxKindOf(char type) {
  switch (type) {
    case pxfAlpha: return LegacyFieldKind::Text;
    case pxfDate: return LegacyFieldKind::Date;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc: return LegacyFieldKind::Integer;
    case pxfCurrency:
    case pxfNumber:
    case pxfBCD: return LegacyFieldKind::Number;
    case pxfLogical: return LegacyFieldKind::Boolean;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return LegacyFieldKind::Memo;
    case pxfTime: return LegacyFieldKind::Time;
    case pxfTimestamp: return LegacyFieldKind::DateTime;
    default: return LegacyFieldKind::Bytes;
  }
}

ParadoxFieldType ParadoxTypeOf(char type) {
  switch (type) {
    case pxfAlpha: return ParadoxFieldType::Alpha;
    case pxfDate: return ParadoxFieldType::Date;
    case pxfShort: return ParadoxFieldType::Short;
    case pxfLong: return ParadoxFieldType::Long;
    case pxfCurrency: return ParadoxFieldType::Currency;
    case pxfNumber: return ParadoxFieldType::Number;
    case pxfLogical: return ParadoxFieldType::Logical;
    case pxfMemoBLOb: return ParadoxFieldType::Memo;
    case pxfBLOb: return ParadoxFieldType::Blob;
    case pxfFmtMemoBLOb: return ParadoxFieldType::FmtMemo;
    case pxfOLE: return ParadoxFieldType::OLE;
    case pxfGraphic: return ParadoxFieldType::Graphic;
    case pxfTime: return ParadoxFieldType::Time;
    case pxfTimestamp: return ParadoxFieldType::Timestamp;
    case pxfAutoInc: return ParadoxFieldType::AutoInc;
    case pxfBCD: return ParadoxFieldType::BCD;
    case pxfBytes: return ParadoxFieldType::Bytes;
    default: return ParadoxFieldType::None;
  }
}

// These types store a ten-byte pointer at the end of the field, so they must be told apart from
// plain bytes before Decode copies the field as it stands.
bool IsBlob(char type) {
  return type == pxfMemoBLOb || type == pxfFmtMemoBLOb || type == pxfBLOb || type == pxfOLE ||
         type == pxfGraphic;
}

std::uint32_t Be32(const char* bytes) {
  std::uint32_t value = 0;
  // The cast to unsigned char matters: a negative char such as 0x80 would be sign-extended and set
  // the higher bits of the result.
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

// The pointer of a blob field is little-endian, unlike the big-endian numbers that Be32 reads: FF
// 10 00 00 gives 0x10FF.
std::uint32_t FieldLe32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

class ParadoxTable final : public LegacyTable {
 public:
  // Takes over doc, which must already be open because the body reads its header. The messages
  // come along since doc holds their raw address; moving the unique_ptr leaves that address
  // unchanged.
  ParadoxTable(std::unique_ptr<PxMessages> messages, pxdoc_t* doc, std::vector<LegacyField> fields,
               std::vector<ParadoxFieldLayout> layout, std::string path)
      : LegacyTable(std::move(fields)),
        messages_(std::move(messages)),
        doc_(doc),
        layout_(std::move(layout)),
        path_(std::move(path)) {
    // Only a keyed table (one with a primary index) has key fields.
    if (doc_->px_head->px_filetype == pxfFileTypIndexDB)
      SetKeyFieldCount(std::min(doc_->px_head->px_primarykeyfields, doc_->px_head->px_numfields));
  }
  // The body runs before the members are destroyed, so pxlib can still report into messages_ while
  // it closes the document.
  ~ParadoxTable() override { PX_delete(doc_); }
  ParadoxTable(const ParadoxTable&) = delete;
  ParadoxTable& operator=(const ParadoxTable&) = delete;

  std::size_t RowCount() override {
    const int count = PX_get_num_records(doc_);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  // False means a row could not be read or decoded. A visitor that returns false merely stops the
  // walk, and the result is still true.
  bool ForEachRow(const std::function<bool(const LegacyRow&)>& visit) override {
    const int size = PX_get_recordsize(doc_);
    std::vector<char> record(static_cast<std::size_t>(size > 0 ? size : 0));
    const int count = PX_get_num_records(doc_);
    for (int i = 0; i < count; ++i) {
      int deleted = 0;
      // Cleared for each row so that the message below cannot carry the text of an earlier
      // problem.
      messages_->LastError.clear();
      if (PX_get_record2(doc_, i, record.data(), &deleted, nullptr) == nullptr) {
        return Fail("cannot read row " + std::to_string(i + 1) + " of " + path_ + ": " +
                    messages_->LastError);
      }
      std::vector<LegacyValue> values(layout_.size());
      for (std::size_t f = 0; f < layout_.size(); ++f) {
        // The offset stays inside the buffer because OpenParadoxTable refuses a table whose fields
        // add up to more than its record size.
        if (!Decode(layout_[f], record.data() + layout_[f].Offset, values[f])) {
          return Fail("cannot read field " + Fields()[f].Name + " of row " + std::to_string(i + 1) + " of " +
                      path_ + ": " + fieldError_);
        }
      }
      if (!visit(LegacyRow(FieldList(), std::move(values)))) break;
    }
    return true;
  }

 private:
  // Fills a newly constructed value from the field's first byte at data. Each path that returns
  // false sets fieldError_ first, as ForEachRow reads it straight afterwards.
  bool Decode(const ParadoxFieldLayout& field, char* data, LegacyValue& value) {
    switch (field.Type) {
      case pxfAlpha: {
        // Stored as the table's code page bytes, padded with NULs; no
        // conversion is asked of pxlib, so Big5 stays Big5.
        const void* end = std::memchr(data, '\0', static_cast<std::size_t>(field.Length));
        // A text that fills the field has no NUL, so the field length bounds it: "AB" in a field
        // of 4 gives 2, "ABCD" gives 4.
        const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - data)
                                       : static_cast<std::size_t>(field.Length);
        value.Null = length == 0;
        value.Text.assign(data, length);
        return true;
      }
      case pxfDate:
      case pxfLong:
      case pxfAutoInc:
      case pxfTime: {
        // Decoded here: pxlib's PX_get_data_long tests for an empty field
        // through an 8-byte long on 64-bit systems and so misreads it. Paradox
        // keeps the number big-endian with its sign bit flipped; all zeros
        // is an empty field.
        const std::uint32_t stored = Be32(data);
        value.Null = stored == 0;
        if (value.Null) return true;
        // Flipping the top bit back restores the sign: 80 00 00 2A becomes 42 and 7F FF FF FF
        // becomes -1. A real zero is stored as 80 00 00 00 and so differs from an empty field.
        const auto number = static_cast<std::int32_t>(stored ^ 0x80000000u);
        if (field.Type == pxfDate) {
          // Paradox day 693596 becomes 2, which is 1900-01-01 in the program's count.
          value.Number = static_cast<double>(number) - kParadoxDayOfZeroDate;
        } else if (field.Type == pxfTime) {
          // A time becomes a fraction of a day: 21600000 milliseconds give 0.25, six in the
          // morning.
          value.Number = static_cast<double>(number) / kMillisecondsPerDay;
        } else {
          value.Number = static_cast<double>(number);
        }
        return true;
      }
      case pxfShort: {
        short number = 0;
        // An answer of 0 from pxlib marks an empty field; number then keeps its initial 0.
        value.Null = PX_get_data_short(doc_, data, field.Length, &number) == 0;
        value.Number = number;
        return true;
      }
      case pxfNumber:
      case pxfCurrency:
      case pxfTimestamp: {
        double number = 0;
        value.Null = PX_get_data_double(doc_, data, field.Length, &number) == 0;
        if (value.Null) return true;
        // Eight damaged bytes can form a NaN or an infinity, which would spread through later date
        // and number arithmetic; the row is refused instead.
        if (!std::isfinite(number)) {
          fieldError_ = "damaged number";
          return false;
        }
        // Time stamps count milliseconds from the start of Paradox day 0.
        value.Number =
            field.Type == pxfTimestamp ? number / kMillisecondsPerDay - kParadoxDayOfZeroDate : number;
        return true;
      }
      case pxfLogical: {
        char flag = 0;
        value.Null = PX_get_data_byte(doc_, data, field.Length, &flag) == 0;
        value.Number = flag != 0 ? 1 : 0;
        return true;
      }
      case pxfBCD: return DecodeBcd(field, data, value);
      default:
        // Blobs must be caught before the raw copy below, which would return the pointer bytes as
        // if they were data.
        if (IsBlob(field.Type)) return DecodeBlob(field, data, value);
        // Raw bytes; pxlib takes a leading NUL for an empty field.
        value.Null = data[0] == '\0';
        // The whole field is kept, with NULs after the first byte included, since raw bytes have
        // no terminator.
        if (!value.Null) value.Text.assign(data, static_cast<std::size_t>(field.Length));
        return true;
    }
  }

  bool DecodeBcd(const ParadoxFieldLayout& field, char* data, LegacyValue& value) {
    char* text = nullptr;
    const int result = PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(data), field.Decimals, &text);
    // pxlib may hand back a text whatever it answers: it is ours to free.
    std::string digits = text ? text : "";
    if (text) doc_->free(doc_, text);
    // An empty field leaves value as ForEachRow constructed it; the steps below mark it as not
    // null only once the digits have been parsed.
    if (result == 0) return true;
    if (result < 0 || digits.empty()) {
      fieldError_ = "damaged BCD number";
      return false;
    }
    // pxlib writes the decimal point of the C locale in force.
    for (char& c : digits) {
      // std::from_chars accepts only a point, whatever the locale, and would stop at a comma and
      // drop the decimals.
      if (c == ',') c = '.';
    }
    double number = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (parsed.ec != std::errc()) {
      fieldError_ = "damaged BCD number";
      return false;
    }
    value.Null = false;
    value.Number = number;
    return true;
  }

  // A blob field ends in ten bytes: the address of its data in the memo file
  // (4), its size (4) and a modification number (2). The bytes before them
  // hold the data itself when it fits, and the head of a memo otherwise.
  bool DecodeBlob(const ParadoxFieldLayout& field, const char* data, LegacyValue& value) {
    // The bytes left for data in the row: a memo field of length 20 has 10, so a memo of 10 bytes
    // is read from the row and one of 11 from the memo file.
    const int leader = field.Length - 10;
    if (leader < 0) {
      fieldError_ = "blob field shorter than its pointer";
      return false;
    }
    const std::uint32_t address = FieldLe32(data + leader);
    const std::uint32_t size = FieldLe32(data + leader + 4);
    const int headerSize = field.Type == pxfGraphic ? 17 : 9;
    // A picture's recorded size counts 8 bytes (17 - 9) that come before the picture itself; a
    // size of 108 found in the row would yield 100 bytes.
    const std::uint32_t extra = static_cast<std::uint32_t>(headerSize - 9);
    // Nothing is left after the extra bytes. Leaving here also keeps the unsigned subtraction
    // below from wrapping round.
    if (size <= extra) return true;
    value.Null = false;
    if (size <= static_cast<std::uint32_t>(leader)) {
      value.Text.assign(data + extra, size - extra);
      return true;
    }
    // pxlib's own memo reader overruns a stack buffer on every memo file it
    // opens, so the memo file is read here.
    if (doc_->px_head->px_encryption != 0) {
      // This test comes after the in-row case, so short memos of such a table are still delivered.
      fieldError_ = "the memo file of a password-protected table cannot be read";
      return false;
    }
    // The memo file is looked up at the first blob that needs it and then kept for later rows, so
    // a table whose blobs all fit in their rows can be read without one.
    if (!memo_) {
      const std::string memoPath = FindCompanionFile(path_, ".MB");
      if (memoPath.empty()) {
        fieldError_ = "memo file missing";
        return false;
      }
      memo_ = std::make_unique<ParadoxMemoFile>(memoPath);
    }
    if (!memo_->Ok()) {
      fieldError_ = "memo file cannot be read";
      return false;
    }
    return memo_->Read(address, size, headerSize, value.Text, fieldError_);
  }

  std::unique_ptr<PxMessages> messages_;
  pxdoc_t* doc_;
  // Runs parallel to Fields(): the same index names the field and finds its bytes.
  std::vector<ParadoxFieldLayout> layout_;
  std::string path_;
  std::unique_ptr<ParadoxMemoFile> memo_;
  // Valid just after a decoder has returned false; it is not cleared between fields.
  std::string fieldError_;
};

}  // namespace

std::unique_ptr<LegacyTable> OpenParadoxTable(const std::string& path, std::string& error) {
  if (!CheckParadoxFile(path, error)) return nullptr;
  auto messages = std::make_unique<PxMessages>();
  // pxlib keeps the raw address of the messages, so they must outlive doc; the early returns below
  // therefore delete doc before messages goes out of scope.
  pxdoc_t* doc = PX_new3(KeepPxError, nullptr, nullptr, nullptr, messages.get());
  if (doc == nullptr) {
    error = "cannot start the Paradox reader";
    return nullptr;
  }
  const std::string fsPath = ToFsPath(path).string();
  if (PX_open_file(doc, fsPath.c_str()) < 0) {
    error = "cannot open the Paradox table " + path + ": " + messages->LastError;
    PX_delete(doc);
    return nullptr;
  }
  const pxhead_t* head = doc->px_head;
  // pxlib also opens index files, whose records are not table rows.
  if (head->px_filetype != pxfFileTypIndexDB && head->px_filetype != pxfFileTypNonIndexDB) {
    error = path + " is a Paradox index, not a table";
    PX_delete(doc);
    return nullptr;
  }
  std::vector<LegacyField> fields;
  std::vector<ParadoxFieldLayout> layout;
  // Fields lie one after another without gaps: lengths 10, 4 and 8 give the offsets 0, 10 and 14,
  // and a total of 22 to compare with the record size.
  int offset = 0;
  for (int i = 0; i < head->px_numfields; ++i) {
    const pxfield_t& source = head->px_fields[i];
    LegacyField field;
    field.Name = source.px_fname ? source.px_fname : "";
    field.Kind = ParadoxKindOf(source.px_ftype);
    field.Size = source.px_flen;
    field.Decimals = source.px_ftype == pxfBCD ? source.px_fdc : 0;
    field.ParadoxType = ParadoxTypeOf(source.px_ftype);
    fields.push_back(field);
    layout.push_back({offset, source.px_flen, source.px_ftype, field.Decimals});
    offset += source.px_flen;
  }
  if (offset > head->px_recordsize) {
    error = "the fields of " + path + " do not fit its rows";
    PX_delete(doc);
    return nullptr;
  }
  return std::make_unique<ParadoxTable>(std::move(messages), doc, std::move(fields), std::move(layout), path);
}

}  // namespace vyr
