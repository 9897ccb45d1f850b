// The print date of a report in the program's date display form, as the
// registry and the forms show dates.
#pragma once

namespace vyr {

struct ReportComponent;

// The system-data date item prints its caption and the day of the print in
// the display form (115/12/17; 2026/12/17 in mainland mode) instead of the
// report engine's Gregorian default.
void PrintDateAsDisplayed(ReportComponent& date);

}  // namespace vyr
