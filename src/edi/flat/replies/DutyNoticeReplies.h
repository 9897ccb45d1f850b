// Storing the duty notices of a reply file into MH5110 (one row per notice)
// and MB5110 (its tax lines).
#pragma once

#include <string>

#include "edi/flat/replies/DutyNotices.h"
#include "edi/flat/replies/ReplyReadReport.h"
#include "platform/system/Clock.h"

namespace vyr {

// Stores one notice with the reply file's change time in one transaction:
// the header row is found again or added (a found row keeps its printed
// mark), and the notice's tax lines replace the ones stored before. A
// notice without a declaration number stores nothing. True when stored.
bool StoreDutyNotice(const DutyNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                     ReplyReadReport& report);

// Reads one reply file and stores its duty notices; returns the notices
// stored. 0, and nothing touched, for a missing file or one older than
// seven days.
int ReadDutyNoticeReplies(const std::string& replyFile, ReplyReadReport& report);

}  // namespace vyr
