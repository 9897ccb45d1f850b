// Points the user's data folder (XDG_DATA_HOME) at a test's folder for the
// length of a test and puts the earlier value back.
#pragma once

#include <cstdlib>
#include <string>

namespace vyr::test {

class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& folder) {
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
      had_ = true;
      saved_ = value;
    }
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~ScopedDataHome() {
    if (had_)
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

}  // namespace vyr::test
