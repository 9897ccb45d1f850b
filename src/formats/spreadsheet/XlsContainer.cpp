/*
 * Finds the way through the compound file that holds an .XLS workbook, to judge its directory or
 * to pull out the workbook stream. ReadHeader must run first, as it sets the sector size, then
 * ReadAllocationTable, which fills fat_; the directory and stream walks follow the chains in fat_.
 * Each walk marks the sectors it has met, so a chain that loops or leaves the file ends in failure
 * rather than in an endless run or a read past the end.
 */
#include "formats/spreadsheet/XlsContainer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/AtomicFile.h"

namespace vyr {

namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9;  // above: end of chain and the markers
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kNameBytes = 64;

// Little-endian, whatever the machine; unsigned char keeps high bytes from being sign-extended.
// The caller must know that four bytes lie at this offset.
std::uint32_t Word32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t Word16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

class Container {
 public:
  explicit Container(std::string_view bytes) : bytes_(bytes) {}

  bool ReadHeader() {
    // The size test also keeps the subtraction in SectorCount from wrapping below zero.
    if (bytes_.size() < kHeaderSize || !bytes_.starts_with(kSignature)) return false;
    const std::uint16_t shift = Word16(bytes_, 0x1E);
    if (shift != 9 && shift != 12) return false;
    sectorSize_ = std::size_t{1} << shift;
    return true;
  }

  // The allocation table from the sectors the header and the extension
  // sectors list.
  bool ReadAllocationTable() {
    const std::uint32_t fatSectors = Word32(bytes_, 0x2C);
    // A table cannot have more sectors than the file, which bounds the lists built from this
    // number.
    if (fatSectors > SectorCount()) return false;
    std::vector<std::uint32_t> fatList;
    for (std::size_t i = 0; i < kHeaderFatEntries && fatList.size() < fatSectors; ++i)
      fatList.push_back(Word32(bytes_, 0x4C + 4 * i));
    std::uint32_t extension = Word32(bytes_, 0x44);
    std::vector<bool> seen(SectorCount(), false);
    while (fatList.size() < fatSectors && extension <= kLastRegularSector) {
      if (!Visit(extension, seen)) return false;
      const std::size_t at = Offset(extension);
      // The last four bytes of an extension sector link to the next one: at 512 bytes it lists 127
      // table sectors, not 128.
      for (std::size_t i = 0; i + 1 < sectorSize_ / 4 && fatList.size() < fatSectors; ++i)
        fatList.push_back(Word32(bytes_, at + 4 * i));
      extension = Word32(bytes_, at + sectorSize_ - 4);
    }
    for (const std::uint32_t sector : fatList) {
      if (sector >= SectorCount()) return false;
      const std::size_t at = Offset(sector);
      // Entries are added in list order, so fat_[n] is the sector after n: with 512-byte sectors,
      // entry 130 comes from the second table sector.
      for (std::size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(Word32(bytes_, at + 4 * i));
    }
    return true;
  }

  // The bytes of the stream named "Workbook" (or "Book", as the older
  // versions name it); empty when there is none or when its sectors do not
  // lead through the file. A stream under the cut-off lives in the mini
  // stream: small sectors inside the root entry's own stream, chained by the
  // mini allocation table.
  std::string WorkbookStream() const {
    std::vector<bool> seenDirectory(SectorCount(), false);
    const std::uint32_t miniCutoff = Word32(bytes_, 0x38);
    std::string root;
    for (std::uint32_t sector = Word32(bytes_, 0x30); sector <= kLastRegularSector;) {
      // fat_ can be shorter than the file, so the sector is checked against both before its link
      // is read.
      if (!Visit(sector, seenDirectory) || sector >= fat_.size()) return {};
      const std::size_t at = Offset(sector);
      for (std::size_t entry = 0; entry + kEntrySize <= sectorSize_; entry += kEntrySize) {
        const std::size_t e = at + entry;
        const std::size_t nameBytes = Word16(bytes_, e + kNameBytes);
        if (nameBytes < 2 || nameBytes > kNameBytes) continue;
        if (bytes_[e + 66] == 5) root = bytes_.substr(e, kEntrySize);
        if (bytes_[e + 66] != 2) continue;
        std::string name;
        // The length counts the two closing zero bytes: "Workbook" has 18, giving eight
        // characters.
        for (std::size_t i = 0; i + 2 < nameBytes; i += 2)
          name += static_cast<char>(Word16(bytes_, e + i) & 0x7F);
        if (name != "Workbook" && name != "Book") continue;
        const std::uint32_t size = Word32(bytes_, e + 120);
        // With a cut-off of 4096, a stream of 5000 bytes is read from regular sectors, one of 3000
        // from the mini stream.
        if (size >= miniCutoff) return RegularStream(Word32(bytes_, e + 116), size);
        // The root entry comes first in the directory.
        if (root.empty()) return {};
        return MiniStream(RegularStream(Word32(root, 116), Word32(root, 120)), Word32(bytes_, e + 116), size);
      }
      sector = fat_[sector];
    }
    return {};
  }

  // Walks the same chain as WorkbookStream but looks at name lengths: one above the 64 bytes of
  // the name field fails, while length 0 passes.
  bool DirectoryIsSound() const {
    std::vector<bool> seen(SectorCount(), false);
    for (std::uint32_t sector = Word32(bytes_, 0x30); sector <= kLastRegularSector;) {
      if (!Visit(sector, seen)) return false;
      const std::size_t at = Offset(sector);
      for (std::size_t entry = 0; entry + kEntrySize <= sectorSize_; entry += kEntrySize)
        if (Word16(bytes_, at + entry + kNameBytes) > kNameBytes) return false;
      if (sector >= fat_.size()) return false;
      sector = fat_[sector];
    }
    return true;
  }

 private:
  // size bytes of the regular sectors chained from first.
  std::string RegularStream(std::uint32_t first, std::size_t size) const {
    std::string stream;
    std::vector<bool> seen(SectorCount(), false);
    // The stream grows sector by sector, so a size larger than the file runs out of chain and
    // fails instead of being allocated up front.
    for (std::uint32_t link = first; link <= kLastRegularSector && stream.size() < size;) {
      if (!Visit(link, seen) || link >= fat_.size()) return {};
      stream.append(bytes_.substr(Offset(link), sectorSize_));
      link = fat_[link];
    }
    if (stream.size() < size) return {};
    stream.resize(size);
    return stream;
  }

  // size bytes of the mini sectors of container chained from first.
  std::string MiniStream(const std::string& container, std::uint32_t first, std::size_t size) const {
    const std::uint16_t shift = Word16(bytes_, 0x20);
    if (shift == 0 || shift >= 12) return {};
    const std::size_t miniSize = std::size_t{1} << shift;
    const std::uint32_t miniFatSectors = Word32(bytes_, 0x40);
    if (miniFatSectors > SectorCount()) return {};
    const std::string table = RegularStream(Word32(bytes_, 0x3C), std::size_t{miniFatSectors} * sectorSize_);
    // Rounded down, so that an incomplete mini sector at the end is never read.
    const std::size_t miniSectors = container.size() / miniSize;
    std::string stream;
    std::vector<bool> seen(miniSectors, false);
    for (std::uint32_t link = first; link <= kLastRegularSector && stream.size() < size;) {
      // The range test must come first, since seen has one mark for each mini sector. A table that
      // could not be read is empty and fails here too.
      if (link >= miniSectors || seen[link] || std::size_t{link} * 4 + 4 > table.size()) return {};
      seen[link] = true;
      // With mini sectors of 64 bytes, link 3 is bytes 192 to 255 of container, and its successor
      // stands at byte 12 of table.
      stream.append(container, std::size_t{link} * miniSize, miniSize);
      link = Word32(table, std::size_t{link} * 4);
    }
    if (stream.size() < size) return {};
    stream.resize(size);
    return stream;
  }

  // A partial sector at the end does not count: 1000 bytes after the header make one sector of
  // 512.
  std::size_t SectorCount() const { return (bytes_.size() - kHeaderSize) / sectorSize_; }
  std::size_t Offset(std::uint32_t sector) const { return kHeaderSize + std::size_t{sector} * sectorSize_; }
  // A sector inside the file, not met before on this walk.
  bool Visit(std::uint32_t sector, std::vector<bool>& seen) const {
    if (sector >= SectorCount() || seen[sector]) return false;
    seen[sector] = true;
    return true;
  }

  std::string_view bytes_;
  std::size_t sectorSize_ = 512;
  // Indexed by sector: the number of the next sector in its chain, or a value above
  // kLastRegularSector at the end.
  std::vector<std::uint32_t> fat_;
};

}  // namespace

bool XlsDirectoryIsSound(std::string_view bytes) {
  Container container(bytes);
  // The order matters: each step uses what the one before it has set.
  return container.ReadHeader() && container.ReadAllocationTable() && container.DirectoryIsSound();
}

std::string XlsWorkbookStream(std::string_view bytes) {
  Container container(bytes);
  if (!container.ReadHeader() || !container.ReadAllocationTable() || !container.DirectoryIsSound()) return {};
  return container.WorkbookStream();
}

bool XlsFileDirectoryIsSound(const std::string& path) {
  std::string bytes;
  return ReadWholeFile(path, bytes) && XlsDirectoryIsSound(bytes);
}

}  // namespace vyr
