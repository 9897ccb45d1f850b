#include "edi/etrade/browser/PlatformUpdate.h"

#include <gtest/gtest.h>

#include "edi/etrade/browser/SendLogQuery.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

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

  static std::string Platforms() {
    Query rows;
    rows.SetSQL("Select `MsgID`, `VANID` From `X000Base` Order By `MsgID`");
    rows.Open();
    std::string out;
    for (rows.First(); !rows.Eof(); rows.Next())
      out += rows.Fields(0).AsString() + "=" + rows.Fields(1).AsString() + " ";
    return out;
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
  EXPECT_EQ(Platforms(), "A1=1 A2=2 A3= A4= ");
  ASSERT_TRUE(SetMessagePlatform("", listed, "A3", "2", false));
  EXPECT_EQ(Platforms(), "A1=1 A2=2 A3=2 A4= ");
  db->DeleteTable("X000Base");
  EXPECT_FALSE(SetMessagePlatform("", {}, "A1", "1", false));
}

}  // namespace
}  // namespace vyr::test
