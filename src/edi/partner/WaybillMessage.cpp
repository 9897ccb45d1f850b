/*
 * Turns stored air waybills into the text of one partner message. SendWaybillMessage gives
 * SendPartnerMessage a callback that runs WriteWaybillRecord for each list entry; that function
 * reads the header row, applies the filter and nests the detail records T2 to T7 inside T1. Every
 * query is keyed by partner code and master number, the pair a list entry carries. The message
 * collects the lines while the counters collect the keys of the rows behind them, so the two are
 * passed down together. The list entry's formatter and parser share one fixed-column layout and
 * must change together.
 */
#include "edi/partner/WaybillMessage.h"

#include "common/files/XmlText.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The rows of a waybill's detail table in their numbers' order.
void OpenWaybillDetails(Query& rows, const char* table, const WaybillListEntry& entry, const char* order,
                        const std::string& extra = {}, const Variant& extraValue = {}) {
  // Table, column and order names are joined into the text because SQL parameters can only stand
  // for values; the callers here pass literals for them. For the T4 rows of a house the extra
  // column is ItemNO, which adds a third condition to the two of the waybill key.
  std::string sql = std::string("Select * From `") + table + "` Where `Customer` = :C and `MAWBNO` = :M";
  if (!extra.empty()) sql += " and `" + extra + "` = :X";
  rows.SetSQL(sql + " Order By `" + order + "`");
  rows.ParamByName("C").SetAsString(entry.Customer);
  rows.ParamByName("M").SetAsString(entry.MAWBNO);
  // X exists in the statement only when the extra condition was added, so this test must stay the
  // same as the one above.
  if (!extra.empty()) rows.ParamByName("X").SetValue(extraValue);
  rows.Open();
}

// Attribute and column are separate arguments because they can differ: T4 fills its ItemNo
// attribute from SEQ. Only the opening tag is made here, and the caller must write the closing
// one.
std::string WaybillRecordStart(DataSet& rows, const char* record, const char* attribute, const char* field) {
  return std::string("<") + record + " " + attribute + "=\"" +
         EscapeXmlText(rows.FieldByName(field).AsString()) + "\">";
}

// "ECC" 12 "XDC" 3 ...: the surcharges that are filled, whole.
std::string OtherChargesNote(DataSet& t1) {
  // The parts run together without a separator, in the order of this list. A charge of zero is not
  // null and still adds its code, so the note is empty only when all four columns are null.
  std::string note;
  for (const auto& [code, field] : {std::pair{"ECC", "ECCharge"}, std::pair{"MYC", "MYCharge"},
                                    std::pair{"XDC", "XDCharge"}, std::pair{"RAC", "RACharge"}}) {
    Field& amount = t1.FieldByName(field);
    if (!amount.IsNull()) note += std::string(code) + MessageNumberText(amount.AsFloat(), 0);
  }
  return note;
}

// The column name doubles as the tag name. A null count leaves the tag out altogether instead of
// writing a zero.
void WholeCountTag(PartnerMessage& message, int indent, DataSet& rows, const char* field) {
  Field& count = rows.FieldByName(field);
  if (!count.IsNull()) message.CustomizeTag(indent, field, WholeCountText(count.AsFloat()));
}

// Each name is both a column of VUCTCOL1 and the tag written for it, and the order here is the
// order in the message. The first special handling code has no number and its followers run from 2
// to 9, while the other numbered groups start at 1.
std::vector<std::string> OptionalWaybillTags() {
  std::vector<std::string> tags = {"SpecialHandlingCode"};
  for (int i = 2; i <= 9; ++i) tags.push_back("SpecialHandlingCode" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) tags.push_back("SpecialServiceRequest" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) tags.push_back("OtherServiceInformation" + std::to_string(i));
  for (const char* tag :
       {"AgentAccountNo", "AgentIATACode", "AgentCASSCode", "PIMAAddress", "GeneralDescription"})
    tags.emplace_back(tag);
  for (int i = 1; i <= 5; ++i) tags.push_back("HSCode" + std::to_string(i));
  for (const char* tag : {"ShipperSign", "CarrierExecutionSign", "VolumnCode"}) tags.emplace_back(tag);
  return tags;
}

// Writes one T3 per house waybill and nests that house's T4 lines before closing it. The dimension
// query is opened anew for each house while the house query stays on its row.
void WriteHouseRecords(PartnerMessage& message, SendCounters& counters, const WaybillListEntry& entry) {
  Query houses;
  OpenWaybillDetails(houses, "VUCTCOL3", entry, "ItemNO");
  for (; !houses.Eof(); houses.Next()) {
    message.Line(12, WaybillRecordStart(houses, "T3", "ItemNO", "ItemNO"));
    message.PartyBlock(houses.FieldByName("Consigner").AsString(), "Consigner", 16);
    message.PartyBlock(houses.FieldByName("Consignee").AsString(), "Consignee", 16);
    for (const char* field : {"HAWBNO", "Destination", "GeneralDescription"})
      message.TextElement(houses, 16, field);
    message.MeasureElement(houses, 16, "PackageQTY", "PackageQTYUnit", 0, MeasureAttribute::Unit);
    message.MeasureElement(houses, 16, "GrossWeight", "GrossWeightUnit", 2, MeasureAttribute::Unit);
    message.MeasureElement(houses, 16, "VolumnWeight", "VolumnWeightUnit", 3, MeasureAttribute::Unit);
    WholeCountTag(message, 16, houses, "MinHousePackageQty");
    const Variant item = houses.FieldByName("ItemNO").Value();
    Query dimensions;
    OpenWaybillDetails(dimensions, "VUCTCOL4", entry, "SEQ", "ItemNO", item);
    for (; !dimensions.Eof(); dimensions.Next()) {
      // The T4 line is numbered by its own SEQ; the house number is already given by the T3 around
      // it.
      message.Line(16, WaybillRecordStart(dimensions, "T4", "ItemNo", "SEQ"));
      for (const char* side : {"Length", "Width", "Height"})
        message.MeasureElement(dimensions, 18, side, std::string(side) + "Unit", 0, MeasureAttribute::Unit);
      message.MeasureElement(dimensions, 18, "PackageQTY", "PackageQTYUnit", 0, MeasureAttribute::Unit,
                             "PackageQty");
      message.Line(16, "</T4>");
    }
    // The key has the house number as a third part, so these rows are noted house by house.
    // WriteWaybillRecord therefore leaves VUCTCOL4 out of its own list.
    counters.Add("VUCTCOL4", {{"Customer", entry.Customer}, {"MAWBNO", entry.MAWBNO}, {"ItemNO", item}});
    message.Line(12, "</T3>");
  }
}

// Detail records whose elements are the listed text fields (and a date).
void WriteSimpleRecords(PartnerMessage& message, const char* table, const char* record,
                        std::initializer_list<const char*> texts, const char* date,
                        const WaybillListEntry& entry) {
  // Serves T5, T6 and T7, which have no nested records. The text elements come out in the order
  // given, followed by the date; a null date name means the record has none.
  Query rows;
  OpenWaybillDetails(rows, table, entry, "ItemNO");
  for (; !rows.Eof(); rows.Next()) {
    message.Line(12, WaybillRecordStart(rows, record, "ItemNO", "ItemNO"));
    for (const char* field : texts) message.TextElement(rows, 16, field);
    if (date) message.DateElement(rows, 16, date);
    message.Line(12, std::string("</") + record + ">");
  }
}

}  // namespace

// Padding to 21 puts the second part at offset 21 and the third at offset 42, with one column left
// as a gap after 20 characters of text. ParseWaybillListEntry reads at exactly these offsets.
std::string FormatWaybillListEntry(const WaybillListEntry& entry, int thirdWidth) {
  return PadToWidth(entry.Customer, 21) + PadToWidth(entry.MAWBNO, 21) + PadToWidth(entry.Third, thirdWidth);
}

WaybillListEntry ParseWaybillListEntry(const std::string& text) {
  // The test on the start is needed because substr throws when it begins past the end. A text of
  // 30 characters thus gives the customer, the 9 characters from offset 21 and an empty third
  // part.
  const auto part = [&](std::size_t from, std::size_t length) {
    return from < text.size() ? Trim(text.substr(from, length)) : std::string{};
  };
  return {part(0, 20), part(21, 20), part(42, std::string::npos)};
}

bool WriteWaybillRecord(PartnerMessage& message, SendCounters& counters, const WaybillListEntry& entry,
                        const PartnerSendInput& input) {
  Query t1;
  t1.SetSQL("Select * From `VUCTCOL1` Where `Customer` = :C and `MAWBNO` = :M");
  t1.ParamByName("C").SetAsString(entry.Customer);
  t1.ParamByName("M").SetAsString(entry.MAWBNO);
  t1.Open();
  // Eof is tested first, so SendTimes is not read when there is no row. Leaving here, before the
  // first line is written, keeps both the message and the counters untouched.
  if (t1.Eof() || !PassesWaybillFilter(input.FilterText, input.NotSentOnly, entry.MAWBNO,
                                       t1.FieldByName("SendTimes").AsInteger()))
    return false;
  message.Line(8, "<T1>");
  for (const char* party : {"Consigner", "Consignee", "Notification"})
    message.PartyBlock(t1.FieldByName(party).AsString(), party, 12);
  message.TextElement(t1, 12, "ShippingType");
  message.TextElement(t1, 12, "FlightNO");
  message.DateElement(t1, 12, "MAWBDate");
  for (const char* field : {"MAWBNO", "AirfreightCharges", "Original", "Destination"})
    message.TextElement(t1, 12, field);
  message.MeasureElement(t1, 12, "TotalPackageQTY", "TotalPackageQTYUnit", 0, MeasureAttribute::Unit);
  message.MeasureElement(t1, 12, "TotalGrossWeight", "TotalGrossWeightUnit", 2, MeasureAttribute::Unit);
  message.NumberElement(t1, 12, "DeclaredWeightforCarriage", 2);
  message.TextElement(t1, 12, "ChargeUnit");
  message.NumberElement(t1, 12, "ChargeUnitPrice", 2);
  message.TextElement(t1, 12, "Currency");
  for (const char* field : {"TotalAirFreight", "OtherCharges", "DeclaredValueforCarriage"})
    message.NumberElement(t1, 12, field, 2);
  WholeCountTag(message, 12, t1, "MinTotalPackageQty");
  const std::string note = OtherChargesNote(t1);
  if (!note.empty()) message.CustomizeTag(12, "OtherChargesNote", note);
  // These three are passed on whatever the column holds, while the second and third port below are
  // left out when null.
  for (const char* tag : {"OtherChargePay", "RateClass", "FirstPort"})
    message.CustomizeTag(12, tag, t1.FieldByName(tag).AsString());
  for (const char* tag : {"SecondPort", "ThirdPort"})
    if (!t1.FieldByName(tag).IsNull()) message.CustomizeTag(12, tag, t1.FieldByName(tag).AsString());
  // The commodity item goes out only with rate class S; for another class a stored value stays out
  // of the message.
  if (t1.FieldByName("RateClass").AsString() == "S")
    message.CustomizeTag(12, "ComItemNo", t1.FieldByName("ComItemNo").AsString());
  for (const std::string& tag : OptionalWaybillTags()) {
    // Decided by the text and not by null, so a column holding an empty string is left out too.
    const std::string value = t1.FieldByName(tag).AsString();
    if (!value.empty()) message.CustomizeTag(12, tag, value);
  }
  if (!t1.FieldByName("VolumnAmount").IsNull())
    message.CustomizeTag(12, "VolumnAmount", MessageNumberText(t1.FieldByName("VolumnAmount").AsFloat(), 15));

  Query dimensions;
  OpenWaybillDetails(dimensions, "VUCTCOL2", entry, "ItemNo");
  for (; !dimensions.Eof(); dimensions.Next()) {
    // The column of this table is spelled ItemNo, but the attribute is written as ItemNO like in
    // the other detail records, T4 excepted.
    message.Line(12, WaybillRecordStart(dimensions, "T2", "ItemNO", "ItemNo"));
    message.MeasureElement(dimensions, 16, "VolumnWeight", "VolumnWeightUnit", 3, MeasureAttribute::Unit);
    for (const char* side : {"Length", "Width", "Height"})
      message.MeasureElement(dimensions, 16, side, std::string(side) + "Unit", 0, MeasureAttribute::Unit);
    message.MeasureElement(dimensions, 16, "TotalPackageQTY", "TotalPackageQTYUnit", 0,
                           MeasureAttribute::Unit);
    message.Line(12, "</T2>");
  }
  WriteHouseRecords(message, counters, entry);
  WriteSimpleRecords(message, "VUCTCOL5", "T5", {"TransportationSequence", "FlightNum"}, "FlightDate", entry);
  WriteSimpleRecords(message, "VUCTCOL6", "T6", {"AccountingInformationId", "AccountingInformation"}, nullptr,
                     entry);
  WriteSimpleRecords(message, "VUCTCOL7", "T7",
                     {"GlobalCountryCode", "InformationId", "CustomsInformationId", "CustomsInformation"},
                     nullptr, entry);
  message.Line(8, "</T1>");
  const std::vector<std::pair<std::string, Variant>> key = {{"Customer", entry.Customer},
                                                            {"MAWBNO", entry.MAWBNO}};
  // The keys are noted only once the T1 record is closed, and for each of these tables even if it
  // had no rows for the waybill.
  for (const char* table : {"VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL5", "VUCTCOL6", "VUCTCOL7"})
    counters.Add(table, key);
  return true;
}

PartnerSendResult SendWaybillMessage(const std::vector<WaybillListEntry>& entries,
                                     const PartnerSendInput& input) {
  // The result of WriteWaybillRecord is not used, so a waybill that is gone or filtered out is
  // skipped and the next entry follows. The callback holds entries and input by reference and must
  // therefore run before this call returns.
  return SendPartnerMessage("CTCOL", input, [&](PartnerMessage& message, SendCounters& counters) {
    for (const WaybillListEntry& entry : entries) WriteWaybillRecord(message, counters, entry, input);
  });
}

}  // namespace vyr
