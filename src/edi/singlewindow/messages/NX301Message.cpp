/*
 * Defines the NX301 inspection message as data: three lists of check rules, one XML layout and a
 * table of revisions, bundled once into an InspectionMessage that the check and the XML writer
 * both hand to the shared engine. The rows name numbered fields of the work set and carry
 * conditions, so plug-in version, transport mode and filled fields decide at run time which rows
 * count. Label lines do not fit a plain row, so they have their own checker, hooked in as a custom
 * rule, and their own writer, hooked in as a layout segment. These two read the same entry with
 * the same column positions and must be changed together.
 */
#include "edi/singlewindow/messages/NX301Message.h"

#include "common/Global.h"
#include "common/text/Big5Text.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/SharedRuleRows.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Serves two purposes: it is the message's own MessageIDEntry, and its value is attached to most
// label findings so that they can be traced to the message.
constexpr int kMessageIDEntry = 15502;
// Shared by the label checker and the label writer, which must read the same entry.
constexpr int kLabelEntry = 15554;
// The rule rows and the layout use the same field by its bare number 21058, so a change here has
// to be repeated there.
constexpr int kRegistrationEntry = 21058;
// Limits both the lines under one status code and the lines of the whole entry; the finding texts
// spell out 99 themselves and do not follow this value.
constexpr int kMostLabelLines = 99;

bool Filled(DXWorkSet& run, int field) { return HasFieldValue(run, field); }
// The version gates take a work set they do not use because their signature has to fit the When
// member of a rule or layout row.
bool From011101(DXWorkSet&) { return PlugInVersionAtLeast("01.11.01"); }
bool Before011101(DXWorkSet&) { return !PlugInVersionAtLeast("01.11.01"); }
// A strict comparison: at exactly 01.09.06 the gated rows stay off. The other gates are built on
// PlugInVersionAtLeast, so this one cannot be swapped for that form with the same number.
bool After010906(DXWorkSet&) { return PlugInVersion() > "01.09.06"; }
bool From012001(DXWorkSet&) { return PlugInVersionAtLeast("01.20.01"); }
bool From012301(DXWorkSet&) { return PlugInVersionAtLeast("01.23.01"); }
// The exact negation of From012301, so rows gated by the pair hand over without a gap or an
// overlap at 01.23.01. Before011101 pairs with From011101 in the same way.
bool Before012301(DXWorkSet&) { return !PlugInVersionAtLeast("01.23.01"); }
bool From012401(DXWorkSet&) { return PlugInVersionAtLeast("01.24.01"); }

// Cuts by bytes, not characters, because label lines have fixed columns. Trimming turns a blank
// column into an empty string, which the callers test to tell whether a status code is present.
std::string LabelColumn(const std::string& line, int from, int length) {
  return Trim(CopyBytes(line, from, length));
}

// Fields 16006 and 16008 depend on each other: filling either one turns on both rows, but only
// 16006 is required. A 16008 on its own is therefore reported for the missing 16006, while a 16006
// on its own passes, and with both empty neither row runs.
std::vector<CheckRuleRow> NX301HeaderRules() {
  using R = RuleCheck;
  // Field 13124 has two rows on purpose: the first demands a value of 1 to 14, the second tests
  // its form as kind 58 and is marked as no error. IDByKind rows take a fixed kind from Text, as
  // here, or name the field that holds the kind in KindField.
  return {
      {.Field = 15500, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .Required = true},
      {.Field = 10012, .Caption = "幣別代碼", .Check = R::Code, .Required = true, .Text = "VYR27"},
      {.Field = 16022, .Caption = "國外出口日期", .Check = R::Date, .When = After010906},
      {.Field = 16030, .Caption = "卸存地點代碼", .Check = R::Code, .Required = true, .Text = "VYR43"},
      {.Field = 16052, .Caption = "裝貨港代碼", .Check = R::Code, .Text = "Port"},
      {.Field = 16009, .Caption = "艙單號碼", .Min = 4, .Max = 4, .When = From012401},
      {.Field = 16055, .Caption = "船(機)代碼", .Min = 1, .Max = 25, .When = From012401},
      {.Check = R::Custom,
       .When = From012401,
       .Run =
           [](DXWorkSet& run) {
             // Needed only as an argument for the call; the value left in it is not read.
             std::string result;
             // This is a custom rule because the caption depends on the transport mode. A Caption
             // in the table would be fixed when the table is built, whereas this choice is made
             // each time the rule runs.
             CheckEntryTextLength(run, 16056, Global.AirMode ? "航機班次"_b5 : "船舶航次"_b5, false, 1, 12,
                                  true, result);
           }},
      {.Field = 16005,
       .Caption = "海關通關號碼",
       .Min = 6,
       .Max = 6,
       .When = [](DXWorkSet& run) { return From012401(run) && Global.SeaMode; }},
      {.Field = 16006,
       .Caption = "主提單號碼",
       .Required = true,
       .Min = 0,
       .Max = 35,
       .When = [](DXWorkSet& run) { return Filled(run, 16006) || Filled(run, 16008); }},
      {.Field = 16008,
       .Caption = "分提單號碼",
       .Min = 0,
       .Max = 35,
       .When = [](DXWorkSet& run) { return Filled(run, 16006) || Filled(run, 16008); }},
      {.Field = 13124, .Caption = "報關業者統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 13124, .Caption = "報關業者統一編號", .Check = R::IDByKind, .Text = "58", .IsError = false},
      {.Check = R::Custom,
       .When = From012401,
       .Run = [](DXWorkSet& run) { CheckContainers(run, false, false, "Empty", false); }},
  };
}

// Version gates swap whole sets of rows. Field 11 is checked before 01.11.01, fields 284 and 285
// from then on. Field 238 has three stages: up to 20 before 01.20.01, up to 150 from there until
// 01.23.01, then CheckBatchLineLimits instead. So plug-in 01.21.00 allows 150 and 01.19.00 allows
// 20. A new stage must close the range of the one before it, or two rows would judge the same
// field.
std::vector<CheckRuleRow> NX301ItemRules() {
  using R = RuleCheck;
  // The rows for field 231 are marked required but run only when the field has a value. An empty
  // field is thus accepted, while a filled one must hold both a number and a unit.
  const auto f231 = [](DXWorkSet& run) { return Filled(run, 231); };
  // Fields 184 and 235 belong together: filling either one makes both required, and the form of
  // 184 is then tested by the kind given in 235.
  const auto authorized = [](DXWorkSet& run) { return Filled(run, 184) || Filled(run, 235); };
  // In the Number rows Min and Max are no lower and upper bound: they read 14 and 0, 16 and 6, or
  // 15 and 4, so Min is the larger. Fields 17, 284, 11 and 231 each have a Number row and a Unit
  // row, because one field carries both the amount and its unit.
  return {
      {.Field = 27, .Caption = "型號", .Check = R::BodyText, .Min = 0, .Max = 80},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 26, .Caption = "商標(牌名)", .Check = R::BodyText, .Min = 1, .Max = 50},
      {.Field = 170,
       .Caption = "貨物中文名稱(品名)",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 182, .Caption = "貨品分類號列序號", .Min = 1, .Max = 1},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 185, .Caption = "包裝方式代碼", .Check = R::Code, .Text = "VYR115", .When = After010906},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 209, .Caption = "等級", .Min = 0, .Max = 20},
      {.Field = 210, .Caption = "厚度", .Min = 0, .Max = 10},
      {.Field = 45, .Caption = "完稅價格", .Check = R::Number, .Required = true, .Min = 14, .Max = 0},
      {.Field = 8, .Caption = "淨重", .Check = R::Number, .Required = true, .Min = 16, .Max = 6},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 284,
       .Caption = "簽審統計數量",
       .Check = R::Number,
       .Required = true,
       .Min = 15,
       .Max = 4,
       .When = From011101},
      {.Field = 284, .Caption = "簽審統計數量單位", .Check = R::Unit, .Required = true, .When = From011101},
      {.Field = 285,
       .Caption = "簽審機關別代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR47",
       .When = From011101},
      {.Field = 11,
       .Caption = "統計數量",
       .Check = R::Number,
       .Required = true,
       .Min = 15,
       .Max = 4,
       .When = Before011101},
      {.Field = 11,
       .Caption = "統計數量單位",
       .Check = R::Unit,
       .Required = true,
       .Text = "VYR06",
       .When = Before011101},
      {.Field = 211, .Caption = "原輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
      {.Field = 225,
       .Caption = "國外製造廠名稱",
       .Check = R::BodyText,
       .Required = true,
       .Min = 1,
       .Max = 100},
      {.Field = 228, .Caption = "國外製造廠地址", .Check = R::BodyText, .Min = 0, .Max = 120},
      {.Field = 12, .Caption = "生產國別代碼", .Check = R::Code, .Required = true, .Text = "VYR26"},
      {.Field = 231,
       .Caption = "件數",
       .Check = R::Number,
       .Required = true,
       .Min = 8,
       .Max = 0,
       .When = f231},
      {.Field = 231,
       .Caption = "件數單位",
       .Check = R::Unit,
       .Required = true,
       .Text = "VYR06",
       .When = f231},
      {.Field = 234, .Caption = "免經型式認可原因", .Check = R::Code, .Text = "VYR102"},
      {.Field = 183, .Caption = "型式認可證號", .Min = 14, .Max = 14},
      {.Field = 184,
       .Caption = "型式認可證號授權人統一編號",
       .Required = true,
       .Min = 1,
       .Max = 14,
       .When = authorized},
      {.Field = 235,
       .Caption = "授權人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174",
       .When = authorized},
      {.Field = 184,
       .Caption = "型式認可證號授權人統一編號",
       .Check = R::IDByKind,
       .KindField = 235,
       .When = authorized},
      {.Field = 236, .Caption = "貨品規格代碼", .Min = 0, .Max = 10},
      {.Field = 237, .Caption = "貨品規格內容", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Check = R::Custom, .When = From012301, .Run = CheckBatchLineLimits},
      {.Field = 238,
       .Caption = "製造批號",
       .Min = 0,
       .Max = 150,
       .When = [](DXWorkSet& run) { return Before012301(run) && From012001(run); }},
      {.Field = 238,
       .Caption = "製造批號",
       .Min = 0,
       .Max = 20,
       .When = [](DXWorkSet& run) { return !From012001(run); }},
      {.Field = 240, .Caption = "製造日期", .Check = R::Date, .When = Before012301},
  };
}

// Covers the parties, attached documents, office, payment and appointment. Most optional blocks
// share one condition for all their rows, so a half-filled block is reported and an empty one is
// skipped.
std::vector<CheckRuleRow> NX301AfterRules() {
  using R = RuleCheck;
  // Any one of the four seller fields switches the block on, and field 16048 is then required. The
  // layout tests only 16036, 16037 and 16048 for its Seller group; since 16048 is required here,
  // an application that passes these rules also gets its group.
  const auto seller = [](DXWorkSet& run) {
    return Filled(run, 16036) || Filled(run, 16037) || Filled(run, 16038) || Filled(run, 16048);
  };
  const auto documents = [](DXWorkSet& run) { return Filled(run, 15529); };
  // Filling 15268 or 15271 requires both, which is why the layout can test 15268 alone before it
  // writes the Agent group.
  const auto agent = [](DXWorkSet& run) { return Filled(run, 15268) || Filled(run, 15271); };
  // Date and period are required as a pair: a 15546 without a 15548 is reported, and the reverse
  // as well.
  const auto appointment = [](DXWorkSet& run) { return Filled(run, 15546) || Filled(run, 15548); };
  // Joined from several lists so that the rows shared with other messages stand between this
  // message's own. The rows for 15529 cut fixed columns out of each line with one position between
  // neighbours: 119 with length 5 ends at 123, the next starts at 125 with length 2 and ends at
  // 126, and the last starts at 128.
  return JoinRuleRows(
      {{
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號或國外廠商英文名稱縮寫",
            .Min = 0,
            .Max = 14,
            .When = seller},
           {.Field = 16037, .Caption = "出口人(或賣方)中文名稱", .Min = 0, .Max = 70, .When = seller},
           {.Field = 16038,
            .Caption = "出口人(或賣方)身分識別代碼",
            .Check = R::InList,
            .Text = "58",
            .When = seller},
           {.Field = 16048,
            .Caption = "出口人(或賣方)國家代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR26",
            .When = seller},
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號",
            .Check = R::IDByKind,
            .Text = "58",
            .When = [](DXWorkSet& run) { return Trim(GetFieldValue(run, 16038)) == "58"; }},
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
           {.Field = 21054, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
           {.Field = 15529,
            .Caption = "檢附文件號碼",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
           {.Field = 15529,
            .Caption = "檢附影像文件格式",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 5,
            .Text = "/GIF/JPG/PDF/",
            .From = 119,
            .Length = 5,
            .When = documents},
           {.Field = 15529,
            .Caption = "檢附影像文件類別",
            .Check = R::CodeColumnLines,
            .Text = "VYR101N",
            .From = 125,
            .Length = 2,
            .MaxCount = 99,
            .When = documents},
           {.Field = 15529,
            .Caption = "檢附影像文件名稱",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 200,
            .From = 128,
            .Length = 200,
            .When = documents},
       },
       AttachedKindRows(15529, "NX301", documents, true),
       {
           {.Field = 15526, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 21056, .Caption = "申請電子收據", .Check = R::InList, .Required = true, .Text = "Y/N"},
           {.Field = 15268,
            .Caption = "報驗代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = agent},
           {.Field = 15271,
            .Caption = "報驗代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174/ZZZ",
            .When = agent},
           {.Field = 15268,
            .Caption = "報驗代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 15271,
            .When = agent},
       },
       OfficeAndPaymentRows(15518, 15530, "NX301"),
       {
           {.Field = 15546, .Caption = "預約日期", .Check = R::Date, .Required = true, .When = appointment},
           {.Field = 15548,
            .Caption = "預約時段",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR113",
            .When = appointment},
           {.Field = 21058, .Caption = "檢驗登記號碼", .Min = 0, .Max = 6},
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
           {.Check = R::Custom, .Run = CheckInspectionLabels},
       }});
}

// The layout is a tree written as a flat list: a row belongs to the nearest row above it with a
// smaller level, and the order of the rows is the order of the elements. Moving a row or changing
// its level therefore changes the structure of the XML.
std::vector<XmlLayoutRow> NX301Layout() {
  using S = XmlSource;
  // Rows of level 4 and deeper between GovernmentAgencyGoodsItem and Seller describe one goods
  // item and draw on its fields. Optional groups carry the condition themselves and most of their
  // children have none. The 512 given for fields 4 and 170 equals the Max of their rules, so the
  // two belong together.
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15502),
      LayoutEntry(2, "FunctionCode", 15500),
      LayoutEntry(2, "ID", 16004),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return Filled(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // Anything that is not air mode yields 1; SeaMode is not consulted. The
                      // lambda reads the mode while writing, not when the table is built.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutGroup(2, "CurrencyExchange"),
      {.Level = 3, .Tag = "CurrencyTypeCode", .Source = S::Literal, .Code = "TWD"},
      LayoutGroup(2, "GoodsShipment"),
      LayoutEntry(3, "ExitDateTime", 16022, "D", After010906),
      LayoutGroup(3, "Consignment"),
      LayoutEntry(4, "tw_ManifestSerialNumber", 16009, "A", From012401),
      LayoutGroup(4, "BorderTransportMeans",
                  [](DXWorkSet& run) {
                    // All three children are optional, so the group is written only if at least
                    // one has a value. The version test comes first and keeps the group out before
                    // 01.24.01 even if the fields are filled.
                    return From012401(run) &&
                           (Filled(run, 16055) || Filled(run, 16056) || Filled(run, 16005));
                  }),
      LayoutEntry(5, "ID", 16055),
      LayoutEntry(5, "JourneyID", 16056),
      LayoutEntry(5, "tw_Registration", 16005),
      LayoutGroup(4, "GoodsLocation"),
      LayoutEntry(5, "ID", 16030),
      LayoutGroup(4, "LoadingLocation", [](DXWorkSet& run) { return Filled(run, 16052); }),
      LayoutEntry(5, "ID", 16052),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportContractDocuments(run, level, 16006, 16008); }),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportEquipment(run, level, 10888, false, true); },
          From012401),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "CommercialCategorizationID", S::BlockText, 27),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutText(5, "Name", S::BlockText, 26),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      LayoutEntry(5, "tw_TariffCodeExtensionCode", 182),
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "CommodityRelatedPackaging",
                  [](DXWorkSet& run) { return Filled(run, 185) && After010906(run); }),
      LayoutEntry(6, "PackingMethodDescription", 185),
      LayoutGroup(5, "Constituent",
                  [](DXWorkSet& run) { return Filled(run, 28) || Filled(run, 209) || Filled(run, 210); }),
      LayoutText(6, "ElementDescription", S::BlockValues, 28),
      LayoutEntry(6, "tw_LevelID", 209),
      LayoutEntry(6, "tw_Thickness", 210),
      LayoutGroup(5, "DutyTaxFee"),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutGroup(5, "PreviousDocument", [](DXWorkSet& run) { return Filled(run, 211); }),
      LayoutEntry(6, "ID", 211),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "NetWeightMeasure", 8, "N"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutGroup(4, "Manufacturer"),
      LayoutText(5, "Name", S::BlockText, 225),
      LayoutGroup(5, "Address", [](DXWorkSet& run) { return Filled(run, 228); }),
      LayoutText(6, "Line", S::BlockText, 228),
      LayoutGroup(4, "Origin"),
      LayoutEntry(5, "CountryCode", 12),
      LayoutGroup(4, "Packaging", [](DXWorkSet& run) { return Filled(run, 231); }),
      LayoutEntry(5, "QuantityQuantity", 231, "I"),
      LayoutEntry(5, "TypeCode", 231, "U"),
      LayoutGroup(4, "tw_ApprovalDocument",
                  [](DXWorkSet& run) {
                    // Includes 184 and 235, the two fields the nested LPCOAuthorizedParty tests,
                    // so that the inner group cannot be wanted while the outer one is left out.
                    return Filled(run, 234) || Filled(run, 183) || Filled(run, 184) || Filled(run, 235);
                  }),
      LayoutEntry(5, "tw_LPCOExemptionCode", 234),
      LayoutEntry(5, "tw_LPCOID", 183),
      LayoutGroup(5, "LPCOAuthorizedParty",
                  [](DXWorkSet& run) { return Filled(run, 184) || Filled(run, 235); }),
      LayoutEntry(6, "ID", 184),
      LayoutEntry(6, "tw_TypeCode", 235),
      LayoutGroup(4, "tw_CommoditySpecification",
                  [](DXWorkSet& run) { return Filled(run, 236) || Filled(run, 237); }),
      LayoutEntry(5, "tw_CharacteristicQualifierCode", 236),
      LayoutText(5, "tw_ElementDescription", S::BlockValues, 237),
      LayoutGroup(4, "tw_GoodsLicensingStatisticalMeasure",
                  [](DXWorkSet& run) { return From011101(run) && (Filled(run, 284) || Filled(run, 285)); }),
      LayoutEntry(5, "tw_LicensingQuantity", 284, "N"),
      LayoutEntry(5, "tw_StatisticalUnitCode", 284, "U"),
      LayoutGroup(5, "ResponsibleGovernmentAgency", [](DXWorkSet& run) { return Filled(run, 285); }),
      LayoutEntry(6, "ID", 285),
      LayoutGroup(4, "tw_GoodsStatisticalMeasure",
                  [](DXWorkSet& run) { return Before011101(run) && Filled(run, 11); }),
      LayoutEntry(5, "tw_StatisticalUnitCode", 11, "U"),
      LayoutEntry(5, "tw_TariffQuantity", 11, "N"),
      LayoutSegment(4, WriteLotIdentifications, From012301),
      LayoutGroup(4, "tw_ShippingIdentification",
                  [](DXWorkSet& run) { return Before012301(run) && (Filled(run, 238) || Filled(run, 240)); }),
      LayoutEntry(5, "tw_LotNumberID", 238),
      LayoutEntry(5, "tw_ProductManufacturedDate", 240, "D"),
      LayoutGroup(
          3, "Seller",
          [](DXWorkSet& run) { return Filled(run, 16036) || Filled(run, 16037) || Filled(run, 16048); }),
      LayoutEntry(4, "ID", 16036),
      LayoutEntry(4, "tw_ChineseName", 16037),
      LayoutEntry(4, "tw_TypeCode", 16038),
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
      LayoutSegment(3, [](DXWorkSet& run, int level) { WriteAttachedDocuments(run, level, 15529, "NX301"); }),
      LayoutGroup(3, "AdditionalInformation"),
      LayoutText(4, "StatementDescription", S::EntryText, 15526),
      LayoutEntry(4, "tw_ElectronicReceipt", 21056),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return Filled(run, 15268); }),
      LayoutEntry(4, "ID", 15268),
      LayoutEntry(4, "tw_TypeCode", 15271),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15518),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 15530),
      LayoutGroup(3, "tw_Appointment",
                  [](DXWorkSet& run) { return Filled(run, 15546) || Filled(run, 15548); }),
      LayoutEntry(4, "tw_ReservationDate", 15546, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 15548),
      LayoutGroup(3, "tw_ApprovalAuthenticationInformation",
                  [](DXWorkSet& run) { return Filled(run, 21058); }),
      LayoutEntry(4, "tw_ID", 21058),
      LayoutGroup(3, "tw_Declarer"),
      LayoutEntry(4, "tw_ChineseName", 21080),
      LayoutEntry(4, "tw_ID", 21082),
      LayoutEntry(4, "tw_Name", 21084),
      LayoutEntry(4, "tw_TypeCode", 21086),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 21088),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 21090, 21092, 0); }),
      LayoutSegment(3, WriteInspectionLabels),
  };
}

}  // namespace

// The message is built on the first call and kept until the program ends, so callers may hold the
// reference; C++ guards this initialization against concurrent first calls.
const InspectionMessage& NX301Message() {
  // Since the tables are built only once, anything that can vary between runs, such as version,
  // mode or field contents, has to be read inside a When, Run or segment function. Read while the
  // rows are being built, it would be frozen at its first value.
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX301";
    m.CommissionKind = "NX301";
    m.MessageIDEntry = kMessageIDEntry;
    m.FunctionCodeEntry = 15500;
    m.DocumentEntry = 16004;
    // Field 192 has no row among the item rules; it reaches the engine only through this member
    // and the caption below.
    m.ItemNumberField = 192;
    m.ItemNumberCaption = "檢驗項次";
    m.HeaderRules = NX301HeaderRules();
    m.ItemRules = NX301ItemRules();
    m.AfterRules = NX301AfterRules();
    // Listed from newest to oldest, with an empty version as the last entry. The marked entry
    // >01.09.06 matches the strict gate After010906, and the four above it match the versions of
    // the From gates. A new gate that changes the XML normally needs its own revision here.
    m.Revisions = {{"01.24.01", "R-05-00"}, {"01.23.01", "R-04-00"},  {"01.20.01", "R-03-00"},
                   {"01.11.01", "R-02-00"}, {">01.09.06", "R-01-00"}, {">01.00.24", "R-00-04"},
                   {"", "R-00-03"}};
    m.Layout = NX301Layout();
    return m;
  }();
  return message;
}

// Check and writer pass the same message object, so rules and layout cannot come from different
// definitions.
bool CheckNX301Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX301Message(), folder, lines);
}

bool WriteNX301XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX301Message(), folder, lines, written);
}

// A line with a code in its first column opens a group, and the lines after it with a blank code
// continue that group. In "8 113 ABC 00000001 00000100" the code is 8, the year 113, the track
// ABC, the start number 00000001 and the end number 00000100, each a single blank apart.
void CheckInspectionLabels(DXWorkSet& run) {
  std::vector<std::string> lines;
  GetCheckEntryLines(run, kLabelEntry, lines);
  const std::string id = GetFieldValue(run, kMessageIDEntry);
  const std::string status = "登錄狀態"_b5;
  // With no lines there is nothing else to judge, so one finding is added and the remaining checks
  // are skipped.
  if (lines.empty()) {
    AddDXFinding(run, kLabelEntry, status, id, "登錄狀態不可空白 !"_b5, true);
    return;
  }
  // Counts the lines of the current group, including the line that carries the code.
  int inGroup = 0;
  bool first = true;
  for (const std::string& line : lines) {
    const std::string code = LabelColumn(line, 1, 1);
    std::string result;
    if (!code.empty()) {
      // The reset comes before the increment further down, so the line with the code counts as
      // number 1 of its group.
      inGroup = 0;
      CheckCodeValue(run, kLabelEntry, code, status, true, "VYR103", "Code", "", "", true, result);
      // Status 8 relies on a registration number held in another field. The test runs for each
      // line with code 8, so two such groups without a number give two findings. Unlike the other
      // findings added here, this one passes false as its last argument.
      if (code == "8" && !Filled(run, kRegistrationEntry)) {
        AddDXFinding(run, kRegistrationEntry, "檢驗登記號碼"_b5, "",
                     "檢驗標識登錄狀態為 8 時，檢驗登記號碼不能空白 !"_b5, false);
      }
    } else if (first) {
      // Reached only when the very first line has no code, since there is no group it could
      // continue. Later lines without a code are ordinary continuations and are not reported.
      AddDXFinding(run, kLabelEntry, status, id, "需填入登錄狀態 !"_b5, true);
    }
    // Cleared after any first line, with or without a code, so the finding for a missing code
    // appears at most once.
    first = false;
    if (++inGroup == kMostLabelLines + 1) {
      AddDXFinding(run, kLabelEntry, "簽審資料"_b5, id, "標識資料超過 99 個 !"_b5, true);
    }
    // The columns are checked from the end number back to the year, the same order in which
    // WriteInspectionLabels writes them.
    CheckTextValueLength(run, kLabelEntry, LabelColumn(line, 20, 8), "標識迄號"_b5, false, 8, 8, true,
                         result);
    CheckTextValueLength(run, kLabelEntry, LabelColumn(line, 11, 8), "標識起號"_b5, false, 8, 8, true,
                         result);
    CheckTextValueLength(run, kLabelEntry, LabelColumn(line, 7, 3), "標識字軌"_b5, false, 1, 3, true, result);
    CheckTextValueLength(run, kLabelEntry, LabelColumn(line, 3, 3), "標識年度"_b5, false, 1, 3, true, result);
  }
  // The count comes after the findings of the lines themselves.
  if (lines.size() > kMostLabelLines)
    AddDXFinding(run, kLabelEntry, status, id, "登錄狀態超過 99 個 !"_b5, true);
}

// Turns the flat lines into nested elements: each code opens a tw_Label with its Status, and the
// number columns of that line and of its continuations become tw_LabelDetail elements inside it.
// Three lines with the codes 1, blank and 8 give two labels, the first with up to two details.
void WriteInspectionLabels(DXWorkSet& run, int level) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, kLabelEntry, lines);
  // The element name changes at the same strict boundary as After010906, so 01.09.06 itself still
  // writes tw_YearNumeric.
  const std::string yearTag = PlugInVersion() > "01.09.06" ? "<tw_Year>" : "<tw_YearNumeric>";
  // Remembers whether a tw_Label awaits its closing tag; the end of a group shows only when the
  // next code or the end of the lines is reached.
  bool open = false;
  for (const std::string& line : lines) {
    const std::string code = LabelColumn(line, 1, 1);
    if (!code.empty()) {
      // The previous label must be closed before the next one opens, or the labels would nest; for
      // the first code there is nothing to close.
      if (open) AddXmlLine(run, level, "</tw_Label>");
      AddXmlLine(run, level, "<tw_Label>");
      open = true;
      AddXmlLine(run, level + 1, "<Status>");
      WriteXmlElement(run, level + 2, "<NameCode>", code);
      AddXmlLine(run, level + 1, "</Status>");
    }
    // Looks at everything after the code column. The full line size as length is more than can
    // remain from position 3, so it reaches the end of any line. A line with only a code thus gets
    // its Status but no empty detail.
    if (Trim(CopyBytes(line, 3, static_cast<int>(line.size()))).empty()) continue;
    AddXmlLine(run, level + 1, "<tw_LabelDetail>");
    WriteXmlElement(run, level + 2, "<tw_EndNumber>", LabelColumn(line, 20, 8));
    WriteXmlElement(run, level + 2, "<tw_StartNumber>", LabelColumn(line, 11, 8));
    WriteXmlElement(run, level + 2, "<tw_Track>", LabelColumn(line, 7, 3));
    WriteXmlElement(run, level + 2, yearTag, LabelColumn(line, 3, 3));
    AddXmlLine(run, level + 1, "</tw_LabelDetail>");
  }
  // Closes the last label, which no later code has closed; without any code nothing was opened and
  // no closing tag is written.
  if (open) AddXmlLine(run, level, "</tw_Label>");
}

}  // namespace vyr
