// Bytes of data files of the newest layout made in the tests, so that each
// case shows the header values and body rows it reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::test {

// The bytes of a data file of the newest layout, made here so that each case
// shows the values it searches: header entries and named body tables.
class DataFileBytes {
 public:
  // ieType: the file's own type; definitions: body fields (type letter
  // and field number) defined in the file.
  explicit DataFileBytes(const std::string& ieType = {},
                         const std::vector<std::pair<std::string, int>>& definitions = {}) {
    Str("MORVEKDATA");
    Str("0940606");
    for (int i = 0; i < 2 + 3; ++i) Str("");  // jumpers
    Str(ieType);
    Str("");  // tables
    Byte(0);  // one big B mark
    Str("ANN");
    Byte(0);
    Byte(0);
    Int(886);
    Int(static_cast<std::int32_t>(definitions.size()));
    for (const auto& [type, no] : definitions) {
      Str(type).Int(no).Str("F" + std::to_string(no)).Int(10).Int(0).Str("").Str("").Int(0);
      Str("").Str("").Str("");
      for (int flag = 0; flag < 1 + 4 + 4; ++flag) Byte(0);
    }
  }
  DataFileBytes& Entries(const std::vector<std::pair<int, std::string>>& entries) {
    Int(static_cast<std::int32_t>(entries.size()));
    for (const auto& [no, value] : entries) {
      Int(no);
      Int(static_cast<std::int32_t>(value.size()));
      if (!value.empty()) Str(value);
    }
    return *this;
  }
  // One named table; the others of the five are empty.
  DataFileBytes& Table(const std::string& name, const std::vector<std::string>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
    Str(name);
    Int(static_cast<std::int32_t>(rows.size()));
    Int(static_cast<std::int32_t>(columns.size()));
    for (const auto& c : columns) Str(c);
    for (const auto& row : rows)
      for (const auto& cell : row) Str(cell);
    return *this;
  }
  DataFileBytes& Int(std::int32_t v) {
    bytes.append(reinterpret_cast<const char*>(&v), 4);
    return *this;
  }
  DataFileBytes& Str(const std::string& s) {
    const auto n = static_cast<std::uint16_t>(s.size());
    bytes.append(reinterpret_cast<const char*>(&n), 2);
    bytes += s;
    return *this;
  }
  void Byte(char b) { bytes += b; }
  std::string bytes;
};

}  // namespace vyr::test
