/*
 * Paths and system texts cross here between the program's Big5 strings and the UTF-8 the file
 * system is given. ToFsPath and FromFsPath do the conversion, and the folder functions go through
 * them. MatchesFileMask stands apart: it works on the bytes of a name and touches no file.
 */
#include "platform/system/FileSystem.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  std::filesystem::path base;
  // A relative value is passed over like an unset one, so the folder can't depend on the current
  // directory. With HOME=/home/u and no variable set, ".config" gives "/home/u/.config/vyr/".
  if (const char* value = std::getenv(variable); value && *value == '/') {
    base = value;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / fallbackUnderHome;
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return FromFsPath(base / "vyr") + kPathDelim;
}

}  // namespace

std::filesystem::path ToFsPath(std::string_view big5Path) {
  return std::filesystem::path(Big5ToUtf8(big5Path));
}

std::string FromFsPath(const std::filesystem::path& path) { return Utf8ToBig5(path.string()); }

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string ExecutableFile() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : FromFsPath(path);
}

namespace {

char AsciiUpperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

std::string SystemErrorText(int error) { return std::system_category().message(error); }

bool FolderExists(const std::string& folder) {
  // The error_code overload makes a failed lookup return false instead of throwing.
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(ToFsPath(folder), error);
}

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiUpperChar(mask[m]) == AsciiUpperChar(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // The latest star is remembered, at first standing for no characters. Each later mismatch
      // returns to it and lets it take one more: for "AB.TXT" against "*.txt", starN goes 0, 1, 2
      // before ".TXT" fits.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace vyr
