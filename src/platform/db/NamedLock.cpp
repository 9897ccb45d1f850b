#include "platform/db/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"

namespace vyr {

NamedLock::NamedLock(Database& db, const std::string& serverName, const std::string& lockFile,
                     int timeoutSeconds)
    : db_(db.shared_from_this()), serverName_(serverName.substr(0, 64)) {
  if (db.IsShared()) {
    try {
      auto lock = db.Conn().Prepare("SELECT GET_LOCK(?, ?)");
      lock->Bind(0, DbValue::Text(serverName_));
      lock->Bind(1, DbValue::Integer(timeoutSeconds));
      if (lock->Step() && !lock->Column(0).IsNull()) {
        held_ = lock->Column(0).AsInt64() == 1;
        busy_ = !held_;
      }
    } catch (const DbError&) {
      held_ = false;
    }
    return;
  }
  std::string path = db.Params().Folder;
  if (!path.empty() && path.back() != kPathDelim) path += kPathDelim;
  // The lock goes with the process, so a crash never leaves it held.
  fileHandle_ = ::open(ToFsPath(path + lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fileHandle_ < 0) return;
  for (int waited = 0;; ++waited) {
    if (::flock(fileHandle_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (waited >= timeoutSeconds * 100) {
      busy_ = true;
      return;
    }
    ::usleep(10000);
  }
}

NamedLock::~NamedLock() { Release(); }

void NamedLock::Release() {
  if (fileHandle_ >= 0) ::close(fileHandle_);
  fileHandle_ = -1;
  const bool wasHeld = std::exchange(held_, false);
  if (!wasHeld || !db_->IsShared()) return;
  try {
    auto release = db_->Conn().Prepare("SELECT RELEASE_LOCK(?)");
    release->Bind(0, DbValue::Text(serverName_));
    release->Step();
  } catch (const DbError&) {
    // A lost connection has let go of its locks on the server.
  }
}

}  // namespace vyr
