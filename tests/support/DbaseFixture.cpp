/*
 * Lays out a table as one string: a 32-byte header, 32 bytes for each column, an end mark, the
 * rows and a closing byte, with the sizes in the header computed from the arguments.
 */
#include "support/DbaseFixture.h"

#include <stdexcept>

namespace vyr::test {

// Takes at most four bytes, the width of the value: 0x0161 in two bytes gives 61 01.
std::string LittleEndianBytes(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string DbfBytes(unsigned char version, const std::vector<DbfColumn>& columns,
                     const std::vector<std::string>& rows) {
  // Starts at 1 for the deletion mark, so columns of 10 and 5 make records of 16 bytes.
  int recordLength = 1;
  for (const DbfColumn& column : columns) recordLength += column.Length;
  std::string bytes;
  bytes += static_cast<char>(version);
  bytes += "\x7C\x0C\x0D";  // last changed 2024-12-13
  bytes += LittleEndianBytes(static_cast<std::uint32_t>(rows.size()), 4);
  // The header's length includes the end mark: two columns give 97.
  bytes += LittleEndianBytes(static_cast<std::uint32_t>(32 + 32 * columns.size() + 1), 2);
  bytes += LittleEndianBytes(static_cast<std::uint32_t>(recordLength), 2);
  bytes += std::string(17, '\0');
  bytes += '\x78';  // language driver of code page 950
  bytes += std::string(2, '\0');
  for (const DbfColumn& column : columns) {
    std::string name = column.Name;
    // Pads with zeros or cuts to 11 bytes; a name of up to 10 keeps a closing zero.
    name.resize(11, '\0');
    bytes += name;
    bytes += column.Type;
    bytes += std::string(4, '\0');
    bytes += static_cast<char>(column.Length);
    bytes += static_cast<char>(column.Decimals);
    bytes += std::string(14, '\0');
  }
  bytes += '\x0D';
  for (const std::string& row : rows) {
    if (row.size() != static_cast<std::size_t>(recordLength))
      throw std::invalid_argument("a dBASE row of " + std::to_string(row.size()) + " bytes in records of " +
                                  std::to_string(recordLength));
    bytes += row;
  }
  bytes += '\x1A';
  return bytes;
}

}  // namespace vyr::test
