/*
 * Switches a file's read-only state through its write permissions; errors are dropped without
 * throwing.
 */
#include "formats/datasave/ReadOnlyMarks.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileSystem.h"

namespace vyr::datasave {
namespace fs = std::filesystem;

void ClearReadOnlyMark(const std::string& path) {
  std::error_code error;
  fs::permissions(ToFsPath(path), fs::perms::owner_write, fs::perm_options::add, error);
}

// Removes write permission for everyone, while clearing gives it back to the owner alone, so group
// write is not restored.
void SetReadOnlyMark(const std::string& path) {
  std::error_code error;
  fs::permissions(ToFsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, error);
}

}  // namespace vyr::datasave
