#include "platform/db/DbValue.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace vyr {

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

DbValueView ViewOf(const DbValue& value) {
  return {value.Type, value.Int, value.Real, std::string_view(value.Bytes)};
}

namespace {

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
      x = FoldToLower(x);
      y = FoldToLower(y);
    }
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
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
constexpr std::size_t kSlot = 5;
}

RowData::RowData(const std::vector<DbValue>& values) {
  std::size_t bytes = 0;
  for (const DbValue& value : values) bytes += PayloadSize(ViewOf(value));
  Builder builder(values.size(), bytes);
  for (const DbValue& value : values) builder.Add(ViewOf(value));
  *this = builder.Finish();
}

RowData::Builder::Builder(std::size_t columns, std::size_t payloadBytes) : count_(columns) {
  // Reserved before the slots are laid out: one allocation, not a second one
  // when the payload follows.
  buf_.reserve(columns * kSlot + payloadBytes);
  buf_.resize(columns * kSlot);
}

void RowData::Builder::Add(const DbValueView& value) {
  if (added_ >= count_) throw std::logic_error("RowData: too many columns");
  const auto offset = static_cast<std::uint32_t>(buf_.size());
  char* slot = buf_.data() + added_ * kSlot;
  slot[0] = static_cast<char>(value.Type);
  std::memcpy(slot + 1, &offset, 4);
  switch (value.Type) {
    case DbType::Integer: buf_.append(reinterpret_cast<const char*>(&value.Int), 8); break;
    case DbType::Real: buf_.append(reinterpret_cast<const char*>(&value.Real), 8); break;
    case DbType::Text:
    case DbType::Blob: buf_.append(value.Bytes); break;
    case DbType::Null: break;
  }
  ++added_;
}

std::size_t PayloadSize(const DbValueView& value) {
  return value.Type == DbType::Integer || value.Type == DbType::Real ? 8 : value.Bytes.size();
}

RowData RowData::Builder::Finish() {
  while (added_ < count_) Add(DbValueView{});
  RowData row;
  row.count_ = static_cast<std::uint32_t>(count_);
  row.buf_ = std::move(buf_);
  return row;
}

DbValueView RowData::Get(std::size_t column) const {
  DbValueView view;
  if (column >= count_) return view;
  const char* slot = buf_.data() + column * kSlot;
  view.Type = static_cast<DbType>(slot[0]);
  std::uint32_t offset = 0;
  std::memcpy(&offset, slot + 1, 4);
  std::uint32_t end = static_cast<std::uint32_t>(buf_.size());
  if (column + 1 < count_) std::memcpy(&end, slot + kSlot + 1, 4);
  switch (view.Type) {
    case DbType::Integer: std::memcpy(&view.Int, buf_.data() + offset, 8); break;
    case DbType::Real: std::memcpy(&view.Real, buf_.data() + offset, 8); break;
    case DbType::Text:
    case DbType::Blob: view.Bytes = std::string_view(buf_.data() + offset, end - offset); break;
    case DbType::Null: break;
  }
  return view;
}

std::vector<DbValue> RowData::Unpack() const {
  std::vector<DbValue> values;
  values.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) values.push_back(Get(i).ToValue());
  return values;
}

}  // namespace vyr
