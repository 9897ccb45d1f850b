#include "common/system/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {
constexpr std::size_t kUserNameBuffer = 20;  // with the terminating NUL
constexpr const char* kMainAlias = "VYR";

// A folder given in other letter case keeps the alias as it is (settings
// written on a case-blind file system name one folder either way), unless
// both spellings exist here as two different folders.
bool SameAliasFolder(const std::string& aliasFolder, const std::string& givenFolder) {
  if (aliasFolder == givenFolder) return true;
  if (Big5UpperCase(aliasFolder) != Big5UpperCase(givenFolder)) return false;
  std::error_code error;
  const bool bothExist =
      std::filesystem::is_directory(aliasFolder, error) && std::filesystem::is_directory(givenFolder, error);
  return !bothExist || std::filesystem::equivalent(aliasFolder, givenFolder, error);
}
}  // namespace

std::string ReadWindowsUserName() {
  std::string name;
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) {
    name = entry->pw_name;
  } else if (const char* user = std::getenv("USER")) {
    name = user;
  }
  name = Trim(Utf8ToBig5(name));
  if (name.size() >= kUserNameBuffer) return {};
  return name;
}

std::string ReadComputerName() {
  std::vector<char> buffer(HOST_NAME_MAX + 1, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  return Trim(Utf8ToBig5(buffer.data()));
}

void EnsureMainAlias(const std::string& databaseFolder) {
  if (Global.DatabaseMode != 2) return;
  try {
    if (IsDatabaseAlias(kMainAlias)) {
      const DatabaseParams& current = FindDatabase(kMainAlias)->Params();
      if (current.Engine == DatabaseParams::EngineKind::SQLite &&
          SameAliasFolder(current.Folder, databaseFolder))
        return;
    }
  } catch (const DbError&) {
    // An alias that cannot be opened is set up afresh below.
  }
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::SQLite;
  params.Folder = databaseFolder;
  RegisterDatabase(kMainAlias, params);
}

}  // namespace vyr
