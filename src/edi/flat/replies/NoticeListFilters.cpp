/*
 * Keeps the current filters of the release and duty lists for the whole program and turns a filter
 * into SQL conditions with bound parameters. An empty text or a zero date adds no condition, and
 * AllNumbers switches off all the others. User text reaches the query as bound values, while the
 * column and parameter names are constants of this code. Parameter names must stay distinct within
 * one list, since each value is bound by its name.
 */
#include "edi/flat/replies/NoticeListFilters.h"

#include <cmath>

#include "common/HookSet.h"
#include "common/db/SqlTexts.h"
#include "common/system/SettingsFiles.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

namespace {

// The number range: the "to" number takes in every number it begins, so a
// declaration number typed short still lists its own notices.
void AddNoticeNumberRange(const std::string& fromNo, const std::string& toNo, SqlConditionList& list) {
  if (!fromNo.empty()) {
    list.Add("(`AppNo` >= :iFromNo)");
    list.Bind("iFromNo", fromNo);
  }
  if (!toNo.empty()) {
    // The second half is needed because a longer number sorts after its own beginning: with "AB12"
    // as the limit, "AB1299" fails the <= but matches "AB12%".
    list.Add("((`AppNo` <= :iToNo) or (`AppNo` like :iToPrefix escape '!'))");
    list.Bind("iToNo", toNo);
    list.Bind("iToPrefix", EscapeLikeText(toNo) + "%");
  }
}

// A date range over a date-and-time column: the "to" day is taken whole.
void AddNoticeDateRange(const char* column, const char* fromName, const char* toName, TDateTime from,
                        TDateTime to, SqlConditionList& list) {
  // Zero means no limit on this side. The floor drops a time of day, so the whole first day
  // counts.
  if (from != 0) {
    list.Add(std::string("(`") + column + "` >= :" + fromName + ")");
    list.Bind(fromName, SQLDateValue(std::floor(from)));
  }
  if (to != 0) {
    list.Add(std::string("(`") + column + "` < :" + toName + ")");
    // The limit is the start of the next day: for day 45000 the test is < 45001, which takes in
    // 45000.75, or 18:00 of that day.
    list.Bind(toName, SQLDateValue(std::floor(to) + 1));
  }
}

void AddNoticeLeadingText(const char* first, const char* second, const char* name, const std::string& text,
                          SqlConditionList& list) {
  if (text.empty()) return;
  // Both halves use the same parameter, so one Bind serves the two columns.
  list.Add(std::string("((`") + first + "` like :" + name + " escape '!') or (`" + second +
           "` like :" + name + " escape '!'))");
  list.Bind(name, EscapeLikeText(text) + "%");
}

}  // namespace

ReleaseListFilter& CurrentReleaseListFilter() {
  static ReleaseListFilter filter;
  return filter;
}

DutyListFilter& CurrentDutyListFilter() {
  // The settings are read once, on the first call; after that the filter changes only through the
  // returned reference.
  static DutyListFilter filter = [] {
    DutyListFilter initial;
    const auto setting = [](const char* key, bool fallback) {
      const std::string text = ReadSystemINI("System", key);
      // An empty setting keeps the fallback. Otherwise the first character decides, and one not
      // listed here turns the switch off, whatever the fallback.
      return text.empty() ? fallback : (text[0] == 'Y' || text[0] == 'y' || text[0] == 'T' || text[0] == '1');
    };
    initial.IncludePrinted = setting("EDI5110Printed", initial.IncludePrinted);
    initial.DueWithinWeek = setting("EDI5110EndDate", initial.DueWithinWeek);
    return initial;
  }();
  return filter;
}

void SetReplyReportFilterIEType(const std::string& ieType) {
  CurrentReleaseListFilter().IEType = ieType;
  CurrentDutyListFilter().IEType = ieType;
}

void InstallReplyReportFilters() {
  InstallHook(&WorkFileHooks::SetReplyReportIEType, SetReplyReportFilterIEType);
}

SqlConditionList ReleaseListConditions(const ReleaseListFilter& filter) {
  SqlConditionList list;
  if (filter.AllNumbers) return list;
  // The null test is needed because in SQL a null mark compared with <> is not true, and such
  // notices would vanish from the list.
  if (!filter.IncludePrinted) list.Add("((`Printed` <> 'T') or (`Printed` is Null))");
  AddNoticeNumberRange(filter.FromNo, filter.ToNo, list);
  if (!filter.IEType.empty()) {
    list.Add("(`IEType` = :iType)");
    list.Bind("iType", filter.IEType);
  }
  AddNoticeLeadingText("IEMan", "IEManName", "iParty", filter.Party, list);
  AddNoticeDateRange("ReleaseDate", "iSDate", "iEDate", filter.FromDate, filter.ToDate, list);
  return list;
}

SqlConditionList DutyListConditions(const DutyListFilter& filter, TDateTime today) {
  SqlConditionList list;
  if (filter.AllNumbers) return list;
  // The mark is a boolean column; the shared mode may hold it as "T".
  if (!filter.IncludePrinted) list.Add("((`Printed` is Null) or (`Printed` = :iNotPrinted))");
  if (!filter.IncludePrinted) list.Bind("iNotPrinted", false);
  AddNoticeNumberRange(filter.FromNo, filter.ToNo, list);
  if (!filter.IEType.empty()) {
    list.Add("(`IE` = :iType)");
    list.Bind("iType", filter.IEType);
  }
  AddNoticeLeadingText("DutyBan", "DutyPayName", "iPayer", filter.Taxpayer, list);
  AddNoticeDateRange("ImportDate", "iSIDate", "iEIDate", filter.FromImportDate, filter.ToImportDate, list);
  AddNoticeDateRange("EndDate", "iSEDate", "iEEDate", filter.FromEndDate, filter.ToEndDate, list);
  // With today as day 45000 the test is < 45007, so 45006 is the last day listed. There is no
  // lower bound, so deadlines already past are listed too.
  if (filter.DueWithinWeek) {
    list.Add("(`EndDate` < :iEndDate)");
    list.Bind("iEndDate", SQLDateValue(std::floor(today) + 7));
  }
  if (!filter.BrokerBox.empty()) {
    list.Add("(`BrokerBox` = :iBox)");
    list.Bind("iBox", filter.BrokerBox);
  }
  return list;
}

}  // namespace vyr
