#include "common/files/Unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A size as the refusal names it: whole megabytes where it is one.
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  return bytes >= kMegabyte && bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB"
                                                      : std::to_string(bytes) + " bytes";
}

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct EntryFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct Entry {
  zip_uint64_t Index = 0;
  zip_uint64_t Size = 0;  // the unpacked size the archive declares
  std::string Path;       // relative Big5 path with "/" between its parts
  bool Folder = false;
};

// The entry's name as Big5: archives made on Windows store the code-page
// bytes, and only names the archive marks as UTF-8 are converted.
std::string EntryName(zip_t* archive, zip_uint64_t index) {
  const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  if (raw == nullptr) return {};
  // The strict reading converts names without the UTF-8 mark from code page
  // 437; a name that comes back unchanged is ASCII or marked UTF-8.
  const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
  const std::string name = raw;
  return strict != nullptr && name == strict ? Utf8ToBig5(name) : name;
}

// The name as a path below the target folder; false for a name that would
// leave it.
bool SafeRelativePath(const std::string& name, std::string& path, bool& folder) {
  const std::string slashed = Big5ReplaceAll(name, "\\", "/");
  if (slashed.empty() || slashed.front() == '/') return false;
  folder = slashed.back() == '/';
  path.clear();
  std::size_t start = 0;
  while (start < slashed.size()) {
    std::size_t end = slashed.find('/', start);  // "/" is never the second byte of a Big5 character
    if (end == std::string::npos) end = slashed.size();
    const std::string part = slashed.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." || Big5Find(part, ":") != std::string::npos) return false;
    if (!path.empty()) path += "/";
    path += part;
  }
  return !path.empty();
}

bool WriteEntry(zip_t* archive, const Entry& entry, const std::string& target, std::string& error) {
  std::unique_ptr<zip_file_t, EntryFileCloser> in(zip_fopen_index(archive, entry.Index, 0));
  if (!in) {
    error = zip_strerror(archive);
    return false;
  }
  const bool written = WriteFileThroughTemporary(target, [&](const std::string& temporaryPath) {
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = std::system_category().message(errno);
      return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    zip_uint64_t written = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      if (n < 0) {
        error = zip_file_strerror(in.get());
        ok = false;
        break;
      }
      if (n == 0) break;
      written += static_cast<zip_uint64_t>(n);
      if (written > entry.Size) {
        error = "more data than the archive declares (" + std::to_string(entry.Size) + " bytes)";
        ok = false;
        break;
      }
      if (!WriteAllBytes(fd, buffer.data(), static_cast<std::size_t>(n))) {
        error = std::system_category().message(errno);
        ok = false;
        break;
      }
    }
    if (::close(fd) != 0 && ok) {
      error = std::system_category().message(errno);
      ok = false;
    }
    return ok;
  });
  if (!written) {
    // The temporary itself could not be made (or renamed into place).
    if (error.empty()) error = "cannot write the file: " + std::system_category().message(errno);
    return false;
  }
  // The file keeps the time the archive gives it, as unzip programs do.
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, entry.Index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME)) {
    const struct timespec times[2] = {{stat.mtime, 0}, {stat.mtime, 0}};
    ::utimensat(AT_FDCWD, ToFsPath(target).c_str(), times, 0);
  }
  return true;
}

// The bytes the file system of folder (or of its nearest existing parent)
// has free for this user; unknown counts as enough.
std::uint64_t RoomFor(const std::string& folder) {
  std::filesystem::path path = ToFsPath(folder);
  std::error_code error;
  while (!path.empty() && !std::filesystem::exists(path, error) && path != path.parent_path())
    path = path.parent_path();
  struct statvfs info {};
  if (path.empty() || ::statvfs(path.c_str(), &info) != 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

UnzipResult UnzipFileToFolder(const std::string& zipFile, const std::string& folder,
                              const std::function<void()>& progressStep, std::uint64_t maxBytes) {
  UnzipResult result;
  int code = 0;
  ZipArchive archive(zip_open(ToFsPath(zipFile).c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    result.Error = zipFile + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return result;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    Entry entry;
    entry.Index = static_cast<zip_uint64_t>(i);
    const std::string name = EntryName(archive.get(), entry.Index);
    if (!SafeRelativePath(name, entry.Path, entry.Folder)) {
      result.Error = zipFile + ": " + name + " lies outside the target folder";
      return result;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!entry.Folder) {
      if (zip_stat_index(archive.get(), entry.Index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        result.Error = zipFile + ": " + name + ": " + zip_strerror(archive.get());
        return result;
      }
      entry.Size = stat.size;
      // Added so that no sum of sizes can wrap around.
      total = entry.Size >= maxBytes ? maxBytes : std::min(total + entry.Size, maxBytes);
    }
    entries.push_back(std::move(entry));
  }
  if (total >= maxBytes) {
    result.Error = zipFile + ": " + "解壓縮後的檔案須小於 "_b5 + SizeText(maxBytes) + "，不予解壓縮。"_b5;
    return result;
  }
  const std::string base = AddPathBackslash(folder);
  if (const std::uint64_t room = RoomFor(base); room < total) {
    result.Error = zipFile + ": " + "磁碟空間不足：解壓縮需要 "_b5 + SizeText(total) + "，可用空間只有 "_b5 +
                   SizeText(room) + "。"_b5;
    return result;
  }
  result.Ok = true;
  for (const Entry& entry : entries) {
    if (progressStep) progressStep();
    const std::string target = base + entry.Path;
    const std::filesystem::path fsTarget = ToFsPath(target);
    std::error_code failure;
    std::filesystem::create_directories(entry.Folder ? fsTarget : fsTarget.parent_path(), failure);
    std::string error = failure ? failure.message() : std::string();
    if (!failure && !entry.Folder) {
      if (WriteEntry(archive.get(), entry, target, error))
        ++result.Files;
      else
        failure = std::make_error_code(std::errc::io_error);
    }
    if (failure) {
      result.Ok = false;
      if (!result.Error.empty()) result.Error += "\r\n";
      result.Error += entry.Path + ": " + error;
    }
  }
  return result;
}

}  // namespace vyr
