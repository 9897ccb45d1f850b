// The printout of a flat EDI layout ("EDI 信息列印"): one line per layout
// row with its start position in the record, A4 portrait.
#pragma once

#include <string>
#include <vector>

#include "edi/flat/EDILayout.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/RowSource.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

Report BuildLayoutPrintReport(const std::string& code, const std::string& name, bool flatMode);
// The rows of the printout; the start position restarts at 1 with each record.
RowListSource LayoutPrintRows(const std::vector<EDIAppRec>& rows, bool flatMode);

// The printout of one print command ("EDI訊息號碼表"). Each printing reads the
// message's rows and counts the start positions from 1 again; the first one
// tells ReportPrintHook the caption.
class LayoutPrintout {
 public:
  LayoutPrintout(std::string code, std::string name, bool flatMode);
  ReportDocument Prepare(TextMeasurer& measurer);
  bool Printed() const { return printed_; }
  // The caption given to the report hook (Big5).
  static std::string Caption();

 private:
  std::string code_;
  bool flatMode_;
  Report report_;
  bool printed_ = false;
};

}  // namespace vyr
