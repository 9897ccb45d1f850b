#include "platform/system/AtomicFile.h"

#include <fcntl.h>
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

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const std::string& backupPath) {
  const fs::path target = ToFsPath(path);
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Failure("cannot create a temporary file beside " + target.string());

  if (!WriteAllBytes(fd, bytes.data(), bytes.size())) {
    AtomicWriteResult failed = Failure("cannot write " + target.string());
    close(fd);
    unlink(temporary.c_str());
    return failed;
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    AtomicWriteResult failed = Failure("cannot flush " + target.string());
    unlink(temporary.c_str());
    return failed;
  }
  // The new file gets the usual permissions, not mkstemp's owner-only ones,
  // unless the file it replaces had others.
  std::error_code error;
  const fs::file_status old = fs::status(target, error);
  const fs::perms perms = fs::exists(old) ? old.permissions()
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read;
  fs::permissions(temporary, perms, error);

  if (!backupPath.empty() && fs::exists(old)) {
    const fs::path backup = ToFsPath(backupPath);
    fs::remove(backup, error);
    if (link(target.c_str(), backup.c_str()) != 0) {
      fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
    }
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    AtomicWriteResult failed = Failure("cannot replace " + target.string());
    unlink(temporary.c_str());
    return failed;
  }
  return {true, {}};
}

bool WriteFileThroughTemporary(const std::string& path,
                               const std::function<bool(const std::string& temporaryPath)>& write) {
  const fs::path target = ToFsPath(path);
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  close(fd);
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
  return written;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace vyr
