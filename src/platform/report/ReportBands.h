// Bands that several report forms build the same way.
#pragma once

#include <string>

#include "platform/report/ReportDefinition.h"

namespace vyr {

// Adds a detail band that prints the column as one line of text a row,
// wrapped within the page width (190 mm) and stretching the band with it.
ReportBand& AddLineDetailBand(Report& report, const std::string& componentName, const std::string& field,
                              const FontSpec& font);

// Adds a page footer with the page number 2 mm below its top; the caller
// may change the returned item (caption, alignment, size).
ReportComponent& AddPageNumberFooter(Report& report, const FontSpec& font);

}  // namespace vyr
