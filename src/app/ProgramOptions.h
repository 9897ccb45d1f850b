// The options the executable answers before any window exists.
#pragma once

#include <string>
#include <vector>

namespace vyr {

enum class StartAction { RunProgram, PrintVersion, PrintHelp, SetAlias };

StartAction ChooseStartAction(const std::vector<std::string>& arguments);
std::string VersionText();
std::string HelpText();

}  // namespace vyr
