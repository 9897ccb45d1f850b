// The fetching side of the trade-facilitation reply window: which accounts
// the program receives through itself and whether the read buttons have
// anything to fetch or read.
#pragma once

#include <cstddef>

#include "edi/etrade/ETradeSettings.h"

namespace vyr {

struct ReceiveAccountCounts {
  std::size_t Van = 0;      // receiving accounts of the VAN in use
  std::size_t Partner = 0;  // receiving accounts of the partners (VAN "4")
};

// The counts the window works with: a VAN's accounts count only when the
// program fetches from that VAN itself, the partners' only when it downloads
// their replies itself.
ReceiveAccountCounts CountReceiveAccounts(const ETradeSettings& settings, std::size_t vanAccounts,
                                          std::size_t partnerAccounts);

// The read buttons are on when there are accounts to receive through, when
// an outside program fills the reply folder, or when a partner exchange is in
// use; otherwise they say there is no account.
bool ReplyReadButtonsOn(const ETradeSettings& settings, const ReceiveAccountCounts& counts);

}  // namespace vyr
