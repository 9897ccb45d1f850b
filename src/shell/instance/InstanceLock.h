// The lock that makes the single-instance check safe against two starts at
// the same moment: the first copy holds an exclusive lock on a file of the
// user's runtime folder for as long as it runs.
#pragma once

#include <string>

namespace vyr {

class InstanceLock {
 public:
  enum class State {
    Held,     // this copy holds the lock
    Refused,  // another copy holds it
    Failed,   // the lock file could not be opened (no lock is taken)
  };

  // Tries the lock on the file (a UTF-8 path, made owner-only when it is
  // created) at once, without waiting. The lock ends with this object or
  // with the process, also when the process ends abnormally.
  explicit InstanceLock(const std::string& file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State Result() const { return state_; }
  bool Held() const { return state_ == State::Held; }

 private:
  int fd_ = -1;
  State state_ = State::Failed;
};

// The lock file that goes with the single-instance server name: beside the
// socket when the name is a path, else in the temporary folder given.
std::string InstanceLockFile(const std::string& serverName, const std::string& temporaryFolder);

}  // namespace vyr
