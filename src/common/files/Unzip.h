// Unpacking .Zip archives (update packages, imported archives) into a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vyr {

// What an archive may unpack to, the limit itself refused: a declaration's
// attachments hold at most 200 MB together and an update package of the
// program far less, so a real archive fits with room to spare, while a bomb
// (a small archive of highly compressed zeros) is stopped before it fills
// the disk.
inline constexpr std::uint64_t kMaxUnzippedBytes = 256ull * 1024 * 1024;

struct UnzipResult {
  bool Ok = false;
  std::string Error;  // Big5: why the archive or one of its entries failed
  int Files = 0;      // files written
};

// Unpacks every entry of zipFile into folder (a trailing delimiter is
// ignored), creating sub-folders and replacing files of the same name; each
// file is written through a temporary name. progressStep, when given, is
// called once per entry. An archive with an entry whose name would land
// outside the folder (an absolute name, a drive, "..") is refused as a whole
// before anything is written. Entry names are Big5 unless the archive marks
// them as UTF-8. An archive whose files would hold maxBytes or more, or
// more than the folder's file system has room for, is refused as a whole
// with the figures in the error; an entry that unpacks to more bytes than
// the archive declares for it is cut there and fails. A write that fails,
// also of the temporary a file is written through, names the system's
// reason (a full disk, a name too long, say).
UnzipResult UnzipFileToFolder(const std::string& zipFile, const std::string& folder,
                              const std::function<void()>& progressStep = {},
                              std::uint64_t maxBytes = kMaxUnzippedBytes);

}  // namespace vyr
