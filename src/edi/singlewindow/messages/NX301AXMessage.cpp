/*
 * Supplies the tables for the import inspection of feed: check rules for the header, the goods
 * items and the closing part, and the rows of the XML layout. NX301AXMessage gathers them into one
 * shared object, which the check and the XML writer each hand to the engine together with the work
 * folder. Rules and layout meet only through field numbers, so a renumbered field has to change in
 * both. The small conditions at the top decide whether groups of rows apply, and most of them
 * serve the rules and the layout alike.
 */
#include "edi/singlewindow/messages/NX301AXMessage.h"

#include "common/Global.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/SharedRuleRows.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The feed item number and the entry of the attached documents.
constexpr int kFeedItemField = 132;
// Holds one document per line. The rules take the document number from column 7 over a length of
// 50, and the presence test, the shared image and kind rows and the XML segment use the same
// entry.
constexpr int kFeedDocumentsEntry = 21684;

// Depends on the plug-in version alone; the run is taken to fit the form of a row condition. It
// guards both the rule for 21685 and the element tw_BulkPortCode, so below 01.25.01 the field is
// neither checked nor written.
bool FeedBulkPortCode(DXWorkSet&) { return PlugInVersionAtLeast("01.25.01"); }
// One filled field out of the seven is enough. A lone Chinese name in 16037, for instance,
// switches on the seller rules and the Seller element, and with them the demand for a country and
// an English address.
bool FeedSellerGiven(DXWorkSet& run) {
  return AnyFieldValue(run, {16036, 11150, 16037, 16038, 16048, 11152, 11153});
}
// Separates a seller with some address data, whose address fields are then checked one by one,
// from a seller with none, who gets a single combined finding.
bool FeedSellerAddressGiven(DXWorkSet& run) {
  return FeedSellerGiven(run) && AnyFieldValue(run, {16048, 11152, 11153});
}
// Shared by the lot checks and the tw_ShippingIdentification group, so an item without lot number
// and dates skips both.
bool FeedLotGiven(DXWorkSet& run) { return AnyFieldValue(run, {238, 239, 240}); }
// Any one of the six fields makes the agent's number, identity code and Chinese name required. The
// layout opens Agent on 21688 alone, which holds for checked data because 21688 is among the
// required ones.
bool FeedAgentGiven(DXWorkSet& run) { return AnyFieldValue(run, {21688, 21689, 13120, 13122, 15202, 15248}); }
// Either field makes both required, so a date without a period is reported. With neither, the
// application gets one general finding and the XML has no tw_Appointment group.
bool FeedAppointmentGiven(DXWorkSet& run) { return AnyFieldValue(run, {15546, 15548}); }

// A row states a field, its caption, the kind of check and its limits; a Custom row runs a
// function instead. The table is built once and kept, so whatever may change between runs has to
// sit inside a lambda and not in a plain row value.
std::vector<CheckRuleRow> FeedHeaderRules() {
  using R = RuleCheck;
  // Applies to both bill numbers. With only the house bill 16008 filled, the rows apply and the
  // blank master bill 16006 is reported; with both blank, neither row applies.
  const auto billGiven = [](DXWorkSet& run) { return AnyFieldValue(run, {16006, 16008}); };
  return {
      {.Field = 15500, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Field = 21054, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .Required = true},
      {.Field = 21687, .Caption = "商標(牌名)", .Check = R::EntryText, .Min = 0, .Max = 50},
      {.Field = 21683, .Caption = "生產國別代碼", .Check = R::Code, .Required = true, .Text = "VYR26"},
      {.Field = 15561, .Caption = "國外製造廠代碼", .Min = 0, .Max = 15},
      {.Field = 15562, .Caption = "國外製造廠名稱", .Required = true, .Min = 0, .Max = 100},
      {.Field = 15543, .Caption = "國外製造廠州別代碼", .Check = R::Code, .Text = "VYR108"},
      {.Field = 15544, .Caption = "國外製造廠州別名稱", .Min = 0, .Max = 20},
      {.Field = 15564, .Caption = "國外製造廠地址", .Min = 0, .Max = 120},
      {.Field = 15563, .Caption = "國外製造廠電話", .Min = 0, .Max = 20},
      {.Field = 15565, .Caption = "國外製造廠聯絡人", .Min = 0, .Max = 70},
      {.Field = 10012, .Caption = "幣別代碼", .Check = R::Code, .Required = true, .Text = "VYR27"},
      {.Field = 16022, .Caption = "國外出口日期", .Check = R::Date},
      {.Field = 16055, .Caption = "船(機)代碼", .Required = true, .Min = 1, .Max = 25},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // The caption follows the transport mode at the time of the check; as a plain row
             // caption it would stay as it was when the table was built. The checker needs a
             // result string, which is not used here. The limit of 12 matches the JourneyID row of
             // the layout.
             std::string result;
             CheckEntryTextLength(run, 16056, Global.AirMode ? "航機班次"_b5 : "船舶航次"_b5, true, 1, 12,
                                  false, result);
           }},
      {.Field = 16030, .Caption = "卸存地點代碼", .Check = R::Code, .Required = true, .Text = "VYR43"},
      {.Field = 16052, .Caption = "裝貨港代碼", .Check = R::Code, .Text = "Port"},
      {.Field = 16006, .Caption = "主提單號碼", .Required = true, .Min = 0, .Max = 35, .When = billGiven},
      {.Field = 16008, .Caption = "分提單號碼", .Min = 0, .Max = 35, .When = billGiven},
      {.Check = R::Custom, .Run = [](DXWorkSet& run) { CheckContainers(run, false, true, "Empty", false); }},
  };
}

// Quantity and unit live in the same field, so 17 and 11 each have a Number row and a Unit row.
// The statistical quantity 11 is optional as a whole: both of its rows are required, but only once
// the field holds something.
std::vector<CheckRuleRow> FeedItemRules() {
  using R = RuleCheck;
  // In the Number rows Min and Max are not a length range: the net weight has 16 and 6, the
  // customs value 14 and 0. Swapping them into ascending order would change the check.
  return {
      {.Field = 27, .Caption = "型號", .Check = R::BodyText, .Min = 0, .Max = 80},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 170,
       .Caption = "貨物中文名稱(品名)",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 182, .Caption = "貨品分類號列序號", .Min = 1, .Max = 1},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 185, .Caption = "包裝方式代碼", .Check = R::Code, .Required = true, .Text = "VYR115"},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 45, .Caption = "完稅價格", .Check = R::Number, .Required = true, .Min = 14, .Max = 0},
      {.Field = 8, .Caption = "淨重", .Check = R::Number, .Required = true, .Min = 16, .Max = 6},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 11,
       .Caption = "統計數量",
       .Check = R::Number,
       .Required = true,
       .Min = 15,
       .Max = 4,
       .When = [](DXWorkSet& run) { return HasFieldValue(run, 11); }},
      {.Field = 11,
       .Caption = "統計數量單位",
       .Check = R::Unit,
       .Required = true,
       .Text = "VYR06",
       .When = [](DXWorkSet& run) { return HasFieldValue(run, 11); }},
      {.Check = R::Custom,
       .When = FeedLotGiven,
       .Run =
           [](DXWorkSet& run) {
             // The three fields can hold several lines per item, and the line checkers go through
             // them, although the layout sends only the first lot. A bad date further down can
             // therefore be reported even though it would not reach the XML.
             CheckTextLines(run, 238, "製造批號"_b5, false, 0, 99, 0, 150, false);
             CheckDateLines(run, 239, "有效日期"_b5, false, 0, 99);
             CheckDateLines(run, 240, "製造日期"_b5, false, 0, 99);
           }},
  };
}

// Joins the rows in table order: seller, importer and document numbers, then the shared image and
// kind rows, then options and agent, then the shared office and payment rows, and last the
// appointment. The shared rows come from functions as finished lists, which is why the table is
// joined from parts instead of being one list.
std::vector<CheckRuleRow> FeedAfterRules() {
  using R = RuleCheck;
  // Handed to the shared row builders as well, so an application without documents skips the
  // number, image and kind checks together.
  const auto documents = [](DXWorkSet& run) { return HasFieldValue(run, kFeedDocumentsEntry); };
  // Limits the lengths of phone and mail once either is filled. Neither is required by itself; the
  // Custom row below covers the case where both are blank.
  const auto phoneOrMail = [](DXWorkSet& run) { return AnyFieldValue(run, {13104, 13107}); };
  return JoinRuleRows(
      {{
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號或國外廠商英文名稱縮寫",
            .Min = 0,
            .Max = 14,
            .When = FeedSellerGiven},
           {.Field = 11150,
            .Caption = "出口人(或賣方)英文名稱",
            .Min = 0,
            .Max = 80,
            .When = FeedSellerGiven},
           {.Field = 16037,
            .Caption = "出口人(或賣方)中文名稱",
            .Min = 0,
            .Max = 70,
            .When = FeedSellerGiven},
           {.Field = 16038,
            .Caption = "出口人(或賣方)身分識別代碼",
            .Check = R::InList,
            .Text = "53/58/174/ZZZ",
            .When = FeedSellerGiven},
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號",
            .Check = R::IDByKind,
            .KindField = 16038,
            .When = [](DXWorkSet& run) { return FeedSellerGiven(run) && HasFieldValue(run, 16036); }},
           {.Field = 16048,
            .Caption = "出口人(或賣方)國家代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR26",
            .When = FeedSellerAddressGiven},
           {.Field = 11152,
            .Caption = "出口人(賣方)英文地址",
            .Check = R::EntryText,
            .Required = true,
            .Min = 1,
            .Max = 120,
            .IsError = false,
            .When = FeedSellerAddressGiven},
           {.Field = 11153,
            .Caption = "出口人(賣方)中文地址",
            .Min = 0,
            .Max = 100,
            .When = FeedSellerAddressGiven},
           {.Check = R::Custom,
            .When = [](DXWorkSet& run) { return FeedSellerGiven(run) && !FeedSellerAddressGiven(run); },
            .Run =
                [](DXWorkSet& run) {
                  // Stands in for the address rows, which do not apply while 16048, 11152 and
                  // 11153 are all blank, so the user gets one error and not several. Once the
                  // country alone is filled, this row falls away and the row for 11152 reports the
                  // missing English address, there as a finding that is not an error.
                  AddDXFinding(run, 16048, "出口人(或賣方)國家代碼及英文地址"_b5, "",
                               "出口人(或賣方)國家代碼及英文地址不能空白 !"_b5, true);
                }},
           {.Field = 13100, .Caption = "進口人(納稅義務人)統一編號", .Required = true, .Min = 1, .Max = 14},
           {.Field = 13102,
            .Caption = "進口人(納稅義務人)身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174/ZZZ"},
           {.Field = 13096, .Caption = "進口人(納稅義務人)英文名稱", .Required = true, .Min = 1, .Max = 80},
           {.Field = 13092, .Caption = "進口人(納稅義務人)中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 13098, .Caption = "進口人(納稅義務人)英文地址", .Required = true, .Min = 1, .Max = 120},
           {.Field = 13094, .Caption = "進口人(納稅義務人)中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Check = R::IDByKind,
            .KindField = 13102},
           {.Field = 13104, .Caption = "進口人(納稅義務人)電話", .Min = 0, .Max = 20, .When = phoneOrMail},
           {.Field = 13107,
            .Caption = "進口人(納稅義務人)電子郵件",
            .Min = 0,
            .Max = 60,
            .When = phoneOrMail},
           {.Check = R::Custom,
            .When =
                [](DXWorkSet& run) {
                  // The exact opposite of phoneOrMail, so either the two length rows or this
                  // finding apply. A further contact field would have to be added to both lists.
                  return !AnyFieldValue(run, {13104, 13107});
                },
            .Run =
                [](DXWorkSet& run) {
                  // The finding can point at one field only, so it is placed on the phone while
                  // the caption names both.
                  AddDXFinding(run, 13104, "進口人(納稅義務人)電話及電子郵件"_b5, "",
                               "進口人(納稅義務人)電話及電子郵件不能皆為空白 !"_b5, true);
                }},
           {.Field = kFeedDocumentsEntry,
            .Caption = "檢附文件號碼",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
       },
       AttachedImageRows(kFeedDocumentsEntry, documents),
       AttachedKindRows(kFeedDocumentsEntry, "NX3AX", documents, true),
       {
           {.Field = 15526, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 21680, .Caption = "大宗物資報驗代表號", .Min = 14, .Max = 14},
           {.Field = 21685,
            .Caption = "飼料用途有無卸他港",
            .Check = R::InList,
            .Text = "0/1/2/9",
            .When = FeedBulkPortCode},
           {.Field = 21056, .Caption = "申請電子收據", .Check = R::InList, .Required = true, .Text = "Y/N"},
           {.Field = 15332, .Caption = "申請核發紙本證明", .Check = R::InList, .Text = "Y/N"},
           {.Field = 21688,
            .Caption = "報驗/申辦代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = FeedAgentGiven},
           {.Field = 21689,
            .Caption = "報驗/申辦代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174/ZZZ",
            .When = FeedAgentGiven},
           {.Field = 21688,
            .Caption = "報驗/申辦代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 21689,
            .When = FeedAgentGiven},
           {.Field = 13120,
            .Caption = "報驗/申辦代理人中文名稱",
            .Required = true,
            .Min = 1,
            .Max = 70,
            .When = FeedAgentGiven},
           {.Field = 13122,
            .Caption = "報驗/申辦代理人中文地址",
            .Min = 1,
            .Max = 100,
            .When = FeedAgentGiven},
           {.Field = 15202, .Caption = "報驗/申辦代理人電話", .Min = 0, .Max = 20, .When = FeedAgentGiven},
           {.Field = 15248,
            .Caption = "報驗/申辦代理人電子郵件",
            .Min = 0,
            .Max = 60,
            .When = FeedAgentGiven},
       },
       OfficeAndPaymentRows(15518, 15530, "NX3AX"),
       {
           {.Field = 21682, .Caption = "大宗物資繳費代表號", .Min = 14, .Max = 14},
           {.Field = 15546,
            .Caption = "預約日期",
            .Check = R::Date,
            .Required = true,
            .When = FeedAppointmentGiven},
           {.Field = 15548,
            .Caption = "預約時段",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR113",
            .When = FeedAppointmentGiven},
           {.Check = R::Custom,
            .When = [](DXWorkSet& run) { return !FeedAppointmentGiven(run); },
            .Run =
                [](DXWorkSet& run) {
                  // The last argument is the error flag; a missing appointment is reported but not
                  // as an error, unlike the missing phone and mail above.
                  AddDXFinding(run, 15546, "預約日期及時段"_b5, "", "預約日期及時段必須輸入 !"_b5, false);
                }},
       }});
}

// A flat list in which the leading number is the nesting level: a row belongs to the nearest row
// above it with a smaller level, so moving a row can change its parent. GovernmentAgencyGoodsItem
// occurs twice, first under Consignment with the manufacturer from the header entries, then under
// GoodsShipment as a Blocks row that repeats for the goods items. The deeper rows after that one,
// down to Seller, describe one item.
std::vector<XmlLayoutRow> FeedLayout() {
  using S = XmlSource;
  // The letter after a field number selects how the value is written. Field 17 shows why it
  // matters: "N" sends its amount as TariffQuantity and "U" its unit as tw_UnitCode.
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15502),
      LayoutEntry(2, "FunctionCode", 15500),
      LayoutEntry(2, "ID", 16004),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // A segment and not a literal, because the mode has to be read when the XML
                      // is written; the layout itself is built once and would keep the first
                      // value.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutGroup(2, "Consignment"),
      LayoutGroup(3, "ConsignmentItem"),
      LayoutGroup(4, "Commodity", [](DXWorkSet& run) { return HasFieldValue(run, 21687); }),
      LayoutEntry(5, "Name", 21687),
      LayoutGroup(4, "Origin", [](DXWorkSet& run) { return HasFieldValue(run, 21683); }),
      LayoutEntry(5, "CountryCode", 21683),
      LayoutGroup(3, "GovernmentAgencyGoodsItem"),
      LayoutGroup(4, "Manufacturer"),
      LayoutEntry(5, "ID", 15561),
      LayoutEntry(5, "Name", 15562),
      LayoutGroup(5, "Address",
                  [](DXWorkSet& run) {
                    // Names the same three fields as the rows inside the group. A new child field
                    // has to be listed here too, or it would not open the address by itself.
                    return AnyFieldValue(run, {15543, 15544, 15564});
                  }),
      LayoutEntry(6, "CountrySubDivisionID", 15543),
      LayoutEntry(6, "CountrySubDivisionName", 15544),
      LayoutEntry(6, "Line", 15564),
      LayoutGroup(5, "Communication", [](DXWorkSet& run) { return HasFieldValue(run, 15563); }),
      LayoutEntry(6, "ID", 15563),
      LayoutLiteral(6, "TypeID", "TE"),
      LayoutGroup(5, "Contact", [](DXWorkSet& run) { return HasFieldValue(run, 15565); }),
      LayoutEntry(6, "Name", 15565),
      LayoutGroup(2, "CurrencyExchange"),
      LayoutLiteral(3, "CurrencyTypeCode", "TWD"),
      LayoutGroup(2, "GoodsShipment"),
      LayoutEntry(3, "ExitDateTime", 16022, "D"),
      LayoutGroup(3, "Consignment"),
      LayoutGroup(4, "BorderTransportMeans",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {16055, 16056});
                  }),
      LayoutEntry(5, "ID", 16055),
      LayoutText(5, "JourneyID", S::EntryText, 16056, 12),
      LayoutGroup(4, "GoodsLocation", [](DXWorkSet& run) { return HasFieldValue(run, 16030); }),
      LayoutEntry(5, "ID", 16030),
      LayoutGroup(4, "LoadingLocation", [](DXWorkSet& run) { return HasFieldValue(run, 16052); }),
      LayoutEntry(5, "ID", 16052),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportContractDocuments(run, level, 16006, 16008); }),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportEquipment(run, level, 10888, true, false); }),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "CommercialCategorizationID", S::BlockText, 27),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      LayoutEntry(5, "tw_TariffCodeExtensionCode", 182),
      LayoutGroup(5, "Classification", [](DXWorkSet& run) { return HasFieldValue(run, 9); }),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "CommodityRelatedPackaging", [](DXWorkSet& run) { return HasFieldValue(run, 185); }),
      LayoutEntry(6, "PackingMethodDescription", 185),
      LayoutGroup(5, "Constituent", [](DXWorkSet& run) { return HasFieldValue(run, 28); }),
      LayoutText(6, "ElementDescription", S::BlockValues, 28),
      LayoutGroup(5, "DutyTaxFee", [](DXWorkSet& run) { return HasFieldValue(run, 45); }),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "NetWeightMeasure", 8, "N"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutGroup(4, "tw_GoodsStatisticalMeasure", [](DXWorkSet& run) { return HasFieldValue(run, 11); }),
      LayoutEntry(5, "tw_StatisticalUnitCode", 11, "U"),
      LayoutEntry(5, "tw_TariffQuantity", 11, "N"),
      // Only the block's first lot number and dates go out.
      LayoutGroup(4, "tw_ShippingIdentification", FeedLotGiven),
      LayoutEntry(5, "tw_LotNumberID", 238),
      LayoutEntry(5, "tw_ProductBestBeforeDateTime", 239, "D"),
      LayoutEntry(5, "tw_ProductManufacturedDate", 240, "D"),
      LayoutGroup(3, "Seller", FeedSellerGiven),
      LayoutEntry(4, "ID", 16036),
      LayoutEntry(4, "Name", 11150),
      LayoutEntry(4, "tw_ChineseName", 16037),
      LayoutEntry(4, "tw_TypeCode", 16038),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 16048),
      LayoutEntry(5, "Line", 11152),
      LayoutEntry(5, "tw_ChineseLine", 11153),
      LayoutGroup(2, "Importer"),
      LayoutEntry(3, "ID", 13100),
      LayoutEntry(3, "Name", 13096),
      LayoutEntry(3, "tw_ChineseName", 13092),
      LayoutEntry(3, "tw_TypeCode", 13102),
      LayoutGroup(3, "Address"),
      LayoutEntry(4, "Line", 13098),
      LayoutEntry(4, "tw_ChineseLine", 13094),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 13104, 13107, 0); }),
      LayoutGroup(2, "tw_Application"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The segment takes the message kind NX301_AX, while the kind rows of the
                      // check take the commission kind NX3AX. The two names are not
                      // interchangeable.
                      WriteAttachedDocuments(run, level, kFeedDocumentsEntry, "NX301_AX");
                    }),
      LayoutGroup(3, "AdditionalInformation"),
      LayoutText(4, "StatementDescription", S::EntryText, 15526),
      LayoutEntry(4, "tw_BulkApplicationID", 21680),
      LayoutEntry(4, "tw_BulkPortCode", 21685, "A", FeedBulkPortCode),
      LayoutEntry(4, "tw_ElectronicReceipt", 21056),
      LayoutEntry(4, "tw_ProvedPaper", 15332),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return HasFieldValue(run, 21688); }),
      LayoutEntry(4, "ID", 21688),
      LayoutEntry(4, "Name", 13120),
      LayoutEntry(4, "tw_TypeCode", 21689),
      LayoutGroup(4, "Address", [](DXWorkSet& run) { return HasFieldValue(run, 13122); }),
      LayoutEntry(5, "tw_ChineseLine", 13122),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 15202, 15248, 0); }),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15518),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 15530),
      LayoutEntry(4, "ReferenceID", 21682),
      LayoutGroup(3, "tw_Appointment", FeedAppointmentGiven),
      LayoutEntry(4, "tw_ReservationDate", 15546, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 15548),
  };
}

}  // namespace

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference. C++ runs the initialisation of a local static once, even when several threads arrive
// together.
const InspectionMessage& NX301AXMessage() {
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX301_AX";
    m.CommissionKind = "NX3AX";
    // These three entries are also the first rows of the layout, FunctionalReferenceID,
    // FunctionCode and ID; a change of entry concerns both places.
    m.MessageIDEntry = 15502;
    m.FunctionCodeEntry = 15500;
    m.DocumentEntry = 16004;
    // Field 132 numbers the feed items for the engine, whereas the SequenceNumeric element is
    // filled from field 1.
    m.ItemNumberField = kFeedItemField;
    m.ItemNumberCaption = "飼料項次";
    m.HeaderRules = FeedHeaderRules();
    m.ItemRules = FeedItemRules();
    m.AfterRules = FeedAfterRules();
    // Version 01.25.01 is also the threshold in FeedBulkPortCode. The new element and the revision
    // R-01-00 belong together, so the two places have to move together.
    m.Revisions = {{"01.25.01", "R-01-00"}, {"", "R-00-01"}};
    m.Layout = FeedLayout();
    return m;
  }();
  return message;
}

bool CheckNX3AXData(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX301AXMessage(), folder, lines);
}

// Does not call CheckNX3AXData itself; a caller who wants checked data has to run that first. The
// optional written record is passed on as it comes, null included.
bool WriteNX301AXXML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX301AXMessage(), folder, lines, written);
}

}  // namespace vyr
