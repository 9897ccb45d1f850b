/*
 * Exercises the code picker against a small Goods table and a one-row DBIndex catalogue, both
 * built by SetUp before each test. The tests cover when the picker is read-only, how its filter is
 * bound, how captions and the label are formed, and how a row is found and handed back. The last
 * test keeps one open table and one CodePickerStart throughout, so each step there depends on the
 * row and settings the step before it left.
 */
#include "refdata/CodeDatabasePicker.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class CodeDatabasePickerTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    CreateCatalogued(*db, {"DBIndex"});
    TableDef goods{"Goods", {}, {}};
    goods.Field("Customer", FieldKind::String, 8)
        .Field("ItemCode", FieldKind::String, 20)
        .Field("Qty", FieldKind::Integer);
    db->CreateTable(goods);  // no primary key
    Table rows("Goods");
    rows.Open();
    for (const auto& [customer, item, qty] :
         {std::tuple{"C1", "BOLT-10", 3}, std::tuple{"C2", "BOLT-12", 5}, std::tuple{"C2", "NUT-4", 7}}) {
      rows.Append();
      rows.FieldByName("Customer").SetAsString(customer);
      rows.FieldByName("ItemCode").SetAsString(item);
      rows.FieldByName("Qty").SetAsInteger(qty);
      rows.Post();
    }
    Table index("DBIndex");
    index.Open();
    index.Append();
    index.FieldByName("FilePath").SetAsString("[VYR]GOODS");
    index.FieldByName("Description").SetAsString("貨品資料"_b5);
    // A caption and its field are joined by "::". The note line and the last line name no field,
    // so Qty has no caption here and CaptionsOfAnAliasTableAndLabel expects its plain field name
    // instead.
    index.FieldByName("FieldName").SetAsString("客戶::Customer\r\n料號::ItemCode\r\n<! note\r\n數量"_b5);
    index.Post();
  }
};

TEST_F(CodeDatabasePickerTest, ReadOnlyRuleOnBothEngines) {
  // With all three flags off the picker is read-only; turning on one of them, whichever it is,
  // lifts that.
  const struct {
    bool CanDBase, Supervisor, Goods, ReadOnly;
  } cases[] = {{false, false, false, true},
               {true, false, false, false},
               {false, true, false, false},
               {false, false, true, false}};
  for (const auto& c : cases) {
    Global.CanDBase = c.CanDBase;
    Global.Supervisor = c.Supervisor;
    EXPECT_EQ(CodePickerReadOnly(c.Goods), c.ReadOnly);
  }
  EXPECT_TRUE(IsGoodsTableName("CustGoods.DB"));
}

TEST_F(CodeDatabasePickerTest, FilterValuesAreBound) {
  const BoundFilter filter = CodePickerFilterOf("Customer", "C2' or 'x'='x", true, "V9");
  EXPECT_EQ(filter.Text, "([VANID] = :VanId) and ([Customer] = :FilterValue)");
  Table rows("Goods");
  // Bound as a value, the text equals no customer, hence 0 rows. Spliced into the filter, its
  // 'x'='x' part would be true for all three rows.
  rows.SetFilter("([Customer] = :FilterValue)", {{"FilterValue", Variant("C2' or 'x'='x")}});
  rows.SetFiltered(true);
  rows.Open();
  EXPECT_EQ(rows.RecordCount(), 0);
  // A supervisor gets no VANID condition, and an empty field name adds none either, so nothing is
  // left to filter on.
  Global.Supervisor = true;
  EXPECT_EQ(CodePickerFilterOf("", "", true, "V9").Text, "");
  // The field name goes between square brackets, where a "]" would end it early, so such a name
  // yields no filter.
  EXPECT_EQ(CodePickerFilterOf("Bad]Name", "x", false, "").Text, "");
}

TEST_F(CodeDatabasePickerTest, CaptionsOfAnAliasTableAndLabel) {
  // The catalogue row reads [VYR]GOODS, so the table name is matched without regard to case.
  const RegisteredTable registered = FindRegisteredTable("VYR", "Goods");
  ASSERT_TRUE(registered.Found);
  EXPECT_EQ(registered.Description, "貨品資料"_b5);
  EXPECT_EQ(FieldTitles(registered.CaptionLines, {"Customer", "ItemCode", "Qty"}),
            (std::vector<std::string>{"客戶"_b5, "料號"_b5, "Qty"}));
  EXPECT_FALSE(FindRegisteredTable("VYR", "Other").Found);
  EXPECT_EQ(CodePickerLabel("VYR", "Goods", 3), "VYR 的 Goods (共 3 筆)"_b5);
  EXPECT_EQ(CodePickerLabel("/data/", "Goods", 0), "/data/Goods");
}

TEST_F(CodeDatabasePickerTest, StartPositionsAndChoice) {
  Table rows("Goods");
  rows.Open();
  CodePickerStart start;
  start.ReturnField = "ItemCode";
  // BOLT-1 begins both BOLT-10 and BOLT-12; the second key C2 rules out the first, which belongs
  // to C1.
  start.ReturnValue = "BOLT-1";
  start.SecondKeyField = "Customer";
  start.SecondKeyValue = "C2";
  start.GoodsTable = true;
  PositionCodePicker(rows, start);  // partial key within the customer
  EXPECT_EQ(rows.FieldByName("ItemCode").AsString(), "BOLT-12");
  start.ReturnField = "Qty";
  // The value comes as text although Qty is an integer field; 7 occurs only in the NUT-4 row.
  start.ReturnValue = "7";
  start.GoodsTable = false;
  PositionCodePicker(rows, start);
  EXPECT_EQ(rows.FieldByName("ItemCode").AsString(), "NUT-4");

  start.ReturnField = "ItemCode";
  // The choice is read from the current row, still NUT-4 from the search on Qty, and not from
  // ReturnValue, which holds "7" at this point.
  const CodePickerChoice choice = ChooseCodePickerRow(rows, "", "Goods", start);
  EXPECT_EQ(choice.ReturnValue, "NUT-4");
  // No primary key: the first two fields.
  EXPECT_EQ(choice.KeyNames, (std::vector<std::string>{"Customer", "ItemCode"}));
  EXPECT_EQ(choice.KeyValues, (std::vector<std::string>{"C2", "NUT-4"}));
  start.ReturnField = "Missing";
  EXPECT_EQ(ChooseCodePickerRow(rows, "", "Goods", start).Message,
            "資料庫 [Goods] 內沒有 [Missing] 欄位。"_b5);

  start.AppendNew = true;
  start.ReturnField = "ItemCode";
  // No row holds WASHER. With AppendNew set, positioning opens a new row that already carries the
  // value, and Cancel below drops it unposted.
  start.ReturnValue = "WASHER";
  PositionCodePicker(rows, start);
  EXPECT_EQ(rows.State(), DataSetState::Insert);
  EXPECT_EQ(rows.FieldByName("ItemCode").AsString(), "WASHER");
  rows.Cancel();
}

}  // namespace
}  // namespace vyr::test
