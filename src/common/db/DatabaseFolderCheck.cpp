/*
 * Finds out whether a database folder lies on a network mount and words the warning for it. The
 * folder is traced to a file system type by statfs, the type to a name, and an empty name means
 * that there is nothing to warn about.
 */
#include "common/db/DatabaseFolderCheck.h"

#include <sys/vfs.h>

#include <filesystem>

#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string NetworkFileSystemName(unsigned long long magic) {
  switch (magic) {
    case 0x6969: return "NFS";
    case 0x517B: return "SMB";
    case 0xFF534D42: return "CIFS";
    case 0xFE534D42: return "SMB";  // SMB2 and later
    default: return {};
  }
}

std::string NetworkFileSystemOf(const std::string& folder) {
  std::filesystem::path path = ToFsPath(folder);
  std::error_code error;
  // Climbs to the nearest folder that exists, because statfs fails on a missing path: for /a/b/c
  // with only /a present it asks about /a. The root is its own parent, which ends the climb.
  while (!path.empty() && !std::filesystem::exists(path, error)) {
    const std::filesystem::path parent = path.parent_path();
    if (parent == path) break;
    path = parent;
  }
  struct statfs info {};
  if (path.empty() || ::statfs(path.c_str(), &info) != 0) return {};
  // Where long has 32 bits, the SMB numbers arrive negative; going through unsigned long first
  // keeps them from being sign-extended and missing their case.
  return NetworkFileSystemName(static_cast<unsigned long long>(static_cast<unsigned long>(info.f_type)));
}

std::string LocalDatabaseFolderWarning(const std::string& folder) {
  const std::string kind = NetworkFileSystemOf(folder);
  if (kind.empty()) return {};
  return "資料庫資料夾 "_b5 + folder + " 位於網路磁碟 ("_b5 + kind + ") 上 !"_b5 + "\r\n\r\n" +
         "單機模式的資料庫只能由這台電腦使用，放在網路磁碟上可能損壞資料。"_b5 + "\r\n" +
         "多台電腦共用資料時，請改用 MySQL 模式。"_b5;
}

std::string CheckLocalDatabaseFolder() {
  DatabaseParams params;
  if (!FindDatabaseAlias(DefaultDatabaseAlias(), params) ||
      params.Engine != DatabaseParams::EngineKind::SQLite)
    return {};
  return LocalDatabaseFolderWarning(params.Folder);
}

}  // namespace vyr
