#include "edi/etrade/browser/ReplyItemMemos.h"

#include <gtest/gtest.h>

#include "common/messages/SingleWindowCodes.h"
#include "edi/etrade/browser/ReplyPanelLayouts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;
using Values = std::vector<std::pair<std::string, std::string>>;

class ReplyItemMemosTest : public MainDatabaseTest {
 protected:
  void Create(std::initializer_list<const char*> tables) {
    for (const char* table : tables) db->CreateTable(*TableCatalogue().Find(table));
  }
  void AddRow(const char* table, const Values& values) {
    Table rows(table);
    rows.Open();
    rows.Append();
    for (const auto& [field, value] : values) rows.FieldByName(field).SetAsString(value);
    rows.Post();
  }
  void ErrorName(const char* table, const char* type, const char* code, const std::string& name) {
    AddRow(table, {{"Type", type}, {"Code", code}, {"CName", name}});
  }
};

TEST(ErrorCodeLeadTest, PadsToSixCharacters) {
  EXPECT_EQ(ErrorCodeLead("A"), "[A]   ");
  EXPECT_EQ(ErrorCodeLead("AB"), "[AB]  ");
  EXPECT_EQ(ErrorCodeLead("ABC"), "[ABC] ");
  EXPECT_EQ(ErrorCodeLead("ABCDE"), "[ABCDE] ");
}

// The inspection replies list every error of the reply under each item's
// content, by the error type of their kind; a code without a name says
// "(空白)".
TEST_F(ReplyItemMemosTest, InspectionMemoListsAllErrorsByKindType) {
  Create({"DX3021st", "DX3022nd", "DX3023rd", "VYR118"});
  ErrorName("VYR118", "NX301", "E1", "缺件"_b5);
  ErrorName("VYR118", "NX3DN", "E1", "駁回原因"_b5);
  AddRow("DX3021st", {{"MsgID", "S"}, {"SNo", "1"}});
  AddRow("DX3022nd", {{"MsgID", "S"}, {"SNo", "1"}, {"ItemNo", "1"}, {"Content1", "ab"}, {"Content2", "c"}});
  AddRow("DX3022nd", {{"MsgID", "S"}, {"SNo", "1"}, {"ItemNo", "2"}});
  for (const char* code : {"E1", "E2"})
    AddRow("DX3023rd", {{"MsgID", "S"}, {"SNo", "1"}, {"ErrorCode", code}});

  const ReplyDetailView inspection = ReadReplyDetail("", "N302", "S", "1");
  ASSERT_TRUE(inspection.HasMain) << inspection.Error;
  const std::vector<std::string> expected = {"abc", "[E1]  " + "缺件"_b5, "[E2]  " + "(空白)"_b5};
  EXPECT_EQ(ItemErrorMemo("", inspection, inspection.Lines[0].Rows[0]), expected);
  EXPECT_EQ(ItemErrorMemo("", inspection, inspection.Lines[0].Rows[1]).size(), 3u);
  const ReplyDetailView rejected = ReadReplyDetail("", "D302", "S", "1");
  EXPECT_EQ(ItemErrorMemo("", rejected, rejected.Lines[0].Rows[0]).at(1), "[E1]  " + "駁回原因"_b5);
}

// The quarantine reply's memo lists the current item's errors only, named
// from its own table first; the error's content follows when it says more
// than the name ("NIL" and a repeated name do not; an empty one leaves an
// empty second line).
TEST_F(ReplyItemMemosTest, QuarantineMemoFollowsItemWithContent) {
  Create({"DX4021st", "DX4022nd", "DX4023rd", "VYR118", "VYR120N", "VYR48", "VYR47"});
  ErrorName("VYR120N", "NX402", "Q1", "疫病"_b5);
  ErrorName("VYR118", "NX401", "Q1", "not this");
  ErrorName("VYR118", "NX401", "Q2", "文件"_b5);
  ErrorName("VYR118", "NX401", "Q4", "證明"_b5);
  AddRow("VYR47", {{"Code", "C9"}, {"CName", "機關"_b5}});
  AddRow("DX4021st", {{"MsgID", "Q"}, {"SNo", "1"}, {"ContactID", "C9"}});
  for (const char* item : {"1", "2"}) AddRow("DX4022nd", {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", item}});
  AddRow("DX4023rd",
         {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", "1"}, {"ErrorCode", "Q1"}, {"Content1", "NIL"}});
  AddRow("DX4023rd",
         {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", "1"}, {"ErrorCode", "Q2"}, {"Content1", "see"}});
  AddRow("DX4023rd", {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", "1"}, {"ErrorCode", "Q3"}});
  AddRow("DX4023rd", {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", "1"}, {"ErrorCode", "Q4"}});
  AddRow("DX4023rd",
         {{"MsgID", "Q"}, {"SNo", "1"}, {"ItemNo", "2"}, {"ErrorCode", "Q2"}, {"Content1", "文件"_b5}});

  const ReplyDetailView view = ReadReplyDetail("", "N402", "Q", "1");
  ASSERT_TRUE(view.HasMain) << view.Error;
  // VYR48 has no row: the agency's name is taken.
  EXPECT_EQ(RecordText(view.Main, kAuthorityName), "機關"_b5);
  const std::vector<std::string> first = {"[Q1]  " + "疫病"_b5,   "[Q2]  " + "文件"_b5, "      see",
                                          "[Q3]  " + "(空白)"_b5, "[Q4]  " + "證明"_b5, "      "};
  EXPECT_EQ(ItemErrorMemo("", view, view.Lines[0].Rows[0]), first);
  EXPECT_EQ(ItemErrorMemo("", view, view.Lines[0].Rows[1]), std::vector<std::string>{"[Q2]  " + "文件"_b5});
  EXPECT_TRUE(ItemErrorMemo("", view, {}).empty());
  ASSERT_NE(FindReplyPanelLayout("N402"), nullptr);
  EXPECT_TRUE(FindReplyPanelLayout("N402")->ItemMemo);
}

// The agency notice: statuses named by the agency's kind of reply, counted
// over every reply of the message, the item statuses by item and document
// item; the fee notice's state word and the fixed name of "IF".
TEST_F(ReplyItemMemosTest, NoticeStatusesAndFeeNotice) {
  Create({"DX9011st", "DX9012nd", "DX9013rd", "DX9014th", "DX9021st", "VYR112", "VYR111"});
  const std::string kind = DocCodeToReplyKind("IF", "");
  ErrorName("VYR112", kind.c_str(), "01", "受理"_b5);
  AddRow("DX9011st", {{"MsgID", "N"}, {"SNo", "2"}, {"AgencyID", "IF"}, {"AppCode", "IF"}});
  AddRow("DX9012nd", {{"MsgID", "N"}, {"SNo", "1"}, {"NameCode", "01"}});
  AddRow("DX9012nd", {{"MsgID", "N"}, {"SNo", "2"}, {"NameCode", "01"}});
  AddRow("DX9013rd", {{"MsgID", "N"}, {"SNo", "2"}, {"ItemNo", "1"}, {"DOCItemNo", "1"}});
  AddRow("DX9014th", {{"MsgID", "N"}, {"SNo", "2"}, {"ItemNo", "1"}, {"DOCItemNo", "1"}, {"NameCode", "01"}});
  AddRow("DX9014th", {{"MsgID", "N"}, {"SNo", "2"}, {"ItemNo", "1"}, {"DOCItemNo", "2"}, {"NameCode", "09"}});

  const ReplyDetailView notice = ReadReplyDetail("", "N901", "N", "2");
  ASSERT_TRUE(notice.HasMain) << notice.Error;
  EXPECT_EQ(RecordText(notice.Main, "NX901_1Desc"), "衛生福利部食品藥物管理署"_b5);
  EXPECT_EQ(RecordText(notice.Main, kStatusCount), "(共 2 條)"_b5);
  EXPECT_EQ(RecordText(notice.Lines.at(0).Rows.at(0), kStatusWord), "受理"_b5);
  EXPECT_EQ(ItemStatusMemo(notice, notice.Lines.at(1).Rows.at(0)),
            std::vector<std::string>{"[01] " + "受理"_b5});
  EXPECT_EQ(RecordText(ReadReplyDetail("", "N901", "none", "1").Main, kStatusCount), "");

  for (const auto& [code, word] : {std::pair{"B", "受理"_b5}, std::pair{"Z", std::string()}}) {
    AddRow("DX9021st", {{"MsgID", code}, {"SNo", "1"}, {"CurrentCode", code}});
    EXPECT_EQ(RecordText(ReadReplyDetail("", "N902", code, "1").Main, kCurrentWord), word) << code;
  }
}

}  // namespace
}  // namespace vyr::test
