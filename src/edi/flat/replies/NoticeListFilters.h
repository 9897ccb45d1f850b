// The filters of the release-notice and duty-notice lists and the
// conditions they give. A "to" number admits every number that begins with
// it; a "to" date admits the whole of that day.
#pragma once

#include <string>

#include "common/db/SqlConditionList.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The release list's filter; kept while the program runs.
struct ReleaseListFilter {
  bool AllNumbers = false;  // no condition at all
  bool IncludePrinted = true;
  std::string FromNo, ToNo;
  std::string IEType;  // "I", "E", "T" or empty
  std::string Party;   // start of the importer's or exporter's number or name
  TDateTime FromDate = 0, ToDate = 0;
};

// The duty list's filter.
struct DutyListFilter {
  bool AllNumbers = false;
  bool IncludePrinted = true;
  bool DueWithinWeek = false;  // payment deadline within seven days of today
  std::string BrokerBox;
  std::string FromNo, ToNo;
  std::string IEType;
  std::string Taxpayer;  // start of the business number or name
  TDateTime FromImportDate = 0, ToImportDate = 0;
  TDateTime FromEndDate = 0, ToEndDate = 0;
};

// The release list's filter as it stands for the program; a new filter at start.
ReleaseListFilter& CurrentReleaseListFilter();
// The duty list's filter as it stands for the program; at start its two
// switches come from the settings "EDI5110Printed" and "EDI5110EndDate".
DutyListFilter& CurrentDutyListFilter();

// A master form of the other side was loaded: both filters take its IE type.
void SetReplyReportFilterIEType(const std::string& ieType);
// Installs it as WorkFileHooks::SetReplyReportIEType.
void InstallReplyReportFilters();

SqlConditionList ReleaseListConditions(const ReleaseListFilter& filter);
SqlConditionList DutyListConditions(const DutyListFilter& filter, TDateTime today);

}  // namespace vyr
