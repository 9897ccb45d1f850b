// The font list of the master-form editor's font boxes, built from the fonts
// the system has installed.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// An empty entry; the fonts the forms were drawn with ("細明體", "Courier10 BT",
// "Monospac821 BT", "Pica10 BT", "Prestige12 BT") that are installed; every
// installed font not named "@..." in the system's order; then the "@" ones
// (vertical writing). The preferred fonts therefore appear twice. Names are
// Big5.
std::vector<std::string> DesignerFontNames(const std::vector<std::string>& installed);

// True when a row's font name needs the "(目前選用的字型沒有安裝)" notice: it is
// set and not in the list.
bool IsFontNameMissing(const std::vector<std::string>& list, const std::string& fontName);

}  // namespace vyr
