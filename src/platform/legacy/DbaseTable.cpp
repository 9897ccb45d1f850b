/*
 * Reads dBASE tables record by record from the open file instead of loading them. OpenDbaseTable
 * checks the header and field list against the file's size, then hands the open stream, the field
 * layout and the optional memo file to a DbaseTable. ForEachRow reads one record at a time and has
 * Decode turn its fields into values, going to DbaseMemoFile for memo text. The row code relies on
 * the offsets checked at opening and does not test them again.
 */
#include "platform/legacy/DbaseTable.h"

#include <charconv>
#include <fstream>

#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kEndOfDescriptors = 0x0D;
constexpr char kDeletedMark = '*';
constexpr char kEndOfMemo = 0x1A;
// The version byte of a dBASE III table with memos: its memo file has fixed
// 512-byte blocks of text ended by 0x1A. Later versions give the block size
// in the memo file's header and a length before each memo.
constexpr unsigned char kDbase3WithMemo = 0x83;
constexpr std::size_t kDbase3MemoBlock = 512;

// Reads count bytes, lowest first, as one number: the hex bytes 10 02 give 2, then 2 * 256 + 16 =
// 528. The caller makes sure that at + count lies inside bytes.
std::uint32_t Le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// Reads count bytes at offset, wherever earlier reads left the stream. A short read returns false,
// with bytes still count long and NULs in place of what could not be read.
bool ReadAt(std::ifstream& file, std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  // A read that ran into the end leaves the stream failed, and seekg would then do nothing.
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(file.read(bytes.data(), static_cast<std::streamsize>(count)));
}

std::uint64_t FileSize(std::ifstream& file) {
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

// Blanks and NULs pad dBASE values on the right.
std::string_view StripPadding(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

LegacyFieldKind DbaseKindOf(char type) {
  switch (type) {
    case 'C': return LegacyFieldKind::Text;
    case 'N':
    case 'F': return LegacyFieldKind::Number;
    case 'D': return LegacyFieldKind::Date;
    case 'L': return LegacyFieldKind::Boolean;
    case 'M': return LegacyFieldKind::Memo;
    default: return LegacyFieldKind::Bytes;
  }
}

struct DbaseFieldLayout {
  std::size_t Offset = 0;  // from the start of the row, after its deletion mark
  std::size_t Length = 0;
  char Type = 0;
};

// The memo file of an open table. Without a readable header of 24 bytes ok_ stays false and Read
// refuses every block, so a damaged memo file is reported by the first row that needs it, not on
// opening.
class DbaseMemoFile {
 public:
  DbaseMemoFile(const std::string& path, bool dbase3) : file_(ToFsPath(path), std::ios::binary) {
    size_ = FileSize(file_);
    std::string header;
    if (!file_ || !ReadAt(file_, 0, 24, header)) return;
    blockSize_ = dbase3 ? kDbase3MemoBlock : Le(header, 20, 2);
    if (blockSize_ == 0) blockSize_ = kDbase3MemoBlock;
    ok_ = true;
  }

  bool Read(std::uint64_t block, std::string& text, std::string& error) {
    const std::uint64_t start = block * blockSize_;
    std::string head;
    if (!ok_ || start >= size_) {
      error = "memo file has no block " + std::to_string(block);
      return false;
    }
    // A memo with its length: FF FF 08 00, then the length including these 8 bytes.
    if (ReadAt(file_, start, 8, head) && head.compare(0, 4, "\xFF\xFF\x08\x00", 4) == 0) {
      // A length of 20 means 12 bytes of text from start + 8. Testing for less than 8 first keeps
      // length - 8 from wrapping to a huge number.
      const std::uint32_t length = Le(head, 4, 4);
      // The length is checked against the file before anything is made of
      // that size: a damaged length must not allocate gigabytes.
      if (length < 8 || length - 8 > size_ - (start + 8)) {
        error = "the memo length at block " + std::to_string(block) +
                (length < 8 ? " is damaged" : " runs past the end of the memo file");
        return false;
      }
      if (!ReadAt(file_, start + 8, length - 8, text)) {
        error = "memo file ends inside the memo at block " + std::to_string(block);
        return false;
      }
      return true;
    }
    // A memo ended by 0x1A (no Big5 byte has that value) or by the end of the file.
    std::string bytes;
    // The length is unknown here, so the rest of the file is read; without an end mark find gives
    // npos and substr keeps it whole.
    ReadAt(file_, start, static_cast<std::size_t>(size_ - start), bytes);
    text = bytes.substr(0, bytes.find(kEndOfMemo));
    return true;
  }

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
  std::uint64_t blockSize_ = kDbase3MemoBlock;
  bool ok_ = false;
};

class DbaseTable final : public LegacyTable {
 public:
  DbaseTable(std::ifstream file, std::vector<LegacyField> fields, std::vector<DbaseFieldLayout> layout,
             std::size_t headerLength, std::size_t recordLength, std::size_t recordCount,
             std::unique_ptr<DbaseMemoFile> memo, std::string path)
      : LegacyTable(std::move(fields)),
        file_(std::move(file)),
        layout_(std::move(layout)),
        headerLength_(headerLength),
        recordLength_(recordLength),
        recordCount_(recordCount),
        memo_(std::move(memo)),
        path_(std::move(path)) {}

  // Counts the records not marked as deleted by reading the first byte of each. This is done once:
  // liveRows_ keeps the result, with -1 for not counted yet.
  std::size_t RowCount() override {
    if (liveRows_ < 0) {
      std::size_t live = 0;
      std::string mark;
      for (std::size_t i = 0; i < recordCount_; ++i) {
        if (ReadAt(file_, headerLength_ + i * recordLength_, 1, mark) && mark[0] != kDeletedMark) ++live;
      }
      liveRows_ = static_cast<long long>(live);
    }
    return static_cast<std::size_t>(liveRows_);
  }

  // Passes the live rows to visit in file order. A visitor that returns false ends the walk, which
  // still counts as success; a record or field that cannot be read ends it with Fail, after
  // earlier rows have been visited. Row numbers in the messages start at 1 and count deleted
  // records too.
  bool ForEachRow(const std::function<bool(const LegacyRow&)>& visit) override {
    std::string record;
    for (std::size_t i = 0; i < recordCount_; ++i) {
      if (!ReadAt(file_, headerLength_ + i * recordLength_, recordLength_, record)) {
        return Fail("cannot read row " + std::to_string(i + 1) + " of " + path_);
      }
      if (record[0] == kDeletedMark) continue;
      std::vector<LegacyValue> values(layout_.size());
      for (std::size_t f = 0; f < layout_.size(); ++f) {
        // Points into record, past the deletion mark; the check of the field widths against the
        // record length in OpenDbaseTable keeps it inside. The next ReadAt overwrites these bytes,
        // so Decode copies what it keeps.
        const std::string_view stored(record.data() + 1 + layout_[f].Offset, layout_[f].Length);
        std::string error;
        if (!Decode(layout_[f].Type, stored, values[f], error)) {
          return Fail("cannot read field " + Fields()[f].Name + " of row " + std::to_string(i + 1) + " of " +
                      path_ + ": " + error);
        }
      }
      if (!visit(LegacyRow(FieldList(), std::move(values)))) break;
    }
    return true;
  }

 private:
  // Turns the stored bytes of one field into value. False, with error set, comes from memo fields
  // alone; a number, date or logical field that makes no sense becomes Null instead.
  bool Decode(char type, std::string_view stored, LegacyValue& value, std::string& error) {
    switch (type) {
      case 'C': {
        value.Text = std::string(StripPadding(stored));
        value.Null = value.Text.empty();
        return true;
      }
      case 'N':
      case 'F': {
        // Right-aligned digits; a blank field is empty and a field of "*"
        // (a number too wide for it) has no value either.
        const std::string digits = Trim(stored);
        double number = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole text has to be a number: 12.50 is read, while 12x stops early and is Null.
        value.Null =
            digits.empty() || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size();
        value.Number = value.Null ? 0 : number;
        return true;
      }
      case 'D': {
        // yyyymmdd; blanks or zeros for no date.
        int parts[3] = {0, 0, 0};
        const std::size_t widths[3] = {4, 2, 2};
        std::size_t at = 0;
        bool digits = stored.size() == 8;
        // 20240315 gives 2024, 3 and 15. A part that does not parse to its full width ends the
        // loop and leaves the date Null.
        for (int i = 0; digits && i < 3; ++i) {
          const auto parsed = std::from_chars(stored.data() + at, stored.data() + at + widths[i], parts[i]);
          digits = parsed.ec == std::errc() && parsed.ptr == stored.data() + at + widths[i];
          at += widths[i];
        }
        TDateTime date = 0;
        value.Null = !digits || !TryEncodeDate(parts[0], parts[1], parts[2], date);
        value.Number = value.Null ? 0 : date;
        return true;
      }
      case 'L': {
        const char flag = stored.empty() ? ' ' : stored[0];
        value.Null = std::string_view("TtYyFfNn").find(flag) == std::string_view::npos;
        value.Number = std::string_view("TtYy").find(flag) != std::string_view::npos ? 1 : 0;
        return true;
      }
      case 'M': {
        // The memo's first block: ten digits, or four binary bytes in later versions.
        std::uint64_t block = 0;
        if (stored.size() == 4) {
          block = Le(std::string(stored), 0, 4);
        } else {
          const std::string digits = Trim(stored);
          const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), block);
          if (parsed.ec != std::errc()) block = 0;
        }
        // Block 0 is the memo file's header, so it stands for no memo. This comes before the test
        // for a missing memo file, so rows without memos can be read without one.
        if (block == 0) return true;
        if (!memo_) {
          error = "memo file missing";
          return false;
        }
        value.Null = false;
        return memo_->Read(block, value.Text, error);
      }
      default:
        value.Text = std::string(stored);
        value.Null = StripPadding(stored).empty();
        return true;
    }
  }

  std::ifstream file_;
  std::vector<DbaseFieldLayout> layout_;
  std::size_t headerLength_;
  std::size_t recordLength_;
  std::size_t recordCount_;
  std::unique_ptr<DbaseMemoFile> memo_;
  std::string path_;
  long long liveRows_ = -1;
};

}  // namespace

std::unique_ptr<LegacyTable> OpenDbaseTable(const std::string& path, std::string& error) {
  std::ifstream file(ToFsPath(path), std::ios::binary);
  std::string header;
  if (!file || !ReadAt(file, 0, kHeaderSize, header)) {
    error = "cannot open the dBASE table " + path;
    return nullptr;
  }
  const auto version = static_cast<unsigned char>(header[0]);
  const std::size_t recordCount = Le(header, 4, 4);
  const std::size_t headerLength = Le(header, 8, 2);
  const std::size_t recordLength = Le(header, 10, 2);
  const std::uint64_t fileSize = FileSize(file);
  // The smallest header has 33 bytes: the fixed 32 and the mark that ends the field list. The test
  // also keeps headerLength - kHeaderSize below from wrapping.
  if (headerLength < kHeaderSize + 1 || recordLength < 1 || headerLength > fileSize) {
    error = path + " is no dBASE table";
    return nullptr;
  }
  std::string descriptors;
  ReadAt(file, kHeaderSize, headerLength - kHeaderSize, descriptors);
  std::vector<LegacyField> fields;
  std::vector<DbaseFieldLayout> layout;
  std::size_t offset = 0;
  bool hasMemo = false;
  std::size_t at = 0;
  for (; at + kDescriptorSize <= descriptors.size() && descriptors[at] != kEndOfDescriptors;
       at += kDescriptorSize) {
    LegacyField field;
    const std::string_view name(descriptors.data() + at, 11);
    field.Name = std::string(name.substr(0, name.find('\0')));
    const char type = descriptors[at + 11];
    field.Kind = DbaseKindOf(type);
    field.Size = static_cast<unsigned char>(descriptors[at + 16]);
    field.Decimals = static_cast<unsigned char>(descriptors[at + 17]);
    if (field.Size == 0 || field.Name.empty()) {
      error = path + " has a damaged field list";
      return nullptr;
    }
    hasMemo = hasMemo || type == 'M';
    // Fields stand side by side: lengths 10, 8 and 4 get the offsets 0, 10 and 18.
    layout.push_back({offset, static_cast<std::size_t>(field.Size), type});
    offset += static_cast<std::size_t>(field.Size);
    fields.push_back(std::move(field));
  }
  // The loop may also have ended by running out of descriptors, so the end mark is tested again.
  // The 1 is the deletion mark: fields of 22 bytes need records of 23 or more.
  if (at >= descriptors.size() || descriptors[at] != kEndOfDescriptors || fields.empty() ||
      1 + offset > recordLength) {
    error = path + " has a damaged field list";
    return nullptr;
  }
  if (headerLength + static_cast<std::uint64_t>(recordCount) * recordLength > fileSize) {
    error = path + " is shorter than its header says";
    return nullptr;
  }
  std::unique_ptr<DbaseMemoFile> memo;
  if (hasMemo) {
    const std::string memoPath = FindCompanionFile(path, ".DBT");
    // A missing memo file is no error yet: memo stays null and Decode reports it at the first row
    // with a memo.
    if (!memoPath.empty()) memo = std::make_unique<DbaseMemoFile>(memoPath, version == kDbase3WithMemo);
  }
  return std::make_unique<DbaseTable>(std::move(file), std::move(fields), std::move(layout), headerLength,
                                      recordLength, recordCount, std::move(memo), path);
}

}  // namespace vyr
