/*
 * Checks the memo lines made from a notice reply. The first tests hand sections, items, a
 * separator and a wording function straight to the builders. The last one fills reply tables and
 * lets the reader gather the same material by message and serial number. Expected lines are
 * written in UTF-8, so the Big5 results pass through one converter before they are compared.
 */
#include "edi/etrade/browser/NoticeReplyMemo.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

std::vector<std::string> Utf8Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> utf8;
  for (const auto& line : lines) utf8.push_back(Big5ToUtf8(line));
  return utf8;
}

TEST(NoticeReplyMemoTest, X901MemoSections) {
  const auto text = [](const std::string& code) { return "text of " + code; };
  EXPECT_TRUE(BuildX901Memo({}, {}, "---", text).empty());
  const std::vector<X901MemoItem> items = {{1, "ok", {}}, {12, "bad", {"E1", "E2"}}};
  // The item number is right-aligned in four columns, so 1 gets three spaces before it and 12 gets
  // two. Each error code becomes a line of its own under its item, with the wording first and the
  // code in brackets.
  const std::vector<std::string> itemLines = {"<< 表身項次回應狀況、錯誤代碼及說明 >>", "項次   1 說明：ok",
                                              "項次  12 說明：bad", "         原因：text of E1 (E1)",
                                              "         原因：text of E2 (E2)"};
  // Items alone: no separator before their section.
  EXPECT_EQ(Utf8Lines(BuildX901Memo({}, items, "---", text)), itemLines);
  // With both sections present, the separator stands once between them.
  std::vector<std::string> both = {"A1    text of A1", "---"};
  both.insert(both.end(), itemLines.begin(), itemLines.end());
  EXPECT_EQ(Utf8Lines(BuildX901Memo({"A1"}, items, "---", text)), both);
  // The argument is not the number of dashes: 86 gives ten.
  EXPECT_EQ(MemoSeparator(86), std::string(10, '-'));
}

TEST(NoticeReplyMemoTest, NewerNoticeMemoTagsAndItems) {
  const NoticeTagReport tag{"T1", "see note", {{"01", "accepted"}}};
  // A zero number leaves out its line: {0, 3} prints only 報單項次：3 and {2, 0} only 項次：2 with its
  // trailing space. T2 has no note and no states, so its tag line stands alone.
  const std::vector<NoticeItemReport> items = {{0, 3, {{"T2", "", {}}}}, {2, 0, {}}};
  EXPECT_EQ(Utf8Lines(Build901AMemo({tag}, items, "--")),
            (std::vector<std::string>{
                "資料項目標籤：T1", "    回應狀況：(01) accepted", "    其他回應說明：see note", "--",
                "<< 表身項次回應狀況、錯誤代碼及說明 >>", "報單項次：3", "資料項目標籤：T2", "項次：2 "}));
}

class NoticeMemoReadTest : public MainDatabaseTest {
 protected:
  void AddRow(const char* table, std::vector<std::pair<const char*, std::string>> values) {
    Table rows(table);
    rows.Open();
    rows.Append();
    rows.FieldByName("MsgID").SetAsString("M1");
    rows.FieldByName("SNo").SetAsString("1");
    for (const auto& [field, value] : values) rows.FieldByName(field).SetAsString(value);
    rows.Post();
  }
};

// The memo is read from the reply tables of one reply only; item errors keep
// to their item.
TEST_F(NoticeMemoReadTest, ReadsOneReplysRows) {
  for (const char* table : {"X901Base", "X901_2nd", "X901_3rd", "X901_4th", "X901_5th"})
    db->CreateTable(*TableCatalogue().Find(table));
  // OMode picks the wording below: E9 has a row for X101 and one for X201, and the memo must show
  // "wrong weight".
  AddRow("X901Base", {{"OMode", "X101"}, {"AppNo", "AA"}});
  AddRow("X901_3rd", {{"ItemNo", "1"}, {"Description", "first"}});
  AddRow("X901_3rd", {{"ItemNo", "2"}, {"Description", "second"}});
  AddRow("X901_4th", {{"ItemNo", "2"}, {"ErrorCode", "E9"}});
  // Stored as BB then AB but expected as AB, BB, so the numbers come back sorted; AA of the base
  // row is not among them.
  AddRow("X901_5th", {{"AppNo", "BB"}});
  AddRow("X901_5th", {{"AppNo", "AB"}});
  // This row shares serial number 1 with the reply under test, so only its MsgID keeps OTHER out
  // of the memo.
  Table other("X901_2nd");
  other.Open();
  other.Append();
  other.FieldByName("MsgID").SetAsString("M2");
  other.FieldByName("SNo").SetAsString("1");
  other.FieldByName("ErrorCode").SetAsString("OTHER");
  other.Post();
  // The reasons are worded from the catalogued code list, by the kind replied to.
  db->CreateTable(*TableCatalogue().Find("X901_5"));
  Table reasons("X901_5");
  reasons.Open();
  for (const auto& [kind, text] : {std::pair{"X101", "wrong weight"}, std::pair{"X201", "other kind"}}) {
    reasons.Append();
    reasons.FieldByName("Code").SetAsString("E9");
    reasons.FieldByName("XMode").SetAsString(kind);
    reasons.FieldByName("Description").SetAsString(text);
    reasons.Post();
  }
  EXPECT_EQ(Utf8Lines(ReadNoticeReplyMemo("X901", "M1", "1", "--")),
            (std::vector<std::string>{"<< 表身項次回應狀況、錯誤代碼及說明 >>", "項次   1 說明：first",
                                      "項次   2 說明：second", "         原因：wrong weight (E9)"}));
  EXPECT_EQ(ReadNoticeAppNumbers("X901", "M1", "1"), (std::vector<std::string>{"AB", "BB"}));
}

}  // namespace
}  // namespace vyr::test
