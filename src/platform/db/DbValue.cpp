/*
 * Compares and converts single database values, and packs a row of them into one compact block of
 * bytes. A packed row is a bitmap of the columns that hold a value, then a type and end offset for
 * each such value, then the values' bytes. EncodedSize fixes the block's size, Place fills it, and
 * Get and GetAll read it back by the same arithmetic, so a change of layout must reach all four.
 * Views handed out point into the bytes they were made from, while ToValue and Unpack make copies
 * that stand alone.
 */
#include "platform/db/DbValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vyr {

// Equality follows the sort order, so Integer 1 equals Real 1.0, and a Text equals a Blob of the
// same bytes.
bool DbValue::operator==(const DbValue& other) const {
  return CompareDbValues(ViewOf(*this), ViewOf(other)) == 0 && IsNull() == other.IsNull();
}

DbValue DbValueView::ToValue() const {
  switch (Type) {
    case DbType::Null: return DbValue::Null();
    case DbType::Integer: return DbValue::Integer(Int);
    case DbType::Real: return DbValue::Float(Real);
    case DbType::Text: return DbValue::Text(std::string(Bytes));
    case DbType::Blob: return DbValue::Blob(std::string(Bytes));
  }
  return {};
}

// Text is read as far as it forms a number: "  12.5kg" gives 12.5, and text without a number at
// its start leaves the 0. Leading spaces are skipped here because from_chars does not skip them.
double DbValueView::AsDouble() const {
  switch (Type) {
    case DbType::Integer: return static_cast<double>(Int);
    case DbType::Real: return Real;
    case DbType::Text:
    case DbType::Blob: {
      double value = 0;
      const char* begin = Bytes.data();
      while (begin < Bytes.data() + Bytes.size() && *begin == ' ') ++begin;
      std::from_chars(begin, Bytes.data() + Bytes.size(), value);
      return value;
    }
    case DbType::Null: break;
  }
  return 0;
}

// The casts cut toward zero, so a Real of -2.7 gives -2 and the text "12.9" gives 12.
std::int64_t DbValueView::AsInt64() const {
  switch (Type) {
    case DbType::Integer: return Int;
    case DbType::Real: return static_cast<std::int64_t>(Real);
    case DbType::Text:
    case DbType::Blob: return static_cast<std::int64_t>(AsDouble());
    case DbType::Null: break;
  }
  return 0;
}

// The view borrows the value's bytes and must not outlive them or a change to them.
DbValueView ViewOf(const DbValue& value) {
  return {value.Type, value.Int, value.Real, std::string_view(value.Bytes)};
}

namespace {

// Values of different rank are ordered by rank alone: null first, then numbers, then bytes. Types
// that share a rank are compared by content.
int Rank(DbType type) {
  switch (type) {
    case DbType::Null: return 0;
    case DbType::Integer:
    case DbType::Real: return 1;
    case DbType::Text:
    case DbType::Blob: return 2;
  }
  return 0;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char FoldToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

int CompareDbValues(const DbValueView& a, const DbValueView& b, bool caseInsensitive) {
  const int rankA = Rank(a.Type);
  const int rankB = Rank(b.Type);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  if (rankA == 0) return 0;
  if (rankA == 1) {
    // Two integers are compared without going through double, which cannot tell 9007199254740993
    // from 9007199254740992.
    if (a.Type == DbType::Integer && b.Type == DbType::Integer)
      return a.Int < b.Int ? -1 : (a.Int > b.Int ? 1 : 0);
    const double x = a.AsDouble();
    const double y = b.AsDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const std::size_t n = std::min(a.Bytes.size(), b.Bytes.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = a.Bytes[i];
    char y = b.Bytes[i];
    if (caseInsensitive) {
      // The direction of folding affects the order, not just equality: '_' (95) lies between the
      // capitals and the small letters, so folded down it sorts before 'B' (98 as 'b'), folded up
      // it would sort after it (66).
      x = FoldToLower(x);
      y = FoldToLower(y);
    }
    // Compared as unsigned, bytes above 0x7F sort after ASCII whether or not plain char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  // With the common part equal, the shorter one sorts first: "ab" before "abc".
  if (a.Bytes.size() == b.Bytes.size()) return 0;
  return a.Bytes.size() < b.Bytes.size() ? -1 : 1;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldToLower(c);
  return out;
}

namespace {

// The width of a row's offsets follows from its size: one byte in a row of
// up to 255 bytes, two up to 65,535, else four. A row that needs the wider
// offsets is larger than any row that fits the narrower ones, so the size
// alone tells them apart.
std::size_t OffsetWidth(std::size_t rowBytes) { return rowBytes <= 0xFF ? 1 : (rowBytes <= 0xFFFF ? 2 : 4); }

// The offset follows a one-byte type and so may lie at an odd address; memcpy reads it without
// needing alignment. WriteOffset uses the same native byte order.
std::uint32_t ReadOffset(const char* at, std::size_t width) {
  switch (width) {
    case 1: return static_cast<unsigned char>(*at);
    case 2: {
      std::uint16_t value = 0;
      std::memcpy(&value, at, 2);
      return value;
    }
    default: {
      std::uint32_t value = 0;
      std::memcpy(&value, at, 4);
      return value;
    }
  }
}

void WriteOffset(char* at, std::size_t width, std::size_t offset) {
  switch (width) {
    case 1: *at = static_cast<char>(offset); break;
    case 2: {
      const auto value = static_cast<std::uint16_t>(offset);
      std::memcpy(at, &value, 2);
      break;
    }
    default: {
      const auto value = static_cast<std::uint32_t>(offset);
      std::memcpy(at, &value, 4);
      break;
    }
  }
}

}  // namespace

std::size_t PayloadSize(const DbValueView& value) {
  return value.Type == DbType::Integer || value.Type == DbType::Real ? 8 : value.Bytes.size();
}

namespace {

// A row starts with a bit per column, set where the column holds a value.
std::size_t BitmapBytes(std::size_t count) { return (count + 7) / 8; }

// The bits set in word. Written out, as std::popcount becomes a library call
// on processors it cannot assume the instruction of, and a row read counts
// its bitmap at every column it reads.
inline std::size_t BitsIn(std::uint64_t word) {
  // Sums bits in pairs, then in fours, then in bytes; the multiplication adds all eight bytes into
  // the top one. For 1011 the pairs become 01 and 10, and their sum is 3.
  word -= (word >> 1) & 0x5555555555555555ULL;
  word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<std::size_t>((word * 0x0101010101010101ULL) >> 56);
}

// The values among the columns before column.
std::size_t ValuesBefore(const unsigned char* bits, std::size_t column) {
  // Needs a column inside the row, as the byte holding its bit is read even when no bit of it
  // counts. For column 75 the loop takes bytes 0 to 7, and rest takes byte 8 and the low three
  // bits of byte 9. At most seven whole bytes remain after the loop, so rest fits its 64 bits.
  const std::size_t whole = column / 8;
  std::size_t values = 0;
  std::size_t byte = 0;
  for (; byte + 8 <= whole; byte += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bits + byte, 8);
    values += BitsIn(word);
  }
  // The last whole bytes and the bits below column in its own byte, counted
  // as one word.
  std::uint64_t rest = 0;
  for (; byte < whole; ++byte) rest = (rest << 8) | bits[byte];
  const unsigned below = (1U << (column % 8)) - 1;
  rest = (rest << 8) | (bits[whole] & below);
  return values + BitsIn(rest);
}

// The value of view's type from its bytes in a row.
inline void ReadValue(DbValueView& view, const char* bytes, std::size_t size) {
  // The caller sets view.Type first. Numbers are copied out, while text and blobs stay views into
  // the row.
  switch (view.Type) {
    case DbType::Integer: std::memcpy(&view.Int, bytes, 8); break;
    case DbType::Real: std::memcpy(&view.Real, bytes, 8); break;
    case DbType::Text:
    case DbType::Blob: view.Bytes = std::string_view(bytes, size); break;
    case DbType::Null: break;
  }
}

}  // namespace

// The offset width depends on the size and the size on the width, so each width is tried until the
// size it gives implies that same width. One text of 252 bytes takes 1 + 252 + 2 = 255 and keeps
// one-byte offsets; with 253 bytes it would take 256, so two-byte offsets are used and the size is
// 257.
std::size_t RowData::EncodedSize(const DbValueView* values, std::size_t count) {
  if (count > kMaxColumns) throw std::length_error("RowData: too many columns");
  std::size_t payload = 0;
  std::size_t present = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!values[i].IsNull()) {
      ++present;
      payload += PayloadSize(values[i]);
    }
  const std::size_t head = BitmapBytes(count) + payload;
  for (std::size_t width : {1, 2}) {
    const std::size_t size = head + present * (1 + width);
    if (OffsetWidth(size) == width) return size;
  }
  return head + present * 5;
}

// Needs size to be what EncodedSize gave for these same values, and out to hold that many bytes.
// Integer 7, null, Text "ab" make 15 bytes: bitmap 101 in byte 0, two slots of two bytes, the
// integer at 5 to 12 and the text at 13 to 14, with end offsets 13 and 15. The row returned points
// at out without taking ownership.
RowData RowData::Place(char* out, std::size_t size, const DbValueView* values, std::size_t count) {
  const std::size_t width = OffsetWidth(size);
  const std::size_t bitmap = BitmapBytes(count);
  std::size_t present = 0;
  for (std::size_t i = 0; i < count; ++i) present += values[i].IsNull() ? 0 : 1;
  std::memset(out, 0, bitmap);
  // Per value its type and the offset where its bytes end, then the bytes.
  char* slot = out + bitmap;
  char* payload = slot + present * (1 + width);
  for (std::size_t i = 0; i < count; ++i) {
    const DbValueView& value = values[i];
    switch (value.Type) {
      case DbType::Null: continue;
      case DbType::Integer:
        std::memcpy(payload, &value.Int, 8);
        payload += 8;
        break;
      case DbType::Real:
        std::memcpy(payload, &value.Real, 8);
        payload += 8;
        break;
      case DbType::Text:
      case DbType::Blob:
        // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
        // The value still gets its bit and slot, which keeps empty text apart from null.
        if (!value.Bytes.empty()) std::memcpy(payload, value.Bytes.data(), value.Bytes.size());
        payload += value.Bytes.size();
        break;
    }
    out[i / 8] = static_cast<char>(out[i / 8] | (1 << (i % 8)));
    slot[0] = static_cast<char>(value.Type);
    WriteOffset(slot + 1, width, static_cast<std::size_t>(payload - out));
    slot += 1 + width;
  }
  RowData row;
  row.data_ = out;
  row.size_ = static_cast<std::uint32_t>(size);
  row.count_ = static_cast<std::uint16_t>(count);
  row.present_ = static_cast<std::uint16_t>(present);
  return row;
}

RowData::RowData(const DbValueView* values, std::size_t count) {
  if (count == 0) return;
  const std::size_t size = EncodedSize(values, count);
  *this = Place(new char[size], size, values, count);
  // Set after the assignment, which takes over owned_ from the placed row and would overwrite it.
  owned_ = 1;
}

RowData::RowData(const std::vector<DbValue>& values) {
  // Kept for each thread so that its memory is reused from row to row; the views are needed just
  // until the row is encoded.
  thread_local std::vector<DbValueView> views;
  views.clear();
  for (const DbValue& value : values) views.push_back(ViewOf(value));
  *this = RowData(views.data(), views.size());
}

// The offsets count from the start of the block, so a plain copy of the bytes is a valid row. The
// copy owns its buffer even where other did not.
RowData::RowData(const RowData& other) : size_(other.size_), count_(other.count_), present_(other.present_) {
  if (other.size_ == 0) return;
  char* buffer = new char[other.size_];
  std::memcpy(buffer, other.data_, other.size_);
  data_ = buffer;
  owned_ = 1;
}

RowData& RowData::operator=(const RowData& other) {
  // The copy is complete before the old buffer is released, so a failed allocation leaves this row
  // as it was.
  if (this != &other) *this = RowData(other);
  return *this;
}

RowData::RowData(RowData&& other) noexcept
    : data_(other.data_),
      size_(other.size_),
      count_(other.count_),
      present_(other.present_),
      owned_(other.owned_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.count_ = 0;
  other.present_ = 0;
  other.owned_ = 0;
}

// The buffer itself changes hands, so views into other's bytes stay valid, now for as long as this
// row keeps them. Without the test for self-assignment, Release would free the very bytes to be
// taken.
RowData& RowData::operator=(RowData&& other) noexcept {
  if (this == &other) return *this;
  Release();
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  count_ = std::exchange(other.count_, 0);
  present_ = other.present_;
  owned_ = other.owned_;
  other.present_ = 0;
  other.owned_ = 0;
  return *this;
}

RowData::~RowData() { Release(); }

void RowData::Release() {
  // A row made by Place alone leaves its bytes to whoever supplied them.
  if (owned_) delete[] data_;
  data_ = nullptr;
  size_ = 0;
  count_ = 0;
  present_ = 0;
  owned_ = 0;
}

// payloadBytes just reserves room; longer texts make the buffer grow.
RowData::Builder::Builder(std::size_t columns, std::size_t payloadBytes) : count_(columns) {
  values_.reserve(columns);
  payload_.reserve(payloadBytes);
}

// Values come in column order, and one more than the columns announced throws.
void RowData::Builder::Add(const DbValueView& value) {
  if (values_.size() >= count_) throw std::logic_error("RowData: too many columns");
  values_.push_back(value);
  // A text's bytes are kept here, since the value read may go before Finish;
  // its view is pointed at them once they stop moving.
  if (value.Type == DbType::Text || value.Type == DbType::Blob) {
    values_.back().Bytes = std::string_view(nullptr, 0);
    // Fills in the columns added since the last text with the current end, so this text's start
    // can be read from the entry before it. "ab", an integer, then "cde" give the ends 2, 2, 5,
    // and "cde" starts at 2.
    ends_.resize(values_.size(), payload_.size());
    payload_.append(value.Bytes);
    ends_.back() = payload_.size();
  }
}

RowData RowData::Builder::Finish() {
  // Columns that were not added become nulls. The views can be pointed into payload_ now because
  // nothing is appended any more, and the row made from them copies the bytes.
  values_.resize(count_);
  ends_.resize(count_, payload_.size());
  for (std::size_t i = 0; i < count_; ++i) {
    DbValueView& value = values_[i];
    const std::size_t begin = i ? ends_[i - 1] : 0;
    if (value.Type == DbType::Text || value.Type == DbType::Blob)
      value.Bytes = std::string_view(payload_.data() + begin, ends_[i] - begin);
  }
  return RowData(values_.data(), count_);
}

DbValueView RowData::Get(std::size_t column) const {
  DbValueView view;
  // A column past the row's end reads as null, just like one whose bit is clear.
  if (column >= count_) return view;
  const auto* bits = reinterpret_cast<const unsigned char*>(data_);
  if (((bits[column / 8] >> (column % 8)) & 1) == 0) return view;
  const std::size_t width = OffsetWidth(size_);
  const std::size_t bitmap = BitmapBytes(count_);
  const std::size_t before = ValuesBefore(bits, column);
  const char* slot = data_ + bitmap + before * (1 + width);
  view.Type = static_cast<DbType>(slot[0]);
  // A value starts where the one before it ended, and that offset is the last part of the previous
  // slot, right before this one. The first value starts behind all the slots. In the 15-byte row
  // at Place, column 2 has one value before it, so its slot is at 3 and its bytes run from 13 to
  // 15.
  const std::uint32_t begin =
      before ? ReadOffset(slot - width, width) : static_cast<std::uint32_t>(bitmap + present_ * (1 + width));
  const std::uint32_t end = ReadOffset(slot + 1, width);
  ReadValue(view, data_ + begin, end - begin);
  return view;
}

// Walks the slots once, where calling Get for each column would count the bitmap anew each time. A
// clear bit moves neither slot nor begin, since nulls take no room there.
void RowData::GetAll(DbValueView* out, std::size_t count) const {
  const std::size_t held = std::min<std::size_t>(count, count_);
  if (held > 0) {
    const auto* bits = reinterpret_cast<const unsigned char*>(data_);
    const std::size_t width = OffsetWidth(size_);
    const char* slot = data_ + BitmapBytes(count_);
    // The values' bytes follow the slots, each where the one before ended.
    std::uint32_t begin = static_cast<std::uint32_t>(BitmapBytes(count_) + present_ * (1 + width));
    for (std::size_t i = 0; i < held; ++i) {
      DbValueView& view = out[i];
      view = DbValueView{};
      if (((bits[i / 8] >> (i % 8)) & 1) == 0) continue;
      view.Type = static_cast<DbType>(slot[0]);
      const std::uint32_t end = ReadOffset(slot + 1, width);
      ReadValue(view, data_ + begin, end - begin);
      begin = end;
      slot += 1 + width;
    }
  }
  // Entries beyond the row's columns are reset to null, so nothing from an earlier row remains in
  // out.
  for (std::size_t i = held; i < count; ++i) out[i] = DbValueView{};
}

std::vector<DbValue> RowData::Unpack() const {
  std::vector<DbValue> values;
  values.reserve(count_);
  // ToValue copies the bytes, so the result outlives the row.
  for (std::size_t i = 0; i < count_; ++i) values.push_back(Get(i).ToValue());
  return values;
}

}  // namespace vyr
