/*
 * Turns the stored rows of one notice reply into the lines of its explanation memo, and collects
 * the declaration numbers the reply names. ReadNoticeReplyMemo finds the rows by MsgID and SNo,
 * gathers them into plain structs and passes these to Build901AMemo or BuildX901Memo, which only
 * lay out text. Both layouts put the general lines first, then the separator, the section title
 * and the items. Kind "901A" selects the X901A tables; any other kind is read as X901.
 */
#include "edi/etrade/browser/NoticeReplyMemo.h"

#include "common/dates/DateFormats.h"
#include "common/text/Big5Text.h"
#include "edi/etrade/browser/ReplyDetailTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The title is converted once, on the first call, and both memo layouts share it.
const std::string& ItemSectionTitle() {
  static const std::string title = "<< 表身項次回應狀況、錯誤代碼及說明 >>"_b5;
  return title;
}

// The tag line comes first, its states are indented below it, and a blank description adds no
// line.
void AddTagLines(std::vector<std::string>& lines, const NoticeTagReport& tag) {
  lines.push_back("資料項目標籤："_b5 + tag.Tags);
  for (const auto& state : tag.States) lines.push_back("    回應狀況：("_b5 + state.Code + ") " + state.Text);
  if (!tag.Description.empty()) lines.push_back("    其他回應說明："_b5 + tag.Description);
}

// Opens the rows of one reply from a table of the send log's database,
// extra conditions and order as given (fixed texts of this file).
void OpenReplyRows(Query& query, const std::string& table, const std::string& msgId, const std::string& sno,
                   const std::string& more, const std::string& order) {
  // Only the statement and the two reply keys are set here. The caller must bind whatever
  // parameters the extra conditions bring in and then call Open itself.
  query.SetSQL("Select * From `" + table + "` Where `MsgID` = :MsgID and `SNo` = :SNo" + more + " Order By " +
               order);
  query.ParamByName("MsgID").SetAsString(msgId);
  query.ParamByName("SNo").SetAsString(sno);
}

// Reads tag rows and, for each, its state rows from the second table, linked by SEQ. With item
// null the tables are read by reply alone; with item set, goodsItem must be set too, because both
// are dereferenced and both item columns join the conditions of the two queries.
std::vector<NoticeTagReport> ReadTagReports(const std::string& database, const std::string& tagTable,
                                            const std::string& stateTable, const std::string& msgId,
                                            const std::string& sno, const int* item, const int* goodsItem) {
  Query tags(database);
  const std::string itemKeys = item ? " and `ItemNo` = :ItemNo and `GoodsItemNo` = :GoodsItemNo" : "";
  OpenReplyRows(tags, tagTable, msgId, sno, itemKeys, "`SEQ`");
  if (item) {
    tags.ParamByName("ItemNo").SetAsInteger(*item);
    tags.ParamByName("GoodsItemNo").SetAsInteger(*goodsItem);
  }
  tags.Open();
  std::vector<NoticeTagReport> reports;
  for (; !tags.Eof(); tags.Next()) {
    NoticeTagReport report{
        tags.FieldByName("Tags").AsString(), tags.FieldByName("Description").AsString(), {}};
    Query states(database);
    OpenReplyRows(states, stateTable, msgId, sno, itemKeys + " and `SEQ` = :SEQ", "`SEQ`, `ErrCode`");
    if (item) {
      states.ParamByName("ItemNo").SetAsInteger(*item);
      states.ParamByName("GoodsItemNo").SetAsInteger(*goodsItem);
    }
    states.ParamByName("SEQ").SetAsInteger(tags.FieldByName("SEQ").AsInteger());
    states.Open();
    for (; !states.Eof(); states.Next()) {
      const std::string code = states.FieldByName("ErrCode").AsString();
      // The stored row holds just the code; its text is looked up in X901_7 with no kind given.
      report.States.push_back({code, LookupCodeText("X901_7", "", code)});
    }
    reports.push_back(report);
  }
  return reports;
}

// One column of the reply's main row, or an empty string when the reply has no row there. A
// failing query is not caught, so its DbError goes on to the caller.
std::string MainRowText(const std::string& database, const std::string& table, const std::string& msgId,
                        const std::string& sno, const std::string& column) {
  Query main(database);
  OpenReplyRows(main, table, msgId, sno, "", "`SNo` Desc");
  main.Open();
  return main.IsEmpty() ? std::string() : main.FieldByName(column).AsString();
}

}  // namespace

std::string MemoSeparator(int widthPixels) {
  // The cast cuts the fraction off, so the line stays within the width: 90 pixels / 8.5 = 10.58
  // gives 10 dashes. Zero or a negative width gives an empty string instead of a huge count.
  return std::string(static_cast<std::size_t>(widthPixels > 0 ? widthPixels / 8.5 : 0), '-');
}

std::vector<std::string> BuildX901Memo(const std::vector<std::string>& errorCodes,
                                       const std::vector<X901MemoItem>& items, const std::string& separator,
                                       const std::function<std::string(const std::string&)>& errorText) {
  std::vector<std::string> lines;
  for (const auto& code : errorCodes) lines.push_back(PadRightSpaces(code, 6) + errorText(code));
  // Without items the memo ends here, so neither the separator nor the section title stands over
  // an empty section.
  if (items.empty()) return lines;
  if (!lines.empty()) lines.push_back(separator);
  lines.push_back(ItemSectionTitle());
  for (const auto& item : items) {
    lines.push_back("項次"_b5 + PadIntLeft(item.ItemNo, 4, " ") + " 說明："_b5 + item.Description);
    // Nine spaces set the reasons in below the item's own line.
    for (const auto& code : item.ErrorCodes)
      lines.push_back(std::string(9, ' ') + "原因："_b5 + errorText(code) + " (" + code + ")");
  }
  return lines;
}

std::vector<std::string> Build901AMemo(const std::vector<NoticeTagReport>& tags,
                                       const std::vector<NoticeItemReport>& items,
                                       const std::string& separator) {
  std::vector<std::string> lines;
  for (const auto& tag : tags) AddTagLines(lines, tag);
  if (items.empty()) return lines;
  if (!lines.empty()) lines.push_back(separator);
  lines.push_back(ItemSectionTitle());
  for (const auto& item : items) {
    std::string head;
    // A number of 0 counts as absent and is left out. Item 3 with goods item 0 gives "項次：3 "; with
    // both at 0 the head is empty, yet its line is still added before the tags.
    if (item.ItemNo > 0) head = "項次："_b5 + std::to_string(item.ItemNo) + " ";
    if (item.GoodsItemNo > 0) head += "報單項次："_b5 + std::to_string(item.GoodsItemNo);
    lines.push_back(head);
    for (const auto& tag : item.Tags) AddTagLines(lines, tag);
  }
  return lines;
}

std::vector<std::string> ReadNoticeReplyMemo(const std::string& kind, const std::string& msgId,
                                             const std::string& sno, const std::string& separator,
                                             const std::string& database) {
  if (kind == "901A") {
    // Null item pointers: X901A2nd and X901A3rd hold the states of the reply as a whole, those of
    // single items follow from X901A5th and X901A6th.
    const auto tags = ReadTagReports(database, "X901A2nd", "X901A3rd", msgId, sno, nullptr, nullptr);
    Query rows(database);
    OpenReplyRows(rows, "X901A4th", msgId, sno, "", "`ItemNo`");
    rows.Open();
    std::vector<NoticeItemReport> items;
    for (; !rows.Eof(); rows.Next()) {
      NoticeItemReport item;
      item.ItemNo = static_cast<int>(rows.FieldByName("ItemNo").AsInteger());
      item.GoodsItemNo = static_cast<int>(rows.FieldByName("GoodsItemNo").AsInteger());
      // The pointers refer to the local item, whose two numbers must therefore be filled in before
      // this call.
      item.Tags =
          ReadTagReports(database, "X901A5th", "X901A6th", msgId, sno, &item.ItemNo, &item.GoodsItemNo);
      items.push_back(item);
    }
    return Build901AMemo(tags, items, separator);
  }
  // OMode picks which wording of an error code applies. It is read first because the lambda handed
  // to BuildX901Memo below refers to it for general and item errors alike.
  const std::string mode = MainRowText(database, "X901Base", msgId, sno, "OMode");
  std::vector<std::string> errorCodes;
  Query errors(database);
  OpenReplyRows(errors, "X901_2nd", msgId, sno, "", "`ErrorCode`");
  errors.Open();
  for (; !errors.Eof(); errors.Next()) errorCodes.push_back(errors.FieldByName("ErrorCode").AsString());
  std::vector<X901MemoItem> items;
  Query rows(database);
  OpenReplyRows(rows, "X901_3rd", msgId, sno, "", "`ItemNo`");
  rows.Open();
  for (; !rows.Eof(); rows.Next()) {
    X901MemoItem item{static_cast<int>(rows.FieldByName("ItemNo").AsInteger()),
                      rows.FieldByName("Description").AsString(),
                      {}};
    Query itemErrors(database);
    OpenReplyRows(itemErrors, "X901_4th", msgId, sno, " and `ItemNo` = :ItemNo", "`ErrorCode`");
    itemErrors.ParamByName("ItemNo").SetAsInteger(item.ItemNo);
    itemErrors.Open();
    for (; !itemErrors.Eof(); itemErrors.Next())
      item.ErrorCodes.push_back(itemErrors.FieldByName("ErrorCode").AsString());
    items.push_back(item);
  }
  return BuildX901Memo(errorCodes, items, separator,
                       [&mode](const std::string& code) { return LookupCodeText("X901_5", mode, code); });
}

std::vector<std::string> ReadNoticeAppNumbers(const std::string& kind, const std::string& msgId,
                                              const std::string& sno, const std::string& database) {
  const std::string table = kind == "901A" ? "X901A1st" : "X901Base";
  const std::string mainAppNo = MainRowText(database, table, msgId, sno, "AppNo");
  // A 901A reply names at most one declaration. Trim only serves the test for blank; the number is
  // returned as stored.
  if (kind == "901A") return Trim(mainAppNo).empty() ? std::vector<std::string>{} : std::vector{mainAppNo};
  std::vector<std::string> numbers;
  // The main row's number stands in only when reading X901_5th raises DbError, for instance when a
  // send log lacks that table. A table that reads well but has no rows for the reply gives an
  // empty list.
  try {
    Query rows(database);
    OpenReplyRows(rows, "X901_5th", msgId, sno, "", "`AppNo`");
    rows.Open();
    for (; !rows.Eof(); rows.Next()) numbers.push_back(rows.FieldByName("AppNo").AsString());
  } catch (const DbError&) {
    numbers.push_back(mainAppNo);
  }
  return numbers;
}

}  // namespace vyr
