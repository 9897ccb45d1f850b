// The power-of-attorney registers of the domestic firms: the summary of
// approval numbers "長期委任書核准文號總表" (25 numbered rows a page, each
// box number on pages of its own) and the long-term register
// "受託辦理長期委任廠商名冊" (35 numbered rows a page).
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMeasurer.h"
#include "refdata/RegisterRows.h"

namespace vyr {

ReportDocument AppointSummaryDocument(const std::vector<AppointSummaryRow>& rows, TextMeasurer& measurer);

// The long-term register's choices.
struct LongTermRegisterOptions {
  std::string YearText;        // printed before the title
  bool SystemNumbers = false;  // the sequence instead of the firm's CodeNo
  std::string Customs;         // the customs office the footer addresses
};
ReportDocument LongTermRegisterDocument(const RegisterFirms& firms, const LongTermRegisterOptions& options,
                                        const RegisterCompany& company, TextMeasurer& measurer);

}  // namespace vyr
