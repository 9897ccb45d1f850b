// dBASE tables made byte by byte, as fixtures of the legacy-table tests and
// seeds of the fuzz harnesses (no writer of our own makes them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::test {

struct DbfColumn {
  std::string Name;
  char Type;
  int Length;
  int Decimals = 0;
};

// The value's lowest bytes, least significant first.
std::string LittleEndianBytes(std::uint32_t value, int bytes);

// The bytes of a dBASE table of that version byte; each row is its deletion
// mark (" " or "*") followed by its fields, already padded to their widths.
// Throws std::invalid_argument for a row of another length.
std::string DbfBytes(unsigned char version, const std::vector<DbfColumn>& columns,
                     const std::vector<std::string>& rows);

}  // namespace vyr::test
