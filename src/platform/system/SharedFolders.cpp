#include "platform/system/SharedFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vyr {
namespace fs = std::filesystem;

namespace {

mode_t SharingBitsOf(const struct stat& folder) {
  mode_t bits = 0;
  if (folder.st_mode & S_IWGRP) bits |= S_IRGRP | S_IWGRP;
  if ((folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX)) bits |= S_IROTH | S_IWOTH;
  return bits;
}

// The umask, read without setting it: setting it even for a moment would
// give a file another thread makes meanwhile the wrong permissions.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A folder made here may be entered by those who may write it.
mode_t WithSearchBits(mode_t bits) {
  if (bits & S_IWGRP) bits |= S_IXGRP;
  if (bits & S_IWOTH) bits |= S_IXOTH;
  return bits;
}

void Share(int fd, const struct stat& file, const struct stat& folder, mode_t mode, bool isFolder) {
  if (file.st_uid != geteuid()) return;
  // Fails where this account is not of the folder's group: the mode still
  // opens the file to the others that may write the folder.
  if ((folder.st_mode & S_IWGRP) && file.st_gid != folder.st_gid)
    (void)fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
  mode_t bits = isFolder ? WithSearchBits(SharingBitsOf(folder)) : SharingBitsOf(folder);
  // A file marked read-only (its owner may not write it) stays read-only
  // for everyone.
  if (!(mode & S_IWUSR)) bits &= ~(S_IWGRP | S_IWOTH);
  const mode_t wanted = (mode & 07777) | bits;
  if ((file.st_mode & 07777) != wanted) (void)fchmod(fd, wanted);
}

// The file or folder at path, opened without following a link: in a folder
// others write, a name may be swapped for a link to a file of this account
// elsewhere, whose permissions must stay as they are.
void SharePath(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat file {};
  struct stat folder {};
  if (fstat(fd, &file) == 0 && (S_ISREG(file.st_mode) || S_ISDIR(file.st_mode)) &&
      stat(path.parent_path().empty() ? "." : path.parent_path().c_str(), &folder) == 0)
    Share(fd, file, folder, file.st_mode, S_ISDIR(file.st_mode));
  close(fd);
}

}  // namespace

mode_t FolderSharingBits(const fs::path& folder) {
  struct stat info {};
  if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0;
  return SharingBitsOf(info);
}

mode_t NewFileMode(const fs::path& folder) { return (0666 & ~CurrentUmask()) | FolderSharingBits(folder); }

void ShareOpenFile(int fd, const fs::path& folder, mode_t mode) {
  struct stat file {};
  struct stat info {};
  if (fstat(fd, &file) != 0 || stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return;
  Share(fd, file, info, mode, false);
}

void ShareFileWithFolder(const fs::path& path) { SharePath(path); }

bool CreateSharedFolders(const fs::path& folder, std::error_code& error) {
  error.clear();
  fs::path target = folder.lexically_normal();
  if (!target.has_filename() && target.has_parent_path()) target = target.parent_path();
  // The folders that are not there yet, the deepest first.
  std::vector<fs::path> made;
  for (fs::path at = target; !at.empty(); at = at.parent_path()) {
    std::error_code missing;
    if (fs::exists(at, missing) || at == at.parent_path()) break;
    made.push_back(at);
  }
  fs::create_directories(target, error);
  if (error) return false;
  for (auto at = made.rbegin(); at != made.rend(); ++at) SharePath(*at);
  return true;
}

}  // namespace vyr
