// File numbers of single-window sends: the daily counter DXMsgNo of the main
// database, the names of send files built from it, the names and list of
// attached files, and writing a message's lines to a file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/tables/DataSetTables.h"
#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

// The counter is written with three digits after the area digit.
inline constexpr int kLastDXMsgNoOfDay = 999;

// The next file number: the business id without "." padded with "0" and cut
// to 10 characters, today as "yymmdd", the area digit and the day's counter
// in three digits (20 characters). The counter is taken in one transaction,
// so no two workstations get the same number. Empty, after a warning, when
// the table is missing, another workstation holds the counter, it cannot be
// written or the day's 999 numbers are used up.
std::string NewDXMsgNo(const std::string& businessId);

// The batch code of a message's attached files: the 8-character id, "00",
// today as "yymmdd" and the four counter characters of NewDXMsgNo. Empty
// when the id is not 8 characters long or no number could be drawn.
std::string AttachmentBatchCode(const std::string& businessId);

// The batch code of a message's attached documents. Without one, the
// documents may still go as plain references; only when a line names a file
// (namesFile) is the id's length warned about and the message refused
// (run.AttachmentNumberMissing), as that file could not be numbered.
std::string DocumentBatchCode(DXWorkSet& run, const std::string& businessId, bool namesFile);

// The name of a send file: the sender's id (else the first 8-character
// BusinessID of table Company, kept in the run), today as "yyyymmdd" and the
// four counter characters of a new file number; mode 1 puts the output folder
// and "<kind>." in front. Empty when lines are given but empty, or, after a
// warning, when no 8-character id is known or no number could be drawn:
// a send goes on only under a name of its own.
// The warning that the broker's business id is not 8 characters long.
void WarnBrokerIdLength();

std::string CheckBrokerBANLength(DXWorkSet& run, const std::string& kind,
                                 const std::vector<std::string>* lines, int mode);

// The new file name and the send name of an attached file: the category, the
// file's own letters and digits, four random capitals and the time, the
// position the file will take in the run's attachment list, and the lower-case
// extension. Both empty for an empty source path.
std::pair<std::string, std::string> MakeAttachmentName(const DXWorkSet& run, const std::string& kind,
                                                       const std::string& batchCode,
                                                       const std::string& category,
                                                       const std::string& sourcePath);
// Adds the file to the run's attachment list when all three are given.
void AddAttachmentFile(DXWorkSet& run, const std::string& batchCode, const std::string& sendName,
                       const std::string& sourcePath);

// Writes every line, trimmed, followed by a line feed; false when the file
// cannot be written.
bool WriteLinesToFile(const std::vector<std::string>& lines, const std::string& path);
// True when the file exists; else warns that it was not made.
bool CheckFileCreated(const std::string& path);

}  // namespace vyr
