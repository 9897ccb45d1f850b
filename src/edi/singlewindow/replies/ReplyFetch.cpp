/*
 * Turns the settings into two decisions: which accounts count as receiving accounts, and, from
 * those counts, whether the read buttons are on.
 */
#include "edi/singlewindow/replies/ReplyFetch.h"

namespace vyr {

namespace {

bool FetchesFromVanItself(const ETradeSettings& settings) {
  return (settings.VANID == "1" && settings.TVByVYR) || (settings.VANID == "2" && settings.UVCByVYR);
}

}  // namespace

ReceiveAccountCounts CountReceiveAccounts(const ETradeSettings& settings, std::size_t vanAccounts,
                                          std::size_t partnerAccounts) {
  ReceiveAccountCounts counts;
  if (FetchesFromVanItself(settings)) counts.Van = vanAccounts;
  if (settings.SeaCargoByVYR) counts.Partner = partnerAccounts;
  return counts;
}

bool ReplyReadButtonsOn(const ETradeSettings& settings, const ReceiveAccountCounts& counts) {
  if (settings.DoSVTPolicy || settings.DoKOVAPolicy || settings.DoHVMRPolicy) return true;
  if (counts.Van > 0 || (settings.DoSeaCargo && counts.Partner > 0)) return true;
  // Reached when no account counts. VANID "1" with TVByVYR set and no sea cargo gives false; VANID
  // "3" gives true, since FetchesFromVanItself knows only "1" and "2".
  return !FetchesFromVanItself(settings) || (settings.DoSeaCargo && !settings.SeaCargoByVYR);
}

}  // namespace vyr
