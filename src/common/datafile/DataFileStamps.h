// What each work folder last saw of the data file it holds: the file's
// modification time and size when it was read or saved from that folder. A
// save compares them with the file on disk, so that one workstation never
// silently overwrites another's save of the same file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vyr {

struct DataFileStamp {
  std::int64_t ModifiedNs = 0;  // modification time, nanoseconds since the epoch
  std::int64_t Size = 0;
  // Each save puts a new file in place: a save within the clock's tick of
  // the last one, of the same size, still shows by its file number.
  std::uint64_t Inode = 0;
  bool operator==(const DataFileStamp&) const = default;
};

// The stamp of the file at path; none when it does not exist.
std::optional<DataFileStamp> StampOfFile(const std::string& path);

// Notes the stamp the file at path has now as what folder holds of it, beside
// what else the folder's content came from (a save under another name); a
// missing file is noted as missing, so that a data file made meanwhile by
// another workstation counts as a change.
void RememberDataFileStamp(const std::string& folder, const std::string& path);
// Notes that the file at path was missing when folder looked (a new data
// file): whatever is there by the time of the save came from elsewhere. Set
// up from that look, never from a later one, so that a file made between the
// look and the note still counts as a change. The folder now holds that new
// file alone.
void RememberDataFileMissing(const std::string& folder, const std::string& path);
// The same beside what else the folder holds (a save to a name not taken).
void RememberDataFileMissingToo(const std::string& folder, const std::string& path);
// Notes a stamp taken before the file was read (the read may take a while):
// the folder now holds that file alone.
void RememberDataFileStamp(const std::string& folder, const std::string& path, const DataFileStamp& stamp);

// True when folder holds path's content and the file on disk no longer has
// the stamp it had then (someone else saved it), or was missing then and is
// there now (someone else made it). A folder that never read, saved or made
// path is not changed, nor is a file that is gone.
bool DataFileChangedSince(const std::string& folder, const std::string& path);

// Forgets every note (a fresh program state).
void ForgetDataFileStamps();

}  // namespace vyr
