/*
 * Fills a send log table with a few rows and checks which of them the reply list shows under
 * different settings, partner switches and quick boxes; a second test checks how stored codes
 * become display words. Sent writes the rows, then Listed builds the conditions, runs the query
 * and joins the message IDs into one string, so a case checks both the selection and its order.
 * The word tests need no table.
 */
#include "edi/singlewindow/replies/SingleWindowReplyList.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class SingleWindowReplyListTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("X000Base"));
  }

  void Sent(const std::string& msgId, const std::string& kind, const char* isXmlEdi, TDateTime sendDate) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("XMode").SetAsString(kind);
    log.FieldByName("IsXMLEDI").SetAsString(isXmlEdi);
    log.FieldByName("SendDate").SetAsDateTime(sendDate);
    log.Post();
  }

  std::string Listed(const ReplyListSettings& settings, const PartnerSwitches& partners,
                     QuickKindBoxes quick) {
    const SqlConditionList conditions =
        SingleWindowSendLogConditions(settings, partners, quick, EncodeDate(2026, 12, 13));
    const SendLogListing listing = RefreshSendLog("", conditions, {"MsgID", false});
    // A non-fatal check, so the IDs are still joined and a failing case shows both the warning and
    // the rows it got.
    EXPECT_TRUE(listing.Warning.empty()) << listing.Warning;
    EXPECT_EQ(listing.Count, static_cast<int>(listing.Rows.size()));
    std::string ids;
    for (const SendLogRow& row : listing.Rows) ids += (ids.empty() ? "" : " ") + row.MsgID;
    return ids;
  }
};

// The rows each setting lists from one send log, every value bound: the
// single window's own route only, the kind boxes (all ticked or a partner
// box of a format not in use: no kind line), the quick boxes over the
// settings, the recent days, and a search text whose "%" matches itself.
TEST_F(SingleWindowReplyListTest, RowsBySettingsAndBoxes) {
  const TDateTime day = EncodeDate(2026, 12, 10);
  // The third value varies on purpose: rows with Y, X or an empty value can be listed, while N in
  // A7 keeps that row out of every case.
  Sent("A1", "N101", "Y", day);
  Sent("A2", "X101", "", day);
  Sent("A3", "N3AX", "X", day);
  // These two dates straddle the edge of the recent days: 14 days before 13 December is 29
  // November, so A4 of the 30th is listed and A5 of the 29th is not.
  Sent("A4", "N301", "Y", EncodeDate(2026, 11, 30));
  Sent("A5", "Mirtan", "Y", EncodeDate(2026, 11, 29));
  Sent("A6", "Sovett", "Y", day);
  Sent("A7", "N401", "N", day);  // another route: never listed
  Sent("B%1", "保單"_b5, "Y", day);

  ReplyListSettings all;
  all.ShowMode = 0;
  const PartnerSwitches none;
  PartnerSwitches allPartners{true, true, true, true};
  ReplyListSettings noAX = all;
  noAX.ShowX301AX = false;
  ReplyListSettings mirtanOff = all;
  mirtanOff.ShowMirtan = false;
  ReplyListSettings recent;  // mode 1, 14 days
  // As an unescaped wildcard the "%" would match every row, so a result of B%1 alone shows that it
  // is taken literally.
  ReplyListSettings literal = all;
  literal.ShowMode = 4;
  literal.MatchMode = 2;
  literal.SearchText = "%";
  ReplyListSettings emptySearch = literal;
  emptySearch.SearchText.clear();
  const struct {
    const char* Name;
    // The cases hold references, so the settings above must outlive the loop and keep their values
    // until it has run.
    const ReplyListSettings& Settings;
    const PartnerSwitches& Partners;
    // The first box keeps N101 and X101, the second Mirtan and 保單 but not Sovett; with both off
    // nothing is narrowed.
    QuickKindBoxes Quick;
    const char* Expected;
  } cases[] = {
      {"every kind", all, none, {}, "A1 A2 A3 A4 A5 A6 B%1"},
      {"no AX box", noAX, allPartners, {}, "A1 A2 A4 A5 A6 B%1"},
      {"partner box of a format not in use", mirtanOff, none, {}, "A1 A2 A3 A4 A5 A6 B%1"},
      {"partner box of a format in use", mirtanOff, allPartners, {}, "A1 A2 A3 A4 A6 B%1"},
      {"certificates", all, none, {true, false}, "A1 A2"},
      {"insurance", all, none, {false, true}, "A5 B%1"},
      {"recent days", recent, none, {}, "A1 A2 A3 A4 A6 B%1"},
      {"literal percent", literal, none, {}, "B%1"},
      {"empty search text", emptySearch, none, {}, "A1 A2 A3 A4 A5 A6 B%1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Listed(c.Settings, c.Partners, c.Quick), c.Expected) << c.Name;
}

TEST(SingleWindowReplyWordsTest, CodedColumns) {
  auto row = [](const char* kind, const char* result, const std::string& description) {
    SendLogRow r;
    r.XMode = kind;
    r.Result = result;
    r.Description = description;
    return r;
  };
  // The same N reads differently by kind and description: X101 gives 受理 when the description says
  // 已受理中 and 不合格 when it is empty, while N101 gives no text.
  EXPECT_EQ(SingleWindowResultText(row("X101", "N", "已受理中"_b5)), "受理"_b5);
  EXPECT_EQ(SingleWindowResultText(row("X101", "N", "")), "不合格"_b5);
  EXPECT_EQ(SingleWindowResultText(row("N101", "N", "")), "");
  EXPECT_EQ(SingleWindowResultText(row("N301", "Y", "")), "核准"_b5);
  EXPECT_EQ(SingleWindowResultText(row("X201", "0", "")), "");
  // The kind decides what a code means: 02 becomes 新申請 for X101 but is shown unchanged for N101.
  const struct {
    const char* Kind;
    const char* Stored;
    const char* Shown;
  } changes[] = {{"N301", "A9", "新增"},   {"N101", "02", "02"},  {"N101", "18", "換發"},
                 {"X101", "02", "新申請"}, {"保險", "1", "申請"}, {"N201", "1", "刪除"}};
  for (const auto& c : changes)
    EXPECT_EQ(SingleWindowSendStrText(Utf8ToBig5(c.Kind), c.Stored), Utf8ToBig5(c.Shown))
        << c.Kind << c.Stored;
  EXPECT_EQ(SingleWindowPlatformText("4"), "保單"_b5);
  EXPECT_EQ(SingleWindowPlatformText("3"), "");
  EXPECT_TRUE(SingleWindowReadWanted("", "2", "E", {}));
  EXPECT_FALSE(SingleWindowReadWanted(" ", "2", "I", {}));
  EXPECT_TRUE(SingleWindowReadWanted("", "", "I", {false, false, true, false}));
}

}  // namespace
}  // namespace vyr::test
