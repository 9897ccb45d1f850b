// Values as the database engines hold them (text is UTF-8 here), and the
// compact row that cursors keep their rows in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyr {

enum class DbType : std::uint8_t { Null, Integer, Real, Text, Blob };

struct DbValue {
  DbType Type = DbType::Null;
  std::int64_t Int = 0;
  double Real = 0;
  std::string Bytes;  // UTF-8 text or raw bytes

  static DbValue Null() { return {}; }
  static DbValue Integer(std::int64_t value) { return {DbType::Integer, value, 0, {}}; }
  static DbValue Float(double value) { return {DbType::Real, 0, value, {}}; }
  static DbValue Text(std::string utf8) { return {DbType::Text, 0, 0, std::move(utf8)}; }
  static DbValue Blob(std::string bytes) { return {DbType::Blob, 0, 0, std::move(bytes)}; }

  bool IsNull() const { return Type == DbType::Null; }
  bool operator==(const DbValue& other) const;
};

// A value read in place from a row, without copying its bytes.
struct DbValueView {
  DbType Type = DbType::Null;
  std::int64_t Int = 0;
  double Real = 0;
  std::string_view Bytes;

  bool IsNull() const { return Type == DbType::Null; }
  DbValue ToValue() const;
  // The number a numeric column holds, also when stored as text.
  double AsDouble() const;
  std::int64_t AsInt64() const;
};

DbValueView ViewOf(const DbValue& value);
// Bytes a value takes in a RowData.
std::size_t PayloadSize(const DbValueView& value);

// Null sorts first, then numbers (by value), then text and bytes (by their
// bytes, i.e. code-point order for UTF-8); caseInsensitive folds ASCII letters
// to lower case, as the engines' case-insensitive orders do ("_" after "Z").
int CompareDbValues(const DbValueView& a, const DbValueView& b, bool caseInsensitive = false);

// ASCII letters upper-cased; UTF-8 multi-byte sequences never contain ASCII
// bytes, so nothing else changes.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// One row of a cursor: every column's value packed into one buffer. A row
// read by a cursor's list lies in the list's shared storage and only points
// there (the list keeps the storage until it is cleared); a row built here,
// or copied, holds its own buffer.
class RowData {
 public:
  RowData() = default;
  explicit RowData(const std::vector<DbValue>& values);
  // A row of its own holding these values.
  RowData(const DbValueView* values, std::size_t count);
  RowData(const RowData& other);
  RowData& operator=(const RowData& other);
  RowData(RowData&& other) noexcept;
  RowData& operator=(RowData&& other) noexcept;
  ~RowData();

  std::size_t Size() const { return count_; }
  DbValueView Get(std::size_t column) const;
  // The first count columns into out in one pass, as Get gives them (Null
  // past the row's own columns): for a row whose fields are read one by one.
  void GetAll(DbValueView* out, std::size_t count) const;
  std::vector<DbValue> Unpack() const;

  // The bytes a row of these values takes, and the row written into out
  // (size, those bytes), which reads them where they lie: out must outlive
  // it and every row it is moved into.
  // More columns raise std::length_error.
  static constexpr std::size_t kMaxColumns = 0x7FFF;
  static std::size_t EncodedSize(const DbValueView* values, std::size_t count);
  static RowData Place(char* out, std::size_t size, const DbValueView* values, std::size_t count);

  // Builds a row column by column.
  class Builder {
   public:
    // payloadBytes: the bytes the values will take (PayloadSize), when known.
    explicit Builder(std::size_t columns, std::size_t payloadBytes = 0);
    void Add(const DbValueView& value);
    RowData Finish();

   private:
    std::size_t count_;
    std::vector<DbValueView> values_;
    // The texts' bytes, which values_ point into once finished, and the end
    // of each column's bytes in them.
    std::string payload_;
    std::vector<std::size_t> ends_;
  };

 private:
  void Release();

  // A bit per column, set where it holds a value (not Null); then per value
  // its type byte and the offset where its bytes end (one, two or four bytes,
  // as the row's size needs); then the values' bytes. A listing's rows hold
  // many Null columns, which so take a bit each. owned_: data_ is this row's
  // own allocation.
  const char* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint16_t count_ = 0;
  std::uint16_t present_ : 15 = 0;  // the values (columns not Null)
  std::uint16_t owned_ : 1 = 0;
};

}  // namespace vyr
