// The explanation memo of a trade-facilitation notice (X901, and 901A of the
// newer format): the general errors or tag states, then a section of the
// items, each with its errors; and the declaration numbers it names.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

struct X901MemoItem {
  int ItemNo = 0;
  std::string Description;
  std::vector<std::string> ErrorCodes;
};

// errorText gives the text of an error code (X901_5 under the reply's OMode).
// separator: the line of "-" put before the items when lines come before.
std::vector<std::string> BuildX901Memo(const std::vector<std::string>& errorCodes,
                                       const std::vector<X901MemoItem>& items, const std::string& separator,
                                       const std::function<std::string(const std::string&)>& errorText);

struct NoticeTagReport {
  std::string Tags, Description;
  struct State {
    std::string Code, Text;
  };
  std::vector<State> States;
};

struct NoticeItemReport {
  int ItemNo = 0, GoodsItemNo = 0;
  std::vector<NoticeTagReport> Tags;
};

std::vector<std::string> Build901AMemo(const std::vector<NoticeTagReport>& tags,
                                       const std::vector<NoticeItemReport>& items,
                                       const std::string& separator);

// The separator line of a memo that many pixels wide (one "-" per 8.5).
std::string MemoSeparator(int widthPixels);

// Read from the reply tables of the send log's database ("" the main one) for the reply
// MsgID/SNo: the memo of the kind ("X901" or "901A") and the declaration
// numbers (X901: every X901_5th row, else the main row's AppNo when set).
std::vector<std::string> ReadNoticeReplyMemo(const std::string& kind, const std::string& msgId,
                                             const std::string& sno, const std::string& separator,
                                             const std::string& database = {});
std::vector<std::string> ReadNoticeAppNumbers(const std::string& kind, const std::string& msgId,
                                              const std::string& sno, const std::string& database = {});

}  // namespace vyr
