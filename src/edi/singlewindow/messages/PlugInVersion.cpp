/*
 * Asks the installed provider for the plug-in version, falls back to the default on an empty
 * answer, and compares as text, so "01.9.00" would sort after "01.20.01".
 */
#include "edi/singlewindow/messages/PlugInVersion.h"

namespace vyr {

template <>
HookSet<PlugInVersionHooks>& HooksOf<PlugInVersionHooks>() {
  static HookSet<PlugInVersionHooks> hooks;
  return hooks;
}

std::string PlugInVersion() {
  const auto& provider = HooksOf<PlugInVersionHooks>().Installed().Version;
  std::string version = provider ? provider() : std::string();
  return version.empty() ? kDefaultPlugInVersion : version;
}

bool PlugInVersionAtLeast(const std::string& version) { return PlugInVersion() >= version; }

}  // namespace vyr
