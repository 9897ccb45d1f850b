/*
 * Works on path texts: the extension is cut straight from the bytes, while the absolute form goes
 * through std::filesystem and back.
 */
#include "common/files/PathParts.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileSystem.h"

namespace vyr {

std::string ExtractFileExt(std::string_view path) {
  const std::size_t slash = path.find_last_of(kPathDelim);
  const std::size_t dot = path.find_last_of('.');
  // A dot left of the last delimiter belongs to a folder name, not to the file's extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot));
}

std::string ExpandFileName(std::string_view path) {
  if (path.empty()) return {};
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(ToFsPath(path), error);
  // On failure the path comes back as it was given.
  if (error) return std::string(path);
  return FromFsPath(absolute.lexically_normal());
}

}  // namespace vyr
