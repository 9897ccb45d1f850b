// A lock by name that every workstation of one database shares.
#pragma once

#include <memory>
#include <string>

namespace vyr {

class Database;
class ExclusiveFileLock;

// Held while it lives, or until Release: on the server a named lock of the
// server (serverName, cut to the 64 characters a lock name may have); on a
// folder database a lock of the file lockFile beside its tables. A lock that
// is not free within timeoutSeconds, or a server that cannot be asked, is
// not held (Held tells); nothing throws.
class NamedLock {
 public:
  NamedLock(Database& db, const std::string& serverName, const std::string& lockFile, int timeoutSeconds);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;
  bool Held() const { return held_; }
  // True when the lock was there to take but someone else held it for the
  // whole wait (not held for another reason: no server, no lock file).
  bool Busy() const { return busy_; }
  // Lets go at once (the destructor then does nothing).
  void Release();

 private:
  std::shared_ptr<Database> db_;
  std::string serverName_;
  std::unique_ptr<ExclusiveFileLock> file_;
  bool held_ = false;
  bool busy_ = false;
};

}  // namespace vyr
