// The print of a user-defined registry report from the report chooser: the
// report built over the chooser's query, counted, previewed, and its
// fixed-width text export written when the chooser asked for it.
#pragma once

namespace vyr {

struct FileMgrReportRequest;

// True when the report had rows and was shown. A text export that cannot be
// written is reported to the user.
bool PrintFileMgrUserReport(const FileMgrReportRequest& request);

}  // namespace vyr
