// Points the user's data folder ($XDG_DATA_HOME) at a folder of the test
// for as long as the object lives, so that what the program keeps there (a
// move's journal, say) stays out of the real one.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/FileSystem.h"

namespace vyr::test {

class ScopedUserDataHome {
 public:
  explicit ScopedUserDataHome(const std::string& folder) {
    if (const char* was = std::getenv("XDG_DATA_HOME")) was_ = was;
    setenv("XDG_DATA_HOME", ToFsPath(folder).c_str(), 1);
  }
  ~ScopedUserDataHome() {
    if (was_)
      setenv("XDG_DATA_HOME", was_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  ScopedUserDataHome(const ScopedUserDataHome&) = delete;
  ScopedUserDataHome& operator=(const ScopedUserDataHome&) = delete;

 private:
  std::optional<std::string> was_;
};

}  // namespace vyr::test
