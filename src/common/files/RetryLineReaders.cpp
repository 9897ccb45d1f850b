/*
 * Reads line files with repeated attempts and renames files that resist the first try. Both
 * loaders run the loop in ReadWithRetries and differ only in the splitter they pass to it, which
 * decides what counts as a line. When the file does not open, the loop turns to a copy beside it,
 * and that copy is deleted before the loop's result is returned.
 */
#include "common/files/RetryLineReaders.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/files/FileHelpers.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

constexpr int kAttempts = 6;

void SplitTerminatedLines(const std::string& bytes, std::vector<std::string>& lines) {
  std::size_t start = 0;
  // Only text up to an LF is pushed, so "a\r\nb" gives just "a". This keeps out a last line that
  // its writer has not finished.
  for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
    std::size_t end = lf;
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, end - start));
    start = lf + 1;
  }
}

void SplitTextLines(const std::string& bytes, std::vector<std::string>& lines) {
  std::string line;
  for (char c : bytes) {
    // A CR is dropped wherever it stands, not only before an LF: "a\rb\n" gives "ab".
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
}

bool ReadWithRetries(const std::string& fileName, std::vector<std::string>& lines,
                     void (*split)(const std::string&, std::vector<std::string>&)) {
  // Has to come before the clear, because the list must stay untouched when the file does not
  // exist.
  if (!LocalFileExists(fileName)) return false;
  lines.clear();
  const std::string copyName = fileName + "2";
  bool useCopy = false;
  bool copyUsed = false;
  bool read = false;
  for (int attempt = 0; attempt < kAttempts && !read; ++attempt) {
    // The first attempt opens the file itself; a later one opens the copy if the round before
    // found one, else the file again.
    std::ifstream file(ToFsPath(useCopy ? copyName : fileName), std::ios::binary);
    if (file) {
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      split(bytes, lines);
      read = true;
      break;
    }
    // Another program holds the file: read a copy of it when one can be made.
    std::error_code error;
    std::filesystem::copy_file(ToFsPath(fileName), ToFsPath(copyName),
                               std::filesystem::copy_options::overwrite_existing, error);
    useCopy = LocalFileExists(copyName);
    copyUsed = copyUsed || useCopy;
    // With a copy at hand the next attempt follows at once. Without one each failed attempt waits,
    // the last included, so a file that never opens holds the caller for 6 * 3 = 18 seconds.
    if (!useCopy) CurrentClock().Wait(std::chrono::seconds(3));
  }
  if (copyUsed) ForceDeleteFile(copyName);
  return read;
}

}  // namespace

void ForceRenameFile(const std::string& oldName, const std::string& newName) {
  std::error_code error;
  std::filesystem::rename(ToFsPath(oldName), ToFsPath(newName), error);
  // Success is judged by the old name being gone, not by the error code. An old file that never
  // existed ends here as well.
  if (!std::filesystem::exists(ToFsPath(oldName), error)) return;
  // Adds the owner's write permission and leaves the other permission bits as they are.
  std::filesystem::permissions(ToFsPath(oldName), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, error);
  std::filesystem::rename(ToFsPath(oldName), ToFsPath(newName), error);
}

bool LoadTerminatedLinesRetry(const std::string& fileName, std::vector<std::string>& lines) {
  return ReadWithRetries(fileName, lines, SplitTerminatedLines);
}

bool LoadTextLinesRetry(const std::string& fileName, std::vector<std::string>& lines) {
  return ReadWithRetries(fileName, lines, SplitTextLines);
}

}  // namespace vyr
