/*
 * Turns one shipment's rows from four tables into a nested T1 block, with the T2, T3 and T4 blocks
 * inside it. SendShippingOrderMessage hands SendPartnerMessage a callback that runs the record
 * writer for each entry on the same message and counters. One pair, ShipmentCondition and
 * BindShipment, selects the rows in every table, and the two must be used together because the
 * text decides which parameters exist. Rows are noted in the counters only after the closing T1
 * tag is written.
 */
#include "edi/partner/ShippingOrderMessage.h"

#include "common/files/XmlText.h"
#include "platform/db/DbValue.h"
#include "platform/db/Query.h"

namespace vyr {

namespace {

// Table and order names are joined into the SQL text, so they must be fixed names from the code;
// the key values go in as parameters. A null order leaves the rows unsorted. The text is set
// before binding because it names the parameters.
void OpenShipmentRows(Query& rows, const char* table, const WaybillListEntry& shipment, const char* order) {
  std::string sql = std::string("Select * From `") + table + "` Where " + ShipmentCondition(shipment);
  if (order) sql += std::string(" Order By `") + order + "`";
  rows.SetSQL(sql);
  BindShipment(rows, shipment);
  rows.Open();
}

// A TDateTime holds days in its whole part and the time of day in its fraction, so the sum is one
// moment: day 45000 plus 0.5 gives 45000.5, noon of that day.
TDateTime LegDateAndTime(DataSet& rows, const char* date, const char* time) {
  return rows.FieldByName(date).AsDateTime() + rows.FieldByName(time).AsDateTime();
}

}  // namespace

// In SQL a comparison with Null never holds, so a shipment without a house number needs "Is Null"
// instead of "= :H". The text then has no ":H" at all.
std::string ShipmentCondition(const WaybillListEntry& shipment) {
  return std::string("`Customer` = :C and `MAWBNO` = :M and ") +
         (shipment.Third.empty() ? "`HAWBNO` Is Null" : "`HAWBNO` = :H");
}

void BindShipment(Query& query, const WaybillListEntry& shipment) {
  query.ParamByName("C").SetAsString(shipment.Customer);
  query.ParamByName("M").SetAsString(shipment.MAWBNO);
  // Must test the same thing as ShipmentCondition: with an empty house number the statement has no
  // ":H" to bind.
  if (!shipment.Third.empty()) query.ParamByName("H").SetAsString(shipment.Third);
}

bool WriteShippingOrderRecord(PartnerMessage& message, SendCounters& counters, const WaybillListEntry& entry,
                              const PartnerSendInput& input) {
  Query t1;
  OpenShipmentRows(t1, "VUCTSOD1", entry, nullptr);
  // Returns before anything is written, so a skipped shipment leaves neither an open T1 tag nor a
  // count. Eof is tested first, so SendTimes is read only when there is a row.
  if (t1.Eof() || !PassesWaybillFilter(input.FilterText, input.NotSentOnly, entry.MAWBNO,
                                       t1.FieldByName("SendTimes").AsInteger()))
    return false;
  message.Line(8, "<T1>");
  for (const char* party : {"Shipper", "Consignee", "Forwarder", "ForwarderOverseasAgent", "CargoTerminal"})
    message.PartyBlock(t1.FieldByName(party).AsString(), party, 12);
  message.TextElement(t1, 12, "MAWBNO");
  // "NIL" in upper or lower case counts as no house number, as an empty one does; HAWBNOType goes
  // out only as an attribute of HAWBNO and is dropped with it.
  const std::string house = t1.FieldByName("HAWBNO").AsString();
  if (!house.empty() && AsciiUpper(house) != "NIL")
    message.Element(12, "HAWBNO", house, "HAWBNOType", t1.FieldByName("HAWBNOType").AsString());
  // Column and element differ in their last letter (BrokerBoxNo, BrokerBoxNO), so TextElement,
  // which takes one name for both, does not fit here.
  message.Element(12, "BrokerBoxNO", t1.FieldByName("BrokerBoxNo").AsString());
  message.TextElement(t1, 12, "FlightNO");
  message.DateElement(t1, 12, "DepartureDate");
  for (const char* field : {"AirportOfOrigin", "AirportOfDestination", "CargoTerminalCode"})
    message.TextElement(t1, 12, field);
  message.MeasureElement(t1, 12, "PackageQTY", "PackageQTYUnit", 0, MeasureAttribute::Unit);
  message.MeasureElement(t1, 12, "GrossWeight", "GrossWeightUnit", 2, MeasureAttribute::Unit);
  message.NumberElement(t1, 12, "VolumnWeight", 2);
  message.TextElement(t1, 12, "GeneralDescription");
  message.MeasureElement(t1, 12, "DeclaredValueForCustoms", "ValueForCustomsUnit", 2,
                         MeasureAttribute::Currency);
  message.MeasureElement(t1, 12, "DeclaredValueForInsurance", "ValueForInsuranceUnit", 2,
                         MeasureAttribute::Currency);
  message.MeasureElement(t1, 12, "DeclaredValueForCarriage", "ValueForCarriageUnit", 2,
                         MeasureAttribute::Currency);
  message.TextElement(t1, 12, "AirfreightCharges");
  Field& least = t1.FieldByName("MinHousePackageQty");
  // Only Null leaves the tag out; a stored 0 is still passed on.
  if (!least.IsNull()) message.CustomizeTag(12, "MinHousePackageQty", WholeCountText(least.AsFloat()));
  message.CustomizeTag(12, "PIMAAddress", t1.FieldByName("PIMAAddress").AsString());
  for (int i = 1; i <= 5; ++i) {
    const std::string tag = "HSCode" + std::to_string(i);
    message.CustomizeTag(12, tag, t1.FieldByName(tag).AsString());
  }

  Query legs;
  // Sorted so that the legs are written in flight order. However many rows exist are written; the
  // limit on the number of legs is tested by ShippingOrderSendProblem, not here.
  OpenShipmentRows(legs, "VUCTSOD2", entry, "TransportationSequence");
  for (; !legs.Eof(); legs.Next()) {
    message.Line(12, "<T2>");
    for (const char* field : {"TransportationSequence", "TransportationType", "FlightNO"})
      message.TextElement(legs, 16, field);
    message.DateTimeElement(16, "ETD", LegDateAndTime(legs, "ETDDate", "ETDTime"));
    message.DateTimeElement(16, "ETA", LegDateAndTime(legs, "ETADate", "ETATime"));
    message.TextElement(legs, 16, "FromPort");
    message.TextElement(legs, 16, "ToPort");
    message.Line(12, "</T2>");
  }
  Query dimensions;
  OpenShipmentRows(dimensions, "VUCTSOD3", entry, "ItemNo");
  for (; !dimensions.Eof(); dimensions.Next()) {
    // The tag is put together by hand, so the item number must be escaped: a quote or "&" in it
    // would break the attribute.
    message.Line(12, "<T3 ItemNO=\"" + EscapeXmlText(dimensions.FieldByName("ItemNo").AsString()) + "\">");
    message.NumberElement(dimensions, 16, "VolumnWeight", 0);
    for (const char* side : {"Length", "Width", "Height"})
      message.MeasureElement(dimensions, 16, side, std::string(side) + "Unit", 0, MeasureAttribute::Unit);
    message.MeasureElement(dimensions, 16, "PackageQTY", "PackageUnit", 0, MeasureAttribute::Unit);
    message.Line(12, "</T3>");
  }
  Query customs;
  OpenShipmentRows(customs, "VUCTSOD4", entry, "ItemNo");
  for (; !customs.Eof(); customs.Next()) {
    message.Line(12, "<T4 ItemNO=\"" + EscapeXmlText(customs.FieldByName("ItemNo").AsString()) + "\">");
    for (const char* field :
         {"GlobalCountryCode", "InformationId", "CustomsInformationId", "CustomsInformation"})
      message.TextElement(customs, 16, field);
    message.Line(12, "</T4>");
  }
  message.Line(8, "</T1>");
  const std::vector<std::pair<std::string, Variant>> key = {
      {"Customer", entry.Customer}, {"MAWBNO", entry.MAWBNO}, {"HAWBNO", entry.Third}};
  // All four tables are noted under the shipment's key, including detail tables that gave no rows.
  for (const char* table : {"VUCTSOD1", "VUCTSOD2", "VUCTSOD3", "VUCTSOD4"}) counters.Add(table, key);
  return true;
}

PartnerSendResult SendShippingOrderMessage(const std::vector<WaybillListEntry>& entries,
                                           const PartnerSendInput& input) {
  // The record writer's result is not used: an entry that is hidden or not found is passed over
  // and the next one follows. The callback holds references to the arguments, so it may run only
  // during this call.
  return SendPartnerMessage("CTSOD", input, [&](PartnerMessage& message, SendCounters& counters) {
    for (const WaybillListEntry& entry : entries) WriteShippingOrderRecord(message, counters, entry, input);
  });
}

}  // namespace vyr
