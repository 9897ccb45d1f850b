// The property dialog's values for a label of the layout editor, and the
// dialog's answer put back on the page (and, with the group options, on the
// other selected labels).
#pragma once

#include "filemgr/userreports/ReportElementProperties.h"

namespace vyr {

class ReportLayout;

// Makes the label the primary one and gives what the dialog shows: places
// relative to the band and the left margin, no size while auto-sized, the
// text locked for labels that show a field, the group options offered when
// more labels are selected.
ReportElementProperties BeginLabelProperties(ReportLayout& layout, int slot);
void ApplyLabelProperties(ReportLayout& layout, int slot, const ReportElementProperties& values);

}  // namespace vyr
