/*
 * Keeps one hook for the whole process and calls it as each scope opens and closes, so nested
 * scopes produce nested calls.
 */
#include "platform/interaction/BusyCursorScope.h"

#include <utility>

namespace vyr {

namespace {

BusyCursorHook& InstalledHook() {
  static BusyCursorHook hook;
  return hook;
}

}  // namespace

void InstallBusyCursorHook(BusyCursorHook hook) { InstalledHook() = std::move(hook); }

BusyCursorScope::BusyCursorScope() {
  if (InstalledHook()) InstalledHook()(true);
}

BusyCursorScope::~BusyCursorScope() {
  if (InstalledHook()) InstalledHook()(false);
}

}  // namespace vyr
