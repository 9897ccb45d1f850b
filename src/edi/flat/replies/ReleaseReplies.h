// Storing the release notices of a reply file into EDIH5204 (one row per
// notice) and EDIB5204 (one per container), and their release date and
// clearance way into the registry rows of the declaration.
#pragma once

#include <string>

#include "edi/flat/replies/ReleaseNotices.h"
#include "edi/flat/replies/ReplyReadReport.h"

namespace vyr {

// Stores one notice with the reply file's change time, the header and its
// containers in one transaction: a row the database refuses rolls back the
// whole notice (reported, not counted). A notice without a declaration
// number stores nothing. True when stored.
bool StoreReleaseNotice(const ReleaseNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                        ReplyReadReport& report);

// Reads one reply file: every release notice with a declaration number is
// stored and its registry rows updated (a number no registry row holds goes
// to report.Unmatched). Returns the notices stored; 0, and
// nothing touched, for a missing file or one older than seven days. A file
// read again finds and updates the rows of the first reading.
int ReadReleaseReplies(const std::string& replyFile, ReplyReadReport& report);

}  // namespace vyr
