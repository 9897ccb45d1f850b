// The rule tables of the partner messages checked entry by entry: the
// Sovett loading order (XSVT), the Mirtan exchange (KOVA) and the HVMR
// insurance proposals. Findings go to the check memo; true when no error
// was found.
#pragma once

#include <string>

#include "edi/etrade/checks/PartnerFieldCheck.h"

namespace vyr {

class CheckMemo;

bool CheckXSVTRules(CheckMemo& memo, const std::string& workFolder,
                    PartnerSender sender = PartnerSender::SingleWindow);
// dataMode 0 the insurance proposal, 1 the customs broker's data, 2 the
// customer's data.
bool CheckKOVARules(CheckMemo& memo, const std::string& workFolder, int dataMode,
                    PartnerSender sender = PartnerSender::SingleWindow);
// hvmrMode 0 the generic proposal, 1 the Quenby proposal (both with the
// voyage rules), 2 the Halvar proposal; any other mode fails.
bool CheckHVMRRules(CheckMemo& memo, const std::string& workFolder, int hvmrMode,
                    PartnerSender sender = PartnerSender::SingleWindow);
// The ports of the offshore islands.
bool IsOffshoreIslandPort(const std::string& port);

}  // namespace vyr
