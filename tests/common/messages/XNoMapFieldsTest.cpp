/*
 * Checks how keys such as X101272.E lead through the XNoMap2 table to a field name, a field number
 * or a start position and length. Mode and number pick the row, and the sub-name picks an
 * alternative that goes before the row's FNo. The look-ups run on their own query or on one shared
 * through SharedXNoMapQuery, and LoadETradeFieldNumbers gathers a set of results in
 * Global.ETradeFields. The fixture starts with an empty table, which the tests fill through Row.
 */
#include "common/messages/XNoMapFields.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/declaration/ManufacturerRecords.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class XNoMapFieldsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    map.SetTableName("XNoMap2");
    map.Open();
    // The work type "I" serves as the sub-name of keys that carry none. The F1 given to IV00 below
    // is the name that field number 0 turns into.
    Global.IEType = "I";
    *Global.Roles.TextRole("IV00") = "F1";
  }
  void TearDown() override {
    // A test may leave this pointing at a query local to its body, which no longer exists here;
    // the next test would follow a dangling pointer.
    SharedXNoMapQuery() = nullptr;
    map.Close();
    MainDatabaseTest::TearDown();
  }
  void Row(const std::string& mode, int no, const std::string& fno,
           std::vector<std::string> alternatives = {}, int start = 0, int length = 0) {
    map.Append();
    map.FieldByName("Mode").SetAsString(mode);
    map.FieldByName("VYRNo").SetAsInteger(no);
    map.FieldByName("FNo").SetAsString(fno);
    // NOs holds the number of alternatives, which go into ANo1, ANo2 and so on. Two alternatives
    // give NOs = 2 and fill ANo1 and ANo2.
    map.FieldByName("NOs").SetAsInteger(static_cast<std::int64_t>(alternatives.size()));
    for (std::size_t i = 0; i < alternatives.size(); ++i)
      map.FieldByName("ANo" + std::to_string(i + 1)).SetAsString(alternatives[i]);
    map.FieldByName("StartPos").SetAsInteger(start);
    map.FieldByName("DataLen").SetAsInteger(length);
    map.Post();
  }
  Table map;
};

TEST_F(XNoMapFieldsTest, SplitsKeysIntoModeSubNameAndNumber) {
  std::string mode, sub;
  int number = 0;
  // The first four characters are the mode, the digits up to the dot the number, and the text
  // after the dot the sub-name.
  SplitXNoMapKey("X101272.E", mode, sub, number);
  EXPECT_EQ(mode, "X101");
  EXPECT_EQ(sub, "E");
  EXPECT_EQ(number, 272);
  SplitXNoMapKey("X101272", mode, sub, number);
  EXPECT_EQ(sub, "I");  // the work type
  // "ABC" is no number, which is reported as -1 in the number itself.
  SplitXNoMapKey("X101ABC", mode, sub, number);
  EXPECT_EQ(number, -1);
}

TEST_F(XNoMapFieldsTest, FieldLookupsTakeFNoAlternativesOrTheKeyItself) {
  Row("X101", 272, "X1");
  // Blanks around the dot of an alternative do not count: "X30 . E" answers the sub-name E with
  // X30. A sub-name that matches neither alternative, such as T, falls back to FNo X12.
  Row("X101", 300, "X12", {"X30 . E", "X40.I"});
  Row("X101", 301, "");
  Row("X101", 310, "X0");
  // Without a shared query each look-up opens its own.
  EXPECT_EQ(QueryXNoMapField("X101272"), "X1");
  EXPECT_EQ(QueryXNoMapField("X101300.E"), "X30");
  EXPECT_EQ(QueryXNoMapField("X101300"), "X40");  // sub-name from the work type
  EXPECT_EQ(QueryXNoMapField("X101300.T"), "X12");
  EXPECT_EQ(QueryXNoMapField("X101301"), "X101301");  // an empty FNo keeps the key
  EXPECT_EQ(QueryXNoMapField("X101999"), "X101999");
  // A list of keys is not resolved and comes back as it was, although both rows exist.
  EXPECT_EQ(QueryXNoMapField("X101272,X101300"), "X101272,X101300");
  // T takes FNo X12, and the number is what follows its letter: 12.
  EXPECT_EQ(XNoMapKeyToFieldNo("X101300.T"), 12);
  EXPECT_EQ(XNoMapKeyToFieldNo("X101272.Q"), 1);
  EXPECT_EQ(XNoMapKeyToFieldNo("X101999"), 101999);  // no row: the key's own digits
  EXPECT_EQ(XNoMapKeyToFieldNo("X101999.E"), -1);    // ... which are no number here
  EXPECT_EQ(XNoMapKeyToFieldName("X101300.T"), "F12");
  EXPECT_EQ(XNoMapKeyToFieldName("X101310"), "F1");  // 0: the item-number field
  // The lookup without a shared query finds nothing.
  EXPECT_EQ(LookupXNoMapField("X101272"), "X101272");
}

TEST_F(XNoMapFieldsTest, SharedQueryServesTheLookups) {
  Row("X101", 272, "X1", {}, 5, 20);
  Query shared;
  shared.SetSQL("Select * From `XNoMap2` Where `Mode` = :iMode");
  shared.ParamByName("iMode").SetAsString("X101");
  shared.Open();
  SharedXNoMapQuery() = &shared;
  // The table still stands on the row that Row posted, so this turns its X1 into X9. A look-up
  // that still answers X1 has used the shared rows.
  map.Edit();
  map.FieldByName("FNo").SetAsString("X9");  // the shared rows were read before
  map.Post();
  EXPECT_EQ(LookupXNoMapField("X101272"), "X1");
  EXPECT_EQ(QueryXNoMapField("X101272"), "X1");
  int start = 0, length = 0;
  EXPECT_TRUE(LookupXNoMapPosition("X101272", start, length));
  EXPECT_EQ(start, 5);
  EXPECT_EQ(length, 20);
  EXPECT_TRUE(shared.Active());  // the look-ups never close it
}

TEST_F(XNoMapFieldsTest, PositionLookupsAndTheManufacturerMapHook) {
  Row("X101", 125, "X5", {}, 1, 220);
  int start = 0, length = 0;
  EXPECT_TRUE(QueryXNoMapPosition("X101125", start, length));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(length, 220);
  // A number without a row and a key with a list part both give false.
  EXPECT_FALSE(QueryXNoMapPosition("X101126", start, length));
  EXPECT_FALSE(QueryXNoMapPosition("X101125,1", start, length));
  // The manufacturer maps look positions up here unless a caller replaces it.
  start = length = 0;
  // Both values were set back to 0 first, so the 220 has to come from this call.
  EXPECT_TRUE(XNoMapPositionHook()("X101125", start, length));
  EXPECT_EQ(length, 220);
}

TEST_F(XNoMapFieldsTest, DatabaseErrorsGiveEmptyResults) {
  map.Close();
  db->DeleteTable("XNoMap2");
  int start = 0, length = 0;
  // An error differs from a missing row here: a missing row gives the key back, or its digits as
  // the number, while an error gives an empty text or -1.
  EXPECT_EQ(QueryXNoMapField("X101272"), "");
  EXPECT_FALSE(QueryXNoMapPosition("X101272", start, length));
  EXPECT_EQ(XNoMapKeyToFieldNo("X101272"), -1);
}

TEST_F(XNoMapFieldsTest, TradeFacilitationCacheLoadsOnlyWithTheTable) {
  Row("X101", 275, "P7");
  Row("X101", 120, "X33");
  Row("X101", 315, "X0");
  LoadETradeFieldNumbers();
  // The rows are there, but nothing is loaded until XNoMap2Found is set.
  EXPECT_TRUE(Global.ETradeFields.Names.empty());
  Global.XNoMap2Found = true;
  LoadETradeFieldNumbers();
  const GlobalState::TETradeFieldCache& cache = Global.ETradeFields;
  // The P comes from the P7 of row 275, the one row whose FNo starts with that letter.
  EXPECT_EQ(cache.BodyType, "P");
  EXPECT_EQ(cache.X101120FieldNo, 33);
  // There is no row for X301191, so the key's own digits become the field number.
  EXPECT_EQ(cache.X301191FieldNo, 301191);
  ASSERT_EQ(cache.Names.size(), 21u);
  auto name = [&](const std::string& key) {
    for (const auto& [k, v] : cache.Names)
      if (k == key) return v;
    // The "?" sets a key missing from the cache apart from one with a wrong field name.
    return std::string("?");
  };
  EXPECT_EQ(name("X101275"), "F7");
  // FNo X0 gives number 0, which is named by the IV00 field F1 and not "F0".
  EXPECT_EQ(name("X101315"), "F1");
  EXPECT_EQ(name("X501280"), "F120");
  EXPECT_EQ(name("X601350"), "F601350");
}

TEST_F(XNoMapFieldsTest, TradeFacilitationCacheReadsTheRowsOfEveryMessageKind) {
  // One row for each of four modes: a load that read X101 alone would miss the other three.
  Row("X101", 275, "P7");
  Row("X301", 191, "X44");
  Row("X601", 305, "X9");
  Row("X303", 112, "X12");
  Global.XNoMap2Found = true;
  LoadETradeFieldNumbers();
  const GlobalState::TETradeFieldCache& cache = Global.ETradeFields;
  EXPECT_EQ(cache.X301191FieldNo, 44);
  const auto named = [&](const std::string& key, const std::string& field) {
    return std::find(cache.Names.begin(), cache.Names.end(), std::make_pair(key, field)) != cache.Names.end();
  };
  EXPECT_TRUE(named("X601305", "F9"));
  EXPECT_TRUE(named("X303112", "F12"));
  EXPECT_TRUE(named("X101275", "F7"));
  // The rows were read for the cache only: later look-ups open their own.
  EXPECT_EQ(SharedXNoMapQuery(), nullptr);
  // Without the table every field falls back as each look-up did alone.
  map.Close();
  db->DeleteTable("XNoMap2");
  // XNoMap2Found is still set, so the load runs and replaces the earlier values. The cache is a
  // reference to the global state, so the checks below see the new ones.
  LoadETradeFieldNumbers();
  EXPECT_EQ(cache.BodyType, "");
  EXPECT_EQ(cache.X301191FieldNo, -1);
  EXPECT_TRUE(named("X601305", Global.Roles.BodyField("IV00")));
}

}  // namespace
}  // namespace vyr
