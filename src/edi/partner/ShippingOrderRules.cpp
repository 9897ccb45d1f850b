/*
 * Describes the four record types of a shipment as column lists and applies the rules to them. The
 * same lists serve as grid columns and as the basis of the row check, so their order decides which
 * missing field is reported first. Row checks look at the current row of a data set, while the
 * send check, the key move and the delete run their own SQL, built with ShipmentCondition and
 * BindShipment. Moving touches the detail tables only; deleting covers the T1 table too.
 */
#include "edi/partner/ShippingOrderRules.h"

#include <algorithm>

#include "edi/partner/ShippingOrderMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The T1 table must stay first: MoveShipmentDetails starts at index 1 to leave it out.
const char* const kShipmentTables[] = {"VUCTSOD1", "VUCTSOD2", "VUCTSOD3", "VUCTSOD4"};

// The title is UTF-8 from the source and is turned into Big5; an empty one leaves the title empty.
// It must not be null, since its first character is read.
EntryColumn ShipmentColumn(const char* field, const char* title = "", std::vector<std::string> picks = {}) {
  return EntryColumn{field, *title ? Utf8ToBig5(title) : std::string{}, std::move(picks)};
}

std::vector<EntryColumn> ShipmentColumnsOf(int record) {
  const auto c = [](const char* field, const char* title = "", std::vector<std::string> picks = {}) {
    return ShipmentColumn(field, title, std::move(picks));
  };
  // Record 1 has no case of its own: it and any unlisted number reach the T1 list below.
  switch (record) {
    case 2:
      return {c("TransportationSequence", "航班順序"),
              c("TransportationType", "運輸方式"),
              c("FlightNO", "航班號碼"),
              c("ETDDate", "起飛日期"),
              c("ETDTime", "起飛時間"),
              c("ETADate", "到達日期"),
              c("ETATime", "到達時間"),
              c("FromPort", "起運港"),
              c("ToPort", "目的港")};
    case 3:
      return {c("ItemNo", "項次"), c("VolumnWeight", "材積"), c("Length", "長"),
              c("LengthUnit"),     c("Width", "寬"),          c("WidthUnit"),
              c("Height", "高"),   c("HeightUnit"),           c("PackageQTY", "件數"),
              c("PackageUnit")};
    case 4:
      return {c("ItemNo", "T4序號"), c("GlobalCountryCode"), c("InformationId", "", {"SHP", "CNE", "NFY"}),
              c("CustomsInformationId", "", {"T", "E", "CP", "CT"}), c("CustomsInformation")};
    default: break;
  }
  // Order matters here. CheckShippingOrderRow walks this list up to and including
  // AirfreightCharges, so a column inserted before that one becomes required unless it is exempted
  // there, and one added after it stays optional.
  std::vector<EntryColumn> columns = {c("Customer", "接收單位"),
                                      c("MAWBNO", "提單主號"),
                                      c("HAWBNO", "提單分號"),
                                      c("HAWBNOType", "分號別", {"MH", "SH"}),
                                      c("Shipper"),
                                      c("Consignee"),
                                      c("Forwarder"),
                                      c("ForwarderOverseasAgent", "國外代理商"),
                                      c("CargoTerminal", "貨棧資料"),
                                      c("BrokerBoxNo", "報關箱號"),
                                      c("FlightNO", "航班號碼"),
                                      c("DepartureDate", "起飛日期"),
                                      c("AirportOfOrigin", "起飛地"),
                                      c("AirportOfDestination", "目的地"),
                                      c("CargoTerminalCode", "貨棧代碼"),
                                      c("PackageQTY", "總件數"),
                                      c("PackageQTYUnit", "單位"),
                                      c("GrossWeight", "毛重"),
                                      c("GrossWeightUnit", "單位"),
                                      c("VolumnWeight", "材積"),
                                      c("GeneralDescription", "品       名"),
                                      c("DeclaredValueForCustoms", "海關申報價值"),
                                      c("ValueForCustomsUnit", "幣別"),
                                      c("DeclaredValueForInsurance", "保險費"),
                                      c("ValueForInsuranceUnit", "幣別"),
                                      c("DeclaredValueForCarriage", "運費"),
                                      c("ValueForCarriageUnit", "幣別"),
                                      c("AirfreightCharges", "運費支付方式", {"P", "C", "F"}),
                                      c("MinHousePackageQty", "House最小件數"),
                                      c("PIMAAddress")};
  // Adds HSCode1 to HSCode5 behind AirfreightCharges, which keeps them out of the required fields.
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    columns.push_back({"HSCode" + n, Utf8ToBig5("稅則號別 ") + n, {}});
  }
  return columns;
}

// Count(*) gives one row even when nothing matches, so the first field can be read without an Eof
// test and is then 0.
int CountShipmentRows(const char* table, const WaybillListEntry& shipment) {
  Query count;
  count.SetSQL(std::string("Select Count(*) As `N` From `") + table + "` Where " +
               ShipmentCondition(shipment));
  BindShipment(count, shipment);
  count.Open();
  return static_cast<int>(count.Fields(0).AsInteger());
}

}  // namespace

const std::vector<EntryColumn>& ShippingOrderColumns(int record) {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<std::vector<EntryColumn>> columns = [] {
    std::vector<std::vector<EntryColumn>> all;
    for (int r = 1; r <= 4; ++r) all.push_back(ShipmentColumnsOf(r));
    return all;
  }();
  // A number out of range is pulled to the nearest record: 0 gives the T1 columns, 9 the T4
  // columns. Record 3 is found at index 2.
  return columns[static_cast<std::size_t>(std::clamp(record, 1, 4) - 1)];
}

// Returns the first problem only, as a column index into ShippingOrderColumns(record) plus its
// message. T2 and T3 rows go through FirstEmptyColumn with their whole list, where a negative
// index means nothing is missing; T1 rows take the longer way below.
EntryCheck CheckShippingOrderRow(int record, DataSet& rows) {
  EntryCheck check;
  if (record == 4) return check;
  const std::vector<EntryColumn>& columns = ShippingOrderColumns(record);
  if (record != 1) {
    check.Column = FirstEmptyColumn(rows, columns);
    if (check.Column >= 0)
      check.Message = RequiredFieldMessage(columns[static_cast<std::size_t>(check.Column)].Caption());
    return check;
  }
  // Only the fields up to the freight payment are required, and of them not
  // the overseas agent, the terminal and the broker's box.
  bool checked = true;
  int house = -1, kind = -1;
  for (std::size_t i = 0; i < columns.size() && checked; ++i) {
    const std::string& field = columns[i].Field;
    // Turns false on AirfreightCharges, but the rest of this pass still runs. That field is
    // therefore checked itself, and the loop ends before MinHousePackageQty.
    checked = field != "AirfreightCharges";
    if (field == "ForwarderOverseasAgent" || field == "CargoTerminal" || field == "BrokerBoxNo" ||
        field == "CargoTerminalCode")
      continue;
    Field* value = rows.FindField(field);
    // Only Null counts as missing. A column the data set does not have is passed over.
    if (!value || !value->IsNull()) continue;
    const int at = static_cast<int>(i);
    // A missing house number or kind is not yet an error, since both may be left out together.
    // Their positions are kept and judged after the loop, so any other missing field is reported
    // first.
    if (field == "HAWBNO") {
      house = at;
      continue;
    }
    if (field == "HAWBNOType") {
      kind = at;
      continue;
    }
    check.Column = at;
    check.Message = field == "AirfreightCharges" ? CodedWaybillFieldMessage(field)
                                                 : RequiredFieldMessage(columns[i].Caption());
    return check;
  }
  // Exactly one of the two missing is the error, and the cursor column is the empty one. With kind
  // "MH" and no house number, house is 2 and kind -1, so column 2 is reported; with both missing,
  // neither branch is taken.
  if (house >= 0 && kind < 0) {
    check.Column = house;
    check.Message = "請在 [提單分號] 欄位輸入資料\r\n\r\n或將 [分號別]   欄位資料刪除。"_b5;
  } else if (kind >= 0 && house < 0) {
    check.Column = kind;
    check.Message = "請在 [分號別]   欄位輸入 MH 或 SH\r\n\r\n或將 [提單分號] 欄位資料刪除。"_b5;
  }
  return check;
}

// Names are compared exactly, including case. T4 and numbers outside 1 to 3 have no such fields;
// record 2 uses the list at index 1.
bool IsUpperCaseShippingOrderField(int record, const std::string& field) {
  static const std::vector<std::vector<std::string>> fields = {
      {"AirportOfOrigin", "AirportOfDestination", "PackageQTYUnit", "GrossWeightUnit", "ValueForCustomsUnit",
       "ValueForInsuranceUnit", "ValueForCarriageUnit"},
      {"FromPort", "ToPort"},
      {"LengthUnit", "WidthUnit", "HeightUnit", "PackageUnit"}};
  if (record < 1 || record > 3) return false;
  const auto& list = fields[static_cast<std::size_t>(record - 1)];
  return std::find(list.begin(), list.end(), field) != list.end();
}

// Reports the first problem found, with the number of the record it concerns. One or two T2 rows
// and at least one T3 row pass; three T2 rows give the "more than 2" message. T4 rows are not
// counted, so a shipment without customs information passes.
SendProblem ShippingOrderSendProblem(const WaybillListEntry& shipment) {
  const int legs = CountShipmentRows("VUCTSOD2", shipment);
  if (legs > 2) return {shipment.MAWBNO + " 提單的 T2 資料超過 2 筆！"_b5, 2};
  if (legs == 0) return {shipment.MAWBNO + " 提單沒有對應的 T2 資料！"_b5, 2};
  if (CountShipmentRows("VUCTSOD3", shipment) == 0)
    return {shipment.MAWBNO + " 提單沒有對應的 T3 資料！"_b5, 3};
  return {};
}

void MoveShipmentDetails(const WaybillListEntry& oldKey, const WaybillListEntry& newKey) {
  // An old key without customer or master number names no stored shipment, so there is nothing to
  // move.
  if (oldKey.Customer.empty() || oldKey.MAWBNO.empty()) return;
  if (oldKey.Customer == newKey.Customer && oldKey.MAWBNO == newKey.MAWBNO && oldKey.Third == newKey.Third)
    return;
  // One transaction for the three detail tables, so that a failure in one does not leave the
  // details split between two keys. The T1 row is not changed here.
  FindDatabase("")->RunInTransaction([&] {
    for (std::size_t i = 1; i < std::size(kShipmentTables); ++i) {
      Query move;
      // The new values have parameter names of their own because ShipmentCondition already uses
      // :C, :M and :H for the old key in the same statement.
      move.SetSQL(std::string("Update `") + kShipmentTables[i] +
                  "` Set `Customer` = :NC, `MAWBNO` = :NM, `HAWBNO` = :NH Where " +
                  ShipmentCondition(oldKey));
      BindShipment(move, oldKey);
      move.ParamByName("NC").SetAsString(newKey.Customer);
      move.ParamByName("NM").SetAsString(newKey.MAWBNO);
      // An empty house number must be stored as Null: ShipmentCondition looks for it with "Is
      // Null" and would no longer find rows holding an empty string.
      if (newKey.Third.empty())
        move.ParamByName("NH").Clear();
      else
        move.ParamByName("NH").SetAsString(newKey.Third);
      move.ExecSQL();
    }
  });
}

void DeleteShipment(const WaybillListEntry& shipment) {
  FindDatabase("")->RunInTransaction([&] {
    // Includes the T1 table. Without a house number only the rows where it is Null go; other
    // houses under the same master number stay.
    for (const char* table : kShipmentTables) {
      Query remove;
      remove.SetSQL(std::string("Delete From `") + table + "` Where " + ShipmentCondition(shipment));
      BindShipment(remove, shipment);
      remove.ExecSQL();
    }
  });
}

}  // namespace vyr
