// The report of a report form prepared like the form around it: its title,
// the user's stored layouts of table RepSpec (or, in the layout set-up mode,
// the designed layout written into that table), the display font and the
// mainland wording.
#pragma once

#include <string>

#include "common/forms/FormPreparation.h"
#include "platform/report/ReportDefinition.h"

namespace vyr {

// Runs the steps of form preparation that concern the report of a form named
// formName with the caption formCaption. Without colouring the report takes
// neither the title nor the stored layouts.
void PrepareReportForm(Report& report, const std::string& formName, const std::string& formCaption,
                       const PrepareFormOptions& options);

// The stored-layout step alone: when table RepSpec exists, counts the form's
// rows; in set-up mode (GenReportSpec) asks whether to write the designed
// layout (Yes) or read the stored one (No); otherwise reads when rows exist.
// Labels, data texts and system-data items are written or read by name;
// other components keep their design. Positions and sizes are stored in
// screen dots (96 an inch), font sizes in whole points. A row that cannot be
// posted is cancelled; a row that cannot be read leaves its component as
// designed.
void ApplyReportLayouts(Report& report, const std::string& formName, const std::string& formTitle);

}  // namespace vyr
