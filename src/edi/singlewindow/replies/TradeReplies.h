// What the readers of the trade-facilitation and insurance replies share:
// the reply prepared as text lines (tags bare and upper-case) with the
// values of its kind's XMLApp rows in Global.XMLWorkArea, the reply-table
// row filled from those values, values read straight from the lines, and
// the updates of the message's send-log row.
//
// The readers run inside one transaction per reply: statement failures are
// passed on so that a reading is stored whole or not at all.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"
#include "platform/system/Clock.h"

namespace vyr {

// A reply file read as lines.
struct TradeReply {
  std::string Kind;                   // X102, X901A, XS02 ...
  std::vector<std::string> Lines;     // every tag as its bare upper-case name
  std::vector<std::string> RawLines;  // the same before the tags were rewritten
  TDateTime FileTime = 0;             // the file's last-write time, whole seconds
};

// The Mode of the kind's XMLApp rows: the five-letter kinds drop their "X"
// ("X901A" is "901A"), the others are their own.
std::string XMLAppMode(const std::string& kind);
// Fills Global.XMLWorkArea with the kind's XMLApp rows in table order, the
// levels upper-cased.
void LoadXMLAppRows(const std::string& database, const std::string& kind);

// True when the reply is UTF-8: its declaration names UTF-8, or it names no
// Big5 and some line holds "X903Msg".
bool IsUTF8Reply(const std::vector<std::string>& lines);
// Reads the file into reply (converted to Big5 when UTF-8, tags cut by line
// breaks joined, tabs expanded, tags normalised) and fills the work-area
// values. False when the file cannot be read.
bool PrepareReplyLines(const std::string& file, TradeReply& reply);

// True when each given work-area row has a value; else a warning per
// missing row (the kind and the row's tag path) and false.
bool CheckReplyValues(const std::string& kind, std::initializer_list<int> rows);
// The value of the first work-area row of that ObjName ("" when none).
std::string WorkAreaValue(const std::string& objName);

// The value of the element opening on line n (its bare upper-case name),
// its continuation lines joined with one blank, trimmed; false when the
// line does not open it, is the last line, the element never closes or its
// value is empty.
bool ReadTaggedValue(const std::vector<std::string>& lines, std::size_t n, const std::string& name,
                     std::string& value);

// One row of a reply table: filled from the work area by the table's column
// kinds, completed by the reader, then inserted. Columns the table lacks
// are dropped by Set; an ObjName of the work area that names no column
// makes the insert fail (the name is never put into the statement), so the
// reading is rolled back whole.
class ReplyBaseRow {
 public:
  ReplyBaseRow(const std::string& database, const std::string& table);
  // A row of the table's columns alone, for a reply XMLApp does not map.
  struct Unmapped {};
  ReplyBaseRow(const std::string& database, const std::string& table, Unmapped);
  // The text of a column (dates as their day count text are not needed:
  // use Value).
  std::string Text(const std::string& column) const;
  Variant Value(const std::string& column) const;
  void Set(const std::string& column, Variant value);
  bool Has(const std::string& column) const;
  void Insert() const;

 private:
  std::string database_, table_;
  std::vector<std::pair<std::string, Variant>> values_;
  std::vector<FieldDef> columns_;  // the table's own
  std::string missing_;            // an ObjName the table lacks
};

// Inserts one row of the columns given; a failure throws.
void InsertReplyDetail(const std::string& database, const std::string& table,
                       const std::vector<std::pair<std::string, Variant>>& row);
// Adds one detail row of a reply. A row the database refuses (a missing
// table, a text too long for a strict server, a second key) is left out and
// the reading goes on: the reply still counts as read. Only a lost
// connection or a lock ends the reading.
void AddReplyDetail(const std::string& database, const std::string& table,
                    const std::vector<std::pair<std::string, Variant>>& row);

// The reply history row and, only when the send log holds no row of the
// message (of the sent kind when it is X101 ... X601), a send-log row with
// the sent kind, the reply kind and the reply time. A message with a row of
// another kind keeps it; an empty message ID gets no send-log row.
void LogTradeReply(const std::string& database, const std::string& msgId, const std::string& appNo,
                   TDateTime replyTime, const std::string& sentKind, const std::string& replyKind,
                   const std::string& sno);
// Sets Result of the message's rows when the first work-area row of that
// name holding the expected value exists; a result "N" also takes the
// description from the ErrorCode row. True when found.
bool SetResultByReplyValue(const std::string& database, const std::string& msgId, const std::string& objName,
                           const std::string& newResult, const std::string& expected);
// The same without the description.
bool SetResultByReplyCode(const std::string& database, const std::string& msgId, const std::string& objName,
                          const std::string& newResult, const std::string& expected);
// The text of an ErrorCode value.
std::string ReplyErrorText(const std::string& errorCode);
// Compare of the message's rows, when both are set.
void SetCompareResult(const std::string& database, const std::string& msgId, const std::string& value);
// A column of the message's rows; a description holding "(X90" never
// replaces that of an approved message ("Y", "YY"). The second form keeps
// the description of any message whose Result is "Y".
void UpdateX000BaseColumn(const std::string& database, const std::string& column, const std::string& msgId,
                          const std::string& value);
void UpdateX000BaseColumnUnlessApproved(const std::string& database, const std::string& column,
                                        const std::string& msgId, const std::string& value);
// LastRCVTime of the message's rows: now.
void StampLastReceiveTime(const std::string& database, const std::string& msgId);
// XMode of the message's first row; empty when none.
std::string GetSendLogXMode(const std::string& database, const std::string& msgId);
// The data file of the message's one send-log row; the reasons it has none
// are shown in debug mode.
bool FindMessageDataFile(const std::string& database, const std::string& msgId, std::string& folder,
                         std::string& name);
// The header field of a write-back: the key's field in the field map when
// the map has its row, else the number given.
int ReplyFieldNo(const std::string& key, int number);

}  // namespace vyr
