#include "platform/legacy/ParadoxMemoFile.h"

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// Kinds of 4 KB blocks in a memo file.
constexpr unsigned char kSingleBlobBlock = 2;  // one blob, over one or more blocks
constexpr unsigned char kSmallBlobBlock = 3;   // up to 64 small blobs in 16-byte slots

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

}  // namespace

ParadoxMemoFile::ParadoxMemoFile(const std::string& path) : file_(ToFsPath(path), std::ios::binary) {
  if (!file_) return;
  file_.seekg(0, std::ios::end);
  const std::streamoff size = file_.tellg();
  ok_ = size > 0;
  fileSize_ = ok_ ? static_cast<std::uint64_t>(size) : 0;
}

bool ParadoxMemoFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) {
  if (offset > fileSize_ || count > fileSize_ - offset) return false;
  bytes.assign(count, '\0');
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(file_.read(bytes.data(), static_cast<std::streamsize>(count)));
}

bool ParadoxMemoFile::Read(std::uint32_t address, std::uint32_t size, int headerSize, std::string& data,
                           std::string& error) {
  const std::uint64_t block = address & 0xFFFFFF00u;
  const unsigned slot = address & 0xFFu;
  // Pictures carry 8 bytes of their own before the data, counted in the size.
  const std::uint32_t extra = static_cast<std::uint32_t>(headerSize - 9);
  std::string head;
  if (block == 0 || !ReadAt(block, 3, head)) {
    error = "memo file has no block at " + std::to_string(block);
    return false;
  }
  const auto kind = static_cast<unsigned char>(head[0]);
  if (kind == kSingleBlobBlock) {
    if (slot != 0xFF || !ReadAt(block, static_cast<std::size_t>(headerSize), head) || Le32(head, 3) != size ||
        size < extra) {
      error = "memo block at " + std::to_string(block) + " does not hold the row's blob";
      return false;
    }
    if (!ReadAt(block + static_cast<std::uint64_t>(headerSize), size - extra, data)) {
      error = "memo file ends inside the blob at " + std::to_string(block);
      return false;
    }
    return true;
  }
  if (kind == kSmallBlobBlock) {
    // The block's slot table: per blob its start and length in 16-byte units,
    // a modification number and the bytes used of its last unit.
    std::string entry;
    if (slot >= 64 || !ReadAt(block + 12 + slot * 5u, 5, entry)) {
      error = "memo block at " + std::to_string(block) + " has no slot " + std::to_string(slot);
      return false;
    }
    const auto units = static_cast<unsigned char>(entry[1]);
    const auto lastUnit = static_cast<unsigned char>(entry[4]);
    if (units == 0 || (units - 1u) * 16u + lastUnit != size || size < extra) {
      error =
          "memo slot " + std::to_string(slot) + " at " + std::to_string(block) + " does not match the row";
      return false;
    }
    const std::uint64_t start = block + static_cast<unsigned char>(entry[0]) * 16u;
    if (!ReadAt(start, size, data)) {
      error = "memo file ends inside the blob at " + std::to_string(start);
      return false;
    }
    data.erase(0, extra);
    return true;
  }
  error = "memo file has no data block at " + std::to_string(block);
  return false;
}

}  // namespace vyr
