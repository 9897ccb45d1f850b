// The help text of the block formula language, shown and printed from the
// block editor.
#pragma once

#include <string>

namespace vyr {

// The text (Big5, lines ending in CR LF).
std::string BlockFormulaHelpText();

}  // namespace vyr
