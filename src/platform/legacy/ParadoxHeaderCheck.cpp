#include "platform/legacy/ParadoxHeaderCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

// The header fields that decide where the data lies (little-endian).
constexpr std::size_t kRecordSizeAt = 0x00;
constexpr std::size_t kHeaderSizeAt = 0x02;
constexpr std::size_t kFileTypeAt = 0x04;
constexpr std::size_t kBlockSizeAt = 0x05;  // in units of 1,024 bytes
constexpr std::size_t kRecordCountAt = 0x06;
constexpr std::size_t kFileBlocksAt = 0x0C;
constexpr std::size_t kFirstBlockAt = 0x0E;
constexpr std::size_t kFieldCountAt = 0x21;
constexpr std::size_t kVersionAt = 0x39;
// The password key: at 0x25, where later versions keep 0xFF00FF00 and move
// the key to 0x5C.
constexpr std::size_t kOldEncryptionAt = 0x25;
constexpr std::uint32_t kNoOldEncryption = 0xFF00FF00u;
constexpr std::size_t kEncryptionAt = 0x5C;
// The (type, length) pairs of the fields follow the header's fixed part,
// which tables of version 5 and later extend.
constexpr std::size_t kFieldsAt = 0x58;
constexpr std::size_t kExtendedFieldsAt = 0x78;
// A BCD field's length byte holds its decimal places; it always takes 17
// bytes of the record.
constexpr unsigned char kBcdType = 0x17;
constexpr unsigned kBcdBytes = 17;
constexpr std::size_t kFixedHeaderBytes = 0x58;
constexpr std::size_t kBlockHeaderBytes = 6;

std::uint16_t Le16(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Whether a field of that type may have that length: numbers, dates and
// times have the one size pxlib decodes them into; alpha and bytes take up
// to 255; memo and binary fields keep at least their 10-byte leader; the
// length of a BCD field counts its decimal places (at most 32).
bool KnownFieldShape(unsigned char type, unsigned length) {
  switch (type) {
    case 0x01:  // alpha
    case 0x18:  // bytes
      return length >= 1;
    case 0x02:  // date
    case 0x04:  // long
    case 0x14:  // time
    case 0x16:  // auto-increment
      return length == 4;
    case 0x03: return length == 2;  // short
    case 0x05:                      // currency
    case 0x06:                      // number
    case 0x15:                      // time stamp
      return length == 8;
    case 0x09: return length == 1;  // logical
    case 0x0C:                      // memo
    case 0x0D:                      // binary
    case 0x0E:                      // formatted memo
    case 0x0F:                      // OLE
    case 0x10:                      // graphic
      return length >= 10;
    case 0x17: return length <= 32;  // BCD
    default: return false;
  }
}

std::uint32_t HeaderLe32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(bytes, at) | (Le16(bytes, at + 2) << 16));
}

}  // namespace

bool CheckParadoxFile(const std::string& path, std::string& error) {
  std::ifstream file(ToFsPath(path), std::ios::binary | std::ios::ate);
  if (!file) {
    error = "cannot open the Paradox table " + path;
    return false;
  }
  const auto fileSize = static_cast<std::uint64_t>(file.tellg());
  // The fixed part, and what a table of version 5 and later adds before its fields.
  std::vector<unsigned char> head(std::min<std::uint64_t>(fileSize, kExtendedFieldsAt));
  file.seekg(0);
  if (head.size() < kFixedHeaderBytes || !file.read(reinterpret_cast<char*>(head.data()), head.size())) {
    error = path + " is too short for a Paradox table";
    return false;
  }
  const std::uint16_t recordSize = Le16(head, kRecordSizeAt);
  const std::uint16_t headerSize = Le16(head, kHeaderSizeAt);
  const unsigned blockUnits = head[kBlockSizeAt];
  const std::uint64_t blockSize = blockUnits * 1024ull;
  const std::uint16_t fileBlocks = Le16(head, kFileBlocksAt);
  const std::uint16_t firstBlock = Le16(head, kFirstBlockAt);
  const std::uint16_t fieldCount = Le16(head, kFieldCountAt);
  const std::uint32_t recordCount = HeaderLe32(head, kRecordCountAt);
  const bool knownBlockSize = blockUnits == 1 || blockUnits == 2 || blockUnits == 3 || blockUnits == 4 ||
                              blockUnits == 8 || blockUnits == 16 || blockUnits == 32;
  if (head[kFileTypeAt] > 8 || !knownBlockSize || recordSize == 0 || fieldCount == 0 ||
      headerSize < kFixedHeaderBytes || headerSize > fileSize || recordSize + kBlockHeaderBytes > blockSize) {
    error = "the header of the Paradox table " + path + " is damaged";
    return false;
  }
  // pxlib's decryption of a password-protected table runs away on damaged
  // blocks; the program reads code tables, which are never protected.
  if (head[kVersionAt] >= 5 && head.size() < kExtendedFieldsAt) {
    error = "the header of the Paradox table " + path + " is damaged";
    return false;
  }
  const std::uint32_t oldKey = HeaderLe32(head, kOldEncryptionAt);
  if ((oldKey != 0 && oldKey != kNoOldEncryption) ||
      (head[kVersionAt] >= 5 && HeaderLe32(head, kEncryptionAt) != 0)) {
    error = "the Paradox table " + path + " is protected by a password: save it without one";
    return false;
  }
  // The fields must be of known kinds and fill the record exactly: pxlib
  // lays the rows out by them.
  const std::size_t fieldsAt = head[kVersionAt] >= 5 ? kExtendedFieldsAt : kFieldsAt;
  std::vector<unsigned char> fields(fieldCount * 2u);
  file.seekg(static_cast<std::streamoff>(fieldsAt));
  if (fieldsAt + fields.size() > headerSize ||
      !file.read(reinterpret_cast<char*>(fields.data()), fields.size())) {
    error = "the fields of the Paradox table " + path + " do not fit its header";
    return false;
  }
  unsigned fieldBytes = 0;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    const unsigned char type = fields[i];
    const unsigned length = fields[i + 1];
    const bool bcd = type == kBcdType;
    if (!KnownFieldShape(type, length)) {
      error = "the fields of the Paradox table " + path + " are damaged";
      return false;
    }
    fieldBytes += bcd ? kBcdBytes : length;
  }
  if (fieldBytes != recordSize) {
    error = "the fields of the Paradox table " + path + " do not fill its rows";
    return false;
  }
  // Every block of the chain must lie whole inside the file, and the chain
  // must end (a next block of 0) before it visits a block twice. pxlib walks
  // it until it has met the header's count of records, so the blocks must
  // hold at least that many.
  std::vector<bool> visited(static_cast<std::size_t>(fileBlocks) + 1, false);
  std::uint64_t chainRecords = 0;
  for (std::uint16_t block = firstBlock; block != 0;) {
    const std::uint64_t start = headerSize + (block - 1ull) * blockSize;
    if (block > fileBlocks || visited[block] || start + blockSize > fileSize) {
      error = "the data blocks of the Paradox table " + path + " are damaged";
      return false;
    }
    visited[block] = true;
    std::vector<unsigned char> blockHead(kBlockHeaderBytes);
    file.seekg(static_cast<std::streamoff>(start));
    if (!file.read(reinterpret_cast<char*>(blockHead.data()), blockHead.size())) {
      error = "the data blocks of the Paradox table " + path + " cannot be read";
      return false;
    }
    block = Le16(blockHead, 0);
    // The block's record bytes beyond its first record (negative: empty).
    const auto moreBytes = static_cast<std::int16_t>(Le16(blockHead, 4));
    if (moreBytes >= 0) {
      if (moreBytes % recordSize != 0 || moreBytes + recordSize + kBlockHeaderBytes > blockSize) {
        error = "the data blocks of the Paradox table " + path + " are damaged";
        return false;
      }
      chainRecords += static_cast<std::uint64_t>(moreBytes / recordSize) + 1;
    }
  }
  if (chainRecords < recordCount) {
    error = "the data blocks of the Paradox table " + path + " hold fewer rows than its header counts";
    return false;
  }
  return true;
}

}  // namespace vyr
