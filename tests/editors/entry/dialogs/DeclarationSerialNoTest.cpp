/*
 * Draws declaration serial numbers from the counters in the Company table and checks the issued
 * text, the message and the counter left behind. AddFirm writes a firm's row, Request describes a
 * draw for a box, and Stored reads a column back through a query of its own. The tests are
 * parameterised and run once per database engine, since storing the next number depends on the
 * engine's own locking.
 */
#include "editors/entry/dialogs/DeclarationSerialNo.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationSerialNoTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so this one must stop too before
    // it uses db.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Company"));
  }
  // The counters are text because leading zeros and a letter belong to them. In these tests an
  // import request draws from ASEQ when it is filled and otherwise from ISEQ, while an export
  // request draws from ESEQ.
  void AddFirm(const std::string& box, int year, const std::string& aseq, const std::string& iseq = {},
               const std::string& eseq = {}, const std::string& iseqEnd = {}) {
    Table company("Company");
    company.Open();
    test::AppendRow(company, {{"BrokerBox", box},
                              {"AYear", year},
                              {"ASEQ", aseq},
                              {"ISEQ", iseq},
                              {"ESEQ", eseq},
                              {"ISEQEnd", iseqEnd}});
  }
  std::string Stored(const std::string& box, const char* column) {
    Query query;
    query.SetSQL(std::string("Select * from `Company` where `BrokerBox` = :Box"));
    query.ParamByName("Box").SetAsString(box);
    query.Open();
    return query.FieldByName(column).AsString();
  }
  // The year is fixed at 2026, so the results do not depend on the day the tests run. Export,
  // XmlForm and WithPrefix stay at their defaults unless a test sets them.
  SerialNoRequest Request(const std::string& box) {
    SerialNoRequest request;
    request.BrokerBox = box;
    request.Year = 2026;
    return request;
  }
};

TEST_P(DeclarationSerialNoTest, IssuesTheCounterAndStoresTheNext) {
  AddFirm("1234", 0, "", "00099", "00007");
  AddFirm("5678", 2026, "A0012");
  SerialNoOutcome issued = DrawDeclarationSerialNo(*db, Request("1234"));
  EXPECT_TRUE(issued.Issued);
  EXPECT_EQ(issued.Text, "00099");
  EXPECT_EQ(Stored("1234", "ISEQ"), "00100");
  // A counter year of 0 becomes this year.
  EXPECT_EQ(Stored("1234", "AYear"), "2026");

  SerialNoRequest exports = Request("1234");
  exports.Export = true;
  EXPECT_EQ(DrawDeclarationSerialNo(*db, exports).Text, "00007");
  EXPECT_EQ(Stored("1234", "ESEQ"), "00008");

  // With an XML master form the letter stays; the prefixed number carries
  // the ROC year's last two digits and the box's first three.
  SerialNoRequest xml = Request("5678");
  xml.XmlForm = true;
  xml.WithPrefix = true;
  issued = DrawDeclarationSerialNo(*db, xml);
  // 2026 is ROC year 115, which gives 15; box 5678 gives 567; the counter A0012 follows unchanged.
  EXPECT_EQ(issued.Text, "15567A0012");
  EXPECT_EQ(Stored("5678", "ASEQ"), "A0013");
  // Without one the letter makes the counter no number.
  issued = DrawDeclarationSerialNo(*db, Request("5678"));
  EXPECT_FALSE(issued.Issued);
  EXPECT_EQ(issued.Message, "進口報單序號沒有輸入或其值不是一個正確的數字。"_b5);
}

TEST_P(DeclarationSerialNoTest, RefusalsIssueAndStoreNothing) {
  // The row's year 2025 is neither 0 nor the requested 2026, so the draw is refused. A year of 0
  // would have been filled in instead.
  AddFirm("1234", 2025, "00010");
  // A counter of 00000 is treated like one that was never entered.
  AddFirm("9000", 2026, "", "00000");
  const struct {
    const char* Box;
    std::string Message;
  } cases[] = {
      {"1234", "[公司基本資料].[通關連線資料] 內的年度不對 !\r\n請將年度改成 2026，並將報關序號重編。"_b5},
      {"5555", "在公司基本資料中找不到報關行箱號(5555) !"_b5},
      {"", "報關行箱號沒有輸入 !"_b5},
      {"9000", "進口報單序號沒有輸入或其值不是一個正確的數字。"_b5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Box);
    const SerialNoOutcome outcome = DrawDeclarationSerialNo(*db, Request(c.Box));
    EXPECT_FALSE(outcome.Issued);
    EXPECT_EQ(outcome.Text, "");
    EXPECT_EQ(outcome.Message, c.Message);
  }
  // A refused draw must leave the counter as it was, or a number would be lost without being
  // issued.
  EXPECT_EQ(Stored("1234", "ASEQ"), "00010");
  EXPECT_EQ(Stored("9000", "ISEQ"), "00000");
}

TEST_P(DeclarationSerialNoTest, ABoxWithoutItsOwnRowDrawsFromTheRowOfItsFirstThreeCharacters) {
  // 1239 shares the first three characters 123 with the requested box 1234 and 4567 does not. Both
  // the counter and the year are updated in the row that was found, under its own box number.
  AddFirm("1239", 0, "00042");
  AddFirm("4567", 2026, "00001");
  const SerialNoOutcome outcome = DrawDeclarationSerialNo(*db, Request("1234"));
  EXPECT_TRUE(outcome.Issued);
  EXPECT_EQ(outcome.Text, "00042");
  EXPECT_EQ(Stored("1239", "ASEQ"), "00043");
  EXPECT_EQ(Stored("1239", "AYear"), "2026");
  EXPECT_EQ(Stored("4567", "ASEQ"), "00001");
}

TEST_P(DeclarationSerialNoTest, NumbersAtAndPastTheEndOfTheRangeAreIssuedWithANotice) {
  AddFirm("1234", 2026, "", "00050", "", "00050");
  AddFirm("9000", 2026, "", "99999");
  // The end of the range is 00050. The draw that reaches it and the one after it both succeed, so
  // the end only adds a notice and does not stop the counter.
  for (const char* expected : {"00050", "00051"}) {
    const SerialNoOutcome outcome = DrawDeclarationSerialNo(*db, Request("1234"));
    EXPECT_TRUE(outcome.Issued);
    EXPECT_EQ(outcome.Text, expected);
    EXPECT_EQ(outcome.Message, "序號已用完 !\r\n序號截止範圍是 00050"_b5);
  }
  EXPECT_EQ(Stored("1234", "ISEQ"), "00052");
  // The widest number is issued and the counter runs round to 00000, which
  // the next request refuses.
  EXPECT_EQ(DrawDeclarationSerialNo(*db, Request("9000")).Text, "99999");
  EXPECT_EQ(Stored("9000", "ISEQ"), "00000");
  EXPECT_FALSE(DrawDeclarationSerialNo(*db, Request("9000")).Issued);
}

TEST_P(DeclarationSerialNoTest, TwoWorkstationsNeverDrawOneNumber) {
  AddFirm("1234", 2026, "00001");
  // Each thread gets its own connection, so the two draws meet only in the database, as they would
  // from two machines.
  auto first = SecondConnection();
  auto second = SecondConnection();
  std::vector<std::string> a, b;
  auto draw = [this](Database& database, std::vector<std::string>& out) {
    for (int i = 0; i < 200; ++i) out.push_back(DrawDeclarationSerialNo(database, Request("1234")).Text);
  };
  std::thread one(draw, std::ref(*first), std::ref(a));
  std::thread two(draw, std::ref(*second), std::ref(b));
  // Both threads must be finished before their vectors are read.
  one.join();
  two.join();
  std::set<std::string> numbers(a.begin(), a.end());
  numbers.insert(b.begin(), b.end());
  // A number drawn twice, or a refused draw with its empty text repeated, would collapse in the
  // set and leave fewer than 400.
  EXPECT_EQ(numbers.size(), 400u);
  // The counter started at 1 and moved on by 400 draws.
  EXPECT_EQ(Stored("1234", "ASEQ"), "00401");
}

INSTANTIATE_TEST_SUITE_P(Engines, DeclarationSerialNoTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
