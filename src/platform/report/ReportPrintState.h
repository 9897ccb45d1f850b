// What the print events of a report see while a pass runs: page numbers,
// counters, the room left on the page and the current row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportValue.h"

namespace vyr {

class ReportRowSource;

class ReportPrintState {
 public:
  // 1 for the first pass of a run, 2 for a pass made to fill in page counts.
  int Pass = 1;
  int PageNumber = 0;
  // The page count of an earlier pass; 0 while it is not known.
  int TotalPages = 0;
  // Detail rows printed so far, the row being printed included.
  int DetailNo = 0;
  // Rows of the row source when it knows them, else -1.
  int RecordCount = -1;
  TDateTime Now = 0;
  // Dots left on the current page above the page footer.
  double RemainingHeight = 0;
  // Height in dots of the band that has just printed (AfterPrint).
  double LastBandHeight = 0;
  // Set by a BeforePrint handler: the band starts a new page.
  bool NewPageBeforeBand = false;
  // While a band's items print: the column it prints in (0 the first), and
  // whether it is the first band printed below the page's headings.
  int Column = 0;
  bool FirstOnPage = false;

  // Set by an OnPrint handler whose text shows a number: the number itself
  // and its format in a workbook's terms ("#,##0.00", "\"USD\"0.00"; empty
  // for the general one), so that a sheet gets a number it can add up rather
  // than the printed text. Cleared before each handler runs.
  std::optional<double> SheetNumber;
  std::string SheetFormat;

  // A column of the current row; empty when there is no such column.
  ReportValue Field(std::string_view name) const;

  // Set by the engine.
  const ReportRowSource* Source = nullptr;
  const std::vector<ReportValue>* Row = nullptr;
};

}  // namespace vyr
