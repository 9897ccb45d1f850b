/*
 * Splits Big5 path texts by stepping over whole characters, so a trail byte is not taken for a
 * delimiter or a dot. The folder and the name put together give the path back unchanged.
 */
#include "common/PathParts.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Position just after the last delimiter (0 when none).
std::size_t NameStart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i += Big5CharSize(path, i)) {
    if (path[i] == kPathDelim) start = i + 1;
  }
  return start;
}

// Position of the extension's dot, npos when the name has none.
std::size_t DotPosition(std::string_view path) {
  std::size_t dot = std::string_view::npos;
  // The search starts at the name, so a dot in a folder does not count, and the last dot wins:
  // "a.b.DBD" gives ".DBD", "C:\x.y\name" gives none.
  for (std::size_t i = NameStart(path); i < path.size(); i += Big5CharSize(path, i)) {
    if (path[i] == '.') dot = i;
  }
  return dot;
}

}  // namespace

std::string ExtractFilePath(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string ExtractFileExt(std::string_view path) {
  const std::size_t dot = DotPosition(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// A name without an extension gets ext appended, and an empty ext only strips the old one.
std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const std::size_t dot = DotPosition(path);
  std::string result(dot == std::string_view::npos ? path : path.substr(0, dot));
  result += ext;
  return result;
}

std::string ExpandFileName(std::string_view path) {
  if (path.empty()) return {};
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(ToFsPath(path), error);
  if (error) return std::string(path);
  // This works on the text alone, so the file need not exist.
  return FromFsPath(absolute.lexically_normal());
}

}  // namespace vyr
