// The rows of the release-notice list (EDIH5204) and the duty-notice list
// (MH5110) as their forms show them, read by a filter's conditions.
#pragma once

#include <string>
#include <vector>

#include "common/db/SqlConditionList.h"
#include "platform/system/DateTime.h"

namespace vyr {

struct ReleaseListRow {
  std::string AppNo, RCVRefNo, EDIType, IEMan, IEType, AppType, AppWay, ReleaseMStatus;
  TDateTime SendDateTime = 0, ReleaseDate = 0;
  bool Printed = false;
};

struct DutyListRow {
  std::string AppNo, RCVRefNo, IE, DutyBan, IssueReason, ExamineCode;
  TDateTime SendDateTime = 0, EndDate = 0;
  double TaxTot = 0;
  bool Printed = false;
};

// The release notices of the main database by the conditions, in stored
// order. Error holds the reason when the list could not be read.
std::vector<ReleaseListRow> ReadReleaseList(const SqlConditionList& conditions, std::string* error = nullptr);
// The duty notices of the database ("" the main one), the newest reply
// first, then the latest deadline.
// singleWindow lists the single-window notices (EDIH5110, kind 5110).
std::vector<DutyListRow> ReadDutyList(const std::string& database, const SqlConditionList& conditions,
                                      std::string* error = nullptr, bool singleWindow = false);
// Whether the duty list shows the single-window notices: the database has
// EDIH5110 and either no MH5110 or only single-window notices.
bool SingleWindowDutyNotices(const std::string& database);

// "出口", "進口", "轉運" for "E", "I", "T"; else the type as stored.
std::string ReleaseIETypeText(const std::string& ieType);

}  // namespace vyr
