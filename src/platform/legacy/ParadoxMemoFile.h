// The memo file (.MB) of a Paradox table: the blocks that hold memo, blob
// and picture data too long for the table's row.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace vyr {

class ParadoxMemoFile {
 public:
  // Opens the file (a Big5 path); Ok() tells whether it could be.
  explicit ParadoxMemoFile(const std::string& path);
  bool Ok() const { return ok_; }

  // Reads the blob that a row's field points at: the low byte of address is
  // its slot in a block of small blobs (0xFF for a block of its own), the
  // rest the block's offset in the file; size is the blob's length as the row
  // records it, headerSize the length of the block header of a blob of its
  // own (9, 17 for pictures). False when the file does not hold such a blob.
  bool Read(std::uint32_t address, std::uint32_t size, int headerSize, std::string& data, std::string& error);

 private:
  bool ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes);

  std::ifstream file_;
  std::uint64_t fileSize_ = 0;
  bool ok_ = false;
};

}  // namespace vyr
