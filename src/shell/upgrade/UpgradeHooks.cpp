/*
 * Keeps two replaceable callbacks in function-local statics, which are constructed on first use,
 * and forwards calls to them.
 */
#include "shell/upgrade/UpgradeHooks.h"

#include <utility>

namespace vyr {

namespace {

TerminateApplicationHook& TerminateHook() {
  static TerminateApplicationHook hook;
  return hook;
}

UserConversionHook& ConversionHook() {
  static UserConversionHook hook;
  return hook;
}

}  // namespace

void InstallTerminateApplication(TerminateApplicationHook hook) { TerminateHook() = std::move(hook); }

void TerminateApplication() {
  // Calling an empty std::function would throw std::bad_function_call, so the hook is tested
  // first.
  if (TerminateHook()) TerminateHook()();
}

void InstallUserConversionSettings(UserConversionHook hook) { ConversionHook() = std::move(hook); }

UserConversionSettings LoadUserConversionSettings(const std::string& user) {
  return ConversionHook() ? ConversionHook()(user) : UserConversionSettings{};
}

}  // namespace vyr
