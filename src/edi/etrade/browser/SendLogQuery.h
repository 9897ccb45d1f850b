// The send log as the reply browser lists it: the display settings, the
// condition list they give (every value bound, never pasted into the text),
// the sort order of a clicked column, and the counted, sorted rows with the
// reply history of one message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/db/SqlConditionList.h"
#include "platform/system/DateTime.h"

namespace vyr {

// How the send log is shown. Show mode: 0 all rows, 1 the last Days days,
// 2 the dates StartDate to EndDate (0 not set), 3 DescText leading the
// description, 4/5/6 SearchText in MsgID/AppNo/DBDFileName, leading (match
// mode 1) or anywhere (match mode 2). One show flag per kind of message.
struct ReplyListSettings {
  int ShowMode = 1;
  int Days = 14;
  TDateTime StartDate = 0, EndDate = 0;
  std::string DescText, SearchText;
  int MatchMode = 1;
  bool ShowX101 = true, ShowX201 = true, ShowX301 = true, ShowX401 = true, ShowX601 = true;
  bool ShowSeaCargo = true, ShowSovett = true, ShowMirtan = true, ShowHalvar = true;
  // Flags of the single-window reader's lists.
  bool ShowX301AX = true, ShowX301DN = true, ShowX603 = true, ShowX2SP = true;
};

// The settings as the program keeps them: mode, days and dates from section
// System of VYR.INI (eTradeShowMode ...; "1899/12/30" reads as not set), the
// texts and flags for as long as the program runs.
ReplyListSettings& CurrentReplyListSettings();
ReplyListSettings LoadReplyListSettings();
// Keeps the settings and writes the four keys; false when the file could
// not be written.
bool SaveReplyListSettings(const ReplyListSettings& settings);

// The partner formats in use; a partner's show flag counts only while on.
struct PartnerSwitches {
  bool DoSeaCargo = false, DoSVTPolicy = false, DoKOVAPolicy = false, DoHVMRPolicy = false;
};

// The quick kind boxes of the window: "產證" (certificates of origin) and
// "保單" (insurance policies).
struct QuickKindBoxes {
  bool Certificates = false;
  bool Insurance = false;
};

// The conditions of the show mode: the days or dates sent, or the text the
// description, message number, declaration number or data file name starts
// with (holds, in match mode 2); the text's "%" and "_" match themselves.
void AddShowModeConditions(const ReplyListSettings& settings, TDateTime today, SqlConditionList& list);

// The filter of the send log by the settings, the quick boxes and the
// partner switches. hasIsXMLEDI leaves the single-window messages out.
SqlConditionList SendLogConditions(const ReplyListSettings& settings, const PartnerSwitches& partners,
                                   QuickKindBoxes quick, bool hasIsXMLEDI, TDateTime today);

// The sort of the log: a column of X000Base in its first order (the title
// painted maroon) or reversed (white).
struct SendLogSort {
  std::string Column = "SendDate";
  bool Reverse = false;
};

// The sort after a click on the column's title: the same column flips, any
// other starts in its first order.
SendLogSort ClickSortTitle(const SendLogSort& sort, const std::string& column);
// "Order By ..." for the sort; a column the send log does not have sorts by
// SendDate, so no unknown name reaches the statement.
std::string SendLogOrderLine(const SendLogSort& sort);

// One row of the send log as read; optional columns the table lacks stay empty.
struct SendLogRow {
  std::string MsgID, AppNo, XMode, RXMode, SendStr, Result, Compare, Description;
  std::string DBDFilePath, DBDFileName, Customer, ProcessNo, VANID, APUnit, IsXMLEDI;
  // The declared XML file and the files attached to the message (one name
  // a line; AddFiles counts them).
  std::string XMLFileName, Attach;
  TDateTime SendDate = 0, LastRCVTime = 0;
  // A time of day: none when the column is empty, so midnight still shows.
  std::optional<TDateTime> SendTime;
  int Times = 0, AddFiles = 0;
};

struct SendLogListing {
  bool Opened = false;
  int Count = 0;
  std::vector<SendLogRow> Rows;
  // The warning shown when the log could not be counted or read.
  std::string Warning;
};

// Counts and reads the send log of the database ("" the main database) by
// the conditions and the sort. A failure (no X000Base) gives Count 0, no
// rows and the warning "無法開啟 X000Base !" ("遠端的" in remote mode) with
// the reason.
SendLogListing RefreshSendLog(const std::string& database, const SqlConditionList& conditions,
                              const SendLogSort& sort, bool remote = false);

// "共 n 筆".
std::string SendLogCountText(int count);

// One reply of a message, newest first.
struct ReplyHistoryRow {
  std::string MsgID, AppNo, SNo, XMode, OMode;
  TDateTime RDate = 0;
  std::optional<TDateTime> RTime;
};
// The statement of the replies of a message (:MsgID).
inline constexpr const char* kReplyHistorySQL =
    "Select * from `X001Base` Where `MsgID` = :MsgID Order By `RDate` Desc, `RTime` Desc, `XMode`";
// The replies of the message ordered by RDate, RTime (newest first), XMode;
// empty when there are none or X001Base cannot be read (the database's
// reason then in failure, when given).
std::vector<ReplyHistoryRow> ReadReplyHistory(const std::string& database, const std::string& msgId,
                                              std::string* failure = nullptr);

}  // namespace vyr
