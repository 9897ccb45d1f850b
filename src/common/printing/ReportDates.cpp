/*
 * Gives a report item a print handler that joins its caption to the date in state.Now, read when
 * the item prints.
 */
#include "common/printing/ReportDates.h"

#include "common/dates/DateFormats.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportPrintState.h"

namespace vyr {

void PrintDateAsDisplayed(ReportComponent& date) {
  date.OnPrint = [](ReportComponent& item, ReportPrintState& state, std::string& text) {
    text = item.Caption + DateToDisplayText(state.Now);
  };
}

}  // namespace vyr
