// Reports are laid out for A4; on Letter or Legal paper (setting PaperSize of
// section Printer) the A4 layout is kept at its width and centred.
#pragma once

namespace vyr {

struct Report;

// Gives a report without a title its name as title; then, unless PaperSize is
// exactly "A4", sets the paper (Letter or Legal), the top and bottom margins
// (the settings in portrait, 10 mm in landscape) and side margins that centre
// the printable width of A4.
void ApplyReportPaperSize(Report& report);

}  // namespace vyr
