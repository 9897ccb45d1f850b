// Tables of the customs EDI programs' replies: the release notices
// (EDIH5204, their containers EDIB5204) and the duty notices (MH5110, their
// tax lines MB5110; the single-window ones EDIH5110 with EDIB5110).
#pragma once

namespace vyr {

class Catalogue;

void RegisterCustomsReplyTables(Catalogue& catalogue);

}  // namespace vyr
