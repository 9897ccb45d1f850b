/*
 * Builds and runs the queries on LoginSNo for a chosen period and program. One helper writes the
 * SQL conditions and a matching one binds their parameters, so the two must be changed together.
 * The summary reads one row per day, program and workstation and then counts neighbouring rows;
 * the detail query is only prepared here and left for the caller to open.
 */
#include "shell/loginstats/LoginStatistics.h"

#include <algorithm>

#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

std::string PaddedTo(const std::string& text, std::size_t width) {
  // Longer text is kept whole, which moves the columns after it to the right.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string PeriodCondition(const LoginStatisticsFilter& filter) {
  switch (filter.Period) {
    // This condition has no :iDate, and BindPeriod accordingly binds nothing for All.
    case LoginPeriod::All: return " Where (`CDate` is not Null)";
    case LoginPeriod::Days: return " Where (`CDate` >= :iDate)";
    case LoginPeriod::Today:
    case LoginPeriod::Date: break;
  }
  return " Where (`CDate` = :iDate)";
}

// The period's day into iDate. An unreadable day binds no date, which
// matches no row.
void BindPeriod(Query& query, const LoginStatisticsFilter& filter, TDateTime today) {
  switch (filter.Period) {
    case LoginPeriod::All: return;
    case LoginPeriod::Today: query.ParamByName("iDate").SetAsDate(today); return;
    case LoginPeriod::Days: {
      std::int64_t days = 0;
      if (!TryTextToInt(Trim(filter.DaysText), days)) days = 0;
      // Today counts as one of the days: with 7 on the 10th, the period starts on the 4th. Text
      // that is no number counts as 0 and makes the period start tomorrow.
      query.ParamByName("iDate").SetAsDate(today - static_cast<double>(days) + 1);
      return;
    }
    case LoginPeriod::Date: {
      TDateTime date = 0;
      if (ParseDateText(Trim(filter.DateText), date, false))
        query.ParamByName("iDate").SetAsDate(date);
      else
        query.ParamByName("iDate").SetAsString("");
      return;
    }
  }
}

std::string SysCodeCondition(const LoginStatisticsFilter& filter) {
  return filter.SysCode.empty() ? std::string() : " and (`SYSCode` = :iSYS)";
}

void BindFilter(Query& query, const LoginStatisticsFilter& filter, TDateTime today, bool withSysCode) {
  BindPeriod(query, filter, today);
  // The parameter exists only when SysCodeCondition added it to the SQL, so both test for an empty
  // code.
  if (withSysCode && !filter.SysCode.empty()) query.ParamByName("iSYS").SetAsString(filter.SysCode);
}

}  // namespace

// Equal day and program must stand next to each other, because a group ends at the first row that
// differs. Rows not sorted that way would give several lines for one group. No rows give no lines.
std::vector<std::string> LoginSummaryLines(const std::vector<LoginWorkstationRow>& rows) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t next = i;
    while (next < rows.size() && rows[next].DateText == rows[i].DateText &&
           rows[next].SysCode == rows[i].SysCode)
      ++next;
    // The leading blanks let the last four characters serve as a right-aligned number: 12 becomes
    // "  12".
    const std::string count = "    " + std::to_string(next - i);
    lines.push_back(PaddedTo(rows[i].DateText, 11) + PaddedTo(rows[i].SysCode, 10) +
                    count.substr(count.size() - 4));
    i = next;
  }
  return lines;
}

void PrepareLoginDetailQuery(Query& query, const LoginStatisticsFilter& filter, TDateTime today) {
  query.Close();
  query.SetDatabaseName({});
  // Summed rows stand for several table rows at once, so only the ungrouped select is asked for as
  // live.
  query.SetRequestLive(!filter.SumOverUsers);
  std::string sql = filter.SumOverUsers
                        ? "Select `CDate`, `SYSCode`, `SerialNo`, Sum(`Times`) as `Times` from `LoginSNo`"
                        : "Select * from `LoginSNo`";
  sql += PeriodCondition(filter) + SysCodeCondition(filter);
  if (filter.SumOverUsers) sql += " Group By `CDate`, `SYSCode`, `SerialNo`";
  query.SetSQL(sql + " Order By `CDate`, `SYSCode`, `SerialNo`");
  BindFilter(query, filter, today, true);
}

std::vector<std::string> ReadLoginSummary(const LoginStatisticsFilter& filter, TDateTime today) {
  Query query;
  // Grouping by SerialNo folds the rows of different users at one workstation into one, so each
  // workstation counts once per day and program.
  query.SetSQL("Select `CDate`, `SYSCode`, `SerialNo` from `LoginSNo`" + PeriodCondition(filter) +
               SysCodeCondition(filter) +
               " Group By `CDate`, `SYSCode`, `SerialNo` Order By `CDate`, `SYSCode`, `SerialNo`");
  BindFilter(query, filter, today, true);
  query.Open();
  std::vector<LoginWorkstationRow> rows;
  for (query.First(); !query.Eof(); query.Next())
    rows.push_back({query.FieldByName("CDate").AsString(), query.FieldByName("SYSCode").AsString(),
                    query.FieldByName("SerialNo").AsString()});
  return LoginSummaryLines(rows);
}

std::vector<std::string> ReadLoginSysCodes(const LoginStatisticsFilter& filter, TDateTime today) {
  Query query;
  // The chosen program is left out of the condition on purpose: the list offers every code of the
  // period, not just the current one.
  query.SetSQL("Select `SYSCode` from `LoginSNo`" + PeriodCondition(filter) +
               " Group by `SYSCode` Order by `SYSCode`");
  BindFilter(query, filter, today, false);
  query.Open();
  std::vector<std::string> codes;
  for (query.First(); !query.Eof(); query.Next()) codes.push_back(query.FieldByName("SYSCode").AsString());
  return codes;
}

}  // namespace vyr
