// The reply of one history row as its detail panel shows it: the main row
// of the reply table of its kind and the line tables under it, each code
// joined with its text from the code tables of the replies, and the texts
// no code table holds derived beside them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vyr {

// A row read for a panel: its columns, the joined "<code table>Desc" texts
// and the derived texts, by name. Dates and times are display texts.
using ReplyRecord = std::map<std::string, std::string>;
// The value of the column; empty when the row has none.
std::string RecordText(const ReplyRecord& record, const std::string& column);

// The derived texts a panel shows beside the codes.
inline constexpr const char* kResultWord = "ResultWord";
inline constexpr const char* kPeriodWord = "PeriodWord";
inline constexpr const char* kPlatformName = "PlatformName";
inline constexpr const char* kFunctionWord = "FunctionWord";
inline constexpr const char* kTransportWord = "TransportWord";
inline constexpr const char* kDirectionWord = "DirectionWord";
inline constexpr const char* kAuthorityName = "AuthorityName";
inline constexpr const char* kApplicationTypeName = "ApplicationTypeName";
inline constexpr const char* kItemNote = "ItemNote";
inline constexpr const char* kErrorName = "ErrorName";
// The single-window notice's status word of a status row, and its count of
// statuses over all replies of the message ("(共 n 條)" or "(沒有資料)").
inline constexpr const char* kStatusWord = "StatusWord";
// The fee notice's state word (CurrentCode).
inline constexpr const char* kCurrentWord = "CurrentWord";
inline constexpr const char* kStatusCount = "StatusCount";
// A single-window row's content: Content1 followed by Content2.
inline constexpr const char* kContent = "Content";

// The rows of a line table of the reply. Keys: the columns a row shares with
// the current row of the table it follows (Follows: the index of that line
// table; -1 the main row, whose rows are all shown).
struct ReplyLineRows {
  std::string Table;
  std::vector<std::string> Keys;
  int Follows = -1;
  std::vector<ReplyRecord> Rows;
};

struct ReplyDetailView {
  // The kind of the panel ("X102" ... "XS02"); empty for a kind without one.
  std::string Kind;
  std::string MainTable;
  bool HasMain = false;
  ReplyRecord Main;
  std::vector<ReplyLineRows> Lines;
  // The database's message when a table of the reply could not be read; the
  // rows read before it stay.
  std::string Error;
};

// True for the kinds that have a detail panel. "VSO2" has a panel of
// captions only and reads nothing.
bool HasReplyDetail(const std::string& kind);

// Reads the reply MsgID/SNo of the kind from the send log's database ("" the
// main one). The notices' memos (X901, 901A) are read by ReadNoticeReplyMemo.
// The single-window window names an X901 reply's codes its own way.
ReplyDetailView ReadReplyDetail(const std::string& database, const std::string& kind,
                                const std::string& msgId, const std::string& sno, bool singleWindow = false);

// The CName of a reference table's code (of the type when given); empty
// when there is none or the table cannot be read.
std::string ReferenceCodeName(const std::string& database, const std::string& table, const char* type,
                              const std::string& code);

// The CName of VYR112 for the status of the agency's kind of reply
// (DocCodeToReplyKind of the agency and application).
std::string ReplyStatusText(const std::string& database, const std::string& agency, const std::string& status,
                            const std::string& appCode);

// The rows of line table `line` that belong to the parent row (a row of the
// table it follows; ignored when it follows the main row).
std::vector<ReplyRecord> FollowingRows(const ReplyDetailView& view, int line, const ReplyRecord& parent);

}  // namespace vyr
