/*
 * Checks when the buttons for reading replies are on. The settings and the raw numbers of accounts
 * go through CountReceiveAccounts, which keeps only the accounts that matter under those settings,
 * and ReplyReadButtonsOn decides from the settings and these counts. The first test checks the
 * decision, the second the counts alone.
 */
#include "edi/singlewindow/replies/ReplyFetch.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// One row of settings with the raw account numbers, before any are left out, and the expected
// state of the buttons.
struct ButtonCase {
  const char* Name;
  const char* Van;
  bool TVByVYR, UVCByVYR, DoSeaCargo, SeaCargoByVYR, DoSVT;
  std::size_t VanAccounts, PartnerAccounts;
  bool On;
};

// The accounts of a VAN count only when the program fetches from it itself;
// an outside client or an outside insurance download leaves the buttons on.
TEST(ReplyReadButtonsTest, AccountsExchangesAndOutsideClients) {
  const ButtonCase cases[] = {
      {"outside TradeVan client", "1", false, false, false, false, false, 0, 0, true},
      {"own TradeVan client with accounts", "1", true, false, false, false, false, 2, 0, true},
      {"own TradeVan client without accounts", "1", true, false, false, false, false, 0, 0, false},
      {"own UVC client without accounts", "2", false, true, false, false, false, 0, 0, false},
      {"TradeVan switch does not count for UVC", "2", true, false, false, false, false, 0, 0, true},
      {"insurance downloaded by the program", "1", true, false, true, true, false, 0, 1, true},
      {"insurance without partner accounts", "1", true, false, true, true, false, 0, 0, false},
      {"insurance left by an outside program", "1", true, false, true, false, false, 0, 0, true},
      {"partner loading orders", "1", true, false, false, false, true, 0, 0, true},
  };
  for (const ButtonCase& c : cases) {
    // Made anew for each case, so no switch carries over from the one before.
    ETradeSettings settings;
    settings.VANID = c.Van;
    settings.TVByVYR = c.TVByVYR;
    settings.UVCByVYR = c.UVCByVYR;
    settings.DoSeaCargo = c.DoSeaCargo;
    settings.SeaCargoByVYR = c.SeaCargoByVYR;
    settings.DoSVTPolicy = c.DoSVT;
    const ReceiveAccountCounts counts = CountReceiveAccounts(settings, c.VanAccounts, c.PartnerAccounts);
    EXPECT_EQ(ReplyReadButtonsOn(settings, counts), c.On) << c.Name;
  }
}

TEST(ReplyReadButtonsTest, AccountsOfClientsThatAreNotTheProgramsAreNotCounted) {
  ETradeSettings settings;
  settings.VANID = "2";
  settings.TVByVYR = true;
  // With VANID 2 the TradeVan switch does not help, so 3 and 2 accounts both count as 0. The two
  // switches set below bring each number back in full.
  const ReceiveAccountCounts counts = CountReceiveAccounts(settings, 3, 2);
  EXPECT_EQ(counts.Van, 0u);
  EXPECT_EQ(counts.Partner, 0u);
  settings.UVCByVYR = true;
  settings.SeaCargoByVYR = true;
  EXPECT_EQ(CountReceiveAccounts(settings, 3, 2).Van, 3u);
  EXPECT_EQ(CountReceiveAccounts(settings, 3, 2).Partner, 2u);
}

}  // namespace
}  // namespace vyr
