/*
 * Builds the definitions of the tables behind the partner system's messages and hands each to the
 * catalogue; nothing here touches a database. A single entry point adds the parties and the
 * booking replies itself and leaves the waybill and shipping order families to two helpers. Within
 * a family, a header table carries the shipment's own data, and the detail tables repeat its
 * identifying columns, so rows are joined by those values. Waybill tables are held unique by
 * primary keys, while shipping order tables have only a plain index, because their house number
 * may be empty.
 */
#include "common/tables/PartnerMessageTables.h"

#include <string>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// The party code, master number and (for shipping orders) house number that
// tie a detail row to its header row; as wide as the header's key.
TableDef WaybillDetail(const char* name, bool house) {
  // Every detail table starts from here, so a change of width in these columns has to be made in
  // VUCTCOL1 and VUCTSOD1 as well, which write out the same columns themselves.
  TableDef table{name, {}, {}};
  table.Field("Customer", K::String, 20, true).Field("MAWBNO", K::String, 20, true);
  // Unlike the two columns before it, the house number is not marked as required: a shipment
  // without one is stored with Null here, which a required column would refuse.
  if (house) table.Field("HAWBNO", K::String, 20);
  return table;
}

// Appends two columns per measure, the value as a float and its unit as a text of three, in the
// order given. "Length" becomes Length and LengthUnit. The table is changed in place, and the
// returned reference is the same table, so callers may ignore it. Measures whose unit column is
// named otherwise, or that have no unit, must be written out by hand.
TableDef& Units(TableDef& table, std::initializer_list<const char*> measures) {
  for (const char* measure : measures)
    table.Field(measure, K::Float).Field(std::string(measure) + "Unit", K::String, 3);
  return table;
}

// The header is unique per Customer and MAWBNO, and each detail table extends that pair with an
// item number, so a waybill can have many rows in each of them. The key text of a table must name
// columns that its own Field calls have added, and the item column is spelled ItemNo in VUCTCOL2
// but ItemNO in the later ones.
void AddWaybillTables(Catalogue& catalogue) {
  TableDef t1{"VUCTCOL1", {}, {}};
  t1.Field("Customer", K::String, 20, true)
      .Field("MAWBNO", K::String, 20, true)
      .Field("Consigner", K::String, 20)
      .Field("Consignee", K::String, 20)
      .Field("Notification", K::String, 20)
      .Field("ShippingType", K::String, 2)
      .Field("FlightNO", K::String, 15)
      .Field("MAWBDate", K::Date)
      .Field("AirfreightCharges", K::String, 1)
      .Field("Original", K::String, 30)
      .Field("Destination", K::String, 30);
  // Units is a free function and not part of the Field chain, so the chain stops here and is taken
  // up again afterwards; the columns keep the order of these calls.
  Units(t1, {"TotalPackageQTY", "TotalGrossWeight"});
  t1.Field("DeclaredWeightforCarriage", K::Float)
      .Field("ChargeUnit", K::String, 30)
      .Field("ChargeUnitPrice", K::Float)
      .Field("Currency", K::String, 3)
      .Field("TotalAirFreight", K::Float)
      .Field("OtherCharges", K::Float)
      .Field("DeclaredValueforCarriage", K::Float)
      .Field("MinTotalPackageQty", K::Float)
      .Field("ECCharge", K::Float)
      .Field("MYCharge", K::Float)
      .Field("XDCharge", K::Float)
      .Field("RACharge", K::Float)
      .Field("RateClass", K::String, 1)
      .Field("ComItemNo", K::String, 10)
      .Field("FirstPort", K::String, 3)
      .Field("SecondPort", K::String, 3)
      .Field("ThirdPort", K::String, 3)
      .Field("OtherChargePay", K::String, 1)
      .Field("SendTimes", K::SmallInt)
      .Field("SpecialHandlingCode", K::String, 3);
  // Starts at 2 because the first code is the unnumbered SpecialHandlingCode above; together they
  // make nine columns, the last being SpecialHandlingCode9.
  for (int i = 2; i <= 9; ++i) t1.Field("SpecialHandlingCode" + std::to_string(i), K::String, 3);
  for (int i = 1; i <= 3; ++i) t1.Field("SpecialServiceRequest" + std::to_string(i), K::String, 65);
  for (int i = 1; i <= 3; ++i) t1.Field("OtherServiceInformation" + std::to_string(i), K::String, 65);
  t1.Field("AgentAccountNo", K::String, 15)
      .Field("AgentIATACode", K::String, 9)
      .Field("AgentCASSCode", K::String, 4)
      .Field("PIMAAddress", K::String, 20)
      .Field("GeneralDescription", K::String, 220);
  // Gives HSCode1 to HSCode5, the same five columns of the same width as in the shipping order
  // header VUCTSOD1.
  for (int i = 1; i <= 5; ++i) t1.Field("HSCode" + std::to_string(i), K::String, 18);
  t1.Field("ShipperSign", K::String, 20)
      .Field("CarrierExecutionSign", K::String, 20)
      .Field("VolumnCode", K::String, 2)
      .Field("VolumnAmount", K::Float)
      .PrimaryKey("Customer;MAWBNO");
  catalogue.Add(t1);

  TableDef t2 = WaybillDetail("VUCTCOL2", false);
  t2.Field("ItemNo", K::SmallInt, 0, true);
  Units(t2, {"VolumnWeight", "Length", "Width", "Height", "TotalPackageQTY"});
  t2.Field("SendTimes", K::SmallInt).PrimaryKey("Customer;MAWBNO;ItemNo");
  catalogue.Add(t2);

  // The house flag stays false although this table has a HAWBNO: here it is ordinary data of the
  // item, added below and outside the key, and passing true would define the column twice.
  TableDef t3 = WaybillDetail("VUCTCOL3", false);
  t3.Field("ItemNO", K::SmallInt, 0, true)
      .Field("Consigner", K::String, 20)
      .Field("Consignee", K::String, 20)
      .Field("HAWBNO", K::String, 20)
      .Field("Destination", K::String, 30)
      .Field("GeneralDescription", K::String, 40);
  Units(t3, {"PackageQTY", "GrossWeight", "VolumnWeight"});
  t3.Field("MinHousePackageQty", K::Float)
      .Field("SendTimes", K::SmallInt)
      .PrimaryKey("Customer;MAWBNO;ItemNO");
  catalogue.Add(t3);

  TableDef t4 = WaybillDetail("VUCTCOL4", false);
  // SEQ is a further key part, so one ItemNO can have several sets of dimensions, for instance
  // item 1 with SEQ 1 and SEQ 2.
  t4.Field("ItemNO", K::SmallInt, 0, true).Field("SEQ", K::SmallInt, 0, true);
  Units(t4, {"Length", "Width", "Height", "PackageQTY"});
  t4.Field("SendTimes", K::SmallInt).PrimaryKey("Customer;MAWBNO;ItemNO;SEQ");
  catalogue.Add(t4);

  TableDef t5 = WaybillDetail("VUCTCOL5", false);
  // TransportationSequence is not part of the key; the rows of a waybill are told apart by ItemNO
  // alone.
  t5.Field("ItemNO", K::SmallInt, 0, true)
      .Field("TransportationSequence", K::String, 1)
      .Field("FlightNum", K::String, 15)
      .Field("FlightDate", K::Date)
      .Field("SendTimes", K::SmallInt)
      .PrimaryKey("Customer;MAWBNO;ItemNO");
  catalogue.Add(t5);

  TableDef t6 = WaybillDetail("VUCTCOL6", false);
  t6.Field("ItemNO", K::SmallInt, 0, true)
      .Field("AccountingInformationId", K::String, 3)
      .Field("AccountingInformation", K::String, 34)
      .Field("SendTimes", K::SmallInt)
      .PrimaryKey("Customer;MAWBNO;ItemNO");
  catalogue.Add(t6);

  TableDef t7 = WaybillDetail("VUCTCOL7", false);
  t7.Field("ItemNO", K::SmallInt, 0, true)
      .Field("GlobalCountryCode", K::String, 2)
      .Field("InformationId", K::String, 3)
      .Field("CustomsInformationId", K::String, 2)
      .Field("CustomsInformation", K::String, 35)
      .Field("SendTimes", K::SmallInt)
      .PrimaryKey("Customer;MAWBNO;ItemNO");
  catalogue.Add(t7);
}

// All four tables are indexed by party, master and house number under the same index name. No
// primary key is declared, since key columns must hold a value and the house number may be Null.
// The index is not declared unique either, as the unique index of VYRSNo is, so the code that
// writes a shipment has to see to it that no second header row appears.
void AddShippingOrderTables(Catalogue& catalogue) {
  // A shipment without a house waybill keeps an empty house number, which
  // the layer stores as Null: the house number is part of the key all the
  // same, as the empty text both engines read back.
  TableDef t1{"VUCTSOD1", {}, {}};
  t1.Field("Customer", K::String, 20, true)
      .Field("MAWBNO", K::String, 20, true)
      .Field("HAWBNO", K::String, 20)
      .Field("HAWBNOType", K::String, 2)
      .Field("Shipper", K::String, 20)
      .Field("Consignee", K::String, 20)
      .Field("Forwarder", K::String, 20)
      .Field("ForwarderOverseasAgent", K::String, 20)
      .Field("CargoTerminal", K::String, 20)
      .Field("BrokerBoxNo", K::String, 5)
      .Field("FlightNO", K::String, 15)
      .Field("DepartureDate", K::Date)
      .Field("AirportOfOrigin", K::String, 3)
      .Field("AirportOfDestination", K::String, 3)
      .Field("CargoTerminalCode", K::String, 30);
  Units(t1, {"PackageQTY", "GrossWeight"});
  // VolumnWeight has no unit column in this table, so it is added without Units.
  t1.Field("VolumnWeight", K::Float).Field("GeneralDescription", K::String, 70);
  // These unit columns drop the word "Declared" (ValueForCustomsUnit, not
  // DeclaredValueForCustomsUnit), which is why Units cannot produce them.
  t1.Field("DeclaredValueForCustoms", K::Float)
      .Field("ValueForCustomsUnit", K::String, 3)
      .Field("DeclaredValueForInsurance", K::Float)
      .Field("ValueForInsuranceUnit", K::String, 3)
      .Field("DeclaredValueForCarriage", K::Float)
      .Field("ValueForCarriageUnit", K::String, 3)
      .Field("AirfreightCharges", K::String, 1)
      .Field("MinHousePackageQty", K::Float)
      .Field("PIMAAddress", K::String, 20);
  for (int i = 1; i <= 5; ++i) t1.Field("HSCode" + std::to_string(i), K::String, 18);
  t1.Field("SendTimes", K::SmallInt).Index("ShipmentKey", "Customer;MAWBNO;HAWBNO");
  catalogue.Add(t1);

  TableDef t2 = WaybillDetail("VUCTSOD2", true);
  t2.Field("TransportationSequence", K::String, 1)
      .Field("TransportationType", K::String, 1)
      .Field("FlightNO", K::String, 15)
      .Field("ETDDate", K::Date)
      .Field("ETDTime", K::Time)
      .Field("ETADate", K::Date)
      .Field("ETATime", K::Time)
      .Field("FromPort", K::String, 5)
      .Field("ToPort", K::String, 5)
      .Field("SendTimes", K::SmallInt)
      .Index("ShipmentKey", "Customer;MAWBNO;HAWBNO");
  catalogue.Add(t2);

  TableDef t3 = WaybillDetail("VUCTSOD3", true);
  // Written out column by column because it departs from Units twice: the measures are whole
  // numbers, so a length of 12.5 cannot be kept as it can in VUCTCOL2, and the unit of PackageQTY
  // is called PackageUnit. ItemNo is neither required nor indexed.
  t3.Field("ItemNo", K::SmallInt)
      .Field("VolumnWeight", K::Integer)
      .Field("Length", K::Integer)
      .Field("LengthUnit", K::String, 3)
      .Field("Width", K::Integer)
      .Field("WidthUnit", K::String, 3)
      .Field("Height", K::Integer)
      .Field("HeightUnit", K::String, 3)
      .Field("PackageQTY", K::Integer)
      .Field("PackageUnit", K::String, 3)
      .Field("SendTimes", K::SmallInt)
      .Index("ShipmentKey", "Customer;MAWBNO;HAWBNO");
  catalogue.Add(t3);

  TableDef t4 = WaybillDetail("VUCTSOD4", true);
  // The four information columns have the names and widths of those in VUCTCOL7, the waybill's
  // counterpart.
  t4.Field("ItemNo", K::SmallInt)
      .Field("GlobalCountryCode", K::String, 2)
      .Field("InformationId", K::String, 3)
      .Field("CustomsInformationId", K::String, 2)
      .Field("CustomsInformation", K::String, 35)
      .Field("SendTimes", K::SmallInt)
      .Index("ShipmentKey", "Customer;MAWBNO;HAWBNO");
  catalogue.Add(t4);
}

}  // namespace

// Only adds definitions, and no table refers to another by a declared constraint, so the link
// between a party and the messages naming it is left to the code that uses them.
void RegisterPartnerMessageTables(Catalogue& catalogue) {
  TableDef roles{"VURole", {}, {}};
  // Customer is as wide as the party columns of the message tables, such as Consigner, Consignee
  // and Shipper, so a code of up to 20 fits in all of them.
  roles.Field("Customer", K::String, 20)
      .Field("GlobalCountryCode", K::String, 5)
      .Field("OrganizationCode", K::String, 20)
      .Field("OrganizationSubCode", K::String, 20)
      .Field("OrganizationName", K::String, 60)
      .Field("OrganizationBriefName", K::String, 20)
      .Field("AddressLine1", K::String, 60)
      .Field("AddressLine2", K::String, 60)
      .Field("AddressLine3", K::String, 60)
      .Field("CityName", K::String, 35)
      .Field("StateName", K::String, 35)
      .Field("CountryName", K::String, 35)
      .Field("CountryCode", K::String, 5)
      .Field("NationalPostalCode", K::String, 10)
      .Field("ContactCode", K::String, 15)
      .Field("ContactName", K::String, 30)
      .Field("ContactEmail", K::String, 60)
      .Field("ContactTelNo", K::String, 15)
      .Field("ContactFaxNo", K::String, 15)
      .Field("FromOrTo", K::String, 1)
      .PrimaryKey("Customer");
  catalogue.Add(roles);
  AddWaybillTables(catalogue);
  AddShippingOrderTables(catalogue);

  // The partner's sea booking replies, one row per reply read; no key, so
  // a reply read again is stored again.
  TableDef replies{"KZWSOASK", {}, {}};
  // Date and time are separate columns, so the index below lists both to order the replies within
  // a day as well.
  replies.Field("SONo", K::String, 20)
      .Field("MessageDate", K::Date)
      .Field("MessageTime", K::Time)
      .Field("RoleNameCZ", K::String, 70)
      .Field("ResultStatusCode", K::String, 3)
      .Field("ResultCode", K::String, 3)
      .Field("OrgReferenceID", K::String, 17)
      .Field("MessageFunction", K::String, 1)
      .Field("ShipCompanyID", K::String, 7)
      .Field("ShipName", K::String, 50)
      .Field("VesselID", K::String, 10)
      .Field("Voyage", K::String, 12)
      .Field("CallSign", K::String, 6)
      .Field("VesselRegNo", K::String, 6)
      .Field("RoleCodeCZ", K::String, 7)
      .Field("RoleIDCZ", K::String, 17)
      .Field("ResultErrorNo", K::String, 17)
      .Field("ResultNote", K::String, 105)
      .Index("MessageDate", "MessageDate;MessageTime");
  catalogue.Add(replies);
}

}  // namespace vyr
