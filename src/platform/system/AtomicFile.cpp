#include "platform/system/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/FileSystem.h"

namespace vyr {
namespace fs = std::filesystem;

namespace {

AtomicWriteResult Failure(const std::string& what) { return {false, what + ": " + std::strerror(errno)}; }

// The temporaries are named "." + target name + "." + the six characters
// mkstemp puts in place of XXXXXX.
constexpr std::string_view kTemporaryTail = ".XXXXXX";

bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::size_t headSize = 1 + targetName.size();
  if (name.size() != headSize + kTemporaryTail.size() || name[0] != '.' ||
      name.compare(1, targetName.size(), targetName) != 0 || name[headSize] != '.')
    return false;
  for (std::size_t i = headSize + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// A save holds a lock on its temporary until the rename, so a temporary
// nobody holds was left by a save that was killed: it is removed.
void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code error;
  const std::string targetName = target.filename().string();
  for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const fs::path candidate = it->path();
    if (!IsTemporaryOf(candidate.filename().string(), targetName)) continue;
    const int fd = open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(candidate.c_str());
    close(fd);
  }
}

// Creates the locked temporary beside the target; -1 (errno set) when it cannot.
int CreateTemporary(const fs::path& target, std::string& temporary) {
  RemoveStaleTemporaries(target);
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary =
        (target.parent_path() / ("." + target.filename().string())).string() + std::string(kTemporaryTail);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another save's clean-up may have taken the file between its creation
    // and the lock: then a new one is made.
    struct stat info {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The Windows read-only mark is a file without write permission; the owner's
// write bit counts even for a user the system would let write anyway.
bool RefusesWriting(const fs::path& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) return false;
  return (info.st_mode & S_IWUSR) == 0 || access(target.c_str(), W_OK) != 0;
}

}  // namespace

bool WriteAllBytes(int fd, const void* bytes, std::size_t n) {
  const char* next = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t written = write(fd, next, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

namespace {

AtomicWriteResult WriteThroughTemporary(const std::string& path, std::string_view bytes,
                                        const std::string& backupPath, bool ownerOnly) {
  const fs::path target = ToFsPath(path);
  if (RefusesWriting(target)) {
    errno = EACCES;
    return Failure(target.string() + " is read-only");
  }
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return Failure("cannot create a temporary file beside " + target.string());

  if (!WriteAllBytes(fd, bytes.data(), bytes.size())) {
    AtomicWriteResult failed = Failure("cannot write " + target.string());
    close(fd);
    unlink(temporary.c_str());
    return failed;
  }
  if (fsync(fd) != 0) {
    AtomicWriteResult failed = Failure("cannot flush " + target.string());
    close(fd);
    unlink(temporary.c_str());
    return failed;
  }
  // The new file gets the usual permissions, not mkstemp's owner-only ones,
  // unless the file it replaces had others. A file of secrets keeps its
  // temporary's, set on the open descriptor before it has a name anyone
  // looks for.
  std::error_code error;
  const fs::file_status old = fs::status(target, error);
  if (ownerOnly) {
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
      AtomicWriteResult failed = Failure("cannot make " + target.string() + " owner-only");
      close(fd);
      unlink(temporary.c_str());
      return failed;
    }
  } else {
    const fs::perms perms = fs::exists(old) ? old.permissions()
                                            : fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read;
    fs::permissions(temporary, perms, error);
  }

  if (!backupPath.empty() && fs::exists(old)) {
    const fs::path backup = ToFsPath(backupPath);
    fs::remove(backup, error);
    if (link(target.c_str(), backup.c_str()) != 0) {
      fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
    }
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    AtomicWriteResult failed = Failure("cannot replace " + target.string());
    close(fd);
    unlink(temporary.c_str());
    return failed;
  }
  // Closing releases the lock only now that the file has its name.
  if (close(fd) != 0) return Failure("cannot close " + target.string());
  return {true, {}};
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const std::string& backupPath) {
  return WriteThroughTemporary(path, bytes, backupPath, false);
}

AtomicWriteResult WriteOwnerOnlyFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteThroughTemporary(path, bytes, {}, true);
}

bool WriteFileThroughTemporary(const std::string& path,
                               const std::function<bool(const std::string& temporaryPath)>& write) {
  const fs::path target = ToFsPath(path);
  if (RefusesWriting(target)) return false;
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  std::error_code error;
  bool written = write(temporary) && fs::exists(temporary, error);
  if (written) {
    const int flush = open(temporary.c_str(), O_RDONLY);
    written = flush >= 0 && fsync(flush) == 0;
    if (flush >= 0) close(flush);
    fs::permissions(
        temporary,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        error);
  }
  if (written) written = rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) unlink(temporary.c_str());
  close(fd);
  return written;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  // A folder opens as a stream on Linux and throws on the first read.
  std::error_code error;
  if (std::filesystem::is_directory(ToFsPath(path), error)) return false;
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) return false;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !in.bad();
}

}  // namespace vyr
