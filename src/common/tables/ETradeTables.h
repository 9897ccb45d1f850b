// Tables of the trade-facilitation sender: the send log X000Base and the
// reply history X001Base, the permit memo X202Memo and the GTM hand-over
// accounts GTMIDPSW.
#pragma once

namespace vyr {

class Catalogue;

// Width of X000Base.XMode: the partner words ("Sovett" is six bytes) as well
// as the four-character message kinds.
inline constexpr int kSendLogModeWidth = 8;

void RegisterETradeTables(Catalogue& catalogue);

}  // namespace vyr
