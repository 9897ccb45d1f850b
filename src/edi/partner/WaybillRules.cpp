/*
 * Describes the seven waybill tables as grid columns and keeps their rows consistent.
 * CheckWaybillRow walks the column lists before a row is stored, so the order of the columns
 * decides which gap is reported first, and WaybillSendProblem counts detail rows before a waybill
 * is sent. The tables hang together by partner code and master number, T4 also by house number, so
 * changes of a key and deletes go through all the tables concerned. Where several statements
 * belong together they run in one transaction.
 */
#include "edi/partner/WaybillRules.h"

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The position is the record number less one: the header is at 0 and T4 at 3. MoveWaybillDetails
// skips the first entry and NextWaybillItemNo computes the index, so the order must not change.
const char* const kWaybillTables[] = {"VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL4",
                                      "VUCTCOL5", "VUCTCOL6", "VUCTCOL7"};

std::vector<EntryColumn> WaybillHeaderColumns() {
  // Titles are written in UTF-8 and kept in Big5. A column without one gets an empty title, and
  // the pick list is filled only for fields with fixed choices.
  const auto c = [](const char* field, const char* title = "", std::vector<std::string> picks = {}) {
    return EntryColumn{field, *title ? Utf8ToBig5(title) : std::string{}, std::move(picks)};
  };
  return {c("Customer", "交易伙伴"),
          c("MAWBNO", "提單主號"),
          c("Consigner"),
          c("Consignee", "Consingee"),
          c("Notification"),
          c("ShippingType", "Shipping類別", {"M", "H"}),
          c("FlightNO", "航班"),
          c("MAWBDate", "提單日期"),
          c("AirfreightCharges", "運費支付方式", {"P", "C", "F"}),
          c("Original", "起運地"),
          c("Destination", "目的地"),
          c("TotalPackageQTY", "總件數"),
          c("TotalPackageQTYUnit", "單位"),
          c("TotalGrossWeight", "總毛重"),
          c("TotalGrossWeightUnit", "單位"),
          c("DeclaredWeightforCarriage", "總計價重量"),
          c("ChargeUnit", "計價單位"),
          c("ChargeUnitPrice", "計價單價"),
          c("Currency", "幣別"),
          c("TotalAirFreight", "總運費"),
          c("OtherCharges", "其他費用"),
          c("DeclaredValueforCarriage", "總金額"),
          c("MinTotalPackageQty", "Master最小件數"),
          c("ECCharge", "EDI費用"),
          c("MYCharge", "燃料費用"),
          c("XDCharge", "兵險費用"),
          c("RACharge", "危險品費用"),
          c("RateClass", "RateClass", {"M", "N", "Q", "S"}),
          c("ComItemNo"),
          c("FirstPort"),
          c("SecondPort"),
          c("ThirdPort"),
          c("OtherChargePay", "OtherChargePay", {"P", "C"})};
}

// Record 1 has no case of its own and gets the header columns from the default branch, which
// WaybillColumns relies on when it fills its first slot.
std::vector<EntryColumn> WaybillDetailColumns(int record) {
  const auto c = [](const char* field, const char* title = "", std::vector<std::string> picks = {}) {
    return EntryColumn{field, *title ? Utf8ToBig5(title) : std::string{}, std::move(picks)};
  };
  switch (record) {
    case 2:
      return {c("ItemNo", "T2序號"),   c("VolumnWeight", "材積"),
              c("VolumnWeightUnit"),   c("Length", "長"),
              c("LengthUnit"),         c("Width", "寬"),
              c("WidthUnit"),          c("Height", "高"),
              c("HeightUnit"),         c("TotalPackageQTY", "件數"),
              c("TotalPackageQTYUnit")};
    case 3:
      return {c("ItemNO", "T3序號"),
              c("Consigner"),
              c("Consignee"),
              c("HAWBNO", "提單分號"),
              c("Destination"),
              c("GeneralDescription", "大品名"),
              c("PackageQTY", "件數"),
              c("PackageQTYUnit"),
              c("GrossWeight", "毛重"),
              c("GrossWeightUnit"),
              c("VolumnWeight", "材積"),
              c("VolumnWeightUnit"),
              c("MinHousePackageQty", "House最小件數")};
    case 4:
      // SEQ is the line's own number within its house. The ItemNO that ties it to a T3 row is not
      // among the grid columns.
      return {c("SEQ", "T4序號"), c("Length", "長"),       c("LengthUnit"),
              c("Width", "寬"),   c("WidthUnit"),          c("Height", "高"),
              c("HeightUnit"),    c("PackageQTY", "數量"), c("PackageQTYUnit")};
    case 5:
      return {c("ItemNO", "T5序號"), c("TransportationSequence", "航班順序"), c("FlightNum", "航班號碼"),
              c("FlightDate", "起飛日")};
    case 6:
      return {c("ItemNO", "T6序號"),
              c("AccountingInformationId", "帳戶資訊", {"GEN", "GBL", "MCO", "STL", "RET", "SRN"}),
              c("AccountingInformation")};
    case 7:
      return {c("ItemNO", "T7序號"), c("GlobalCountryCode", "國家代碼"),
              c("InformationId", "訊息標籤", {"SHP", "CNE", "NFY"}),
              c("CustomsInformationId", "海關控制訊息標籤", {"T", "E", "CP", "CT"}),
              c("CustomsInformation", "海關控制訊息")};
    default: return WaybillHeaderColumns();
  }
}

}  // namespace

std::string CodedWaybillFieldMessage(const std::string& field) {
  // The first text is followed by two line breaks in all, which leaves a blank line before the
  // choices. Each choice then stands on a line of its own, moved in by the given number of spaces.
  const auto lines = [](const char* first, std::initializer_list<const char*> rest, int indent) {
    std::string text = Utf8ToBig5(first) + "\r\n";
    for (const char* line : rest)
      text += "\r\n" + std::string(static_cast<std::size_t>(indent), ' ') + Utf8ToBig5(line);
    return text;
  };
  if (field == "ShippingType")
    return lines("請在 [Shipping類別] 欄位輸入 M 或 H 字元", {"M 代表：直走單", "H 代表：有 House"}, 12);
  if (field == "AirfreightCharges")
    return lines("請在 [運費支付方式] 欄位輸入 P、C 或 F 字元",
                 {"P 代表：Freight Prepaid; Freight Paid", "C 代表：Freight Collect", "F 代表：Free Charge"},
                 6);
  if (field == "RateClass") return Utf8ToBig5("請在 [RateClass] 欄位輸入 M、N、Q 或 S 字元");
  if (field == "OtherChargePay")
    return lines("請在 [OtherChargePay] 欄位輸入 P 或 C 字元", {"P 代表：Prepay", "C 代表：Collect"}, 6);
  // The empty text tells CheckWaybillRow to fall back on the general message for a required field.
  return {};
}

namespace {

// With no extra column the count covers the whole waybill; with one it narrows to a single value,
// such as the T4 lines of one house.
int CountWaybillRows(const char* table, const std::string& customer, const std::string& mawbNo,
                     const char* extra = nullptr, int extraValue = 0) {
  Query count;
  std::string sql =
      std::string("Select Count(*) As `N` From `") + table + "` Where `Customer` = :C and `MAWBNO` = :M";
  if (extra) sql += std::string(" and `") + extra + "` = :X";
  count.SetSQL(sql);
  count.ParamByName("C").SetAsString(customer);
  count.ParamByName("M").SetAsString(mawbNo);
  if (extra) count.ParamByName("X").SetAsInteger(extraValue);
  count.Open();
  // A count without grouping gives exactly one row even when nothing matches, so no Eof test is
  // needed before reading it.
  return static_cast<int>(count.Fields(0).AsInteger());
}

// Runs a single statement and opens no transaction; a caller with several statements has to wrap
// them itself.
void RunWaybillStatement(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
  Query statement;
  statement.SetSQL(sql);
  for (const auto& [name, value] : params) statement.ParamByName(name).SetValue(value);
  statement.ExecSQL();
}

}  // namespace

// The lists are built on the first call and then kept for the life of the program, so the returned
// reference stays valid. A record outside 1 to 7 is clamped: 0 gives the header columns and 9
// those of T7.
const std::vector<EntryColumn>& WaybillColumns(int record) {
  static const std::vector<std::vector<EntryColumn>> columns = [] {
    std::vector<std::vector<EntryColumn>> all;
    for (int r = 1; r <= 7; ++r) all.push_back(WaybillDetailColumns(r));
    return all;
  }();
  return columns[static_cast<std::size_t>(std::clamp(record, 1, 7) - 1)];
}

// The names are compared exactly, including case. CheckWaybillRow applies this list to the header
// only.
bool IsOptionalWaybillField(const std::string& field) {
  for (const char* optional :
       {"ECCharge", "MYCharge", "XDCharge", "RACharge", "ComItemNo", "SecondPort", "ThirdPort"})
    if (field == optional) return true;
  return false;
}

EntryCheck CheckWaybillRow(int record, DataSet& rows) {
  EntryCheck check;
  // T5 to T7 leave before a column is looked at, so their rows may have gaps anywhere.
  if (record >= 5) return check;
  const std::vector<EntryColumn>& columns = WaybillColumns(record);
  // The callback answers true for a field that may stay empty. It tests the record as well, so
  // that an exemption in one table does not carry over to a field of the same name in another.
  check.Column = FirstEmptyColumn(rows, columns, [record](const std::string& field) {
    return (record == 1 && IsOptionalWaybillField(field)) || (record == 3 && field == "MinHousePackageQty");
  });
  if (check.Column < 0) return check;
  const EntryColumn& column = columns[static_cast<std::size_t>(check.Column)];
  // Only the header has messages that spell out the choices. If Customer to Notification are
  // filled and ShippingType is empty, the column is 5 and the text names M and H; for an empty
  // FlightNO the general message is used.
  check.Message = record == 1 ? CodedWaybillFieldMessage(column.Field) : std::string{};
  if (check.Message.empty()) check.Message = RequiredFieldMessage(column.Caption());
  return check;
}

// The choices come from the header's own pick lists, so a list added there is found here without
// further change. Pick lists of T6 and T7 are not searched. The empty list is static because the
// function returns a reference.
const std::vector<std::string>& WaybillFieldChoices(const std::string& field) {
  static const std::vector<std::string> none;
  for (const EntryColumn& column : WaybillColumns(1))
    if (column.Field == field && !column.PickList.empty()) return column.PickList;
  return none;
}

// The answer depends on the record as well as the name: PackageQTYUnit is upper-cased in T3 and
// T4, but T2 has TotalPackageQTYUnit instead. The lists stand in record order, and T5 to T7 have
// none.
bool IsUpperCaseWaybillField(int record, const std::string& field) {
  static const std::vector<std::vector<std::string>> fields = {
      {"Original", "Destination", "TotalPackageQTYUnit", "TotalGrossWeightUnit", "ChargeUnit", "Currency"},
      {"VolumnWeightUnit", "LengthUnit", "WidthUnit", "HeightUnit", "TotalPackageQTYUnit"},
      {"PackageQTYUnit", "GrossWeightUnit", "VolumnWeightUnit"},
      {"LengthUnit", "WidthUnit", "HeightUnit", "PackageQTYUnit"}};
  if (record < 1 || record > 4) return false;
  const auto& list = fields[static_cast<std::size_t>(record - 1)];
  return std::find(list.begin(), list.end(), field) != list.end();
}

// The checks stop at the first problem, so the user sees one at a time. Two T5 rows and six T6
// rows are still accepted; the third and the seventh are too many.
SendProblem WaybillSendProblem(const std::string& customer, const std::string& mawbNo) {
  if (CountWaybillRows("VUCTCOL5", customer, mawbNo) > 2)
    return {mawbNo + " 提單的 T5 資料超過 2 筆！"_b5, 1};
  if (CountWaybillRows("VUCTCOL6", customer, mawbNo) > 6)
    return {mawbNo + " 提單的 T6 資料超過 6 筆！"_b5, 1};
  if (CountWaybillRows("VUCTCOL2", customer, mawbNo) == 0)
    return {mawbNo + " 提單沒有對應的 T2 資料！"_b5, 2};
  Query houses;
  // The order by house number makes the lowest house without dimension lines the one that is
  // named. A waybill without houses skips the loop and passes.
  houses.SetSQL("Select `ItemNO` From `VUCTCOL3` Where `Customer` = :C and `MAWBNO` = :M Order By `ItemNO`");
  houses.ParamByName("C").SetAsString(customer);
  houses.ParamByName("M").SetAsString(mawbNo);
  houses.Open();
  for (; !houses.Eof(); houses.Next()) {
    const int item = static_cast<int>(houses.Fields(0).AsInteger());
    if (CountWaybillRows("VUCTCOL4", customer, mawbNo, "ItemNO", item) == 0)
      return {mawbNo + " 提單的項次 "_b5 + std::to_string(item) + " 沒有對應的 T4 資料！"_b5, 4};
  }
  return {};
}

void MoveWaybillDetails(const std::string& oldCustomer, const std::string& oldMawbNo,
                        const std::string& newCustomer, const std::string& newMawbNo) {
  // A header that had no complete key before cannot have details under it, so there is nothing to
  // move.
  if (oldCustomer.empty() || oldMawbNo.empty()) return;
  if (oldCustomer == newCustomer && oldMawbNo == newMawbNo) return;
  FindDatabase("")->RunInTransaction([&] {
    // Starts at 1 to leave out VUCTCOL1: the header row keeps its key here. The old and new keys
    // need parameters of their own because the same columns stand in both the Set and the Where
    // part.
    for (std::size_t i = 1; i < std::size(kWaybillTables); ++i)
      RunWaybillStatement(
          std::string("Update `") + kWaybillTables[i] +
              "` Set `Customer` = :NC, `MAWBNO` = :NM Where `Customer` = :OC and `MAWBNO` = :OM",
          {{"NC", newCustomer}, {"NM", newMawbNo}, {"OC", oldCustomer}, {"OM", oldMawbNo}});
  });
}

// An old number of 0 counts as no number yet. The single statement needs no transaction around it,
// and lines of other houses on the same waybill stay as they are.
void MoveHouseDimensions(const std::string& customer, const std::string& mawbNo, int oldItem, int newItem) {
  if (oldItem == 0 || oldItem == newItem) return;
  RunWaybillStatement(
      "Update `VUCTCOL4` Set `ItemNO` = :N Where `Customer` = :C and `MAWBNO` = :M and `ItemNO` = :O",
      {{"N", newItem}, {"C", customer}, {"M", mawbNo}, {"O", oldItem}});
}

// Goes through all seven tables, the header included, unlike the move above. If one statement
// fails, the transaction keeps the waybill from being left half deleted.
void DeleteWaybill(const std::string& customer, const std::string& mawbNo) {
  FindDatabase("")->RunInTransaction([&] {
    for (const char* table : kWaybillTables)
      RunWaybillStatement(std::string("Delete From `") + table + "` Where `Customer` = :C and `MAWBNO` = :M",
                          {{"C", customer}, {"M", mawbNo}});
  });
}

void DeleteHouseWaybill(const std::string& customer, const std::string& mawbNo, int item) {
  FindDatabase("")->RunInTransaction([&] {
    // The dimension lines go before the house row they belong to. The other records of the waybill
    // are not touched, and the remaining houses keep their numbers.
    for (const char* table : {"VUCTCOL4", "VUCTCOL3"})
      RunWaybillStatement(std::string("Delete From `") + table +
                              "` Where `Customer` = :C and `MAWBNO` = :M and `ItemNO` = :I",
                          {{"C", customer}, {"M", mawbNo}, {"I", item}});
  });
}

int NextWaybillItemNo(int record, const std::string& customer, const std::string& mawbNo, int houseItem) {
  // The numbering column differs by table: ItemNo in T2, SEQ in T4 and ItemNO in the others.
  const char* number = record == 2 ? "ItemNo" : record == 4 ? "SEQ" : "ItemNO";
  Query top;
  std::string sql = std::string("Select Max(`") + number + "`) As `N` From `" +
                    kWaybillTables[std::clamp(record, 2, 7) - 1] +
                    "` Where `Customer` = :C and `MAWBNO` = :M";
  // T4 lines are numbered within their house, so each house has its own sequence; for the other
  // records houseItem is ignored.
  if (record == 4) sql += " and `ItemNO` = :I";
  top.SetSQL(sql);
  top.ParamByName("C").SetAsString(customer);
  top.ParamByName("M").SetAsString(mawbNo);
  if (record == 4) top.ParamByName("I").SetAsInteger(houseItem);
  top.Open();
  // Counts on from the highest number and does not fill gaps: rows 1, 2 and 5 give 6. Nothing
  // reserves the number, so it is taken only once the row is stored.
  return static_cast<int>(top.Fields(0).AsInteger()) + 1;
}

}  // namespace vyr
