// The version of the VAN plug-in that message layouts and rules switch on:
// three two-digit numbers joined by points, compared as plain text. The
// plug-in exchange provides it; without a provider it is the version the
// program assumes when none is found.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

inline constexpr const char* kDefaultPlugInVersion = "01.00.24";

struct PlugInVersionHooks {
  std::function<std::string()> Version;
};
template <>
HookSet<PlugInVersionHooks>& HooksOf<PlugInVersionHooks>();

// The provider's version, or "01.00.24" when no provider is installed or it
// finds none.
std::string PlugInVersion();
// True when the plug-in's version text is the given one or sorts after it.
bool PlugInVersionAtLeast(const std::string& version);

}  // namespace vyr
