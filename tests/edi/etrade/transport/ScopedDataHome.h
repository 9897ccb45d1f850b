// Points the user's data folder ($XDG_DATA_HOME) into a test's folder for
// the life of the object and restores the variable afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vyr::test {

class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& folder) {
    if (const char* value = std::getenv("XDG_DATA_HOME")) saved_ = value;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~ScopedDataHome() {
    if (saved_)
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace vyr::test
