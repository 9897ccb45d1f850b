/*
 * Reads just enough of a data file to learn its signature or its header rows. PeekFile moves
 * forward through the file, and WalkDataFileHeader checks signature and version, skips the options
 * and field definitions, then hands the Entry rows to a visitor. PeekDBDDeclNo uses that walk to
 * fill Global.PeekedDeclNo. No position is looked up, so each skip must consume exactly what the
 * file's version stored, or everything behind it is misread.
 */
#include "formats/datasave/DataFilePeek.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/ContainerFileReader.h"
#include "common/files/FileHelpers.h"
#include "formats/datafile/DataFileFormat.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr::datasave {
namespace fs = std::filesystem;
using namespace datafile;

namespace {

// Owns the descriptor and closes it once, which is why copying is deleted. Each read advances the
// file position, so the order of calls has to follow the file's layout.
class PeekFile {
 public:
  explicit PeekFile(const std::string& path) : fd_(open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~PeekFile() {
    if (fd_ >= 0) close(fd_);
  }
  PeekFile(const PeekFile&) = delete;
  PeekFile& operator=(const PeekFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  bool String(std::string& text) { return FileReadString(fd_, text); }
  bool Skip(int strings) {
    std::string ignored;
    for (int i = 0; i < strings; ++i)
      if (!String(ignored)) return false;
    return true;
  }
  bool Int(std::int32_t& value) { return Exact(&value, sizeof value); }
  // Takes at most 8 bytes, the size of the buffer. SkipFieldDefinition may ask for 0, which
  // succeeds without moving.
  bool Bytes(int n) {
    char ignored[8];
    return n <= 8 && Exact(ignored, static_cast<std::size_t>(n));
  }

 private:
  // A short read, as at the end of the file, counts as failure. Integers are taken in the
  // machine's own byte order.
  bool Exact(void* into, std::size_t n) { return read(fd_, into, n) == static_cast<ssize_t>(n); }
  int fd_;
};

// Skips the options after the version, by their version gates.
bool SkipOptions(PeekFile& file, const std::string& version) {
  // The gates stand in stored order. This one excludes its own date, while the others include
  // theirs.
  if (VersionAfter(version, kJumpersAfter) && !file.Skip(2)) return false;
  if (VersionAtLeast(version, kPKJumpersFrom) && !file.Skip(3)) return false;
  if (VersionAtLeast(version, kIETypeFrom) && !file.Skip(2)) return false;
  if (VersionAtLeast(version, kBigBMarkFrom) && !file.Bytes(1)) return false;
  if (VersionAtLeast(version, kLoginUserFrom) && !(file.Skip(1) && file.Bytes(2))) return false;
  if (VersionAtLeast(version, kCountryCodeFrom) && !file.Bytes(4)) return false;
  return true;
}

// Skips one CB22D row: Type, FieldNo, FieldName, FieldLength, UnitLength,
// UnitPosition, DefaultUnit, Decimal, Attribute, SumMode, LogicCheckMode,
// Hide and the flags added later.
bool SkipFieldDefinition(PeekFile& file, const std::string& version) {
  std::int32_t number = 0;
  if (!(file.Skip(1) && file.Int(number) && file.Skip(1) && file.Int(number) && file.Int(number) &&
        file.Skip(2) && file.Int(number) && file.Skip(3) && file.Bytes(1)))
    return false;
  // One byte per flag: a version past all five gates gives 4 + 4 = 8, the most that Bytes accepts.
  int flags = 0;
  for (std::string_view date : {kSubTotalFrom, kSumLineFrom, kUseDOZFrom, kSuspendFormularFrom})
    if (VersionAtLeast(version, date)) ++flags;
  if (VersionAtLeast(version, kCopyFlagsFrom)) flags += 4;
  return file.Bytes(flags);
}

// The text is stored as a run of strings, and length only decides how many are read: two pieces
// and one byte more make three strings. A length of zero or less reads none and gives empty text.
bool ReadEntryText(PeekFile& file, std::int32_t length, std::string& text) {
  text.clear();
  for (std::int64_t left = length; left >= 1; left -= static_cast<std::int64_t>(kEntryPieceBytes)) {
    std::string piece;
    if (!file.String(piece)) return false;
    text += piece;
  }
  return true;
}

}  // namespace

bool WalkDataFileHeader(const std::string& path, const HeaderVisitor& visit) {
  PeekFile file(path);
  if (!file.Ok()) return false;
  std::string signature, version;
  if (!file.String(signature) || signature != kDataSignature) return false;
  if (!file.String(version) || VersionAfter(version, kNewestVersion)) return false;
  if (!SkipOptions(file, version)) return false;
  std::int32_t count = 0;
  if (!file.Int(count)) return false;
  for (std::int32_t i = 0; i < count; ++i)
    if (!SkipFieldDefinition(file, version)) return false;
  // A file that ends before its Entry block has no header rows to peek.
  if (!file.Int(count)) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t entryNo = 0, length = 0;
    std::string text;
    if (!file.Int(entryNo) || !file.Int(length) || !ReadEntryText(file, length, text)) return false;
    // A visitor that stops has found what it wanted, so the walk counts as successful with the
    // remaining rows unread.
    if (!visit(entryNo, text)) return true;
  }
  return true;
}

namespace {

bool PeekFrom(const std::string& path) {
  const int declNoEntry = Global.Roles.EY[39];
  return WalkDataFileHeader(path, [declNoEntry](std::int32_t entryNo, const std::string& text) {
    // Other rows return true to go on; the first matching row ends the walk.
    if (entryNo != declNoEntry) return true;
    Global.PeekedDeclNo = PeekedNumberOf(text);
    return false;
  });
}

}  // namespace

std::string ReadDataFileSignature(const std::string& path) {
  PeekFile file(path);
  std::string signature;
  if (!file.Ok() || !file.String(signature)) return {};
  return signature;
}

std::string PeekedNumberOf(const std::string& text) {
  const std::vector<std::string> lines = TextToLines(text);
  std::string number;
  if (lines.size() == 1) {
    // Big5Find is used because the byte of "^" can also be the second half of a Big5 character.
    if (Big5Find(lines[0], "^_") == std::string::npos) number = lines[0];
  } else if (lines.size() > 1) {
    number = lines[1];
  }
  // Blanks go before the length is tested, so a number already spaced comes out the same: "AB
  // 1234567890" shrinks to 12 characters and gets its two blanks back.
  number = Big5ReplaceAll(number, " ", "");
  if (number.size() == 12) number = number.substr(0, 2) + "  " + number.substr(2);
  return number;
}

bool PeekDBDDeclNo(const std::string& path) {
  const BusyCursor busy;
  // Cleared first, so that a failed peek does not leave the number of an earlier file.
  Global.PeekedDeclNo.clear();
  // A file on a network share is read from a local copy.
  std::string readPath = path;
  std::string copy;
  if (path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0) {
    copy = AddPathBackslash(Global.WorkRootPath) + "tmpSaveDBD_" + FromFsPath(ToFsPath(path).filename());
    std::error_code error;
    // When copying fails, readPath still names the original and the peek reads it over the
    // network.
    if (fs::copy_file(ToFsPath(path), ToFsPath(copy), fs::copy_options::overwrite_existing, error))
      readPath = copy;
  }
  const bool read = PeekFrom(readPath);
  // copy is set even when copying failed, so a partly written copy is deleted too.
  if (!copy.empty()) ForceDeleteFile(copy);
  return read;
}

}  // namespace vyr::datasave
