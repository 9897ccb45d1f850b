/*
 * Checks how the send log is filtered, sorted, worded and deleted from, first as plain text and
 * then against real tables. SendLogConditions yields SQL lines plus bound values, and Describe
 * flattens both into one string, so a wrong line, value or order fails a case. SendLogBrowseTest
 * runs such conditions through RefreshSendLog on each engine, with rows written by Log and Reply
 * and read back as comma-joined ids. Today is passed in as 13 December 2026, so results do not
 * depend on the clock.
 */
#include "edi/etrade/browser/SendLogQuery.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/etrade/browser/MessageDeletion.h"
#include "edi/etrade/browser/SendLogTexts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// The conditions as one UTF-8 text with the bound values after "|".
std::string Describe(const SqlConditionList& list) {
  std::string text;
  // Each line carries its own "Where" or "And", so the joined text also shows which condition came
  // first.
  for (const std::string& line : list.WhereLines()) text += (text.empty() ? "" : " ") + line;
  // Parameters are appended in the order they were bound; a null is spelled out so that it differs
  // from an empty string.
  for (const auto& [name, value] : list.Params)
    text += " |" + name + "=" + (value.IsNull() ? "null" : Big5ToUtf8(value.AsString()));
  return text;
}

// Each case pairs settings with the exact statement text they must give. The first condition
// present takes "Where" and later ones "And", whichever condition that happens to be.
TEST(SendLogConditionsTest, ModesKindsAndRoute) {
  const TDateTime today = EncodeDate(2026, 12, 13);
  // The null test is needed because in SQL a comparison with NULL is not true: with `<>` alone,
  // rows that have no route would drop out of the list.
  const std::string x = "((`IsXMLEDI` <> 'Y') or (`IsXMLEDI` is Null))";
  struct Case {
    const char* Name;
    ReplyListSettings Settings;
    PartnerSwitches Partners;
    QuickKindBoxes Quick;
    // Whether the log table has the route column; without it the condition on `IsXMLEDI` must be
    // left out.
    bool HasIsXMLEDI;
    std::string Expected;
  };
  // Base for most cases below: mode 0 has no date condition, and with its kind flags untouched no
  // kind line appears either.
  ReplyListSettings all;
  all.ShowMode = 0;
  // The bound is today less 14 days, 13 December to 29 November, and the comparison is a strict
  // ">", so a message sent on 29 November itself is already out.
  ReplyListSettings days;  // mode 1, 14 days
  ReplyListSettings range = all;
  range.ShowMode = 2;
  range.StartDate = EncodeDate(2026, 1, 1);
  range.EndDate = EncodeDate(2026, 1, 31);
  ReplyListSettings endOnly = range;
  // A zero date means no bound on that side, so just the "<=" line remains.
  endOnly.StartDate = 0;
  ReplyListSettings emptyDesc = all;
  // Mode 3 with no text to look for adds no description line, which leaves the kind line to open
  // with "Where". Switching off X201 turns "all kinds" into a list of the kinds still shown.
  emptyDesc.ShowMode = 3;
  emptyDesc.ShowX201 = false;
  ReplyListSettings desc = all;
  desc.ShowMode = 3;
  // "!" is the escape character: "%", "_" and "!" itself each get one in front, while the quotes
  // stay as they are because the value is bound. The "%" added at the end makes it a match on the
  // beginning.
  desc.DescText = "受理 50%_\"'!"_b5;
  ReplyListSettings appNoAnywhere = all;
  appNoAnywhere.ShowMode = 5;
  appNoAnywhere.SearchText = "AA";
  // Match mode 2 puts "%" on both sides, so AA becomes %AA%.
  appNoAnywhere.MatchMode = 2;
  ReplyListSettings partnersOff = all;
  // A partner flag counts only while that partner's switch is on. With the switches off these
  // settings give no kind line; with them on, the line lists the five X kinds and leaves the
  // partners' kinds out.
  partnersOff.ShowSovett = false;
  partnersOff.ShowHalvar = false;
  PartnerSwitches sovettOn;
  sovettOn.DoSVTPolicy = true;
  sovettOn.DoHVMRPolicy = true;
  const Case cases[] = {
      {"all, no route column", all, {}, {}, false, ""},
      {"all leaves single-window rows out", all, {}, {}, true, "Where " + x},
      {"last days", days, {}, {}, true, "Where (`SendDate` > :iDate) And " + x + " |iDate=2026-11-29"},
      {"range",
       range,
       {},
       {},
       false,
       "Where (`SendDate` >= :iSDate) And (`SendDate` <= :iEDate) |iSDate=2026-01-01 |iEDate=2026-01-31"},
      {"end only", endOnly, {}, {}, false, "Where (`SendDate` <= :iEDate) |iEDate=2026-01-31"},
      {"empty description: kinds begin with Where",
       emptyDesc,
       {},
       {},
       false,
       "Where ((`XMode` = :iKind0) or (`XMode` = :iKind1) or (`XMode` = :iKind2) or (`XMode` = :iKind3)) "
       "|iKind0=X101 |iKind1=X301 |iKind2=X401 |iKind3=X601"},
      {"description leads, its wildcards escaped",
       desc,
       {},
       {},
       false,
       "Where (`Description` like :iText escape '!') |iText=受理 50!%!_\"'!!%"},
      {"AppNo anywhere", appNoAnywhere, {}, {}, false, "Where (`AppNo` like :iText escape '!') |iText=%AA%"},
      {"partner flags off while their switch is off: no kind line", partnersOff, {}, {}, false, ""},
      {"partner flag off while on",
       partnersOff,
       sovettOn,
       {},
       false,
       "Where ((`XMode` = :iKind0) or (`XMode` = :iKind1) or (`XMode` = :iKind2) or (`XMode` = :iKind3) or "
       "(`XMode` = :iKind4)) |iKind0=X101 |iKind1=X201 |iKind2=X301 |iKind3=X401 |iKind4=X601"},
      {"quick boxes win over the flags",
       emptyDesc,
       {},
       {true, true},
       false,
       "Where ((`XMode` = :iKind0) or (`XMode` = :iKind1) or (`XMode` = :iKind2) or (`XMode` = :iKind3) or "
       "(`XMode` = :iKind4)) |iKind0=X101 |iKind1=保單 |iKind2=Mirtan |iKind3=Halvar |iKind4=保險"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Half a day is added to pass noon as the current time; the expected bound is still the plain
    // date 2026-11-29.
    EXPECT_EQ(Describe(SendLogConditions(c.Settings, c.Partners, c.Quick, c.HasIsXMLEDI, today + 0.5)),
              c.Expected);
  }
}

// Clicking the sorted title turns its direction round, and clicking another title starts that
// column ascending. The flag does not mean the same for each column: true is ascending for
// SendDate but descending for MsgID and Customer.
TEST(SendLogConditionsTest, SortTitlesAndOrderLines) {
  SendLogSort sort;
  sort = ClickSortTitle({"SendDate", true}, "SendDate");
  EXPECT_EQ(SendLogOrderLine(sort), "Order By `SendDate` Desc, `SendTime` Desc");  // newest first
  sort = ClickSortTitle(sort, "SendDate");
  EXPECT_EQ(SendLogOrderLine(sort), "Order By `SendDate`, `SendTime`");
  sort = ClickSortTitle(sort, "MsgID");
  EXPECT_EQ(SendLogOrderLine(sort), "Order By `MsgID`, `AppNo`");
  EXPECT_EQ(SendLogOrderLine(ClickSortTitle(sort, "MsgID")), "Order By `MsgID` desc, `AppNo` desc");
  // Columns other than the dates and MsgID get the newest-first date order as a tie-breaker.
  EXPECT_EQ(SendLogOrderLine({"Customer", true}),
            "Order By `Customer` desc, `SendDate` Desc, `SendTime` Desc");
  EXPECT_EQ(SendLogOrderLine({"LastRCVTime", false}),
            "Order By `LastRCVTime` Desc, `SendDate` Desc, `SendTime` Desc");
  // A name from outside the table never reaches the statement.
  EXPECT_EQ(SendLogOrderLine({"MsgID; Drop Table X000Base", false}),
            "Order By `SendDate` Desc, `SendTime` Desc");
}

// The wording depends on the message kind as well as the code: "0" reads as approved for X201 but
// as nothing for X301. For a refused X101 the description decides, so one containing 受理 shows that
// word and 退件 shows itself.
TEST(SendLogTextsTest, StoredCodesShowAsWords) {
  struct Case {
    const char* XMode;
    const char* Result;
    const char* Description;
    const char* Expected;
  };
  const Case results[] = {
      {"X301", "Y", "", "核准"},   {"X201", "0", "", "核准"},           {"X301", "0", "", ""},
      {"X101", "N", "", "不合格"}, {"X101", "N", "已受理申請", "受理"}, {"X101", "N", "退件", "退件"},
      {"X201", "N", "受理", ""},
  };
  for (const Case& c : results) {
    SendLogRow row;
    row.XMode = c.XMode;
    row.Result = c.Result;
    // Rows hold Big5 text while the cases are written in UTF-8, so values are converted on the way
    // in and results on the way back.
    row.Description = Utf8ToBig5(c.Description);
    EXPECT_EQ(Big5ToUtf8(SendLogResultText(row)), c.Expected) << c.XMode << " " << c.Description;
  }
  // Here the Result column of the case holds the send code and Description is not used. A code
  // unknown for its kind comes back unchanged: "01" stays "01" for X101 but means 刪除 for X201.
  const Case kinds[] = {
      {"X101", "02", "", "新申請"}, {"X101", "9", "", "新申請"},  {"X101", "04", "", "換發"},
      {"X101", "01", "", "01"},     {"X201", "01", "", "刪除"},   {"保險", "01", "", "申請"},
      {"Halvar", "1", "", "申請"},  {"X301", "955P", "", "印單"}, {"X301", "95", "", "更正"},
      {"X301", "", "", ""},         {"X301", "9Q", "", "9Q"},     {"N101", "9", "", "新申請"},
      {"N101", "18", "", "換發"},   {"N101", "17", "", "補發"},   {"N101", "02", "", "02"},
      {"N301", "A9", "", "新增"},
  };
  for (const Case& c : kinds)
    EXPECT_EQ(Big5ToUtf8(SendLogSendStrText(Utf8ToBig5(c.XMode), c.Result)), c.Expected)
        << c.XMode << c.Result;
  // A last byte that is the second half of a Chinese character is no kind.
  EXPECT_EQ(SendLogSendStrText("X301", "\xA4P"), "\xA4P");
  EXPECT_EQ(Big5ToUtf8(SendLogCompareText("N")), "不符");
  // An unknown comparison code shows nothing, whereas an unknown platform code below shows itself.
  EXPECT_EQ(SendLogCompareText("x"), "");
  EXPECT_EQ(Big5ToUtf8(SendLogPlatformText("2")), "汎宇");
  EXPECT_EQ(SendLogPlatformText("9"), "9");
  SendLogRow cancelled;
  cancelled.XMode = "X101";
  cancelled.Description = "取消"_b5;
  // The flag decides whether the cancelled mark of an X101 message is shown or left blank.
  EXPECT_EQ(SendLogDescriptionText(cancelled, false), "");
  EXPECT_EQ(SendLogDescriptionText(cancelled, true), cancelled.Description);
}

// The send log and its reply tables in the main database of each engine.
class SendLogBrowseTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only returns from that method, so without this check the tables
    // would be created for an engine that is being skipped.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    for (const char* table : {"X000Base", "X001Base", "X202Memo"})
      db->CreateTable(*TableCatalogue().Find(table));
  }

  // Appends one sent message. The time is noon for each row, so the order within a list comes from
  // the send date or the chosen column.
  void Log(const std::string& msgId, const std::string& xmode, TDateTime sendDate,
           const std::string& route = {}, const std::string& description = {}) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("XMode").SetAsString(xmode);
    log.FieldByName("SendDate").SetAsDateTime(sendDate);
    log.FieldByName("SendTime").SetAsDateTime(0.5);
    log.FieldByName("IsXMLEDI").SetAsString(route);
    log.FieldByName("Description").SetAsString(description);
    log.Post();
  }

  void Reply(const std::string& msgId, const std::string& xmode, TDateTime date) {
    Table history("X001Base");
    history.Open();
    history.Append();
    history.FieldByName("MsgID").SetAsString(msgId);
    history.FieldByName("XMode").SetAsString(xmode);
    history.FieldByName("RDate").SetAsDateTime(date);
    history.Post();
  }

  // Runs the real query with the route column present, so rows marked "Y" stay out of each list,
  // and with the partner switches off. Also checks that the reported count agrees with the rows
  // read.
  std::string Listed(const ReplyListSettings& settings, QuickKindBoxes quick = {}, SendLogSort sort = {}) {
    const SendLogListing listing =
        RefreshSendLog("", SendLogConditions(settings, {}, quick, true, EncodeDate(2026, 12, 13)), sort);
    EXPECT_TRUE(listing.Opened) << listing.Warning;
    EXPECT_EQ(listing.Count, static_cast<int>(listing.Rows.size()));
    std::string ids;
    for (const SendLogRow& row : listing.Rows) ids += (ids.empty() ? "" : ",") + row.MsgID;
    return ids;
  }

  std::string Remaining(const char* table) {
    Query rows;
    rows.SetSQL(std::string("Select `MsgID` From `") + table + "` Order By `MsgID`");
    rows.Open();
    std::string ids;
    for (rows.First(); !rows.Eof(); rows.Next()) ids += (ids.empty() ? "" : ",") + rows.Fields(0).AsString();
    return ids;
  }
};

// A4 is the single-window row and is missing from each list below. A5 lies exactly on the 14-day
// bound, 29 November, and so appears only once the date condition is gone.
TEST_P(SendLogBrowseTest, ListsCountsAndSortsRows) {
  Log("A1", "X101", EncodeDate(2026, 12, 10), "", "100%受理"_b5);
  Log("A2", "X301", EncodeDate(2026, 12, 12));
  Log("A3", "保險"_b5, EncodeDate(2026, 11, 1), "N");
  Log("A4", "X301", EncodeDate(2026, 12, 11), "Y");
  Log("A5", "X201", EncodeDate(2026, 11, 29), "", "1000受理"_b5);
  ReplyListSettings settings;
  EXPECT_EQ(Listed(settings), "A2,A1");  // the last 14 days, newest first, no single-window row
  settings.ShowMode = 0;
  EXPECT_EQ(Listed(settings), "A2,A1,A5,A3");
  EXPECT_EQ(Listed(settings, {}, {"SendDate", true}), "A3,A5,A1,A2");
  EXPECT_EQ(Listed(settings, {}, {"MsgID", true}), "A5,A3,A2,A1");
  // The second quick box alone: the insurance kinds without X101, so A1 stays out.
  EXPECT_EQ(Listed(settings, {false, true}), "A3");
  // Hiding one kind replaces "all kinds" by a list, and with the partner switches off that list
  // has no 保險. A3 therefore goes along with A2.
  settings.ShowX301 = false;
  EXPECT_EQ(Listed(settings), "A1,A5");
  settings = {};
  settings.ShowMode = 3;
  settings.DescText = "100%"_b5;  // "%" matches itself only
  // Unescaped, the "%" would let A5's "1000受理" match too.
  EXPECT_EQ(Listed(settings), "A1");
  settings.ShowMode = 4;
  settings.SearchText = "A_";
  // Taken literally, "_" matches no id here; as a wildcard it would match A1 to A5.
  EXPECT_EQ(Listed(settings), "");
  settings.SearchText = "3";
  settings.MatchMode = 2;
  EXPECT_EQ(Listed(settings), "A3");
  // A missing table must give an unopened, empty listing with a warning, not an exception. Only
  // the warning's first line is compared.
  db->DeleteTable("X000Base");
  const SendLogListing missing = RefreshSendLog("", {}, {});
  EXPECT_FALSE(missing.Opened);
  EXPECT_EQ(missing.Count, 0);
  EXPECT_EQ(Big5ToUtf8(missing.Warning.substr(0, missing.Warning.find('\r'))), "無法開啟 X000Base !");
}

// Only replies to the asked message are returned: B1's reply of the same day stays out, and an
// unknown id gives an empty list.
TEST_P(SendLogBrowseTest, RepliesNewestFirst) {
  Log("A1", "X301", EncodeDate(2026, 12, 10));
  Reply("A1", "X302", EncodeDate(2026, 12, 10));
  Reply("A1", "X402", EncodeDate(2026, 12, 12));
  Reply("B1", "X302", EncodeDate(2026, 12, 12));
  const std::vector<ReplyHistoryRow> history = ReadReplyHistory("", "A1");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].XMode, "X402");
  EXPECT_TRUE(ReadReplyHistory("", "none").empty());
}

TEST_P(SendLogBrowseTest, DeletesMessagesFromEveryTableItHas) {
  EXPECT_EQ(MessageTables().size(), 43u);
  for (const char* id : {"A1", "A2", "A3"}) {
    // The digit of the id is the day, so A1 to A3 are sent on 1 to 3 December.
    Log(id, "X301", EncodeDate(2026, 12, id[1] - '0'));
    Reply(id, "X302", EncodeDate(2026, 12, 12));
  }
  // Two of the tables that hold a message's rows are missing here (and many more).
  EXPECT_EQ(DeleteMessage("", "A2"), 3);
  EXPECT_EQ(Remaining("X000Base"), "A1,A3");
  EXPECT_EQ(Remaining("X001Base"), "A1,A3");
  std::vector<std::string> walked;
  // The limit date is included: A1, sent on 1 December, goes and A3 stays. The callback gets the
  // id, a position counted from 1 and the total, and the result is the number of messages deleted.
  EXPECT_EQ(DeleteMessagesUpTo("", EncodeDate(2026, 12, 1),
                               [&](const std::string& msgId, int index, int count) {
                                 walked.push_back(msgId + ":" + std::to_string(index) + "/" +
                                                  std::to_string(count));
                                 return true;
                               }),
            1);
  EXPECT_EQ(walked, std::vector<std::string>{"A1:1/1"});
  EXPECT_EQ(Remaining("X000Base"), "A3");
  EXPECT_EQ(Remaining("X001Base"), "A3");
}

TEST_P(SendLogBrowseTest, DatedDeleteOfTheSingleWindowBrowserKeepsUnmarkedMessages) {
  Log("B1", "X101", EncodeDate(2026, 12, 1), "X");
  Log("B2", "N101", EncodeDate(2026, 12, 1), "Y");
  Log("B3", "X301", EncodeDate(2026, 12, 1));
  Log("B4", "X301", EncodeDate(2026, 12, 5), "Y");
  // B1 and B2 go because they are marked "X" and "Y". B3 is as old but has no mark, and B4 is
  // marked but later than the limit.
  EXPECT_EQ(DeleteMessagesUpTo("", EncodeDate(2026, 12, 2), {}, DatedDeleteScope::MarkedMessages), 2);
  EXPECT_EQ(Remaining("X000Base"), "B3,B4");
  // Without a scope the mark does not matter, so B3 goes now.
  EXPECT_EQ(DeleteMessagesUpTo("", EncodeDate(2026, 12, 2)), 1);
  EXPECT_EQ(Remaining("X000Base"), "B4");
}

INSTANTIATE_TEST_SUITE_P(Engines, SendLogBrowseTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// After deleting the current row the next one moves into its place. After deleting a selection the
// search goes upwards from the row above the current one, past rows that were deleted too, as in
// the last case where B is skipped for A.
TEST(MessageDeletionTest, RowLocatedAfterADelete) {
  const std::vector<std::string> listed = {"A", "B", "C"};
  EXPECT_EQ(MessageAfterDeletingCurrent(listed, 0), "B");
  EXPECT_EQ(MessageAfterDeletingCurrent(listed, 2), "B");  // the last row: the new last row
  EXPECT_EQ(MessageAfterDeletingCurrent({"A"}, 0), "");
  EXPECT_EQ(MessageAfterDeletingSelected(listed, 0, {"B"}), "");  // first row current: none to return to
  EXPECT_EQ(MessageAfterDeletingSelected(listed, 2, {"C"}), "B");
  EXPECT_EQ(MessageAfterDeletingSelected(listed, 2, {"B", "C"}), "A");
}

}  // namespace
}  // namespace vyr::test
