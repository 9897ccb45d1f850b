// What the start-up upgrade needs from the front end and from the per-user
// settings: ending the program, and the conversion table of the default
// user. Installed at start-up; tests replace them.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace vyr {

// Tells the application to end once start-up returns. The default does
// nothing (RunStartupUpgrade then returns false and the caller closes).
using TerminateApplicationHook = std::function<void()>;
void InstallTerminateApplication(TerminateApplicationHook hook);
void TerminateApplication();

// The conversion-table file and the data folder of the per-user settings of
// a user ("Default" or "Air_Default"), kind 2. The default answers empty
// texts (no row is added to Transfer).
struct UserConversionSettings {
  std::string ConversionTable;
  std::string DataFolder;
};
using UserConversionHook = std::function<UserConversionSettings(const std::string& user)>;
void InstallUserConversionSettings(UserConversionHook hook);
UserConversionSettings LoadUserConversionSettings(const std::string& user);

// Start-up ends without a further message: the user declined a rebuild, or
// another user holds a table open.
struct UpgradeAborted : std::exception {
  const char* what() const noexcept override { return "start-up upgrade aborted"; }
};

}  // namespace vyr
