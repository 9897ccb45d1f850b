#include "edi/etrade/browser/PlatformUpdate.h"

#include <gtest/gtest.h>

#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/singlewindow/replies/SingleWindowReplyList.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Each message's platform: "MsgID=VANID " in message order.
std::string SendLogPlatforms() {
  Query rows;
  rows.SetSQL("Select `MsgID`, `VANID` From `X000Base` Order By `MsgID`");
  rows.Open();
  std::string out;
  for (rows.First(); !rows.Eof(); rows.Next())
    out += rows.Fields(0).AsString() + "=" + rows.Fields(1).AsString() + " ";
  return out;
}

class PlatformUpdateTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    const struct {
      const char* MsgID;
      const char* XMode;
      const char* VANID;
    } rows[] = {{"A1", "X301", ""}, {"A2", "X301", "2"}, {"A3", "X101", ""}, {"A4", "X501", ""}};
    Table log("X000Base");
    log.Open();
    for (const auto& row : rows) {
      log.Append();
      log.FieldByName("MsgID").SetAsString(row.MsgID);
      log.FieldByName("XMode").SetAsString(row.XMode);
      log.FieldByName("VANID").SetAsString(row.VANID);
      log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, 10));
      log.Post();
    }
  }
};

// The rest of the listed rows without a platform take it by the log's own
// filter (here: no certificates); one message alone otherwise.
TEST_F(PlatformUpdateTest, ListedRowsWithoutPlatformOrOneMessage) {
  ReplyListSettings settings;
  settings.ShowMode = 0;
  settings.ShowX101 = false;
  const SqlConditionList listed = SendLogConditions(settings, {}, {}, true, EncodeDate(2026, 12, 13));
  ASSERT_TRUE(SetMessagePlatform("", listed, "A1", "1", true));
  EXPECT_EQ(SendLogPlatforms(), "A1=1 A2=2 A3= A4= ");
  ASSERT_TRUE(SetMessagePlatform("", listed, "A3", "2", false));
  EXPECT_EQ(SendLogPlatforms(), "A1=1 A2=2 A3=2 A4= ");
  db->DeleteTable("X000Base");
  EXPECT_FALSE(SetMessagePlatform("", {}, "A1", "1", false));
}

// The platform correction of the single-window window on both engines:
// "the rest" takes only the listed rows without a platform (here the last
// 14 days), one message changes only while a reply channel marks it, and a
// message number with quotes is bound, never pasted.
class SingleWindowPlatformTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    const TDateTime recent = EncodeDate(2026, 12, 10), old = EncodeDate(2026, 11, 1);
    const struct {
      const char* MsgID;
      const char* IsXMLEDI;
      const char* VANID;
      TDateTime Sent;
    } rows[] = {{"P1", "Y", "", recent},
                {"P2", "Y", "", old},
                {"P3", "", "", recent},
                {"P4", "X", "2", recent},
                {"P'5\"", "Y", "", old}};
    Table log("X000Base");
    log.Open();
    for (const auto& row : rows) {
      log.Append();
      log.FieldByName("MsgID").SetAsString(row.MsgID);
      log.FieldByName("XMode").SetAsString("N301");
      log.FieldByName("IsXMLEDI").SetAsString(row.IsXMLEDI);
      log.FieldByName("VANID").SetAsString(row.VANID);
      log.FieldByName("SendDate").SetAsDateTime(row.Sent);
      log.Post();
    }
  }
};

TEST_P(SingleWindowPlatformTest, RestOfTheListOrOneMarkedMessage) {
  const SqlConditionList recent =
      SingleWindowSendLogConditions(ReplyListSettings{}, {}, {}, EncodeDate(2026, 12, 13));
  ASSERT_TRUE(SetMessagePlatform("", recent, "P1", "1", true, true));
  EXPECT_EQ(SendLogPlatforms(), "P'5\"= P1=1 P2= P3=1 P4=2 ");
  // Without "the rest": an unmarked message keeps its platform, a marked one
  // (whatever its number holds) takes it.
  ASSERT_TRUE(SetMessagePlatform("", recent, "P3", "2", false, true));
  ASSERT_TRUE(SetMessagePlatform("", recent, "P'5\"", "2", false, true));
  EXPECT_EQ(SendLogPlatforms(), "P'5\"=2 P1=1 P2= P3=1 P4=2 ");
}

INSTANTIATE_TEST_SUITE_P(Engines, SingleWindowPlatformTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
