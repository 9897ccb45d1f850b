// The tables of the dataset helpers: the daily message-number counters.
#pragma once

namespace vyr {

class Catalogue;

// The daily counter of single-window file numbers.
inline constexpr const char* kDXMsgNoTable = "DXMsgNo";

void RegisterDataSetTables(Catalogue& catalogue);

}  // namespace vyr
