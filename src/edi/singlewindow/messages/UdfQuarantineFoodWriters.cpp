// UDF records of the quarantine (NX401), food import (NX601) and medical
// goods (NX603) inspections.
#include "common/Global.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/UdfRecords.h"
#include "edi/singlewindow/messages/UdfWriters.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool QuarantineUdfImport(DXWorkSet&) { return Global.IEType == "I"; }
// Cannot be true together with QuarantineUdfImport, which is what lets two rows of
// QuarantineNX401Item share column 1115.
bool QuarantineUdfExport(DXWorkSet&) { return Global.IEType == "E"; }
// The seller's five columns go only with a seller name or address.
bool QuarantineUdfSellerGiven(DXWorkSet& run) {
  // One of the two is enough. With 11150 blank and 11152 filled, all five seller rows are still
  // processed, so the address and country go out beside an empty name; with both blank, a country
  // left in 16048 is not sent.
  return HasFieldValue(run, 11150) || HasFieldValue(run, 11152);
}

// The T01 record of NX401. Columns count from 1 and the record type takes 1 to 3, so the first row
// starts at 4 and each later row starts where the one before ends: 4 + 2 = 6, 6 + 20 = 26, then
// one column of transport mode up to 27. The last row, 1443 with width 14, ends at 1456. Widening
// a row means moving every row after it by the same amount.
const UdfLayout& QuarantineNX401Head() {
  // Built once, on the first call, and alive until the program ends, so the returned reference
  // stays valid. The table holds entry numbers and conditions but no values; those are looked up
  // anew for each record. The XML names play no part when PutUdfColumn fills the record.
  static const UdfLayout layout = {
      UdfField(4, 2, 15439, "A", "FunctionCode"),
      UdfField(6, 20, 15438, "A", "FunctionalReferenceID"),
      UdfTransportMode(26),
      UdfField(27, 4, 16034, "A", "ArrivalTransportMeans/TypeCode"),
      UdfField(31, 35, 16006, "A", "TransportContractDocument/ID"),
      UdfField(66, 35, 16008, "A", "TransportContractDocument/ID"),
      UdfField(101, 14, 16004, "A", "ID"),
      UdfField(115, 10, 16020, "D", "AcceptanceDateTime"),
      UdfField(125, 2, 16000, "A", "TypeCode"),
      UdfField(127, 4, 13134, "A", "Agent/ID"),
      UdfField(131, 3, 10012, "A", "CurrencyExchange/CurrencyTypeCode"),
      UdfField(134, 13, 10000, "N", "CurrencyExchange/RateNumeric"),
      UdfField(147, 25, 16055, "A", "BorderTransportMeans/ID"),
      UdfField(172, 12, 16056, "A", "BorderTransportMeans/JourneyID"),
      UdfField(184, 5, 16052, "A", "UnloadingLocation/ID"),
      UdfField(189, 10, 16022, "D", "GoodsShipment/ExitDateTime"),
      UdfField(199, 10, 16028, "D", "BorderTransportMeans/ArrivalDateTime"),
      UdfField(209, 8, 16030, "A", "GoodsLocation/ID"),
      UdfField(217, 14, 13100, "A", "Exporter/ID or Importer/ID"),
      UdfField(231, 3, 13102, "A", "Exporter/tw_TypeCode or Importer/tw_TypeCode"),
      UdfField(234, 80, 13096, "A", "Exporter/Name or Importer/Name"),
      UdfField(314, 70, 13092, "A", "Exporter/tw_ChineseName or Importer/tw_ChineseName"),
      UdfField(384, 120, 13098, "A", "Exporter/Address/Line or Importer/Address/Line"),
      UdfField(504, 100, 13094, "A", "Exporter/Address/tw_ChineseLine or Importer/Address/tw_ChineseLine"),
      UdfField(604, 20, 13104, "A", "Communication/ID TE"),
      UdfField(624, 60, 13107, "A", "Communication/ID MA"),
      UdfField(684, 14, 11206, "A", "Consignee/ID"),
      UdfField(698, 3, 11208, "A", "Consignee/tw_TypeCode"),
      UdfField(701, 80, 11200, "A", "Consignee/Name"),
      UdfField(781, 70, 11201, "A", "Consignee/tw_ChineseName"),
      UdfField(851, 120, 11202, "A", "Consignee/Address/Line"),
      UdfField(971, 100, 11203, "A", "Consignee/Address/tw_ChineseLine"),
      UdfField(1071, 2, 16048, "A", "Seller/Address/CountryCode", QuarantineUdfSellerGiven),
      UdfField(1073, 80, 11150, "A", "Seller/Name", QuarantineUdfSellerGiven),
      UdfField(1153, 70, 16037, "A", "Seller/tw_ChineseName", QuarantineUdfSellerGiven),
      UdfField(1223, 120, 11152, "A", "Seller/Address/Line", QuarantineUdfSellerGiven),
      UdfField(1343, 100, 11153, "A", "Seller/Address/tw_ChineseLine", QuarantineUdfSellerGiven),
      UdfField(1443, 14, 21054, "A", "AdditionalDocument/ID"),
  };
  return layout;
}

// The T03 record, one per item block. Entries 231, 17 and 11 each stand in two neighbouring rows:
// code N fills the quantity column and code U the unit column, as with 231 at 1066 and 1074.
// Columns 1115 to 1128 are shared: entry 7 fills them on export and entry 45 on import. Both rows
// must keep the same column and width, and their conditions must stay exclusive, or one value
// would land on the other.
const UdfLayout& QuarantineNX401Item() {
  // The entry numbers here are far below 10000, so PutUdfField reads them with GetFieldValue and
  // does not join header lines, even for code A.
  static const UdfLayout layout = {
      UdfField(4, 4, 1, "I", "GovernmentAgencyGoodsItem/SequenceNumeric"),
      UdfField(8, 4, 19, "A", "AdditionalDocument/tw_SequenceNumeric"),
      UdfBlockText(12, 512, 4, "Commodity/Description"),
      UdfBlockText(524, 512, 170, "Commodity/tw_ChineseDescription"),
      UdfField(1036, 2, 12, "A", "GovernmentAgencyGoodsItem/Origin/CountryCode", QuarantineUdfImport),
      UdfField(1038, 11, 9, "CC", "Commodity/Classification/ID"),
      UdfField(1049, 17, 8, "N", "GoodsMeasure/NetWeightMeasure"),
      UdfField(1066, 8, 231, "N", "Packaging/QuantityQuantity"),
      UdfField(1074, 3, 231, "U", "Packaging/TypeCode"),
      UdfField(1077, 16, 17, "N", "GoodsMeasure/TariffQuantity"),
      UdfField(1093, 3, 17, "U", "GoodsMeasure/tw_UnitCode"),
      UdfField(1096, 16, 11, "N", "tw_GoodsStatisticalMeasure/tw_TariffQuantity"),
      UdfField(1112, 3, 11, "U", "tw_GoodsStatisticalMeasure/tw_StatisticalUnitCode"),
      UdfField(1115, 14, 7, "N", "", QuarantineUdfExport),
      UdfField(1115, 14, 45, "N", "DutyTaxFee/AdValoremTaxBaseAmount", QuarantineUdfImport),
      UdfField(1129, 2, 10, "A", "GovernmentProcedure/CurrentCode", QuarantineUdfImport),
      UdfField(1131, 40, 172, "A", "tw_Quarantine/tw_ObjectFeature"),
      UdfField(1171, 4, 175, "I", "tw_Animal/tw_AgeMonthNumeric"),
      UdfField(1175, 2, 174, "I", "tw_Animal/tw_AgeYearNumeric"),
      UdfField(1177, 6, 176, "I", "tw_Animal/tw_MaleQuantity"),
      UdfField(1183, 6, 177, "I", "tw_Animal/tw_FemaleQuantity"),
      UdfField(1189, 18, 178, "A", "tw_Animal/tw_MicrochipID"),
      UdfBlockText(1207, 60, 216, "tw_Animal/tw_Vaccination"),
      UdfBlockText(1267, 120, 179, "tw_Quarantine/tw_Treatment"),
      UdfField(1387, 35, 202, "A"),
  };
  return layout;
}

// The T04 record, which closes the NX401 header data after the items. The two UdfHeaderLines rows
// flatten entries of several lines into one text: marks written as "A", a blank line and "B" go
// out as "A B", so the line breaks are lost. The record ends at column 1082.
const UdfLayout& QuarantineNX401Tail() {
  static const UdfLayout layout = {
      UdfHeaderLines(4, 512, 16069, "Packaging/MarksNumbers"),
      UdfField(516, 3, 15402, "A", "tw_Application/tw_TypeCode"),
      UdfField(519, 17, 15432, "A", "ContactOffice/ID"),
      UdfField(536, 2, 15408, "A", "Payment/MethodCode"),
      UdfField(538, 1, 15332, "A", "AdditionalInformation/tw_ProvedPaper"),
      UdfHeaderLines(539, 256, 15420, "AdditionalInformation/StatementDescription"),
      UdfField(795, 14, 15242, "A", "Agent/ID"),
      UdfField(809, 3, 15244, "A", "Agent/tw_TypeCode"),
      UdfField(812, 70, 15234, "A", "Agent/Name"),
      UdfField(882, 100, 15238, "A", "Agent/Address/tw_ChineseLine"),
      UdfField(982, 20, 15246, "A", "Communication/ID TE"),
      UdfField(1002, 60, 15248, "A", "Communication/ID MA"),
      UdfField(1062, 10, 15428, "D", "tw_Appointment/tw_ReservationDate"),
      UdfField(1072, 1, 15430, "A", "tw_Appointment/tw_ReservationPeriodCode"),
      UdfField(1073, 10, 15250, "A", "AdditionalDocument/ID"),
  };
  return layout;
}

// The T01 record of NX601. It shares many entries with QuarantineNX401Head but not their places:
// 16006 starts at 27 here and at 31 there, so rows cannot be copied between the two without new
// columns. The seller rows carry no condition, so a country or id given alone is still sent.
// Entries 15272 and 15274 are named again in WriteUdfNX601 and have to match, or the caller would
// be told another id or function code than the record carries.
const UdfLayout& FoodNX601Head() {
  static const UdfLayout layout = {
      UdfField(4, 2, 15272, "A", "FunctionCode"),
      UdfField(6, 20, 15274, "A", "FunctionalReferenceID"),
      UdfTransportMode(26),
      UdfField(27, 35, 16006, "A", "TransportContractDocument/ID"),
      UdfField(62, 35, 16008, "A", "TransportContractDocument/ID"),
      UdfField(97, 14, 16004, "A", "ID"),
      UdfField(111, 4, 13134, "A", "Agent/ID"),
      UdfField(115, 3, 10012, "A", "CurrencyTypeCode"),
      UdfField(118, 5, 16052, "A", "LoadingLocation/ID"),
      UdfField(123, 10, 16022, "D", "GoodsShipment/ExitDateTime"),
      UdfField(133, 10, 16028, "D", "BorderTransportMeans/ArrivalDateTime"),
      UdfField(143, 8, 16030, "A", "GoodsLocation/ID"),
      UdfField(151, 14, 13100, "A", "Importer/ID"),
      UdfField(165, 3, 13102, "A", "Importer/tw_TypeCode"),
      UdfField(168, 80, 13096, "A", "Importer/Name"),
      UdfField(248, 70, 13092, "A", "Importer/tw_ChineseName"),
      UdfField(318, 120, 13098, "A", "Importer/Address/Line"),
      UdfField(438, 100, 13094, "A", "Importer/Address/tw_ChineseLine"),
      UdfField(538, 20, 13104, "A", "Communication/ID TE"),
      UdfField(558, 60, 13107, "A", "Communication/ID MA"),
      UdfField(618, 2, 16048, "A", "Seller/Address/CountryCode"),
      UdfField(620, 14, 16036, "A", "Seller/ID"),
      UdfField(634, 3, 16039, "A", "Seller/tw_TypeCode"),
      UdfField(637, 80, 11150, "A", "Seller/Name"),
      UdfField(717, 70, 16037, "A", "Seller/tw_ChineseName"),
      UdfField(787, 120, 11152, "A", "Seller/Address/Line"),
      UdfField(907, 100, 11153, "A", "Seller/Address/tw_ChineseLine"),
      UdfField(1007, 14, 21054, "A", "AdditionalDocument/ID"),
      UdfField(1021, 50, 15363, "A", "Commodity/Name"),
      UdfField(1071, 2, 15418, "A", "ConsignmentItem/Origin/CountryCode"),
      UdfField(1073, 15, 15561, "A", "Manufacturer/ID"),
      UdfField(1088, 100, 15562, "A", "Manufacturer/Name"),
      UdfField(1188, 120, 15564, "A", "Manufacturer/Address/Line"),
      UdfField(1308, 20, 15544, "A", "Manufacturer/Address/CountrySubDivisionName"),
      UdfField(1328, 5, 15543, "A", "Manufacturer/Address/CountrySubDivisionID"),
  };
  return layout;
}

// The T02 record of NX601, one per item block, ending at column 1686. The best-before dates and
// the named constituents have no column here, because an item can have several; AddFoodListRecords
// puts them in records of their own. The last three rows have an empty XML name but are written
// like the others.
const UdfLayout& FoodNX601Item() {
  static const UdfLayout layout = {
      UdfField(4, 4, 1, "A", "GovernmentAgencyGoodsItem/SequenceNumeric"),
      UdfBlockText(8, 512, 4, "Commodity/Description"),
      UdfBlockText(520, 512, 170, "Commodity/tw_ChineseDescription"),
      UdfBlockText(1032, 80, 27, "Commodity/CommercialCategorizationID"),
      UdfBlockText(1112, 256, 28, "Constituent/ElementDescription"),
      UdfField(1368, 13, 204, "A", "Commodity/tw_BarCode"),
      UdfField(1381, 3, 185, "A", "CommodityRelatedPackaging/PackingMethodDescription"),
      UdfField(1384, 3, 241, "A", "CommodityRelatedPackaging/tw_MaterialCode"),
      UdfBlockText(1387, 200, 186, "CommodityRelatedPackaging/tw_Specification"),
      UdfField(1587, 5, 203, "A", "Commodity/GoodsGroupNameCode"),
      UdfField(1592, 11, 9, "CC", "Commodity/Classification/ID"),
      UdfField(1603, 1, 182, "A", "Commodity/tw_TariffCodeExtensionCode"),
      UdfField(1604, 17, 8, "N", "GoodsMeasure/NetWeightMeasure"),
      UdfField(1621, 8, 231, "N", "Packaging/QuantityQuantity"),
      UdfField(1629, 3, 231, "U", "Packaging/TypeCode"),
      UdfField(1632, 14, 45, "N", "DutyTaxFee/AdValoremTaxBaseAmount"),
      UdfField(1646, 3, 213, "N"),
      UdfField(1649, 3, 212, "N"),
      UdfField(1652, 35, 202, "A"),
  };
  return layout;
}

// The T05 record, written once after the last item. Its agent id comes from entry 15269, while
// QuarantineNX401Tail takes it from 15242; the type code, name, address and contact entries are
// the same in both. The record ends at column 848.
const UdfLayout& FoodNX601Tail() {
  static const UdfLayout layout = {
      UdfField(4, 17, 15324, "A", "ContactOffice/ID"),
      UdfField(21, 2, 15330, "A", "Payment/MethodCode"),
      UdfField(23, 1, 15332, "A", "AdditionalInformation/tw_ProvedPaper"),
      UdfField(24, 1, 15334, "A", "AdditionalInformation/tw_ReturnSample"),
      UdfField(25, 100, 21072, "A", "AdditionalInformation/tw_DeductionSample"),
      UdfHeaderLines(125, 256, 15526, "AdditionalInformation/StatementDescription"),
      UdfField(381, 70, 15608, "A", "tw_LocalManufacturer/tw_ChineseName"),
      UdfField(451, 100, 15610, "A", "tw_LocalManufacturer/Address/tw_ChineseLine"),
      UdfField(551, 20, 15612, "A", "tw_LocalManufacturer/Communication/ID"),
      UdfField(571, 14, 15269, "A", "Agent/ID"),
      UdfField(585, 3, 15244, "A", "Agent/tw_TypeCode"),
      UdfField(588, 70, 15234, "A", "Agent/Name"),
      UdfField(658, 100, 15238, "A", "Agent/Address/tw_ChineseLine"),
      UdfField(758, 20, 15246, "A", "Communication/ID TE"),
      UdfField(778, 60, 15248, "A", "Communication/ID MA"),
      UdfField(838, 10, 15546, "D", "tw_Appointment/tw_ReservationDate"),
      UdfField(848, 1, 15548, "A", "tw_Appointment/tw_ReservationPeriodCode"),
  };
  return layout;
}

// The T01 record of NX603. Entry 10000 has code A here, but PutUdfField joins lines just for
// numbers above 10000, so this one is still read with GetFieldValue.
const UdfLayout& MedicalNX603Head() {
  static const UdfLayout layout = [] {
    // The rows are gathered in a local list inside a lambda called on the spot, so that the loop
    // can add to them while the finished static layout is const.
    UdfLayout rows = {
        UdfField(4, 2, 15272, "A", "FunctionCode"),
        UdfField(6, 20, 15274, "A", "FunctionalReferenceID"),
        UdfTransportMode(26),
        UdfField(27, 35, 16006, "A", "TransportContractDocument/ID"),
        UdfField(62, 35, 16008, "A", "TransportContractDocument/ID"),
        UdfField(97, 14, 16004, "A", "ID"),
        UdfField(111, 4, 13134, "A", "Agent/ID"),
        UdfField(115, 3, 10012, "A", "CurrencyTypeCode"),
        UdfField(118, 13, 10000, "A"),
        UdfField(131, 5, 16052, "A", "LoadingLocation/ID"),
        UdfField(136, 10, 16022, "D", "GoodsShipment/ExitDateTime"),
        UdfField(146, 10, 16028, "D", "BorderTransportMeans/ArrivalDateTime"),
        UdfField(156, 8, 16030, "A", "GoodsLocation/ID"),
        UdfField(164, 14, 13100, "A", "Importer/ID"),
        UdfField(178, 3, 13102, "A", "Importer/tw_TypeCode"),
        UdfField(181, 80, 13096, "A", "Importer/Name"),
        UdfField(261, 70, 13092, "A", "Importer/tw_ChineseName"),
        UdfField(331, 100, 13094, "A", "Importer/Address/tw_ChineseLine"),
        UdfField(431, 2, 16048, "A", "Seller/Address/CountryCode"),
        UdfField(433, 14, 16036, "A", "Seller/ID"),
        UdfField(447, 3, 16039, "A", "Seller/tw_TypeCode"),
        UdfField(450, 70, 16037, "A", "Seller/tw_ChineseName"),
        UdfField(520, 14, 21054, "A", "AdditionalDocument/ID"),
    };
    // Spare fields 1 to 10, each an AdditionalInformation/StatementDescription.
    for (int i = 0; i < 10; ++i) rows.push_back(UdfField(534 + 35 * i, 35, 21150 + i, "A"));
    // The fixed rows end at 533, so the spare fields start at 534. The last one, i = 9, is entry
    // 21159 at 534 + 315 = 849, and the record ends at column 883.
    return rows;
  }();
  return layout;
}

// The T02 record of NX603, one per item block. Manufacture date and lot number are columns of the
// item itself (2057 and 2067), unlike NX601, where they go into separate lot records.
const UdfLayout& MedicalNX603Item() {
  static const UdfLayout layout = [] {
    UdfLayout rows = {
        UdfField(4, 4, 1, "A", "GovernmentAgencyGoodsItem/SequenceNumeric"),
        UdfBlockText(8, 512, 4, "Commodity/Description"),
        UdfBlockText(520, 512, 170, "Commodity/tw_ChineseDescription"),
        UdfBlockText(1032, 50, 26, "Commodity/Name"),
        UdfBlockText(1082, 80, 27, "Commodity/CommercialCategorizationID"),
        UdfBlockText(1162, 256, 28, "Constituent/ElementDescription"),
        UdfField(1418, 10, 210, "A", "Constituent/tw_Thickness"),
        UdfField(1428, 20, 209, "A", "Constituent/tw_LevelID"),
        UdfField(1448, 2, 12, "A", "GovernmentAgencyGoodsItem/Origin/CountryCode"),
        UdfField(1450, 11, 9, "CC", "Commodity/Classification/ID"),
        UdfField(1461, 1, 182, "A", "Commodity/tw_TariffCodeExtensionCode"),
        UdfField(1462, 17, 8, "N", "GoodsMeasure/NetWeightMeasure"),
        UdfField(1479, 8, 231, "N", "Packaging/QuantityQuantity"),
        UdfField(1487, 3, 231, "U", "Packaging/TypeCode"),
        UdfField(1490, 16, 17, "N", "GoodsMeasure/TariffQuantity"),
        UdfField(1506, 3, 17, "U", "GoodsMeasure/tw_UnitCode"),
        UdfField(1509, 16, 11, "N", "tw_GoodsStatisticalMeasure/tw_TariffQuantity"),
        UdfField(1525, 3, 11, "U", "tw_GoodsStatisticalMeasure/tw_StatisticalUnitCode"),
        UdfField(1528, 14, 45, "N", "DutyTaxFee/AdValoremTaxBaseAmount"),
        UdfField(1542, 10, 236, "A", "tw_CommoditySpecification/tw_CharacteristicQualifierCode"),
        UdfBlockText(1552, 256, 237, "tw_CommoditySpecification/tw_ElementDescription"),
        UdfField(1808, 14, 211, "A", "PreviousDocument/ID"),
        UdfField(1822, 15, 224, "A", "Manufacturer/ID"),
        UdfBlockText(1837, 100, 225, "Manufacturer/Name"),
        UdfBlockText(1937, 120, 228, "Manufacturer/Address/Line"),
        UdfField(2057, 10, 240, "D", "tw_ShippingIdentification/tw_ProductManufacturedDate"),
        UdfField(2067, 20, 238, "A", "tw_ShippingIdentification/tw_LotNumberID"),
        UdfField(2087, 14, 260, "A", "tw_MedicalInstrument/tw_LPCOID"),
        UdfField(2101, 14, 261, "A", "tw_MedicalInstrument/LPCOAuthorizedParty/ID"),
        UdfField(2115, 3, 262, "A", "tw_MedicalInstrument/LPCOAuthorizedParty/tw_TypeCode"),
    };
    // Item statements 1 to 10, each an AdditionalInformation/StatementDescription.
    for (int i = 0; i < 10; ++i) rows.push_back(UdfField(2118 + 35 * i, 35, 380 + i, "A"));
    // Row 262 ends at column 2117, so the statements start at 2118. The last, i = 9, is entry 389
    // at 2118 + 315 = 2433, which makes the record end at 2467. A new item column placed before
    // them has to move the loop's start as well.
    return rows;
  }();
  return layout;
}

// The T03 record of NX603. Its entries are all numbered above 10000 and coded A or given as header
// lines, so every value is the joined text of a header entry and none depends on the item block
// being walked. The record ends at column 658.
const UdfLayout& MedicalNX603Tail() {
  static const UdfLayout layout = {
      UdfField(4, 17, 21130, "A", "ContactOffice/ID"),
      UdfField(21, 3, 21120, "A", "tw_Application/tw_TypeCode"),
      UdfField(24, 2, 21132, "A", "Payment/MethodCode"),
      UdfField(26, 1, 21128, "A", "AdditionalInformation/tw_ProvedPaper"),
      UdfField(27, 1, 21126, "A", "AdditionalInformation/tw_ElectronicReceipt"),
      UdfHeaderLines(28, 256, 21124, "AdditionalInformation/StatementDescription"),
      UdfField(284, 14, 15269, "A", "Agent/ID"),
      UdfField(298, 3, 15244, "A", "Agent/tw_TypeCode"),
      UdfField(301, 10, 21134, "A", "tw_Appointment/tw_ReservationDate"),
      UdfField(311, 1, 21136, "A", "tw_Appointment/tw_ReservationPeriodCode"),
      UdfField(312, 14, 21082, "A", "tw_Declarer/tw_ID"),
      UdfField(326, 3, 21086, "A", "tw_Declarer/tw_TypeCode"),
      UdfField(329, 80, 21084, "A", "tw_Declarer/tw_Name"),
      UdfField(409, 70, 21080, "A", "tw_Declarer/tw_ChineseName"),
      UdfField(479, 100, 21088, "A", "tw_Declarer/Address/tw_ChineseLine"),
      UdfField(579, 20, 21090, "A", "Communication/ID TE"),
      UdfField(599, 60, 21092, "A", "Communication/ID MA"),
  };
  return layout;
}

// The lot records (T03, one per best-before date given) and constituent
// records (T04, one per name given) of the item block.
void AddFoodListRecords(DXWorkSet& run, std::vector<std::string>& records) {
  // Without an item table there is nothing to list, and the caller's T02 record stands alone.
  if (!run.BodyTable) return;
  DataSet& body = *run.BodyTable;
  // The values of every row of the block, so that a lot's dates and number
  // stay on the row they were written on.
  std::vector<std::string> made, lots, bestBefore;
  // The three lists run in parallel, and the index is the row within the block: made[1], lots[1]
  // and bestBefore[1] belong to the same row. Dropping blanks from one of them would pair a date
  // with another row's lot.
  GetBlockFieldValues(run, body, 240, made);
  GetBlockFieldValues(run, body, 238, lots);
  GetBlockFieldValues(run, body, 239, bestBefore);
  // Stands in an empty text when a list is shorter than the one that drives the loop, so the
  // column stays blank and nothing is read past the end.
  const auto at = [](const std::vector<std::string>& list, std::size_t i) {
    return i < list.size() ? list[i] : std::string();
  };
  for (std::size_t i = 0; i < bestBefore.size(); ++i) {
    // The best-before date decides. For dates "", "D2" and lots "L1", "L2", one record is written,
    // with D2 and L2; L1 is dropped because its row has no date.
    if (Trim(bestBefore[i]).empty()) continue;
    std::string record = "T03";
    // Manufacture date in columns 4 to 13, lot number in 14 to 33, best-before date in 34 to 43. A
    // missing manufacture date or lot leaves its columns blank without moving the others.
    FormatUdfValue(record, at(made, i), 4, 10, "D", -1);
    PutUdfText(record, at(lots, i), 14, 20);
    FormatUdfValue(record, bestBefore[i], 34, 10, "D", -1);
    records.push_back(TrimRight(record));
  }
  std::vector<std::string> names, percentages;
  GetBlockFieldValues(run, body, 214, names);
  GetBlockFieldValues(run, body, 215, percentages);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Here the name decides: a percentage without a name gives no record, while a name without a
    // percentage gives one that holds the name alone.
    if (Trim(names[i]).empty()) continue;
    std::string record = "T04";
    PutUdfText(record, names[i], 4, 100);
    // The name fills columns 4 to 103, so the percentage starts at 104 and ends at 113.
    FormatUdfValue(record, at(percentages, i), 104, 10, "I", -1);
    records.push_back(TrimRight(record));
  }
}

// The order of the calls is the order of the lines in the message: T01, the routing codes as T02,
// one T03 per item block, T04, the containers as T05 and the documents as T06.
void QuarantineNX401Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", QuarantineNX401Head()));
  // The statement codes are switched off because AddUdfCodeRecords would write them as T03, the
  // type that NX401 uses for its items.
  AddUdfCodeRecords(run, records, true, false);
  // BuildUdfRecord reads the block that run points to at that moment, so the item record has to be
  // built inside the walk.
  ForEachUdfItemBlock(run, [&] { records.push_back(BuildUdfRecord(run, "T03", QuarantineNX401Item())); });
  records.push_back(BuildUdfRecord(run, "T04", QuarantineNX401Tail()));
  AddUdfContainerRecords(run, "T05", records, true);
  AddUdfDocumentRecords(run, "T06", 21070, "NX401", UdfDocumentTail::Content, records);
}

void FoodNX601Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", FoodNX601Head()));
  // T03 and T04 carry no item number; their position alone ties them to an item. They must follow
  // their own T02 before the walk moves on, giving for example T02, T03, T03, T04, T02.
  ForEachUdfItemBlock(run, [&] {
    records.push_back(BuildUdfRecord(run, "T02", FoodNX601Item()));
    AddFoodListRecords(run, records);
  });
  records.push_back(BuildUdfRecord(run, "T05", FoodNX601Tail()));
  // TypeCode puts the two-character code of the document line at column 261, where NX401 asks for
  // Content and gets a text of up to 60 there.
  AddUdfDocumentRecords(run, "T06", 21071, "NX601", UdfDocumentTail::TypeCode, records);
}

// No list records are added as in FoodNX601Records, since the lot number, manufacture date and
// constituent text all sit in the T02 layout.
void MedicalNX603Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", MedicalNX603Head()));
  ForEachUdfItemBlock(run, [&] {
    records.push_back(BuildUdfRecord(run, "T02", MedicalNX603Item()));
    records.push_back(BuildUdfRecord(run, "T03", MedicalNX603Tail()));
  });
  AddUdfDocumentRecords(run, "T06", 21122, "NX603", UdfDocumentTail::TypeCode, records);
}

}  // namespace

// The frame names the entry of the message id, then the entry of the function code, then the
// function that builds the records. The two entries are those at columns 6 and 4 of
// QuarantineNX401Head. On false, lines is left as it was.
bool WriteUdfNX401(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteUdfMessage({15438, 15439, QuarantineNX401Records}, folder, lines, written);
}

// The id and function code entries are the ones at columns 6 and 4 of FoodNX601Head.
bool WriteUdfNX601(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteUdfMessage({15274, 15272, FoodNX601Records}, folder, lines, written);
}

// NX603 reads its id and function code from the same two entries as NX601, so the record builder
// is all that sets the two frames apart.
bool WriteUdfNX603(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteUdfMessage({15274, 15272, MedicalNX603Records}, folder, lines, written);
}

}  // namespace vyr
