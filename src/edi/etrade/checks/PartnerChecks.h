// The rule tables of the partner messages checked entry by entry: the
// Sovett loading order (XSVT) and the Mirtan exchange (KOVA). Findings go to
// the check memo; true when no error was found.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;

bool CheckXSVTRules(CheckMemo& memo, const std::string& workFolder);
// dataMode 0 the insurance proposal, 1 the customs broker's data, 2 the
// customer's data.
bool CheckKOVARules(CheckMemo& memo, const std::string& workFolder, int dataMode);

}  // namespace vyr
