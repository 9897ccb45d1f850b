/*
 * Packs a row of typed cells into one byte buffer and hands them back as Variants. An index entry
 * holds the kind in its top four bits and, in the lower 28, where the value ends, counted from the
 * start of the values; a cell begins where the one before it ends. Set, push_back and Assign must
 * therefore keep the ends in step with the bytes, and a row's values together have to stay below
 * 2^28 bytes. Cell numbers are not checked, so callers keep them under size().
 */
#include "print/composer/PrintRow.h"

#include <cstring>

namespace vyr {

// Zeroed entries are already valid: kind 0 is kNull and each end is 0.
PrintRow::PrintRow(std::size_t cells)
    : bytes_(cells * sizeof(std::uint32_t), '\0'), cells_(static_cast<std::uint32_t>(cells)) {}

std::uint32_t PrintRow::Entry(std::size_t cell) const {
  std::uint32_t entry = 0;
  // Copied with memcpy, since a character buffer may not be read through an integer pointer.
  std::memcpy(&entry, bytes_.data() + cell * sizeof(entry), sizeof(entry));
  return entry;
}

void PrintRow::SetEntry(std::size_t cell, std::uint32_t entry) {
  std::memcpy(bytes_.data() + cell * sizeof(entry), &entry, sizeof(entry));
}

std::size_t PrintRow::Begin(std::size_t cell) const { return cell == 0 ? 0 : End(cell - 1); }

PrintRow::Kind PrintRow::KindOf(const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Null: return kNull;
    case Variant::Kind::Integer: return kInteger;
    case Variant::Kind::Float: return kFloat;
    case Variant::Kind::Boolean: return kBoolean;
    case Variant::Kind::Text: return kText;
    case Variant::Kind::Date: return kDate;
    case Variant::Kind::Time: return kTime;
    case Variant::Kind::DateTime: return kDateTime;
    case Variant::Kind::Bytes: return kBytes;
  }
  return kNull;
}

// Get must mirror this choice: integers and booleans are stored as a 64-bit integer, the float and
// date kinds as a double, in the machine's own byte order.
std::string PrintRow::PayloadOf(const Variant& value, Kind kind) {
  switch (kind) {
    case kNull: return {};
    case kText:
    case kBytes: return value.AsString();
    case kInteger:
    case kBoolean: {
      const std::int64_t number = value.AsInteger();
      return std::string(reinterpret_cast<const char*>(&number), sizeof(number));
    }
    default: {
      const double number = value.AsFloat();
      return std::string(reinterpret_cast<const char*>(&number), sizeof(number));
    }
  }
}

Variant PrintRow::Get(std::size_t cell) const {
  const Kind kind = KindOf(cell);
  const std::size_t begin = Begin(cell);
  const char* at = Payload() + begin;
  std::int64_t integer = 0;
  double number = 0;
  if (kind == kInteger || kind == kBoolean) std::memcpy(&integer, at, sizeof(integer));
  if (kind == kFloat || kind == kDate || kind == kTime || kind == kDateTime)
    std::memcpy(&number, at, sizeof(number));
  switch (kind) {
    case kNull: return {};
    case kInteger: return Variant(integer);
    case kBoolean: return Variant(integer != 0);
    case kFloat: return Variant(number);
    case kDate: return Variant::Date(number);
    case kTime: return Variant::Time(number);
    case kDateTime: return Variant::DateTime(number);
    case kText: return Variant(std::string(at, End(cell) - begin));
    case kBytes: return Variant::Bytes(std::string(at, End(cell) - begin));
  }
  return {};
}

std::string PrintRow::Text(std::size_t cell) const {
  const Kind kind = KindOf(cell);
  if (kind == kText || kind == kBytes) {
    const std::size_t begin = Begin(cell);
    return std::string(Payload() + begin, End(cell) - begin);
  }
  return kind == kNull ? std::string() : Get(cell).AsString();
}

bool PrintRow::IsNull(std::size_t cell) const { return KindOf(cell) == kNull; }

void PrintRow::Set(std::size_t cell, const Variant& value) {
  const Kind kind = KindOf(value);
  const std::string payload = PayloadOf(value, kind);
  const std::size_t begin = Begin(cell), end = End(cell);
  const std::size_t head = cells_ * sizeof(std::uint32_t);
  bytes_.replace(head + begin, end - begin, payload);
  // The difference may wrap on purpose: "abc" replaced by "x" gives 1 - 3, which is 2^32 - 2, and
  // adding that to a later end of 10 gives 8 once the carry is dropped.
  const auto shift = static_cast<std::uint32_t>(payload.size() - (end - begin));
  SetEntry(cell, (static_cast<std::uint32_t>(kind) << kKindShift) |
                     static_cast<std::uint32_t>(begin + payload.size()));
  // Later cells have moved with the bytes, so their ends follow; the kind bits are masked out
  // first and put back unchanged.
  for (std::size_t later = cell + 1; later < cells_; ++later) {
    const std::uint32_t entry = Entry(later);
    SetEntry(later, (entry & ~kEndMask) | ((entry + shift) & kEndMask));
  }
}

void PrintRow::push_back(const Variant& value) {
  const std::size_t end = cells_ ? End(cells_ - 1) : 0;
  // The new entry goes between index and values. The ends already stored stay right because they
  // count from the start of the values, not of the buffer.
  bytes_.insert(cells_ * sizeof(std::uint32_t), sizeof(std::uint32_t), '\0');
  ++cells_;
  // An empty null cell comes first, so that Set has a valid, zero-length range to replace; it also
  // needs cells_ raised already to find the values.
  SetEntry(cells_ - 1, static_cast<std::uint32_t>(end));
  if (!value.IsNull()) Set(cells_ - 1, value);
}

// Builds the row in one pass, where calling Set for each cell would go over all later entries
// every time. The values "ab", null and 7 get the ends 2, 2 and 10.
void PrintRow::Assign(const std::vector<Variant>& values) {
  cells_ = static_cast<std::uint32_t>(values.size());
  bytes_.assign(values.size() * sizeof(std::uint32_t), '\0');
  std::size_t end = 0;
  for (std::size_t cell = 0; cell < values.size(); ++cell) {
    const Kind kind = KindOf(values[cell]);
    if (kind == kText || kind == kBytes) {
      const std::string& text = values[cell].AsString();
      bytes_ += text;
      end += text.size();
    } else if (kind != kNull) {
      const std::string payload = PayloadOf(values[cell], kind);
      bytes_ += payload;
      end += payload.size();
    }
    SetEntry(cell, (static_cast<std::uint32_t>(kind) << kKindShift) | static_cast<std::uint32_t>(end));
  }
}

// Both go together, as cells_ decides where the values start in the buffer.
void PrintRow::clear() {
  bytes_.clear();
  cells_ = 0;
}

}  // namespace vyr
