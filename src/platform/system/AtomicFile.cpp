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
#include <utility>

#include "platform/system/FileSystem.h"
#include "platform/system/SharedFolders.h"
#include "platform/system/StaleTemporaries.h"

namespace vyr {
namespace fs = std::filesystem;

namespace {

AtomicWriteResult Failure(const std::string& what) {
  const int error = errno;
  return {false, what + ": " + std::strerror(error), error};
}

// The temporaries are named "." + target name + "." + the six characters
// mkstemp puts in place of XXXXXX.
constexpr std::string_view kTemporaryTail = ".XXXXXX";
// The file a move replaced, kept until the move's record is written, has a
// name of its own: it is no litter of a killed save, and only the move (or
// the next start, from the move's journal) decides what becomes of it.
constexpr std::string_view kKeptTail = ".kept-XXXXXX";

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

// Copies the rest of one open file into another; false after a system error
// (errno tells which).
bool CopyOpenFile(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAllBytes(to, buffer, static_cast<std::size_t>(n))) return false;
  }
}

bool FlushFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  close(fd);
  return flushed;
}

}  // namespace

// The file a move replaces stays reachable under a temporary name beside it
// until the source is gone, so that a source that cannot be removed gives it
// back. Its inode is locked meanwhile: a move that is killed leaves a
// temporary that the next save beside it removes.
class ReplacedFileKeeper {
 public:
  ~ReplacedFileKeeper() {
    if (fd_ >= 0) close(fd_);
  }
  // False when a file is there but cannot be kept (a file system without
  // hard links, a lock of another program) or note refuses; then nothing is
  // kept. note, when given, hears the name the file will be kept under
  // (empty: no file is there) before the file takes it.
  bool Keep(const fs::path& target, std::string_view tail = kTemporaryTail,
            const std::function<bool(const std::string& kept)>& note = {}) {
    fd_ = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return errno == ENOENT && (!note || note({}));
    // A file another program holds locked is not waited for: it is then
    // replaced without being kept.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
      name_ = (target.parent_path() / ("." + target.filename().string())).string() + std::string(tail);
      const int placeholder = mkostemp(name_.data(), O_CLOEXEC);
      if (placeholder < 0) break;
      close(placeholder);
      unlink(name_.c_str());
      if (note && !note(FromFsPath(fs::path(name_)))) break;
      if (link(target.c_str(), name_.c_str()) == 0) return true;
      if (errno != EEXIST) break;
    }
    name_.clear();
    return false;
  }
  void GiveBack(const fs::path& target) {
    if (!name_.empty()) rename(name_.c_str(), target.c_str());
    name_.clear();
  }
  void Drop() {
    if (!name_.empty()) unlink(name_.c_str());
    name_.clear();
  }
  bool Kept() const { return !name_.empty(); }

 private:
  int fd_ = -1;
  std::string name_;
};

namespace {

AtomicWriteResult MoveAcrossFileSystems(const fs::path& source, const fs::path& target) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Failure("cannot read " + source.string());
  struct stat info {};
  const bool read = fstat(in, &info) == 0;
  if (!read || !S_ISREG(info.st_mode)) {
    if (read) errno = EISDIR;
    AtomicWriteResult failed = Failure("cannot move " + source.string());
    close(in);
    return failed;
  }
  // The copy is only worth making when the source can go afterwards.
  if (access(source.parent_path().c_str(), W_OK | X_OK) != 0) {
    AtomicWriteResult failed = Failure("cannot remove " + source.string());
    close(in);
    return failed;
  }
  std::string temporary;
  const int out = CreateTemporary(target, temporary);
  if (out < 0) {
    AtomicWriteResult failed = Failure("cannot create a temporary file beside " + target.string());
    close(in);
    return failed;
  }
  const auto abandon = [&](const std::string& what) {
    AtomicWriteResult failed = Failure(what);
    close(out);
    unlink(temporary.c_str());
    close(in);
    return failed;
  };
  if (!CopyOpenFile(in, out)) return abandon("cannot copy " + source.string() + " to " + target.string());
  // The moved file keeps its permissions and times, as a rename would.
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (fchmod(out, info.st_mode & 07777) != 0 || futimens(out, times) != 0)
    return abandon("cannot set the permissions of " + target.string());
  if (fsync(out) != 0) return abandon("cannot flush " + target.string());
  ReplacedFileKeeper replaced;
  replaced.Keep(target);
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    replaced.Drop();
    errno = error;
    return abandon("cannot replace " + target.string());
  }
  close(out);
  close(in);
  FlushFolder(target.parent_path());
  if (unlink(source.c_str()) != 0) {
    AtomicWriteResult failed = Failure("cannot remove " + source.string());
    if (replaced.Kept())
      replaced.GiveBack(target);
    else
      unlink(target.c_str());
    return failed;
  }
  replaced.Drop();
  return {true, {}};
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
                                        const std::string& backupPath, bool ownerOnly, int* held = nullptr) {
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
  // The new file gets the permissions of a new file of this account, not
  // mkstemp's owner-only ones, or those of the file it replaces; either
  // way every account that may write the folder may write the file (a
  // folder several accounts share). A file of secrets keeps its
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
    const fs::path folder = target.parent_path();
    ShareOpenFile(fd, folder,
                  fs::exists(old) ? static_cast<mode_t>(old.permissions()) & 07777 : NewFileMode(folder));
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
  if (held) {
    *held = fd;
    return {true, {}};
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

AtomicWriteResult WriteHeldFileAtomically(const std::string& path, std::string_view bytes, int& held) {
  held = -1;
  return WriteThroughTemporary(path, bytes, {}, true, &held);
}

bool WriteFileThroughTemporary(const std::string& path,
                               const std::function<bool(const std::string& temporaryPath)>& write) {
  const fs::path target = ToFsPath(path);
  if (RefusesWriting(target)) {
    errno = EACCES;
    return false;
  }
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  std::error_code error;
  bool written = write(temporary) && fs::exists(temporary, error);
  if (written) {
    const int flush = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    written = flush >= 0 && fsync(flush) == 0;
    if (written) ShareOpenFile(flush, target.parent_path(), NewFileMode(target.parent_path()));
    if (flush >= 0) close(flush);
  }
  if (written) written = rename(temporary.c_str(), target.c_str()) == 0;
  const int why = errno;
  if (!written) unlink(temporary.c_str());
  close(fd);
  errno = why;
  return written;
}

AtomicWriteResult MoveFileAtomically(const std::string& sourcePath, const std::string& targetPath) {
  const fs::path source = ToFsPath(sourcePath);
  const fs::path target = ToFsPath(targetPath);
  AtomicWriteResult moved{true, {}};
  if (rename(source.c_str(), target.c_str()) != 0) {
    if (errno != EXDEV) return Failure("cannot move " + source.string() + " to " + target.string());
    moved = MoveAcrossFileSystems(source, target);
  }
  // A file moved into a folder several accounts share is theirs to write.
  if (moved.Ok) ShareFileWithFolder(target);
  return moved;
}

ReversibleMove::ReversibleMove(std::string source, std::string target)
    : source_(std::move(source)),
      target_(std::move(target)),
      replaced_(std::make_unique<ReplacedFileKeeper>()) {}

ReversibleMove::~ReversibleMove() { Undo(); }

AtomicWriteResult ReversibleMove::Run(const std::function<bool(const std::string& kept)>& note) {
  if (moved_) return {true, {}};
  if (!replaced_->Keep(ToFsPath(target_), kKeptTail, note))
    return Failure("cannot keep " + target_ + " until the move is done");
  AtomicWriteResult result = MoveFileAtomically(source_, target_);
  if (!result.Ok) {
    replaced_->Drop();
    return result;
  }
  moved_ = true;
  return result;
}

void ReversibleMove::Keep() {
  if (!moved_) return;
  moved_ = false;
  replaced_->Drop();
}

bool ReversibleMove::Undo() {
  if (!moved_) return true;
  moved_ = false;
  // A file that cannot go back leaves the replaced one under its temporary
  // name rather than on top of the moved one.
  if (!MoveFileAtomically(target_, source_).Ok) return false;
  replaced_->GiveBack(ToFsPath(target_));
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  // A folder opens as a stream on Linux and throws on the first read.
  std::error_code error;
  if (std::filesystem::is_directory(ToFsPath(path), error)) return false;
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) return false;
  try {
    // In blocks, into storage of the file's size: an import reads sources
    // of megabytes.
    bytes.clear();
    const auto size = std::filesystem::file_size(ToFsPath(path), error);
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    char block[65536];
    for (;;) {
      in.read(block, sizeof block);
      bytes.append(block, static_cast<std::size_t>(in.gcount()));
      if (!in) break;
    }
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !in.bad();
}

void RemoveStaleTemporariesBeside(const std::string& path) { RemoveStaleTemporaries(ToFsPath(path)); }

}  // namespace vyr
