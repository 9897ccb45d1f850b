// One row of a form's print data, kept compact: a small index of each
// cell's kind and where its value ends, then the values one after the other
// (texts as their bytes, numbers and dates as eight bytes), all in one
// buffer. A row of thirty cells takes one allocation of a few hundred bytes
// instead of thirty values of 56 bytes each, which is most of the memory a
// form's data passes touch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Variant.h"

namespace vyr {

class PrintRow {
 public:
  // A cell to read or write in place: row[i] = Variant(...).
  class CellRef {
   public:
    CellRef(PrintRow& row, std::size_t cell) : row_(row), cell_(cell) {}
    CellRef& operator=(const Variant& value) {
      row_.Set(cell_, value);
      return *this;
    }
    operator Variant() const { return row_.Get(cell_); }
    std::string AsString() const { return row_.Text(cell_); }
    bool IsNull() const { return row_.IsNull(cell_); }

   private:
    PrintRow& row_;
    std::size_t cell_;
  };

  PrintRow() = default;
  // A row of that many null cells.
  explicit PrintRow(std::size_t cells);

  std::size_t size() const { return cells_; }
  bool empty() const { return cells_ == 0; }

  Variant Get(std::size_t cell) const;
  // The cell as Variant::AsString gives it, without making the value first.
  std::string Text(std::size_t cell) const;
  bool IsNull(std::size_t cell) const;
  void Set(std::size_t cell, const Variant& value);

  Variant operator[](std::size_t cell) const { return Get(cell); }
  CellRef operator[](std::size_t cell) { return CellRef(*this, cell); }

  // Adds a cell at the end.
  void push_back(const Variant& value);
  void emplace_back() { push_back(Variant()); }
  // Replaces every cell by the values given, keeping the buffer.
  void Assign(const std::vector<Variant>& values);
  void clear();

 private:
  enum Kind : std::uint8_t { kNull, kInteger, kFloat, kBoolean, kText, kDate, kTime, kDateTime, kBytes };
  static constexpr int kKindShift = 28;
  static constexpr std::uint32_t kEndMask = (1u << kKindShift) - 1;

  std::uint32_t Entry(std::size_t cell) const;
  void SetEntry(std::size_t cell, std::uint32_t entry);
  Kind KindOf(std::size_t cell) const { return static_cast<Kind>(Entry(cell) >> kKindShift); }
  std::size_t Begin(std::size_t cell) const;
  std::size_t End(std::size_t cell) const { return Entry(cell) & kEndMask; }
  const char* Payload() const { return bytes_.data() + cells_ * sizeof(std::uint32_t); }
  static Kind KindOf(const Variant& value);
  // The stored bytes of a value of that kind.
  static std::string PayloadOf(const Variant& value, Kind kind);

  std::string bytes_;  // the index, four bytes a cell, then the values
  std::uint32_t cells_ = 0;
};

}  // namespace vyr
