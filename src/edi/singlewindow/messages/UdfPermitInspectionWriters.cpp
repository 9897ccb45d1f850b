// UDF records of the trade-bureau permits (NX201_01, NX201_07), the
// commodity inspection (NX301) and the liquor import (NX301_DN).
#include "edi/singlewindow/messages/UdfRecords.h"
#include "edi/singlewindow/messages/UdfWriters.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Columns of the T01 record of NX201_01. A row gives start column, width, source field, value kind
// and mostly the element it answers to. The record name fills columns 1 to 3, so data starts at 4,
// and here a row's start plus its width is the next row's start: 4 + 20 = 24, 24 + 2 = 26.
// Widening one row means moving the rows after it.
const UdfLayout& PermitNX201Head() {
  // Built once, on the first call, and kept for the life of the program. The lambda lets the list
  // be extended before it becomes const.
  static const UdfLayout layout = [] {
    UdfLayout rows = {
        UdfField(4, 20, 15118, "A", "FunctionalReferenceID"),
        UdfField(24, 2, 15100, "A", "FunctionCode"),
        UdfField(26, 19, 21050, "ST", "IssueDateTime"),
        UdfField(45, 240, 15111, "A", "AdditionalInformation/Content"),
        UdfField(285, 14, 13100, "A", "tw_Applicant/tw_ID"),
        UdfField(299, 3, 15103, "A", "tw_Applicant/tw_TypeCode"),
        UdfField(302, 80, 13096, "A", "tw_Applicant/tw_Name"),
        UdfField(382, 70, 13092, "A", "tw_Applicant/tw_ChineseName"),
        UdfField(452, 120, 13098, "A", "tw_Applicant/Address/Line"),
        UdfField(572, 100, 13094, "A", "tw_Applicant/Address/tw_ChineseLine"),
        UdfField(672, 20, 13104, "A", "Communication/ID TE"),
        UdfField(692, 14, 13124, "A", "Agent/ID"),
        UdfField(706, 3, 15105, "A", "Agent/tw_TypeCode"),
        UdfField(709, 70, 13120, "A", "Agent/Name"),
        UdfField(779, 100, 13122, "A", "Agent/Address/tw_ChineseLine"),
        UdfField(879, 70, 15200, "A", "Agent/Contact/Name"),
        UdfField(949, 20, 15202, "A", "Agent/Communication/ID"),
        UdfField(969, 17, 15106, "A", "ContactOffice/ID"),
        UdfField(986, 3, 21052, "A", "tw_Application/tw_TypeCode"),
        UdfField(989, 18, 15110, "A", "AdditionalInformation/tw_ProcessNumber"),
        UdfField(1007, 18, 15109, "A", "AdditionalInformation/tw_DelProcessNumber"),
        UdfField(1025, 14, 15108, "A", "AdditionalDocument/ID"),
        UdfField(1039, 14, 16004, "A", "ID"),
        UdfField(1053, 19, 15112, "A", "tw_AdditionalDeclaration/tw_ID"),
        UdfField(1072, 5, 16634, "A", "LoadingLocation/ID"),
        UdfField(1077, 2, 15418, "A"),
        UdfField(1079, 5, 16052, "A", "LoadingLocation/ID"),
        UdfField(1084, 5, 15120, "A", "TransitDeparture/ID"),
        UdfField(1089, 5, 15008, "A", "TranshipmentLocation/ID"),
        UdfField(1094, 2, 21102, "A", "Seller/Address/CountryCode"),
        UdfField(1096, 80, 21100, "A", "Seller/Name"),
        UdfField(1176, 120, 21104, "A", "Seller/Address/Line"),
        // The buyer group as the seller and consignee groups lay theirs out:
        // the country code in the two columns, the name in the eighty.
        UdfField(1296, 2, 21096, "A", "Buyer/Address/CountryCode"),
        UdfField(1298, 80, 21094, "A", "Buyer/Name"),
        UdfField(1378, 120, 21098, "A", "Buyer/Address/Line"),
        UdfField(1498, 2, 15223, "A", "Consignee/Address/CountryCode"),
        UdfField(1500, 80, 15216, "A", "Consignee/Name"),
        UdfField(1580, 120, 15218, "A", "Consignee/Address/Line"),
    };
    // The document list starts at 1700, where the consignee address ends (1580 + 120). Its count
    // of 10 equals the number of lines WritePlainDocuments takes for NX201_01.
    AddUdfDocumentListColumns(rows, 15116, 1700, 37, 10);
    return rows;
  }();
  return layout;
}

// Columns of the T02 record, built once per item block. Field 17 is used twice, as number (N) at
// 924 and as unit (U) at 940, so one entry fills two columns. The currency, field 10012, is
// repeated in each item record.
const UdfLayout& PermitNX201Item() {
  static const UdfLayout layout = {
      UdfField(4, 4, 19, "A", "AdditionalDocument/tw_SequenceNumeric"),
      UdfField(8, 4, 150, "I"),
      UdfField(12, 3, 246, "I", "AdditionalDocument/tw_SequenceNumeric"),
      UdfField(15, 11, 9, "CC", "Commodity/Classification/ID"),
      UdfBlockText(26, 512, 4, "Commodity/Description"),
      UdfBlockText(538, 50, 26, "Commodity/Name"),
      UdfBlockText(588, 80, 27, "Commodity/CommercialCategorizationID"),
      UdfBlockText(668, 256, 28, "Constituent/ElementDescription"),
      UdfField(924, 16, 17, "N", "GoodsMeasure/TariffQuantity"),
      UdfField(940, 3, 17, "U", "GoodsMeasure/tw_UnitCode"),
      UdfField(943, 3, 16, "A", "InvoiceLine/tw_ChargesTypeCode"),
      UdfField(946, 19, 6, "N", "InvoiceLine/tw_UnitPriceAmount"),
      UdfField(965, 3, 10012, "A", "CurrencyTypeCode"),
      UdfField(968, 19, 7, "N", "InvoiceLine/tw_SubTotalAmount"),
  };
  return layout;
}

// The first six rows match PermitNX201Head up to column 301. From 302 on the layouts part: the
// agent follows at once, without the applicant's names, addresses and phone, so starts cannot be
// copied from one to the other.
const UdfLayout& PermitNX207Head() {
  static const UdfLayout layout = [] {
    UdfLayout rows = {
        UdfField(4, 20, 15118, "A", "FunctionalReferenceID"),
        UdfField(24, 2, 15100, "A", "FunctionCode"),
        UdfField(26, 19, 21050, "ST", "IssueDateTime"),
        UdfField(45, 240, 15111, "A", "AdditionalInformation/Content"),
        UdfField(285, 14, 13100, "A", "tw_Applicant/tw_ID"),
        UdfField(299, 3, 15103, "A", "tw_Applicant/tw_TypeCode"),
        UdfField(302, 14, 13124, "A", "Agent/ID"),
        UdfField(316, 3, 15105, "A", "Agent/tw_TypeCode"),
        UdfField(319, 70, 13120, "A", "Agent/Name"),
        UdfField(389, 100, 13122, "A", "Agent/Address/tw_ChineseLine"),
        UdfField(489, 17, 15106, "A", "ContactOffice/ID"),
        UdfField(506, 3, 21052, "A", "tw_Application/tw_TypeCode"),
        UdfField(509, 14, 15108, "A", "AdditionalDocument/ID"),
        UdfField(523, 10, 15115, "D", "AdditionalDocument/LPCOExpirationDateTime"),
    };
    // Starts at 533, right after the expiration date (523 + 10). The count of 5 equals the line
    // limit WritePlainDocuments uses for messages other than NX201_01.
    AddUdfDocumentListColumns(rows, 15116, 533, 37, 5);
    return rows;
  }();
  return layout;
}

// Columns of the T01 record of NX301. The function code comes before the reference number here,
// the reverse of the permit heads. The transport mode takes the single column 26. The seller ID
// ends at 423 and the seller name starts at 427; starts are absolute, so the three columns between
// have to be kept when rows are moved.
const UdfLayout& InspectionNX301Head() {
  static const UdfLayout layout = {
      UdfField(4, 2, 15500, "A", "FunctionCode"),
      UdfField(6, 20, 15502, "A", "FunctionalReferenceID"),
      UdfTransportMode(26),
      UdfField(27, 35, 16006, "A", "TransportContractDocument/ID"),
      UdfField(62, 35, 16008, "A", "TransportContractDocument/ID"),
      UdfField(97, 14, 16004, "A", "ID"),
      UdfField(111, 4, 13134, "A", "Agent/ID"),
      UdfField(115, 3, 10012, "A", "CurrencyTypeCode"),
      UdfField(118, 5, 16052, "A", "LoadingLocation/ID"),
      UdfField(123, 10, 16028, "D", "BorderTransportMeans/ArrivalDateTime"),
      UdfField(133, 8, 16030, "A", "GoodsLocation/ID"),
      UdfField(141, 14, 13100, "A", "Importer/ID"),
      UdfField(155, 3, 13102, "A", "Importer/tw_TypeCode"),
      UdfField(158, 80, 13096, "A", "Importer/Name"),
      UdfField(238, 70, 13092, "A", "Importer/tw_ChineseName"),
      UdfField(308, 100, 13094, "A", "Importer/Address/tw_ChineseLine"),
      UdfField(408, 2, 16048, "A", "Seller/Address/CountryCode"),
      UdfField(410, 14, 16036, "X8", "Seller/ID"),
      UdfField(427, 70, 16037, "A", "Seller/tw_ChineseName"),
      UdfField(497, 14, 21054, "A", "AdditionalDocument/ID"),
  };
  return layout;
}

// Columns of the T02 record of NX301. Fields 231, 17 and 11 each appear as a number and again as a
// unit in the three columns after it, for example 231 at 1479 (8 wide) and 1487. Field 184 ends at
// 2100 while field 202 starts at 2104, a gap that belongs to the layout. Field 202 names no
// element.
const UdfLayout& InspectionNX301Item() {
  static const UdfLayout layout = {
      UdfField(4, 4, 1, "I", "GovernmentAgencyGoodsItem/SequenceNumeric"),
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
      UdfBlockText(1822, 100, 225, "Manufacturer/Name"),
      UdfBlockText(1922, 120, 228, "Manufacturer/Address/Line"),
      UdfField(2042, 10, 240, "D", "tw_ShippingIdentification/tw_ProductManufacturedDate"),
      UdfField(2052, 20, 238, "A", "tw_ShippingIdentification/tw_LotNumberID"),
      UdfField(2072, 1, 234, "A", "tw_ApprovalDocument/tw_LPCOExemptionCode"),
      UdfField(2073, 14, 183, "A", "tw_ApprovalDocument/tw_LPCOID"),
      UdfField(2087, 14, 184, "A", "tw_ApprovalDocument/LPCOAuthorizedParty/ID"),
      UdfField(2104, 35, 202, "A"),
  };
  return layout;
}

// Columns of the T03 record, written once after the items. The rows join without gaps from 4 to
// 660. The statement takes 256 columns from 24, so the agent starts at 280. Both Communication
// rows differ in their suffix, TE for 20 columns and MA for 60.
const UdfLayout& InspectionNX301Tail() {
  static const UdfLayout layout = {
      UdfField(4, 17, 15518, "A", "ContactOffice/ID"),
      UdfField(21, 2, 15530, "A", "Payment/MethodCode"),
      UdfField(23, 1, 21056, "A", "AdditionalInformation/tw_ElectronicReceipt"),
      UdfHeaderLines(24, 256, 15526, "AdditionalInformation/StatementDescription"),
      UdfField(280, 14, 15268, "A", "Agent/ID"),
      UdfField(294, 3, 15271, "A", "Agent/tw_TypeCode"),
      UdfField(297, 10, 15546, "A", "tw_Appointment/tw_ReservationDate"),
      UdfField(307, 1, 15548, "A", "tw_Appointment/tw_ReservationPeriodCode"),
      UdfField(308, 6, 21058, "A", "tw_ApprovalAuthenticationInformation/tw_ID"),
      UdfField(314, 14, 21082, "A", "tw_Declarer/tw_ID"),
      UdfField(328, 3, 21086, "A", "tw_Declarer/tw_TypeCode"),
      UdfField(331, 80, 21084, "A", "tw_Declarer/tw_Name"),
      UdfField(411, 70, 21080, "A", "tw_Declarer/tw_ChineseName"),
      UdfField(481, 100, 21088, "A", "tw_Declarer/Address/tw_ChineseLine"),
      UdfField(581, 20, 21090, "A", "Communication/ID TE"),
      UdfField(601, 60, 21092, "A", "Communication/ID MA"),
  };
  return layout;
}

// Begins like InspectionNX301Head up to the transport mode at 26, but has no transport documents,
// so the declaration ID stands at 27 instead of 97. The importer ID ends at 76 and the name starts
// at 80, which leaves three columns between them. The goods description and origin are taken once
// for the whole message, not per item.
const UdfLayout& LiquorNX3DNHead() {
  static const UdfLayout layout = {
      UdfField(4, 2, 15500, "A", "FunctionCode"),
      UdfField(6, 20, 15502, "A", "FunctionalReferenceID"),
      UdfTransportMode(26),
      UdfField(27, 14, 16004, "A", "ID"),
      UdfField(41, 4, 13134, "A", "Agent/ID"),
      UdfField(45, 3, 10012, "A", "CurrencyTypeCode"),
      UdfField(48, 5, 16052, "A", "LoadingLocation/ID"),
      UdfField(53, 10, 16028, "D", "BorderTransportMeans/ArrivalDateTime"),
      UdfField(63, 14, 13100, "58", "Importer/ID"),
      UdfField(80, 70, 13092, "A", "Importer/tw_ChineseName"),
      UdfField(150, 100, 13094, "A", "Importer/Address/tw_ChineseLine"),
      UdfField(250, 20, 13104, "A", "Communication/ID TE"),
      UdfField(270, 60, 13107, "A", "Communication/ID MA"),
      UdfHeaderLines(330, 512, 15560, "Commodity/Description"),
      UdfField(842, 5, 21046, "A", "Commodity/GoodsGroupNameCode"),
      UdfField(847, 3, 15570, "A", "CommodityRelatedPackaging/tw_MaterialCode"),
      UdfField(850, 2, 15418, "A", "ConsignmentItem/Origin/CountryCode"),
  };
  return layout;
}

// Columns of the T02 record of NX301_DN. It shares quantities, units and manufacturer fields with
// InspectionNX301Item, though at other columns: field 17 stands at 742 here and at 1490 there. The
// rows from 1014 to 1158 hold the wine data, with dates of 10 columns and whole numbers of 4.
const UdfLayout& LiquorNX3DNItem() {
  static const UdfLayout layout = {
      UdfField(4, 4, 1, "A", "GovernmentAgencyGoodsItem/SequenceNumeric"),
      UdfBlockText(8, 512, 170, "Commodity/tw_ChineseDescription"),
      UdfBlockText(520, 200, 186, "CommodityRelatedPackaging/tw_Specification"),
      UdfField(720, 11, 9, "CC", "Commodity/Classification/ID"),
      UdfField(731, 8, 231, "N", "Packaging/QuantityQuantity"),
      UdfField(739, 3, 231, "U", "Packaging/TypeCode"),
      UdfField(742, 16, 17, "N", "GoodsMeasure/TariffQuantity"),
      UdfField(758, 3, 17, "U", "GoodsMeasure/tw_UnitCode"),
      UdfField(761, 16, 11, "N", "tw_GoodsStatisticalMeasure/tw_TariffQuantity"),
      UdfField(777, 3, 11, "U", "tw_GoodsStatisticalMeasure/tw_StatisticalUnitCode"),
      UdfField(780, 14, 45, "N", "DutyTaxFee/AdValoremTaxBaseAmount"),
      UdfBlockText(794, 100, 225, "Manufacturer/Name"),
      UdfBlockText(894, 120, 228, "Manufacturer/Address/Line"),
      UdfField(1014, 7, 113, "N", "tw_Wine/tw_AlcoholContentNumeric"),
      UdfField(1021, 10, 221, "D", "tw_Wine/tw_ProductBestBeforeDateTime"),
      UdfField(1031, 10, 219, "D", "tw_Wine/tw_BottledDate"),
      UdfField(1041, 10, 222, "D", "tw_Wine/tw_ProductExpiryDateTime"),
      UdfField(1051, 4, 223, "I", "tw_Wine/tw_YearNumeric"),
      UdfField(1055, 4, 218, "I", "tw_Wine/tw_AgeNumeric"),
      UdfBlockText(1059, 100, 220, "tw_Wine/tw_GeographicRegion"),
      UdfField(1159, 35, 202, "A"),
  };
  return layout;
}

// Columns of the T03 record of NX301_DN, joined without gaps from 4 to 586. It takes some agent
// data from the fields the permit heads use (15105, 13120, 13122), but the agent ID from 15268 as
// in InspectionNX301Tail.
const UdfLayout& LiquorNX3DNTail() {
  static const UdfLayout layout = {
      UdfField(4, 3, 15508, "A", "tw_Application/tw_TypeCode"),
      UdfField(7, 2, 15530, "A", "Payment/MethodCode"),
      UdfField(9, 16, 21076, "A", "BankAccount/ID"),
      UdfHeaderLines(25, 256, 15526, "AdditionalInformation/StatementDescription"),
      UdfField(281, 2, 21060, "A", "tw_Application/tw_PurposeCode"),
      UdfField(283, 14, 15268, "A", "Agent/ID"),
      UdfField(297, 3, 15105, "A", "Agent/tw_TypeCode"),
      UdfField(300, 70, 13120, "A", "Agent/Name"),
      UdfField(370, 100, 13122, "A", "Agent/Address/tw_ChineseLine"),
      UdfField(470, 20, 15202, "A", "Communication/ID TE"),
      UdfField(490, 60, 15248, "A", "Communication/ID MA"),
      UdfField(550, 10, 15546, "D", "tw_Appointment/tw_ReservationDate"),
      UdfField(560, 1, 15548, "A", "tw_Appointment/tw_ReservationPeriodCode"),
      UdfField(561, 1, 21062, "A", "tw_AuthorizedInformation/tw_AuthorizedTypeCode"),
      UdfField(562, 10, 21064, "A", "AdditionalDocument/ID"),
      UdfField(572, 14, 21068, "A", "PreviousDocument/ID"),
      UdfField(586, 1, 21066, "A", "GovernmentProcedure/PreviousCode"),
  };
  return layout;
}

// Reads the lines of a header field into a fresh list. Despite its name it serves the inspection
// and liquor records, whose last record kinds come from such lines.
std::vector<std::string> PermitEntryLines(DXWorkSet& run, int field) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, field, lines);
  return lines;
}

// Appends one T01 and then a T02 per item block. The order of the pushes is the order in the file.
void PermitNX201_01Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", PermitNX201Head()));
  // The callback gets no block as argument: BuildUdfRecord finds the current one through run. The
  // T02 record therefore has to be built inside the callback, not collected afterwards.
  ForEachUdfItemBlock(run, [&] { records.push_back(BuildUdfRecord(run, "T02", PermitNX201Item())); });
}

// This permit consists of the head record alone; its documents are columns of T01 and no item
// records follow.
void PermitNX201_07Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", PermitNX207Head()));
}

// Record order is T01, a T02 per item, T03, the attached documents as T04, then the label lines as
// T05 and T06.
void InspectionNX301Records(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", InspectionNX301Head()));
  ForEachUdfItemBlock(run, [&] { records.push_back(BuildUdfRecord(run, "T02", InspectionNX301Item())); });
  records.push_back(BuildUdfRecord(run, "T03", InspectionNX301Tail()));
  // Appends its T04 records to the same list, so it has to stand between the tail and the labels.
  AddUdfDocumentRecords(run, "T04", 15529, "NX301", UdfDocumentTail::TypeCode, records);
  // Inspection labels: a T05 for a line whose first character is given,
  // then its T06.
  for (const std::string& line : PermitEntryLines(run, 15554)) {
    // A line with a blank first column gets no T05 of its own, so its T06 follows the T05 written
    // before it. The emptiness test must come first, as it guards line[0].
    if (!line.empty() && line[0] != ' ') {
      std::string label = "T05";
      // Column 1 of the line goes to column 4 of the record: a line starting with A gives "T05A".
      PutUdfSlice(label, line, 1, 1, 4, 1);
      records.push_back(TrimRight(label));
    }
    std::string record = "T06";
    // The four slices close up the line's separator columns: 3-5, 7-9, 11-18 and 20-27 become 4-6,
    // 7-9, 10-17 and 18-25. The targets adjoin, so a changed width shifts those after it.
    PutUdfSlice(record, line, 3, 3, 4, 3);
    PutUdfSlice(record, line, 7, 3, 7, 3);
    PutUdfSlice(record, line, 11, 8, 10, 8);
    PutUdfSlice(record, line, 20, 8, 18, 8);
    // Trailing blanks are cut, so a record may end before column 25.
    records.push_back(TrimRight(record));
  }
}

// T01, the items and T03 run as in the NX301 records, but T04 and T05 have another meaning here:
// they come from the lines of fields 16070 and 21069.
void LiquorNX3DNRecords(DXWorkSet& run, std::vector<std::string>& records) {
  records.push_back(BuildUdfRecord(run, "T01", LiquorNX3DNHead()));
  ForEachUdfItemBlock(run, [&] { records.push_back(BuildUdfRecord(run, "T02", LiquorNX3DNItem())); });
  records.push_back(BuildUdfRecord(run, "T03", LiquorNX3DNTail()));
  for (const std::string& line : PermitEntryLines(run, 16070)) {
    std::string record = "T04";
    // Twelve columns of the line go into a space of seventeen, columns 4 to 20 of the record.
    PutUdfSlice(record, line, 1, 12, 4, 17);
    records.push_back(TrimRight(record));
  }
  for (const std::string& line : PermitEntryLines(run, 21069)) {
    std::string record = "T05";
    // The two codes change places: columns 4-5 of the line go first and columns 1-2 after them, so
    // "AB CD" becomes "T05CDAB".
    PutUdfSlice(record, line, 4, 2, 4, 2);
    PutUdfSlice(record, line, 1, 2, 6, 2);
    records.push_back(TrimRight(record));
  }
}

}  // namespace

// Hands WriteUdfMessage the reference number field, the function code field and the function that
// builds the records; folder, lines and written are passed on as they came, and its result is
// returned.
bool WriteUdfNX201_01(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteUdfMessage({15118, 15100, PermitNX201_01Records}, folder, lines, written);
}

bool WriteUdfNX201_07(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  // Same reference and function code fields as NX201_01; only the record builder differs.
  return WriteUdfMessage({15118, 15100, PermitNX201_07Records}, folder, lines, written);
}

bool WriteUdfNX301(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  // The inspection messages keep these two values in 15502 and 15500, the fields their T01 layouts
  // put at columns 6 and 4. The numbers here and in the layout must name the same fields.
  return WriteUdfMessage({15502, 15500, InspectionNX301Records}, folder, lines, written);
}

bool WriteUdfNX301_DN(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  // Shares both fields with NX301, so the record builder alone decides which of the two messages
  // is produced.
  return WriteUdfMessage({15502, 15500, LiquorNX3DNRecords}, folder, lines, written);
}

}  // namespace vyr
