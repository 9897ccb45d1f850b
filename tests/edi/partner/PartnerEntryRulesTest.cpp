/*
 * Checks the rules that guard typed waybills and shipping orders, from a single field up to a
 * whole record about to be sent. The plain tests need no database and cover choice lists, dates
 * and party fields. The PartnerEntryRulesTest cases run on tables created in SetUp and follow a
 * record through three stages: a row being typed, checked while still unposted; the stored rows of
 * a waybill before sending; and the detail rows that must follow a changed key or go with a
 * deleted record.
 */
#include <gtest/gtest.h>

#include "edi/partner/PartnerMessageFixture.h"
#include "edi/partner/PartnerParties.h"
#include "edi/partner/ShippingOrderRules.h"
#include "edi/partner/WaybillRules.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::AddPartnerRow;
using test::Day;
using test::FirstNumber;

TEST(PartnerEntryInputTest, CodedFieldsKeepTheirChoicesAndDatesTheirCentury) {
  // A match ignores case and gives back the spelling of the list, so "h" becomes "H"; a value
  // outside the list becomes empty. The whole value has to match: "S" is refused where "SH" is a
  // choice.
  EXPECT_EQ(KeepChoice("h", WaybillFieldChoices("ShippingType")), "H");
  EXPECT_EQ(KeepChoice("X", WaybillFieldChoices("ShippingType")), "");
  EXPECT_EQ(KeepChoice("q", WaybillFieldChoices("RateClass")), "Q");
  EXPECT_EQ(KeepChoice("F", WaybillFieldChoices("OtherChargePay")), "");
  // Index 3 is the HAWBNOType column, so moving columns in ShippingOrderColumns(1) breaks these
  // two checks.
  EXPECT_EQ(KeepChoice("sh", ShippingOrderColumns(1)[3].PickList), "SH");
  EXPECT_EQ(KeepChoice("S", ShippingOrderColumns(1)[3].PickList), "");
  EXPECT_TRUE(IsUpperCaseWaybillField(4, "PackageQTYUnit"));
  EXPECT_FALSE(IsUpperCaseWaybillField(1, "MAWBNO"));

  // The odd start value 7 shows that a failed read leaves the caller's date untouched.
  TDateTime date = 7;
  EXPECT_FALSE(ReadEntryDate("not a date", date));
  EXPECT_EQ(date, 7);
  ASSERT_TRUE(ReadEntryDate("2024/03/05", date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 5));
  // A year of the Republic typed with the 1911 added twice comes back.
  ASSERT_TRUE(ReadEntryDate("3935/03/05", date));
  EXPECT_EQ(date, EncodeDate(3935, 3, 5) - EncodeDate(1911, 1, 1));
}

TEST(PartnerPartiesTest, TheFirstMissingFieldIsNamedByItsLabel) {
  std::map<std::string, std::string> party;
  for (const std::string& field : RequiredPartyFields()) party[field] = "X";
  // The lambda holds the map by reference, so the fields emptied below are seen by the second
  // check.
  const auto textOf = [&party](const std::string& field) { return party[field]; };
  EXPECT_TRUE(CheckPartyFields(textOf).Field.empty());
  // Blanks and tabs count as no input. Two fields are emptied, and the one earlier in the checking
  // order, CountryCode, is reported.
  party["CountryCode"] = "  \t";
  party["ContactName"] = "";
  const PartyCheck check = CheckPartyFields(textOf);
  EXPECT_EQ(check.Field, "CountryCode");
  EXPECT_EQ(check.Message, "[國家代碼] 欄位必須輸入資料。"_b5);
  EXPECT_EQ(CleanPartyText("  SND\t"), "SND");
}

class PartnerEntryRulesTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp ends that function alone, so without this test the tables
    // would still be created.
    if (IsSkipped()) return;
    test::CreatePartnerTables(*db);
  }

  // Stores a waybill complete enough to pass WaybillSendProblem: two house rows, items 1 and 2,
  // with one VUCTCOL4 row each, and one row in each other table. VUCTCOL2 spells its column
  // ItemNo, the later tables ItemNO.
  static void AddWaybillRows(const char* customer, const char* mawbNo) {
    AddPartnerRow("VUCTCOL1", {{"Customer", customer}, {"MAWBNO", mawbNo}});
    AddPartnerRow("VUCTCOL2", {{"Customer", customer}, {"MAWBNO", mawbNo}, {"ItemNo", 1}});
    for (int item : {1, 2}) {
      AddPartnerRow("VUCTCOL3", {{"Customer", customer}, {"MAWBNO", mawbNo}, {"ItemNO", item}});
      AddPartnerRow("VUCTCOL4", {{"Customer", customer}, {"MAWBNO", mawbNo}, {"ItemNO", item}, {"SEQ", 1}});
    }
    for (const char* table : {"VUCTCOL5", "VUCTCOL6", "VUCTCOL7"})
      AddPartnerRow(table, {{"Customer", customer}, {"MAWBNO", mawbNo}, {"ItemNO", 1}});
  }

  static std::int64_t RowsOf(const char* table, const char* customer, const char* mawbNo) {
    return FirstNumber(std::string("Select Count(*) From `") + table + "` Where `Customer` = '" + customer +
                       "' and `MAWBNO` = '" + mawbNo + "'");
  }
};

TEST_P(PartnerEntryRulesTest, AWaybillRowNamesItsFirstMissingField) {
  Table rows("VUCTCOL1");
  rows.Open();
  rows.Append();
  rows.FieldByName("Customer").SetAsString("PARTNER");
  rows.FieldByName("MAWBNO").SetAsString("297-1");
  // The row is checked between Append and Cancel, so nothing is stored. Customer and MAWBNO are
  // filled, which makes Consigner, column 2, the first one missing.
  EntryCheck check = CheckWaybillRow(1, rows);
  EXPECT_EQ(check.Column, 2);
  EXPECT_EQ(check.Message, "[Consigner] 欄位必須輸入資料。"_b5);
  for (const char* field : {"Consigner", "Consignee", "Notification"})
    rows.FieldByName(field).SetAsString("CNR");
  check = CheckWaybillRow(1, rows);
  // Only the first line is compared in full; the choices follow after an empty line, each expected
  // with an indent of 12 blanks as for M.
  EXPECT_EQ(check.Message.substr(0, check.Message.find("\r\n")),
            "請在 [Shipping類別] 欄位輸入 M 或 H 字元"_b5);
  EXPECT_NE(check.Message.find("\r\n\r\n            M "), std::string::npos);
  // Every shown field filled but the optional ones: the row may be stored.
  for (const EntryColumn& column : WaybillColumns(1)) {
    Field& field = rows.FieldByName(column.Field);
    if (!field.IsNull() || IsOptionalWaybillField(column.Field)) continue;
    // A date column needs a real date and a column with choices needs one of them; "1" does for
    // the rest, text or number.
    if (column.Field == "MAWBDate")
      field.SetAsDateTime(EncodeDate(2024, 3, 5));
    else if (!column.PickList.empty())
      field.SetAsString(column.PickList[0]);
    else
      field.SetAsString("1");
  }
  EXPECT_EQ(CheckWaybillRow(1, rows).Message, "");
  rows.Cancel();

  // A house waybill may leave its smallest package count empty; T5 rows are never checked.
  Table houses("VUCTCOL3");
  houses.Open();
  houses.Append();
  for (const EntryColumn& column : WaybillColumns(3))
    if (column.Field != "MinHousePackageQty") houses.FieldByName(column.Field).SetAsString("1");
  EXPECT_EQ(CheckWaybillRow(3, houses).Message, "");
  houses.FieldByName("HAWBNO").Clear();
  EXPECT_EQ(CheckWaybillRow(3, houses).Message, "[提單分號] 欄位必須輸入資料。"_b5);
  houses.Cancel();
  Table flights("VUCTCOL5");
  flights.Open();
  flights.Append();
  EXPECT_EQ(CheckWaybillRow(5, flights).Message, "");
  flights.Cancel();
}

TEST_P(PartnerEntryRulesTest, AShipmentGivesItsHouseNumberAndKindTogether) {
  Table rows("VUCTSOD1");
  rows.Open();
  rows.Append();
  // Fills all columns except the ones that may stay empty. HAWBNO and HAWBNOType are both left
  // out, which is allowed as long as neither is given alone.
  for (const EntryColumn& column : ShippingOrderColumns(1)) {
    if (column.Field == "DepartureDate")
      rows.FieldByName(column.Field).SetAsDateTime(EncodeDate(2024, 1, 31));
    else if (column.Field != "HAWBNO" && column.Field != "HAWBNOType" && column.Field.find("HSCode") != 0 &&
             column.Field != "BrokerBoxNo" && column.Field != "CargoTerminal" &&
             column.Field != "ForwarderOverseasAgent" && column.Field != "CargoTerminalCode" &&
             column.Field != "MinHousePackageQty" && column.Field != "PIMAAddress")
      rows.FieldByName(column.Field).SetAsString(column.PickList.empty() ? "1" : column.PickList[0]);
  }
  EXPECT_EQ(CheckShippingOrderRow(1, rows).Message, "");
  // A kind without a number is reported at column 2, the number's place; a number without a kind,
  // below, at column 3. Each message also offers the other way out, clearing the field that was
  // filled.
  rows.FieldByName("HAWBNOType").SetAsString("MH");
  EntryCheck check = CheckShippingOrderRow(1, rows);
  EXPECT_EQ(check.Column, 2);
  EXPECT_EQ(check.Message, "請在 [提單分號] 欄位輸入資料\r\n\r\n或將 [分號別]   欄位資料刪除。"_b5);
  rows.FieldByName("HAWBNOType").Clear();
  rows.FieldByName("HAWBNO").SetAsString("H1");
  check = CheckShippingOrderRow(1, rows);
  EXPECT_EQ(check.Column, 3);
  EXPECT_EQ(check.Message, "請在 [分號別]   欄位輸入 MH 或 SH\r\n\r\n或將 [提單分號] 欄位資料刪除。"_b5);
  // The number still lacks its kind here, yet the message explains the charge codes, so
  // AirfreightCharges is checked before the pair.
  rows.FieldByName("AirfreightCharges").Clear();
  EXPECT_NE(CheckShippingOrderRow(1, rows).Message.find("P 代表"_b5), std::string::npos);
  rows.Cancel();
}

TEST_P(PartnerEntryRulesTest, SendChecksNameTheWaybillAndItsFault) {
  AddWaybillRows("PARTNER", "297-1");
  EXPECT_FALSE(WaybillSendProblem("PARTNER", "297-1"));
  // House item 3 gets no VUCTCOL4 row, so the message names item 3 and FocusGrid points at grid 4.
  AddPartnerRow("VUCTCOL3", {{"Customer", "PARTNER"}, {"MAWBNO", "297-1"}, {"ItemNO", 3}});
  SendProblem problem = WaybillSendProblem("PARTNER", "297-1");
  EXPECT_EQ(problem.Message, "297-1 提單的項次 3 沒有對應的 T4 資料！"_b5);
  EXPECT_EQ(problem.FocusGrid, 4);
  // Two more rows bring VUCTCOL5 to three. Item 3 still lacks its VUCTCOL4 row, so the limit of
  // two is reported ahead of that gap.
  for (int item : {2, 3})
    AddPartnerRow("VUCTCOL5", {{"Customer", "PARTNER"}, {"MAWBNO", "297-1"}, {"ItemNO", item}});
  EXPECT_EQ(WaybillSendProblem("PARTNER", "297-1").Message, "297-1 提單的 T5 資料超過 2 筆！"_b5);
  EXPECT_EQ(WaybillSendProblem("PARTNER", "NONE").Message, "NONE 提單沒有對應的 T2 資料！"_b5);

  // The third part is the house number for shipments. It is empty here and still matches the rows
  // added without a HAWBNO.
  const WaybillListEntry shipment{"PARTNER", "297-9", ""};
  AddPartnerRow("VUCTSOD1", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}});
  EXPECT_EQ(ShippingOrderSendProblem(shipment).Message, "297-9 提單沒有對應的 T2 資料！"_b5);
  AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}, {"TransportationSequence", "1"}});
  EXPECT_EQ(ShippingOrderSendProblem(shipment).Message, "297-9 提單沒有對應的 T3 資料！"_b5);
  AddPartnerRow("VUCTSOD3", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}, {"ItemNo", 1}});
  EXPECT_FALSE(ShippingOrderSendProblem(shipment));
  // A leg of another house of the same master does not count.
  AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}, {"HAWBNO", "H2"}});
  // The master now has three VUCTSOD2 rows, but two belong to H2, so the shipment without a house
  // number still counts one. The next two rows lift its own count to three, over the limit.
  AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}, {"HAWBNO", "H2"}});
  EXPECT_FALSE(ShippingOrderSendProblem(shipment));
  AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}});
  AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"}, {"MAWBNO", "297-9"}});
  EXPECT_EQ(ShippingOrderSendProblem(shipment).Message, "297-9 提單的 T2 資料超過 2 筆！"_b5);
}

TEST_P(PartnerEntryRulesTest, KeyChangesAndDeletesCarryOnlyTheirOwnWaybill) {
  AddWaybillRows("OLD", "297-1");
  AddWaybillRows("OLD", "297-2");
  // Both the customer and the number change. VUCTCOL1 is left out of the loop because the call
  // concerns the detail rows, while 297-2 must stay under OLD.
  MoveWaybillDetails("OLD", "297-1", "NEW", "297-1X");
  for (const char* table : {"VUCTCOL2", "VUCTCOL3", "VUCTCOL4", "VUCTCOL5", "VUCTCOL6", "VUCTCOL7"}) {
    EXPECT_EQ(RowsOf(table, "OLD", "297-1"), 0) << table;
    EXPECT_GT(RowsOf(table, "NEW", "297-1X"), 0) << table;
    EXPECT_GT(RowsOf(table, "OLD", "297-2"), 0) << table;
  }
  // House item 2 hands its VUCTCOL4 row to item 5; the VUCTCOL3 row itself keeps number 2.
  MoveHouseDimensions("NEW", "297-1X", 2, 5);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL4` Where `MAWBNO` = '297-1X' and `ItemNO` = 5"), 1);

  DeleteWaybill("OLD", "297-2");
  for (const char* table :
       {"VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL4", "VUCTCOL5", "VUCTCOL6", "VUCTCOL7"})
    EXPECT_EQ(RowsOf(table, "OLD", "297-2"), 0) << table;
  // Deleting house 1 takes its VUCTCOL4 row along and leaves the one under item 5. The highest
  // VUCTCOL3 item is then 2, so the next is 3; within item 5 the one SEQ is 1, so the next is 2.
  DeleteHouseWaybill("NEW", "297-1X", 1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL4` Where `MAWBNO` = '297-1X'"), 1);
  EXPECT_EQ(NextWaybillItemNo(3, "NEW", "297-1X"), 3);
  EXPECT_EQ(NextWaybillItemNo(4, "NEW", "297-1X", 5), 2);

  // A house shipment's rows follow its new master number; the other house keeps its own.
  for (const char* house : {"H1", "H2"}) {
    AddPartnerRow("VUCTSOD1", {{"Customer", "P"}, {"MAWBNO", "297-9"}, {"HAWBNO", house}});
    for (const char* table : {"VUCTSOD2", "VUCTSOD3", "VUCTSOD4"})
      AddPartnerRow(table, {{"Customer", "P"}, {"MAWBNO", "297-9"}, {"HAWBNO", house}});
  }
  MoveShipmentDetails({"P", "297-9", "H1"}, {"P", "297-8", "H1"});
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD3` Where `MAWBNO` = '297-8' and `HAWBNO` = 'H1'"), 1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD3` Where `MAWBNO` = '297-9' and `HAWBNO` = 'H2'"), 1);
  DeleteShipment({"P", "297-9", "H2"});
  // No house filter is needed: the H1 rows have moved to 297-8 and the H2 rows are deleted, so
  // none may be left under 297-9.
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD2` Where `MAWBNO` = '297-9'"), 0);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD1` Where `MAWBNO` = '297-9' and `HAWBNO` = 'H2'"), 0);
}

// Each TEST_P above runs once per engine, so the SQL behind these rules has to work on both.
INSTANTIATE_TEST_SUITE_P(Engines, PartnerEntryRulesTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
