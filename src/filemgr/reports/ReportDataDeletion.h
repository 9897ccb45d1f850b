// Deleting rows of the report data (FileXRep) chosen by one column and a
// value or a range, with every value bound.
#pragma once

#include <string>

#include "platform/db/FieldDefs.h"

namespace vyr {

struct ReportDataDeletion {
  std::string Field;  // a column of FileXRep
  FieldKind Kind = FieldKind::String;
  std::string Caption;  // as the list shows it
  bool Range = false;   // 篩選範圍
  std::string From, To;
};

// What came of it: Focus names the edit ("From"/"To") a refused value
// leaves the focus in; the counts are -1 when nothing was deleted.
struct ReportDataDeletionResult {
  bool Deleted = false;
  std::string Focus;
  long long Before = -1, After = -1;
};

// Checks the values (messages of the form), asks for confirmation, deletes,
// packs and shows the counts before and after.
ReportDataDeletionResult DeleteReportData(const ReportDataDeletion& deletion);

}  // namespace vyr
