// The logic checks of the trade-facilitation sender by the kind code of its
// kind table: each kind's rules over the open data file, with the
// parameters its send needs left in KindParameters.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
struct KindParameters;

// The rule dates the certificate checks follow, read from the clock.
struct TradeCheckDates {
  bool FR05 = false;  // from 1 May 2008
  bool ECFA = false;  // from 1 January 2011
  bool FR16 = false;  // from 29 February 2012
};
TradeCheckDates TradeCheckDatesOfToday();

// Runs the check of the kind over the open data file (Global.WorkDataPath);
// true when no error was found. A kind without a check of its own passes
// and is marked Unchecked. The cancellation or extension of a permit is
// sent under the permit's kind code "A101" but checked as "X2A7".
bool CheckTradeKind(const std::string& kindCode, CheckMemo& memo, KindParameters& kind);

// Installs CheckTradeKind as ETradeCheckHooks::CheckKind.
void InstallTradeKindChecks();

}  // namespace vyr
