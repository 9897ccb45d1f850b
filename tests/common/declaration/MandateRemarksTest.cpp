/*
 * Checks ComposeMandateRemarks, which rebuilds the remarks text of a declaration with its number
 * lines, and FillOperatorComboBox, which lists operators by the rights held in Global. The fixture
 * keeps an Entry table open, with role EY83 on field 10100 for the broker's box and EY90 on field
 * 10200 for the stored remarks. A test writes these fields, calls Compose and compares the outcome
 * as UTF-8, while the remarks field holds Big5.
 */
#include "common/declaration/MandateRemarks.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/registry/Customers.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class MandateRemarksTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkMainPath = Folder();
    *Global.Roles.NumberRole("EY83") = 10100;
    *Global.Roles.NumberRole("EY90") = 10200;
    test::CreateEntry(Folder());
    entry.SetTableName("Entry");
    entry.SetDatabaseName(Folder());
    entry.Open();
    // Entries of box ABC match this value in the tests below, so the trailing 12 plays no part in
    // the comparison.
    WriteEntryField(entry, 10100, "ABC12");
  }
  void TearDown() override {
    entry.Close();
    MainDatabaseTest::TearDown();
  }
  // Start and end of 0 mean that no period was given. The EXPECT_TRUE makes each call also check
  // that composing succeeded.
  std::string Compose(bool mandate, const std::string& number, const std::string& list, TDateTime start = 0,
                      TDateTime end = 0) {
    std::string text;
    EXPECT_TRUE(ComposeMandateRemarks(entry, mandate, number, start, end, list, text));
    return Big5ToUtf8(text);
  }
  void Remarks(const std::string& utf8) { WriteEntryField(entry, 10200, Utf8ToBig5(utf8)); }

  Table entry;
};

TEST_F(MandateRemarksTest, CondensedNumberLineIsPutInReplacedOrRemoved) {
  Remarks("A\r\n濃縮申報書編號：X1\r\nB\r\n濃縮申報書編號：X2");
  // An empty number removes both number lines. The result goes only to the text, so the next call
  // still finds X1 and X2 in the stored remarks.
  EXPECT_EQ(Compose(false, "", ""), "A\r\nB");
  // Only the first number line is replaced; the later X2 line stays.
  EXPECT_EQ(Compose(false, "N9", ""), "A\r\n濃縮申報書編號：N9\r\nB\r\n濃縮申報書編號：X2");
  Remarks("A\r\nB");
  // With no number line to replace, the new one goes in after the first line.
  EXPECT_EQ(Compose(false, "N9", ""), "A\r\n濃縮申報書編號：N9\r\nB");
  Remarks("");
  EXPECT_EQ(Compose(false, "N9", ""), "濃縮申報書編號：N9");
}

TEST_F(MandateRemarksTest, MandateLinesFromNumberOrBoxList) {
  Remarks("長期委任書編號：OLD\r\nKEEP\r\n委任起訖日期：114.01.01~114.12.31");
  // Years are written in the ROC count: 2026 - 1911 = 115. The old period line goes away, since
  // the period now stands behind the number.
  EXPECT_EQ(Compose(true, "AB123", "", EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31)),
            "長期委任書編號：AB123 115年1月1日至115年12月31日\r\nKEEP");
  EXPECT_EQ(Compose(true, "AB123", ""), "長期委任書編號：AB123\r\nKEEP");
  // "v": the first entry of the broker's box, dotted period of this year.
  EXPECT_EQ(Compose(true, "v", "DEF9.[ABC]M001.ABCM002"), "長期委任書編號：M001 115.01.01~115.12.31\r\nKEEP");
  // A year count in the entry lengthens the period; "V" writes it in words.
  EXPECT_EQ(Compose(true, "V", "ABCM002,3"), "長期委任書編號：ABCM002 115年1月1日至117年12月31日\r\nKEEP");
  // An empty number takes the entry without a period; "D" entries carry the box at 4 to 6.
  EXPECT_EQ(Compose(true, "", "DXXABCM7"), "長期委任書編號：DXXABCM7\r\nKEEP");
  // No entry of the box: only the period.
  EXPECT_EQ(Compose(true, "v", "DEF9"), "委任起訖日期：115.01.01~115.12.31\r\nKEEP");
  // This switch leaves even the outdated mandate lines as they are.
  Global.DonotAppoint = true;
  EXPECT_EQ(Compose(true, "AB123", ""), "長期委任書編號：OLD\r\nKEEP\r\n委任起訖日期：114.01.01~114.12.31");
}

TEST_F(MandateRemarksTest, EveryEntryOfTheBoxWithStarTwoV) {
  Remarks("X");
  // The first match goes before the remarks and the further one behind them. DEF2 is passed over,
  // and the count 2 of ABCM3 gives 115 to 116.
  EXPECT_EQ(Compose(true, "", "[ABC]M1.DEF2.ABCM3,2*2v"),
            "長期委任書編號：M1 115.01.01~115.12.31\r\nX\r\n長期委任書編號：ABCM3 115.01.01~116.12.31");
}

TEST_F(MandateRemarksTest, NumberingRuleTakesTheFirmsNumberAndBoxFallsBackToTheFirm) {
  test::CreateCB2F0(Folder());
  Table cb2f0("CB2F0", Folder());
  cb2f0.Open();
  // With this row the number comes from the brackets in the firm's Note, K99, instead of the
  // matching list entry ABCM3.
  test::AppendRow(cb2f0, {{"Code", Variant(std::string("FI42"))},
                          {"FieldNo", Variant(std::int64_t{100})},
                          {"DoIt", Variant(true)}});
  db->CreateTable(*TableCatalogue().Find("Company"));
  Table firms("Company", "");
  firms.Open();
  test::AppendRow(firms,
                  {{"BrokerBox", Variant(std::string("ABC"))}, {"Note", Variant(std::string("x[K99]"))}});
  WriteEntryField(entry, 10100, "");  // the box comes from the firm table
  Remarks("");
  EXPECT_EQ(Compose(true, "", "ABCM3"), "長期委任書編號：K99");
}

TEST_F(MandateRemarksTest, ClosedTableDoesNothing) {
  entry.Close();
  std::string text = "untouched";
  EXPECT_FALSE(ComposeMandateRemarks(entry, true, "1", 0, 0, "", text));
  EXPECT_EQ(text, "untouched");
}

TEST_F(MandateRemarksTest, OperatorChoiceByRights) {
  db->CreateTable(*TableCatalogue().Find("VYRPSW"));
  Table users("VYRPSW", "");
  users.Open();
  test::AppendRow(users, {{"ID", Variant(std::string("1"))},
                          {"OPName", Variant(std::string("ANN"))},
                          {"VANID", Variant(std::string("V1"))}});
  test::AppendRow(users, {{"ID", Variant(std::string("2"))},
                          {"OPName", Variant(std::string("BOB"))},
                          {"VANID", Variant(std::string("V2"))}});
  Global.OPName = "ANN";
  // Without further rights the operator gets only the "all" item and the own name, preselected in
  // a hidden box; the wanted BOB is ignored.
  OperatorChoice own = FillOperatorComboBox("BOB");
  EXPECT_EQ(own.Items, (std::vector<std::string>{"全部"_b5, "ANN"}));
  EXPECT_EQ(own.ItemIndex, 1);
  EXPECT_FALSE(own.Visible);
  // An agent sees the users sharing the VANID. BOB has V2, so the choice falls back to item 0.
  Global.CanAgent = true;
  Global.VYRPSWHasVanId = true;
  Global.VANID = "V1";
  OperatorChoice agent = FillOperatorComboBox("BOB");
  EXPECT_EQ(agent.Items, (std::vector<std::string>{"全部"_b5, "ANN"}));
  EXPECT_EQ(agent.ItemIndex, 0);  // BOB is not listed
  // The agent flag is still set here, so this also shows that supervisor rights outweigh it.
  Global.Supervisor = true;
  OperatorChoice supervisor = FillOperatorComboBox("BOB");
  EXPECT_EQ(supervisor.Items.size(), 3u);
  EXPECT_EQ(supervisor.ItemIndex, 2);
  EXPECT_TRUE(supervisor.Visible);
}

}  // namespace
}  // namespace vyr
