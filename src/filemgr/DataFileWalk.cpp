/*
 * Reads a data file front to back in one pass and hands the parts it meets to the visitor's
 * callbacks. WalkDataFile owns the file descriptor, and DataFileWalker runs the header checks,
 * Options, FieldDefinitions, Entries and Bodies in that order. The layout has no index here, so
 * each step must consume exactly its own bytes, even for values nobody asked for, or the next step
 * starts in the wrong place. The version read at the start decides which optional values are
 * present. The first false ends the walk, and callbacks already made are not undone.
 */
#include "filemgr/DataFileWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/files/ContainerFileReader.h"
#include "common/files/FileHelpers.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DataFileInput.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

using datafile::DataFileInput;
using datafile::VersionAfter;
using datafile::VersionAtLeast;

// The fewest bytes of one field definition of the oldest layout.
constexpr std::int64_t kFieldDefinitionBytes = 7 * 2 + 4 * 4 + 1;

class DataFileWalker {
 public:
  DataFileWalker(const DataFileVisitor& visitor, FileHandle handle)
      : visitor_(visitor), in_(reader_, handle) {
    reader_.BufReadReset(false);
  }

  bool Walk() {
    std::string signature;
    if (!in_.String(signature) || signature != datafile::kDataSignature) return false;
    // This must come before the other steps, since each of them tests version_ to know its layout.
    if (!in_.String(version_) || version_ > datafile::kNewestVersion) return false;
    return Options() && FieldDefinitions() && Entries() && Bodies();
  }

 private:
  // An empty std::function throws when called, so callbacks are tested before use.
  bool Stopped() const { return visitor_.Stop && visitor_.Stop(); }
  // Skips n strings by reading them into a scratch variable; n of 0 succeeds without reading.
  bool Strings(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
      if (!in_.String(text)) return false;
    return true;
  }
  bool Flags(int n) {
    bool flag = false;
    for (int i = 0; i < n; ++i)
      if (!in_.Flag(flag)) return false;
    return true;
  }
  bool Ints(int n) {
    std::int32_t value = 0;
    for (int i = 0; i < n; ++i)
      if (!in_.Int(value)) return false;
    return true;
  }

  bool Options() {
    using namespace datafile;
    if (VersionAfter(version_, kJumpersAfter) && !Strings(2)) return false;
    if (VersionAtLeast(version_, kPKJumpersFrom) && !Strings(3)) return false;
    if (VersionAtLeast(version_, kIETypeFrom)) {
      std::string ieType;
      // The string after the type is consumed before the callback, so a file cut off there reports
      // no type.
      if (!in_.String(ieType) || !Strings(1)) return false;
      if (visitor_.IEType) visitor_.IEType(ieType);
    }
    // Each clause reads as "older than this value, or read it", and the short-circuit order is the
    // order in the file.
    return (!VersionAtLeast(version_, kBigBMarkFrom) || Flags(1)) &&
           (!VersionAtLeast(version_, kLoginUserFrom) || (Strings(1) && Flags(2))) &&
           (!VersionAtLeast(version_, kCountryCodeFrom) || Ints(1));
  }

  bool FieldDefinitions() {
    using namespace datafile;
    std::int32_t count = 0;
    if (!in_.Int(count) || count < 0 || !in_.Holds(count, kFieldDefinitionBytes)) return false;
    int extra = 0;
    // Each version reached here adds one trailing flag per definition; a file past these four and
    // kCopyFlagsFrom has 4 + 4 = 8.
    for (std::string_view from : {kSubTotalFrom, kSumLineFrom, kUseDOZFrom, kSuspendFormularFrom})
      if (VersionAtLeast(version_, from)) ++extra;
    if (VersionAtLeast(version_, kCopyFlagsFrom)) extra += 4;
    for (std::int32_t i = 0; i < count; ++i) {
      if (Stopped()) return false;
      std::string type;
      std::int32_t fieldNo = 0;
      if (!(in_.String(type) && in_.Int(fieldNo) && Strings(1) && Ints(2) && Strings(2) && Ints(1) &&
            Strings(3) && Flags(1) && Flags(extra)))
        return false;
      if (visitor_.FieldDefinition) visitor_.FieldDefinition(type, fieldNo, static_cast<int>(i));
    }
    return true;
  }

  bool Entries() {
    std::int32_t count = 0;
    if (!in_.Int(count) || count < 0 || !in_.Holds(count, 8)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (Stopped()) return false;
      std::int32_t entryNo = 0, length = 0;
      if (!in_.Int(entryNo) || !in_.Int(length) || length < 0) return false;
      // Rounds up to whole pieces: with pieces of 100 bytes, a length of 250 gives (250 + 99) /
      // 100 = 3, and 0 gives none, so the value is empty.
      const std::int64_t pieces = (static_cast<std::int64_t>(length) + datafile::kEntryPieceBytes - 1) /
                                  static_cast<std::int64_t>(datafile::kEntryPieceBytes);
      if (!in_.Holds(pieces, 2)) return false;
      std::string value, piece;
      for (std::int64_t p = 0; p < pieces; ++p) {
        if (!in_.String(piece)) return false;
        value += piece;
      }
      if (visitor_.Entry) visitor_.Entry(entryNo, value);
    }
    return true;
  }

  bool Bodies() {
    // Stays -1 when no table is wanted, and then no body is read. Earlier tables must be read to
    // reach a later one: asking only for 2 still passes through 0 and 1.
    int last = -1;
    for (int i = 0; i < 5; ++i)
      if (visitor_.Tables[static_cast<std::size_t>(i)]) last = i;
    const bool named = VersionAtLeast(version_, datafile::kNamedBodiesFrom);
    const int tables = named ? 5 : VersionAtLeast(version_, datafile::kStatisBodyFrom) ? 3 : 2;
    for (int i = 0; i <= last && i < tables; ++i) {
      if (named && !Strings(1)) return false;
      if (!Table(i, visitor_.Tables[static_cast<std::size_t>(i)])) return false;
    }
    return true;
  }

  bool Table(int table, bool wanted) {
    std::int32_t rows = 0, columns = 0;
    if (!in_.Int(rows) || !in_.Int(columns) || rows < 0 || columns < 0) return false;
    // The names and every cell are strings of at least their two length bytes.
    if (!in_.Holds((static_cast<std::int64_t>(rows) + 1) * columns, 2)) return false;
    // Allocated only after the size check, so a corrupt column count cannot request a huge vector.
    // Ten rows of 4 columns need 11 * 4 = 44 strings, at least 88 bytes.
    std::vector<std::string> names(static_cast<std::size_t>(columns));
    for (std::string& name : names)
      if (!in_.String(name)) return false;
    std::string cell;
    for (std::int32_t row = 1; row <= rows; ++row) {
      if (Stopped()) return false;
      for (std::size_t column = 0; column < names.size(); ++column) {
        if (!in_.String(cell)) return false;
        if (wanted && visitor_.Cell) visitor_.Cell(table, row, static_cast<int>(column), names[column], cell);
      }
    }
    return true;
  }

  const DataFileVisitor& visitor_;
  // Must stay declared before in_, which is constructed from it.
  ContainerFileReader reader_;
  DataFileInput in_;
  std::string version_;
};

}  // namespace

bool WalkDataFile(const std::string& path, const DataFileVisitor& visitor) {
  if (!LocalFileExists(path)) return false;
  const int handle = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return false;
  bool read = false;
  {
    // The inner block destroys the walker and its reader before the descriptor is closed.
    DataFileWalker walker(visitor, handle);
    read = walker.Walk();
  }
  ::close(handle);
  return read;
}

}  // namespace vyr
