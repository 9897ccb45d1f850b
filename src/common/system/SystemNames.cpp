#include "common/system/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {
constexpr std::size_t kUserNameBuffer = 20;  // with the terminating NUL
constexpr const char* kMainAlias = "VYR";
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
      // Folder names differ by letter case on this file system, so the
      // comparison is exact.
      if (current.Engine == DatabaseParams::EngineKind::SQLite && current.Folder == databaseFolder) return;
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
