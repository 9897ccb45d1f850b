#include "edi/etrade/browser/ReplyDetailViews.h"

#include <gtest/gtest.h>

#include "edi/etrade/browser/ReplyPanelLayouts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class ReplyDetailViewsTest : public MainDatabaseTest {
 protected:
  void Create(std::initializer_list<const char*> tables) {
    for (const char* table : tables) db->CreateTable(*TableCatalogue().Find(table));
  }

  void CodeTable(const char* name, const char* textColumn,
                 std::vector<std::pair<std::string, std::string>> rows) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 10).Field(textColumn, FieldKind::String, 60);
    db->CreateTable(def);
    for (const auto& [code, text] : rows) AddRow(name, {{"Code", code}, {textColumn, text}});
  }

  void AddRow(const char* table, std::vector<std::pair<std::string, std::string>> values) {
    Table rows(table);
    rows.Open();
    rows.Append();
    for (const auto& [field, value] : values) rows.FieldByName(field).SetAsString(value);
    rows.Post();
  }
};

// The quarantine reply's results belong to an item, while its errors are
// listed whole whichever item is current; codes carry their texts and a code
// without a row shows an empty text.
TEST_F(ReplyDetailViewsTest, QuarantineResultsFollowTheItemAndErrorsListWhole) {
  Create({"X402Base", "X402_2nd", "X402_3rd", "X402_4th"});
  CodeTable("X402_5", "Description", {{"E1", "病蟲害"_b5}});
  CodeTable("X402_4", "Description", {{"N", "不合格"_b5}});
  AddRow("X402Base", {{"MsgID", "M1"}, {"SNo", "1"}, {"Result", "N"}});
  AddRow("X402Base", {{"MsgID", "M1"}, {"SNo", "2"}, {"Result", "Y"}});
  for (const char* item : {"1", "2"}) AddRow("X402_2nd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", item}});
  AddRow("X402_3rd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", "2"}, {"ErrorCode", "E9"}});
  AddRow("X402_3rd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", "1"}, {"ErrorCode", "E1"}});
  AddRow("X402_3rd", {{"MsgID", "M1"}, {"SNo", "1"}, {"ItemNo", "1"}, {"ErrorCode", "E5"}});
  AddRow("X402_4th", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", "2"}, {"Description", "fumigate"}});

  const ReplyDetailView view = ReadReplyDetail("", "X402", "M1", "2");
  ASSERT_TRUE(view.HasMain) << view.Error;
  EXPECT_EQ(RecordText(view.Main, "Result"), "Y");
  EXPECT_EQ(RecordText(view.Main, "X402_4Desc"), "");
  ASSERT_EQ(view.Lines.size(), 3u);
  ASSERT_EQ(view.Lines[0].Rows.size(), 2u);
  const ReplyRecord& first = view.Lines[0].Rows[0];
  const ReplyRecord& second = view.Lines[0].Rows[1];
  for (const ReplyRecord* item : {&first, &second}) {
    const auto errors = FollowingRows(view, 1, *item);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(RecordText(errors[0], "X402_5Desc"), "病蟲害"_b5);
    EXPECT_EQ(RecordText(errors[1], "ErrorCode"), "E9");
    EXPECT_EQ(RecordText(errors[1], "X402_5Desc"), "");
  }
  EXPECT_TRUE(FollowingRows(view, 2, first).empty());
  ASSERT_EQ(FollowingRows(view, 2, second).size(), 1u);
}

// The texts no code table holds, by kind: the cross-check's words and item
// note, the format error's name in any letter case, the second notice
// format's authority by VYR47's CName.
TEST_F(ReplyDetailViewsTest, DerivedTextsByKind) {
  Create({"X802Base", "X802_3rd", "X802_4th", "X903Base", "X903_2nd", "VYR47"});
  AddRow("X802Base", {{"MsgID", "C"}, {"SNo", "1"}, {"MessageFunction", "5"}});
  AddRow("X802_3rd", {{"MsgID", "C"}, {"SNo", "1"}, {"ItemNo", "1"}, {"CertificateID", "Y"}});
  AddRow("X903Base", {{"MsgID", "F"}, {"SNo", "1"}});
  AddRow("X903_2nd", {{"MsgID", "F"}, {"SNo", "1"}, {"ErrorType", "schema error"}});
  AddRow("VYR47", {{"Code", "AB"}, {"CName", "經濟部"_b5}});
  TableDef noticeHead = *TableCatalogue().Find("X901A1st");
  noticeHead.Field("Authority", FieldKind::String, 20);
  db->CreateTable(noticeHead);
  AddRow("X901A1st", {{"MsgID", "N"}, {"SNo", "1"}, {"Authority", "AB"}});

  const ReplyDetailView cross = ReadReplyDetail("", "X802", "C", "1");
  ASSERT_TRUE(cross.HasMain) << cross.Error;
  EXPECT_EQ(RecordText(cross.Main, kFunctionWord), "更正"_b5);
  EXPECT_EQ(RecordText(cross.Main, kTransportWord), "不明"_b5);
  EXPECT_EQ(cross.Main.count(kPlatformName), 0u);  // no platform column in this send log
  EXPECT_EQ(RecordText(cross.Lines[0].Rows.at(0), kItemNote), "已臨時通關/得先行放行"_b5);

  const ReplyDetailView format = ReadReplyDetail("", "X903", "F", "1");
  EXPECT_EQ(RecordText(format.Lines.at(0).Rows.at(0), kErrorName), "訊息驗證錯誤"_b5);
  ASSERT_NE(FindReplyPanelLayout("X903"), nullptr);
  EXPECT_TRUE(FindReplyPanelLayout("X903")->SupportButton);

  const ReplyDetailView second = ReadReplyDetail("", "901A", "N", "1");
  ASSERT_TRUE(second.HasMain) << second.Error;
  EXPECT_EQ(RecordText(second.Main, kAuthorityName), "經濟部"_b5);
}

// A reply table the database lacks is named and nothing else is read; a kind
// without a panel reads nothing; VSO2 has a panel of captions only.
TEST_F(ReplyDetailViewsTest, MissingTablesAndKindsWithoutPanels) {
  const ReplyDetailView missing = ReadReplyDetail("", "X302", "M", "1");
  EXPECT_FALSE(missing.HasMain);
  EXPECT_NE(missing.Error.find("X302Base"), std::string::npos) << missing.Error;
  const ReplyDetailView none = ReadReplyDetail("", "X999", "M", "1");
  EXPECT_TRUE(none.Kind.empty());
  EXPECT_FALSE(HasReplyDetail("X999"));
  EXPECT_TRUE(HasReplyDetail("VSO2"));
  EXPECT_EQ(ReadReplyDetail("", "VSO2", "M", "1").Kind, "VSO2");
  for (const char* kind : {"X102", "X202", "X302", "X402", "X502", "X602", "X802", "X901", "901A", "X902",
                           "902A", "X903", "XS01", "XS02", "VSO2"})
    EXPECT_NE(FindReplyPanelLayout(kind), nullptr) << kind;
}

// The single window's inspection and format-error replies: the content of
// two columns read as one, the result and error words, the panel under its
// own name.
TEST_F(ReplyDetailViewsTest, SingleWindowReplies) {
  Create({"DX3021st", "DX3022nd", "DX3023rd", "DX9031st", "DX9032nd", "VYR111"});
  AddRow("VYR111", {{"Type", "NX401"}, {"Code", "B"}, {"CName", "other"}});
  AddRow("VYR111", {{"Type", "NX3DN"}, {"Code", "B"}, {"CName", "輸入查驗"_b5}});
  AddRow("DX3021st", {{"MsgID", "S"}, {"SNo", "1"}, {"NameCode", "3"}, {"AppCode", "B"}});
  AddRow("DX3022nd", {{"MsgID", "S"}, {"SNo", "1"}, {"ItemNo", "1"}, {"Content1", "ab"}, {"Content2", "cd"}});
  AddRow("DX9031st", {{"MsgID", "F"}, {"SNo", "1"}});
  AddRow("DX9032nd", {{"MsgID", "F"}, {"SNo", "1"}, {"ErrorCode", "zz9"}});
  const ReplyDetailView rejected = ReadReplyDetail("", "D302", "S", "1");
  ASSERT_TRUE(rejected.HasMain) << rejected.Error;
  EXPECT_EQ(RecordText(rejected.Main, kResultWord), "駁回"_b5);
  // The inspection notice of a declaration names its application, and its
  // notice number stands with the agent.
  EXPECT_EQ(RecordText(rejected.Main, "NX302DN_1Desc"), "輸入查驗"_b5);
  bool noticeLine = false;
  for (const ReplyPanelLine& line : FindReplyPanelLayout("D302")->Lines)
    if (line.Caption == "通知書號碼"_b5)
      noticeLine = line.Fields == std::vector<std::string>{"NoticeNo", "AgentID", "AgentType"};
  EXPECT_TRUE(noticeLine);
  EXPECT_EQ(RecordText(rejected.Lines.at(0).Rows.at(0), kContent), "abcd");
  EXPECT_EQ(RecordText(ReadReplyDetail("", "A302", "S", "1").Main, kResultWord), "不合格/不同意"_b5);
  const ReplyDetailView format = ReadReplyDetail("", "N903", "F", "1");
  EXPECT_EQ(RecordText(format.Lines.at(0).Rows.at(0), kErrorName), "ZZ9");
  ASSERT_NE(FindReplyPanelLayout("A302"), nullptr);
  EXPECT_EQ(FindReplyPanelLayout("A302")->Panel, "NX302AX");
  EXPECT_EQ(FindReplyPanelLayout("X102")->Panel, "X102");
}

// Reference tables name a code by its type: a row of another type is not
// taken; a table the database lacks leaves the name empty.
TEST_F(ReplyDetailViewsTest, SingleWindowCertificateNamesByType) {
  Create({"DX1021st", "VYR111"});
  AddRow("VYR111", {{"Type", "NX201"}, {"Code", "A1"}, {"CName", "other"}});
  AddRow("VYR111", {{"Type", "NX101"}, {"Code", "A1"}, {"CName", "產證"_b5}});
  AddRow("DX1021st",
         {{"MsgID", "C"}, {"SNo", "1"}, {"AppCode", "A1"}, {"ValidateCode", "V9"}, {"NameCode", "N"}});
  const ReplyDetailView view = ReadReplyDetail("", "N102", "C", "1");
  ASSERT_TRUE(view.HasMain) << view.Error;
  EXPECT_EQ(RecordText(view.Main, "NX102_1Desc"), "產證"_b5);
  EXPECT_EQ(RecordText(view.Main, "NX102_2Desc"), "");
  EXPECT_EQ(RecordText(view.Main, kResultWord), "不合格(含已失效)"_b5);

  // The medical-device notice names its application beside the code.
  Create({"DX6021st"});
  AddRow("VYR111", {{"Type", "NX603"}, {"Code", "A1"}, {"CName", "醫療器材"_b5}});
  AddRow("DX6021st", {{"MsgID", "D"}, {"SNo", "1"}, {"AppCode", "A1"}});
  const ReplyDetailView device = ReadReplyDetail("", "N602", "D", "1");
  ASSERT_TRUE(device.HasMain) << device.Error;
  EXPECT_EQ(RecordText(device.Main, "NX602_1Desc"), "醫療器材"_b5);
  bool nameBeside = false;
  for (const ReplyPanelLine& line : FindReplyPanelLayout("N602")->Lines)
    if (line.Caption == "申請業務別"_b5)
      nameBeside = line.Fields == std::vector<std::string>{"AppCode", "NX602_1Desc"};
  EXPECT_TRUE(nameBeside);
}

// A processing notice's names: the trade-facilitation window names the
// authority and the application type by the notice tables; the
// single-window window shows the authority as its code and names the
// application type by the certificate kinds, only for an accepted
// certificate application.
TEST_F(ReplyDetailViewsTest, NoticeNamesByWindow) {
  Create({"X901Base"});
  CodeTable("X101_2", "Description", {{"A1", "一般產證"_b5}});
  CodeTable("X901_4", "Description", {{"A1", "notice type"}});
  CodeTable("X901_3", "Description", {{"AU", "authority"}});
  AddRow("X901Base", {{"MsgID", "P"},
                      {"SNo", "1"},
                      {"ApplicationType", "A1"},
                      {"Authority", "AU"},
                      {"Description", "受理產證訊息申請"_b5}});
  AddRow(
      "X901Base",
      {{"MsgID", "Q"}, {"SNo", "1"}, {"ApplicationType", "A1"}, {"Authority", "AU"}, {"Description", "x"}});
  const struct {
    const char* MsgID;
    bool SingleWindow;
    const char* Authority;
    std::string Type;
  } cases[] = {
      {"P", false, "authority", "notice type"},
      {"Q", false, "authority", "notice type"},
      {"P", true, "", "一般產證"_b5},
      {"Q", true, "", ""},
  };
  for (const auto& c : cases) {
    const ReplyDetailView view = ReadReplyDetail("", "X901", c.MsgID, "1", c.SingleWindow);
    ASSERT_TRUE(view.HasMain) << view.Error;
    EXPECT_EQ(RecordText(view.Main, kAuthorityName), c.Authority) << c.MsgID << c.SingleWindow;
    EXPECT_EQ(RecordText(view.Main, kApplicationTypeName), c.Type) << c.MsgID << c.SingleWindow;
  }
}

TEST(PolicyReplyFilesTest, EmptyNamesGiveNoFile) {
  const PolicyReplyFiles files = PolicyReplyFilesOf("/r", "a.xml", "", "b.pdf");
  EXPECT_EQ(files.Xml, "/r/a.xml");
  EXPECT_EQ(files.Pdf1, "");
  EXPECT_EQ(files.Pdf2, "/r/b.pdf");
}

}  // namespace
}  // namespace vyr::test
