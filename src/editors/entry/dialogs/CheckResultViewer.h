// The rules of the logic-check result viewer: the lines of the latest check
// kept program-wide, where a double click on one of them leads, and what
// saving them writes.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/sender/SenderEntry.h"
#include "platform/system/DateTime.h"

namespace vyr {

// Who opened the viewer, and so where a finding may lead: none (0), the
// header editor (1), the line-item editor (2), the main window (3).
enum CheckViewerJumpMode {
  kCheckViewerNoJump = 0,
  kCheckViewerFromHeader = 1,
  kCheckViewerFromItems = 2,
  kCheckViewerFromMainWindow = 3
};

// The place the finding at or above caretLine (from 0) names, as a sender's
// finding is followed: modal result Yes (6) with the header entry or the
// item (+100000 when it counts lines), the field code as JumpFieldRef and
// the reference head as JumpMode. Modal result 0 when no finding above the
// line names a place or the viewer may not jump.
DXSenderOutcome CheckResultJump(const std::vector<std::string>& lines, int caretLine, int jumpMode);

// The file name a save offers: today's ROC date as "eeemmdd" and ".TXT".
std::string CheckResultFileName(TDateTime today);
// Puts the path and an empty line in front of the lines, where they stay (a
// second save writes two paths at the top), saves the lines to path and says
// where; false when they were not saved.
bool SaveCheckResultLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace vyr
