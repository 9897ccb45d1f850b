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

// A fixed-width text of a listing: 4.5 mm high, not sized to its text, in
// 細明體 of the given size.
ReportComponent ListingTextItem(const std::string& name, double left, double top, double width,
                                double size = 9);

// A listing's print date or page number (kind) after its caption, as a
// ListingTextItem.
ReportComponent ListingSystemItem(const std::string& name, SystemDataKind kind, const std::string& caption,
                                  double left, double top, double width);

}  // namespace vyr
