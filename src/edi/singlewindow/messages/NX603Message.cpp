/*
 * Describes one inspection message as data: three lists of check rules and one XML layout, tied
 * together in a single InspectionMessage that both the check and the writing hand to the engine.
 * Rows name fields by number, and small predicates decide whether a row applies, by plug-in
 * version or by which fields are filled. Rules and layout share these numbers and predicates, so a
 * change to a field, a length or a version step often touches both. The table is built once, so
 * whatever may differ from run to run has to sit inside a predicate or a lambda.
 */
#include "edi/singlewindow/messages/NX603Message.h"

#include "common/Global.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/SharedRuleRows.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Field 271 has no row in the item rules or the layout; it reaches the engine only as
// ItemNumberField.
constexpr int kMedicalItemField = 271;
// Attached documents are checked and written from this one entry, so the column rule, both sets of
// shared attachment rows and WriteAttachedDocuments have to name the same number.
constexpr int kMedicalDocumentsEntry = 21122;

// The run is unused; the parameter lets the function serve as the When of a row. The version is
// asked at each call, so the static table still follows a provider installed later. With the
// default "01.00.24" this is false.
bool MedicalFrom012001(DXWorkSet&) { return PlugInVersionAtLeast("01.20.01"); }
// The exact opposite of MedicalFrom012001, so of two rows carrying the pair exactly one applies:
// WriteShippingIdentifications from 01.20.01, WriteLotIdentifications before it.
bool MedicalBefore012001(DXWorkSet&) { return !PlugInVersionAtLeast("01.20.01"); }
// Holds back only the TypeCode element: entry 16000 is checked at any version but written from
// 01.22.01 on.
bool MedicalFrom012201(DXWorkSet&) { return PlugInVersionAtLeast("01.22.01"); }
// One filled field of the four counts as a declared seller. With only the Chinese name 16037
// filled, the country code 16048 becomes required; with none filled, the seller rows are skipped
// and the XML has no Seller group.
bool MedicalSellerGiven(DXWorkSet& run) { return AnyFieldValue(run, {16036, 16037, 16039, 16048}); }
bool MedicalLicenceHolderGiven(DXWorkSet& run) { return AnyFieldValue(run, {261, 262}); }
// Number and kind code of the agent depend on each other: once one is filled, both are required.
// The layout therefore opens its Agent group on 15269 alone.
bool MedicalAgentGiven(DXWorkSet& run) { return AnyFieldValue(run, {15269, 15244}); }

// The 9 given to CheckSpareFields is also given to WriteSpareFieldStatements in the layout; change
// them together, or the check and the XML cover different spare fields.
std::vector<CheckRuleRow> MedicalHeaderRules() {
  using R = RuleCheck;
  // Entry 13124 has two rows of different weight: presence and length are errors, while the test
  // as an ID of kind 58 has IsError false. Manifest number, vessel, voyage and containers are
  // checked from 01.20.01 on, the same step at which the layout starts to write them.
  return {
      {.Field = 15272, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Field = 16000, .Caption = "報單類別", .Check = R::Code, .Text = "VYR02"},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .Required = true},
      {.Field = 16022, .Caption = "國外出口日期", .Check = R::Date, .Required = true},
      {.Field = 16009, .Caption = "艙單號碼", .Min = 4, .Max = 4, .When = MedicalFrom012001},
      {.Field = 16055, .Caption = "船(機)代碼", .Min = 1, .Max = 25, .When = MedicalFrom012001},
      {.Check = R::Custom,
       .When = MedicalFrom012001,
       .Run =
           [](DXWorkSet& run) {
             // The caption depends on the transport mode at the time of the check. As the Caption
             // of a plain row it would be fixed when the static table is built and would not
             // follow a later change of Global.AirMode.
             std::string result;
             CheckFieldText(run, 16056, Global.AirMode ? "航機班次"_b5 : "船舶航次"_b5, false, 1, 12, false,
                            result);
           }},
      {.Field = 16030, .Caption = "卸存地點代碼", .Check = R::Code, .Required = true, .Text = "VYR43"},
      {.Field = 16052, .Caption = "裝貨港代碼", .Check = R::Code, .Required = true, .Text = "Port"},
      {.Field = 16006, .Caption = "主提單號碼", .Required = true, .Min = 1, .Max = 35},
      {.Field = 16008, .Caption = "分提單號碼", .Min = 0, .Max = 35},
      {.Check = R::Custom, .Run = [](DXWorkSet& run) { CheckSpareFields(run, "NX603", 9, 1); }},
      {.Field = 13124, .Caption = "報關業者統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 13124, .Caption = "報關業者統一編號", .Check = R::IDByKind, .Text = "58", .IsError = false},
      {.Check = R::Custom,
       .When = MedicalFrom012001,
       .Run = [](DXWorkSet& run) { CheckContainers(run, false, true, "Empty", false); }},
  };
}

// The required goods name moves with the version: before 01.20.01 field 4 is required, from then
// on field 131, the English name, takes its place. Field 170, the Chinese name, is required in
// both cases.
std::vector<CheckRuleRow> MedicalItemRules() {
  using R = RuleCheck;
  // Fields 17, 231 and 11 hold a quantity together with its unit, so each has a Number row and a
  // Unit row. Min and Max of a Number row are no length range, as 14 and 0 for field 45 show. The
  // 512 of the goods names 4, 170 and 131 is repeated as the limit in the layout; change both
  // together.
  return {
      {.Field = 27, .Caption = "型號", .Check = R::BodyText, .Min = 0, .Max = 80},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Min = 1,
       .Max = 512,
       .IsError = false,
       .RequiredWhen = MedicalBefore012001},
      {.Field = 26, .Caption = "商標(牌名)", .Check = R::BodyText, .Required = true, .Min = 1, .Max = 50},
      {.Field = 170,
       .Caption = "貨物中文名稱(品名)",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 131,
       .Caption = "貨物英文名稱(品名)",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false,
       .When = MedicalFrom012001},
      {.Field = 182, .Caption = "貨品分類號列序號", .Min = 1, .Max = 1},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 209, .Caption = "等級", .Min = 0, .Max = 20},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             std::string result;
             CheckFieldText(run, 210, "厚度"_b5, false, 0, 10, true, result);
           }},
      {.Field = 45, .Caption = "完稅價格", .Check = R::Number, .Required = true, .Min = 14, .Max = 0},
      {.Field = 211, .Caption = "原輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
      {.Field = 8, .Caption = "淨重", .Check = R::Number, .Required = true, .Min = 16, .Max = 6},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 231, .Caption = "件數", .Check = R::Number, .Required = true, .Min = 8, .Max = 0},
      {.Field = 231, .Caption = "件數單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 11, .Caption = "統計數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 11, .Caption = "統計數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 224, .Caption = "國外製造廠代碼", .Min = 0, .Max = 15},
      {.Field = 225,
       .Caption = "國外製造廠名稱",
       .Check = R::BodyText,
       .Required = true,
       .Min = 1,
       .Max = 100},
      {.Field = 228, .Caption = "國外製造廠地址", .Check = R::BodyText, .Min = 0, .Max = 120},
      {.Field = 12, .Caption = "生產國別代碼", .Check = R::Code, .Required = true, .Text = "VYR26"},
      {.Field = 236, .Caption = "貨品規格代碼", .Min = 0, .Max = 10},
      {.Field = 237, .Caption = "貨品規格內容", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 260, .Caption = "醫療器材許可證簽審文件編號", .Min = 14, .Max = 14},
      {.Field = 261,
       .Caption = "醫療器材許可證授權人統一編號",
       .Required = true,
       .Min = 1,
       .Max = 14,
       .When = MedicalLicenceHolderGiven},
      {.Field = 262,
       .Caption = "醫療器材許可證授權人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174",
       .When = MedicalLicenceHolderGiven},
      {.Field = 261,
       .Caption = "醫療器材許可證授權人統一編號",
       .Check = R::IDByKind,
       .KindField = 262,
       .When = MedicalLicenceHolderGiven},
      {.Check = R::Custom,
       .When =
           [](DXWorkSet& run) {
             return AnyFieldValue(run, {238, 239, 240});
           },
       .Run =
           [](DXWorkSet& run) {
             // The length allowed for a lot number follows the version: one of 30 is too long
             // under the default "01.00.24", where the limit is 20, and passes from "01.20.01" on,
             // where it is 150. Worked out outside the lambda, the limit would be frozen with the
             // static table.
             const int longest = PlugInVersionAtLeast("01.20.01") ? 150 : 20;
             CheckTextLines(run, 238, "製造批號"_b5, false, 0, 99, 0, longest, false);
             CheckDateLines(run, 239, "有效日期"_b5, false, 0, 99);
             CheckDateLines(run, 240, "製造日期"_b5, false, 0, 99);
           }},
  };
}

// The number of a party stands in two rows: one for its length and, after the row for its kind
// code, one with IDByKind. There KindField names the entry that holds the kind, as 13102 does for
// 13100, while a fixed Text such as "58" serves where only that kind is tested.
std::vector<CheckRuleRow> MedicalAfterRules() {
  using R = RuleCheck;
  const auto documents = [](DXWorkSet& run) { return HasFieldValue(run, kMedicalDocumentsEntry); };
  // The shared rows are joined in between and not added at the end, so the list keeps one
  // sequence: parties and permit, attachments, agent, office and payment, then appointment and
  // declarer.
  return JoinRuleRows(
      {{
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號或國外廠商英文名稱縮寫",
            .Min = 0,
            .Max = 14,
            .When = MedicalSellerGiven},
           {.Field = 16039,
            .Caption = "出口人(或賣方)身分識別代碼",
            .Check = R::InList,
            .Text = "58",
            .When = MedicalSellerGiven},
           {.Field = 16037,
            .Caption = "出口人(或賣方)中文名稱",
            .Min = 0,
            .Max = 70,
            .When = MedicalSellerGiven},
           {.Field = 16048,
            .Caption = "出口人(或賣方)國家代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR26",
            .When = MedicalSellerGiven},
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號",
            .Check = R::IDByKind,
            .Text = "58",
            .When =
                [](DXWorkSet& run) {
                  // Entry 16036 may hold an ID number or the short English name of a foreign firm,
                  // and only kind 58 marks it as a number. So "ABC" with an empty kind is tested
                  // for its length of at most 14 and never as an ID.
                  return MedicalSellerGiven(run) && GetFieldValue(run, 16039) == "58" &&
                         HasFieldValue(run, 16036);
                }},
           {.Field = 13100, .Caption = "進口人(納稅義務人)統一編號", .Required = true, .Min = 1, .Max = 14},
           {.Field = 13102,
            .Caption = "進口人(納稅義務人)身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174"},
           {.Field = 13096, .Caption = "進口人(納稅義務人)英文名稱", .Required = true, .Min = 1, .Max = 80},
           {.Field = 13092, .Caption = "進口人(納稅義務人)中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 13094, .Caption = "進口人(納稅義務人)中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Check = R::IDByKind,
            .KindField = 13102},
           {.Field = 21054,
            .Caption = "輸出入許可文件號碼",
            .Check = R::PermitNo,
            .Required = true,
            .Min = 14,
            .Max = 14},
           {.Field = 21120,
            .Caption = "申請業務別",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR111",
            .Key = "NX603"},
           {.Field = kMedicalDocumentsEntry,
            .Caption = "檢核文件字號",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
       },
       AttachedImageRows(kMedicalDocumentsEntry, documents),
       AttachedKindRows(kMedicalDocumentsEntry, "NX603", documents, false),
       {
           {.Field = 21124, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 21126, .Caption = "申請電子收據", .Check = R::InList, .Text = "Y/N"},
           {.Field = 21128, .Caption = "申請核發紙本證明", .Check = R::InList, .Text = "Y/N"},
           {.Field = 15269,
            .Caption = "報驗代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = MedicalAgentGiven},
           {.Field = 15244,
            .Caption = "報驗代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174/ZZZ",
            .When = MedicalAgentGiven},
           {.Field = 15269,
            .Caption = "報驗代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 15244,
            .When = MedicalAgentGiven},
       },
       OfficeAndPaymentRows(21130, 21132, "NX603"),
       {
           {.Field = 21134, .Caption = "預約日期", .Check = R::Date},
           {.Field = 21136, .Caption = "預約時段", .Check = R::Code, .Text = "VYR113"},
           {.Field = 21080, .Caption = "報驗義務人中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 21082, .Caption = "報驗義務人統一編號", .Required = true, .Min = 1, .Max = 14},
           {.Field = 21086,
            .Caption = "報驗義務人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174"},
           {.Field = 21084, .Caption = "報驗義務人英文名稱", .Required = true, .Min = 1, .Max = 80},
           {.Field = 21088, .Caption = "報驗義務人中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 21082, .Caption = "報驗義務人統一編號", .Check = R::IDByKind, .KindField = 21086},
           {.Field = 21090, .Caption = "報驗義務人電話", .Required = true, .Min = 1, .Max = 20},
           {.Field = 21092, .Caption = "報驗義務人電子郵件", .Min = 1, .Max = 60},
       }});
}

// The rows are a tree written flat: the first number is the depth, and a row belongs to the
// nearest group above it that is one level up. Manufacturer at 4, Address at 5 and Line at 6 put
// Line inside Address inside Manufacturer. Moving a row past a group row therefore changes its
// parent. The rows from GovernmentAgencyGoodsItem down to Seller, the next row at level 3,
// describe a goods item.
std::vector<XmlLayoutRow> MedicalLayout() {
  using S = XmlSource;
  // A quantity field is read twice, with "N" or "I" for its number and "U" for its unit: field 17
  // gives both TariffQuantity and tw_UnitCode.
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15274),
      LayoutEntry(2, "FunctionCode", 15272),
      LayoutEntry(2, "ID", 16004),
      LayoutEntry(2, "TypeCode", 16000, "A", MedicalFrom012201),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The mode comes from Global and not from a field, so a segment writes it: 4
                      // in air mode, otherwise 1, decided at the time of writing.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutGroup(2, "CurrencyExchange"),
      LayoutLiteral(3, "CurrencyTypeCode", "TWD"),
      LayoutLiteral(3, "RateNumeric", "1"),
      LayoutGroup(2, "GoodsShipment"),
      LayoutEntry(3, "ExitDateTime", 16022, "D"),
      LayoutGroup(3, "Consignment"),
      LayoutEntry(4, "tw_ManifestSerialNumber", 16009, "A", MedicalFrom012001),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WriteSpareFieldStatements(run, level, 9); }),
      LayoutGroup(4, "BorderTransportMeans",
                  [](DXWorkSet& run) {
                    // The two rows below carry no version test of their own; without the first
                    // half of this condition a filled 16055 would open the group before 01.20.01
                    // as well.
                    return MedicalFrom012001(run) && AnyFieldValue(run, {16055, 16056});
                  }),
      LayoutEntry(5, "ID", 16055),
      LayoutEntry(5, "JourneyID", 16056),
      LayoutGroup(4, "GoodsLocation"),
      LayoutEntry(5, "ID", 16030),
      LayoutGroup(4, "LoadingLocation"),
      LayoutEntry(5, "ID", 16052),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportContractDocuments(run, level, 16006, 16008); }),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportEquipment(run, level, 10888, false, true); },
          MedicalFrom012001),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "CommercialCategorizationID", S::BlockText, 27),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutText(5, "Name", S::BlockText, 26),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      {.Level = 5,
       .Tag = "tw_EnglishDescription",
       .Source = S::ItemText,
       .Field = 131,
       .Limit = 512,
       .When = MedicalFrom012001},
      LayoutEntry(5, "tw_TariffCodeExtensionCode", 182),
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "Constituent",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {28, 209, 210});
                  }),
      LayoutText(6, "ElementDescription", S::BlockText, 28),
      LayoutEntry(6, "tw_LevelID", 209),
      LayoutEntry(6, "tw_Thickness", 210),
      LayoutGroup(5, "DutyTaxFee", [](DXWorkSet& run) { return HasFieldValue(run, 45); }),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutGroup(5, "PreviousDocument", [](DXWorkSet& run) { return HasFieldValue(run, 211); }),
      LayoutEntry(6, "ID", 211),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "NetWeightMeasure", 8, "N"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutGroup(4, "Manufacturer",
                  [](DXWorkSet& run) {
                    // Address has its own test on 228, so a maker with only a name in 225 gets a
                    // Manufacturer with Name and no empty Address.
                    return AnyFieldValue(run, {224, 225, 228});
                  }),
      LayoutEntry(5, "ID", 224),
      LayoutText(5, "Name", S::BlockText, 225),
      LayoutGroup(5, "Address", [](DXWorkSet& run) { return HasFieldValue(run, 228); }),
      LayoutText(6, "Line", S::BlockText, 228),
      LayoutGroup(4, "Origin"),
      LayoutEntry(5, "CountryCode", 12),
      LayoutGroup(4, "Packaging", [](DXWorkSet& run) { return HasFieldValue(run, 231); }),
      LayoutEntry(5, "QuantityQuantity", 231, "I"),
      LayoutEntry(5, "TypeCode", 231, "U"),
      LayoutGroup(4, "tw_CommoditySpecification",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {236, 237});
                  }),
      LayoutEntry(5, "tw_CharacteristicQualifierCode", 236),
      LayoutText(5, "tw_ElementDescription", S::BlockValues, 237),
      LayoutGroup(4, "tw_GoodsStatisticalMeasure", [](DXWorkSet& run) { return HasFieldValue(run, 11); }),
      LayoutEntry(5, "tw_StatisticalUnitCode", 11, "U"),
      LayoutEntry(5, "tw_TariffQuantity", 11, "N"),
      LayoutGroup(4, "tw_MedicalInstrument",
                  [](DXWorkSet& run) {
                    // A kind code in 262 alone does not open the group. The item rules require 261
                    // as soon as 262 is filled, so that case is a matter for the check.
                    return AnyFieldValue(run, {260, 261});
                  }),
      LayoutEntry(5, "tw_LPCOID", 260),
      LayoutGroup(5, "LPCOAuthorizedParty", [](DXWorkSet& run) { return HasFieldValue(run, 261); }),
      LayoutEntry(6, "ID", 261),
      LayoutEntry(6, "tw_TypeCode", 262),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteShippingIdentifications(run, level, "NX603"); },
          MedicalFrom012001),
      LayoutSegment(4, WriteLotIdentifications, MedicalBefore012001),
      LayoutGroup(3, "Seller", MedicalSellerGiven),
      LayoutEntry(4, "ID", 16036),
      LayoutEntry(4, "tw_ChineseName", 16037),
      LayoutEntry(4, "tw_TypeCode", 16039),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 16048),
      LayoutGroup(2, "Importer"),
      LayoutEntry(3, "ID", 13100),
      LayoutEntry(3, "Name", 13096),
      LayoutEntry(3, "tw_ChineseName", 13092),
      LayoutEntry(3, "tw_TypeCode", 13102),
      LayoutGroup(3, "Address"),
      LayoutEntry(4, "tw_ChineseLine", 13094),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_TypeCode", 21120),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The segment has no condition, so WriteAttachedDocuments is called for an
                      // application without attachments too.
                      WriteAttachedDocuments(run, level, kMedicalDocumentsEntry, "NX603");
                    }),
      LayoutGroup(3, "AdditionalInformation",
                  [](DXWorkSet& run) {
                    // Entry 21128 counts only as "Y": an "N" there, with 21124 and 21126 empty,
                    // leaves the group out. For 21126 being filled is enough, so its "N" does open
                    // the group.
                    return AnyFieldValue(run, {21124, 21126}) || GetFieldValue(run, 21128) == "Y";
                  }),
      LayoutText(4, "StatementDescription", S::EntryText, 21124),
      LayoutEntry(4, "tw_ElectronicReceipt", 21126),
      LayoutEntry(4, "tw_ProvedPaper", 21128, "Y"),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return HasFieldValue(run, 15269); }),
      LayoutEntry(4, "ID", 15269),
      LayoutEntry(4, "tw_TypeCode", 15244),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 21130),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 21132),
      LayoutGroup(3, "tw_Appointment",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {21134, 21136});
                  }),
      LayoutEntry(4, "tw_ReservationDate", 21134, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 21136),
      LayoutGroup(3, "tw_Declarer"),
      LayoutEntry(4, "tw_ChineseName", 21080),
      LayoutEntry(4, "tw_ID", 21082),
      LayoutEntry(4, "tw_Name", 21084),
      LayoutEntry(4, "tw_TypeCode", 21086),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 21088),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 21090, 21092, 0); }),
  };
}

}  // namespace

const InspectionMessage& NX603Message() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the language runs this once even when two threads arrive together. The version
  // predicates are only stored here, not called.
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX603";
    m.CommissionKind = "NX603";
    // These three entries also head the layout as FunctionalReferenceID, FunctionCode and ID; a
    // new number has to go into both places.
    m.MessageIDEntry = 15274;
    m.FunctionCodeEntry = 15272;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kMedicalItemField;
    m.ItemNumberCaption = "醫療項次";
    m.HeaderRules = MedicalHeaderRules();
    m.ItemRules = MedicalItemRules();
    m.AfterRules = MedicalAfterRules();
    // Newest first, with the same two steps as MedicalFrom012201 and MedicalFrom012001. A plug-in
    // of "01.21.00" has reached the second version but not the first, which places it at R-01-00.
    // Keep the order when a step is added.
    m.Revisions = {{"01.22.01", "R-02-00"}, {"01.20.01", "R-01-00"}, {"", "R-00-01"}};
    m.Layout = MedicalLayout();
    return m;
  }();
  return message;
}

bool CheckNX603Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX603Message(), folder, lines);
}

// The pointer written may be null, its default in the header, and goes on to the engine as given.
bool WriteNX603XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX603Message(), folder, lines, written);
}

}  // namespace vyr
