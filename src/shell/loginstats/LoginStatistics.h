// Who logged in on which day from which workstation, as table LoginSNo
// records it: the period and program chosen, the workstations counted per
// day and program, the rows per user (only their notes editable) or summed
// over users.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

class Query;

enum class LoginPeriod { Today, All, Days, Date };

struct LoginStatisticsFilter {
  LoginPeriod Period = LoginPeriod::Today;
  std::string DaysText;  // "最近 n 天內": n
  std::string DateText;  // a day, ROC or Gregorian
  std::string SysCode;   // empty: every program
  bool SumOverUsers = false;
};

// One summary line per day and program: the date text padded to 11, the
// code to 10 and the number of workstations right-aligned in 4.
struct LoginWorkstationRow {
  std::string DateText;
  std::string SysCode;
  std::string SerialNo;
};
std::vector<std::string> LoginSummaryLines(const std::vector<LoginWorkstationRow>& rows);

// Prepares query (SQL and parameters, on the main database) for the detail
// rows: per user and live (notes editable), or summed over users.
void PrepareLoginDetailQuery(Query& query, const LoginStatisticsFilter& filter, TDateTime today);
// The summary lines and the program codes that the period holds.
std::vector<std::string> ReadLoginSummary(const LoginStatisticsFilter& filter, TDateTime today);
std::vector<std::string> ReadLoginSysCodes(const LoginStatisticsFilter& filter, TDateTime today);

}  // namespace vyr
