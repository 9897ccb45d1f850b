// The partner's sea booking replies: XML files of a reply folder read into
// KZWSOASK through the "KZWSO" rows of XMLApp, each file moved into the
// folder's Backup/ once its row is stored, and the listing of the replies
// with their status and result codes in words.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

class Query;

inline constexpr const char* kBookingReplyMode = "KZWSO";
inline constexpr const char* kBookingReplyTable = "KZWSOASK";

// The mapping rows the program brings along: ObjName and the element path.
// The first row names the root and is not stored; the second to fifth must
// all be found for a file to count as a reply.
struct BookingReplyMappingRow {
  const char* ObjName;
  const char* Levels[4];
};
const std::vector<BookingReplyMappingRow>& DefaultBookingReplyMapping();
// Adds those rows to XMLApp when it holds no "KZWSO" row; false when XMLApp
// is missing.
bool EnsureBookingReplyMapping(const std::string& database);

// The reply folder: KZW_SO_ASKDir in section System of VYRData.INI of the
// database folder.
std::string ReadBookingReplyFolder();
bool WriteBookingReplyFolder(const std::string& folder);
// Why the folder cannot be read or kept ("" when it can): empty, or missing.
std::string BookingReplyFolderProblem(const std::string& folder);

// One reply file: the work area filled from it (LoadXMLAppFile), rows two
// to five all present, the row stored, the file moved into backupFolder
// (replacing a file of its name). False leaves the file where it is.
bool ImportReplyFile(const std::string& file, const std::string& backupFolder);
// Stores one row of the table from the work area (its second row onward);
// false when the row cannot be stored.
bool AppendReplyRow(const std::string& database, const std::string& table);

struct BookingReadResult {
  int Read = 0;
  std::string Message;  // Big5: the stop, or what was read
  bool Stopped = false;
};
// Reads every "*.XML" file of the folder (any capitals; sub-folders passed
// over). With pressed the failures of single files and the result are
// shown; without it nothing is shown.
BookingReadResult ReadBookingReplies(const std::string& folder, bool pressed);

// The listing: the columns in the grid's order with their titles.
struct BookingReplyColumn {
  const char* Field;
  const char* Title;  // UTF-8
};
const std::vector<BookingReplyColumn>& BookingReplyColumns();
// Opens the listing sorted by the column (a name not of the grid sorts by
// date), newest first; without showAll only the replies of the last 14
// days before today (today - 14 itself excluded).
void OpenBookingReplyList(Query& query, const std::string& sortField, bool showAll, TDateTime today);

// "S00" 接受, "S01" 待通知, "S02" 拒絕; other codes as they are.
std::string ResultStatusText(const std::string& code);
// The party or place a result code names followed by "代碼錯誤"; empty for
// an empty code.
std::string ResultCodeText(const std::string& code);

}  // namespace vyr
