/*
 * Supplies the tables for the import inspection of liquor: check rules for header, items and
 * closing part, the XML layout and the revisions by plug-in version. NX301DNMessage gathers them
 * once, and the check and the XML writer pass that same object to the engine. Much of the content
 * depends on the plug-in version: conditions at the top switch rules and elements, and some fields
 * are checked at every version but written only from a certain one. Two checks that a plain row
 * cannot express, on the packing material code and on the lot capacities, are functions of their
 * own which the rule tables call.
 */
#include "edi/singlewindow/messages/NX301DNMessage.h"

#include <cctype>
#include <cmath>

#include "common/Global.h"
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

// Used for numbering the liquor items in the engine; the SequenceNumeric element is filled from
// field 1 instead.
constexpr int kLiquorItemField = 269;
// Holds one document per line in fixed columns: the number from 7 over a length of 50, the
// description from 58 over 60. The number ends before column 57, which leaves one column between
// the two.
constexpr int kLiquorDocumentsEntry = 21069;
// Shared by the code table row, CheckPackingMaterialCode and the element tw_MaterialCode.
constexpr int kPackingMaterialEntry = 15570;
// Holds one consent number per line. The check and WriteLiquorConsents both trim the lines and
// pass over blank ones.
constexpr int kLiquorConsentEntry = 21264;

// Used by the layout only. The rules for the fields concerned, such as the unloading place 16030
// and the seller's country 16048, carry no version condition, so older versions check these values
// without sending them.
bool LiquorFrom010701(DXWorkSet&) { return PlugInVersionAtLeast("01.07.01"); }
// Switches the bonded warehouse reference and the lot data, in the item rules and in the layout
// alike.
bool LiquorFrom010905(DXWorkSet&) { return PlugInVersionAtLeast("01.09.05"); }
// Switches the English item name and the address for returned samples in both tables, and raises
// the length limit for lot numbers. The thresholds of these three conditions all occur again in
// the revision list of NX301DNMessage.
bool LiquorFrom012001(DXWorkSet&) { return PlugInVersionAtLeast("01.20.01"); }
// Any one of the six fields makes number, identity code, Chinese name, address and phone required.
// A mail address alone in 15248 is enough to ask for the rest. The layout tests just the number
// 15268, which is one of the required fields.
bool LiquorAgentGiven(DXWorkSet& run) {
  return AnyFieldValue(run, {15268, 13120, 15105, 13122, 15202, 15248});
}

// A condition of the application: a finding when the entry holds the
// value and the other entry is blank.
void WarnBlankWhen(DXWorkSet& run, int entry, const char* value, int blank, const char* caption,
                   const char* message, bool isError) {
  // The value must match exactly, and the finding goes to the blank entry, not to the one that set
  // the condition. Caption and message arrive as UTF-8 and are converted here, so callers pass
  // plain literals without _b5. Despite the name, the caller decides through isError whether the
  // finding is an error.
  if (GetFieldValue(run, entry) == value && !HasFieldValue(run, blank))
    AddDXFinding(run, blank, Utf8ToBig5(caption), "", Utf8ToBig5(message), isError);
}

// Some fields have two rows because they need two kinds of check: the broker's number 13124 is
// first tested for presence and length, then as an identity number, where a mismatch is not an
// error. The packing material code likewise goes through its code table and, at the end, through
// CheckPackingMaterialCode.
std::vector<CheckRuleRow> LiquorHeaderRules() {
  using R = RuleCheck;
  // The function code may be 5 or 9 here, while the feed application accepts 9 alone. The goods
  // name 15560 is required below plug-in version 01.24.01 and may stay blank from then on; its
  // length limit has no such condition.
  return {
      {.Field = 15500, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "5/9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // Called directly because the lookup takes the additional pair IEType and I. The
             // checker fills a result string, which is not used here.
             std::string result;
             CheckFieldCode(run, 16000, "報單類別"_b5, false, "VYR02", "Code", "IEType", "I", true, result);
           }},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .Required = true},
      {.Field = 21054, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
      {.Field = 15560,
       .Caption = "貨物名稱",
       .Min = 1,
       .Max = 512,
       .RequiredWhen = [](DXWorkSet&) { return !PlugInVersionAtLeast("01.24.01"); }},
      {.Field = 21046,
       .Caption = "產品種類",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR107",
       .Key = "NX3DN"},
      {.Field = kPackingMaterialEntry,
       .Caption = "包裝材料代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR114",
       .Key = "EP"},
      {.Field = 15571, .Caption = "包裝方式代碼", .Check = R::Code, .Required = true, .Text = "VYR115"},
      {.Field = 15418, .Caption = "生產國別代碼", .Check = R::Code, .Required = true, .Text = "VYR26"},
      {.Field = 16052, .Caption = "裝貨港代碼", .Check = R::Code, .Required = true, .Text = "Port"},
      {.Field = 16030, .Caption = "卸存地點代碼", .Check = R::Code, .Required = true, .Text = "VYR43"},
      {.Field = 16048,
       .Caption = "出口人(賣方)國家代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR26"},
      {.Field = 13124, .Caption = "報關業者統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 13124, .Caption = "報關業者統一編號", .Check = R::IDByKind, .Text = "58", .IsError = false},
      {.Check = R::Custom, .Run = [](DXWorkSet& run) { CheckContainers(run, false, false, "Empty", false); }},
      {.Check = R::Custom, .Run = CheckPackingMaterialCode},
  };
}

// Amount and unit share a field, so 17, 231 and 11 each have a Number row and a Unit row. The
// statistical quantity 11 is required without condition, unlike in the feed rules, and serves as
// the total in CheckLotCapacities.
std::vector<CheckRuleRow> LiquorItemRules() {
  using R = RuleCheck;
  // Filling either the former declaration number 232 or its item number 233 makes both required,
  // from version 01.09.05 on. The layout repeats this test for tw_PreBondedDocument, and the two
  // have to stay alike.
  const auto bonded = [](DXWorkSet& run) { return LiquorFrom010905(run) && AnyFieldValue(run, {232, 233}); };
  return {
      {.Field = 170,
       .Caption = "貨物中文名稱(品名)",
       .Check = R::BodyBytes,
       .Min = 0,
       .Max = 512,
       .IsError = false},
      {.Field = 131,
       .Caption = "貨物英文名稱(品名)",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 0,
       .Max = 512,
       .IsError = false,
       .When = LiquorFrom012001},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 186,
       .Caption = "包裝規格說明",
       .Check = R::BodyText,
       .Required = true,
       .Min = 0,
       .Max = 200,
       .IsError = false},
      {.Field = 45, .Caption = "完稅價格", .Check = R::Number, .Required = true, .Min = 14, .Max = 0},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 225,
       .Caption = "國外製造廠名稱",
       .Check = R::BodyText,
       .Required = true,
       .Min = 1,
       .Max = 100},
      {.Field = 228,
       .Caption = "國外製造廠地址",
       .Check = R::BodyText,
       .Required = true,
       .Min = 0,
       .Max = 120},
      {.Field = 231, .Caption = "件數", .Check = R::Number, .Required = true, .Min = 8, .Max = 0},
      {.Field = 231, .Caption = "件數單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 11, .Caption = "統計數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 11, .Caption = "統計數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Check = R::Custom, .Run = CheckLiquorDates},
      {.Field = 232, .Caption = "原進倉報單號碼", .Required = true, .Min = 14, .Max = 14, .When = bonded},
      {.Field = 233,
       .Caption = "原進倉報單項次",
       .Check = R::Number,
       .Required = true,
       .Min = 4,
       .Max = 0,
       .When = bonded},
      {.Check = R::Custom,
       .When = LiquorFrom010905,
       .Run =
           [](DXWorkSet& run) {
             // The limit for a lot number is 150 from version 01.20.01 and 20 before. It is worked
             // out inside the lambda at check time, since a row value would be fixed when the
             // table is built.
             CheckTextLines(run, 238, "製造批號"_b5, false, 0, 99, 0, LiquorFrom012001(run) ? 150 : 20,
                            false);
             // These are the lines that CheckLotCapacities adds up in the next row. Standing first
             // in the table, this check names a malformed capacity itself, ahead of the wrong
             // total it may cause.
             CheckColumnLines(run, 280, "有產製批號容量"_b5, false, 0, 99, 1, 20, 15, 4, "");
             CheckDateLines(run, 240, "製造日期"_b5, false, 0, 99);
           }},
      {.Check = R::Custom, .When = LiquorFrom010905, .Run = CheckLotCapacities},
  };
}

// Joined from parts because the shared image and kind rows come from functions as finished lists.
// The rows that depend on another field, such as the account on the payment method, stand after
// the code check of the field they depend on. The appointment date and period are optional here
// and independent of each other, in contrast to the feed rules.
std::vector<CheckRuleRow> LiquorAfterRules() {
  using R = RuleCheck;
  // Limits the document rows to an application that has documents. The Custom row after the shared
  // ones tests the opposite and covers the blank entry.
  const auto documents = [](DXWorkSet& run) { return HasFieldValue(run, kLiquorDocumentsEntry); };
  return JoinRuleRows(
      {{
           {.Field = 13100, .Caption = "進口人(納稅義務人)統一編號", .Required = true, .Min = 1, .Max = 14},
           {.Field = 13102,
            .Caption = "進口人(納稅義務人)身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174"},
           {.Field = 13092, .Caption = "進口人(納稅義務人)中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 13094, .Caption = "進口人(納稅義務人)中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 13104, .Caption = "進口人(納稅義務人)電話", .Required = true, .Min = 0, .Max = 20},
           {.Field = 13107, .Caption = "進口人(納稅義務人)電子郵件", .Min = 0, .Max = 60},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Check = R::IDByKind,
            .KindField = 13102},
           {.Field = 21060,
            .Caption = "用途別代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR117",
            .Key = "DN"},
           {.Field = 15508, .Caption = "申請業務別", .Check = R::InList, .Required = true, .Text = "A/B/C"},
           {.Field = kLiquorDocumentsEntry,
            .Caption = "檢核文件字號",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
           {.Field = kLiquorDocumentsEntry,
            .Caption = "檢附文件說明",
            .Check = R::ColumnLines,
            .Required = true,
            .Min = 1,
            .Max = 60,
            .From = 58,
            .Length = 60,
            .When = documents},
       },
       AttachedImageRows(kLiquorDocumentsEntry, documents),
       AttachedKindRows(kLiquorDocumentsEntry, "NX3DN", documents, false),
       {
           {.Check = R::Custom,
            .When = [](DXWorkSet& run) { return !HasFieldValue(run, kLiquorDocumentsEntry); },
            .Run =
                [](DXWorkSet& run) {
                  // The error flag is false, so an application without documents is reported but
                  // not as an error.
                  AddDXFinding(run, kLiquorDocumentsEntry, "檢附文件"_b5, "", "至少須要輸入一項檢附文件 !"_b5,
                               false);
                }},
           {.Field = 15526, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 15527, .Caption = "退樣中文地址", .Min = 0, .Max = 100, .When = LiquorFrom012001},
           {.Field = 15268,
            .Caption = "報驗/申辦代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = LiquorAgentGiven},
           {.Field = 15105,
            .Caption = "報驗/申辦代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174",
            .When = LiquorAgentGiven},
           {.Field = 13120,
            .Caption = "報驗/申辦代理人中文名稱",
            .Required = true,
            .Min = 1,
            .Max = 70,
            .When = LiquorAgentGiven},
           {.Field = 13122,
            .Caption = "報驗/申辦代理人中文地址",
            .Required = true,
            .Min = 1,
            .Max = 100,
            .When = LiquorAgentGiven},
           {.Field = 15268,
            .Caption = "報驗/申辦代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 15105,
            .When = LiquorAgentGiven},
           {.Field = 15202,
            .Caption = "報驗/申辦代理人電話",
            .Required = true,
            .Min = 0,
            .Max = 20,
            .When = LiquorAgentGiven},
           {.Field = 15248,
            .Caption = "報驗/申辦代理人電子郵件",
            .Min = 0,
            .Max = 70,
            .When = LiquorAgentGiven},
           {.Check = R::Custom,
            .When = [](DXWorkSet& run) { return !HasFieldValue(run, 15248); },
            .Run =
                [](DXWorkSet& run) {
                  AddDXFinding(run, 15248, "報驗/申辦代理人電子郵件"_b5, "",
                               "報驗/申辦代理人電子郵件不得為空白 !"_b5, false);
                }},
           {.Field = 15530,
            .Caption = "繳款方式代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR116",
            .Key = "NX3DN"},
           {.Field = 21076, .Caption = "扣款帳號", .Min = 0, .Max = 16},
           {.Check = R::Custom,
            .Run =
                [](DXWorkSet& run) {
                  // This is the one use of WarnBlankWhen that raises an error: method 2 with a
                  // blank account. Any other method leaves the account optional.
                  WarnBlankWhen(run, 15530, "2", 21076, "扣款帳號",
                                "當繳款方式代碼為 2 時，扣款帳號不可為空白 !", true);
                  // The reminder depends on the account alone and not on the method. With method 2
                  // exactly one of the two findings appears: the error for a blank account or this
                  // hint, which is no error, for a filled one.
                  if (HasFieldValue(run, 21076)) {
                    AddDXFinding(run, 21076, "扣款帳號"_b5, GetFieldValue(run, 21076),
                                 "提示：扣款帳號目前只限用已向台銀申請的帳號。"_b5, false);
                  }
                }},
           {.Field = 15546, .Caption = "預約日期", .Check = R::Date},
           {.Field = 15548, .Caption = "預約時段", .Check = R::Code, .Text = "VYR113"},
           {.Field = 21062, .Caption = "委任方式代碼", .Check = R::Code, .Required = true, .Text = "VYR105"},
           {.Field = 21064, .Caption = "核准文號或委任書編號", .Min = 0, .Max = 10},
           {.Check = R::Custom,
            .Run =
                [](DXWorkSet& run) {
                  // Reported without error. If 21064 stays blank, the layout leaves out the
                  // AdditionalDocument group of the authorisation.
                  WarnBlankWhen(run, 21062, "1", 21064, "核准文號或委任書編號",
                                "委任方式代碼為 1 時，核准文號或委任書編號不得空白 !", false);
                }},
           {.Field = 21066,
            .Caption = "以往進口查驗情形",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR106"},
           {.Field = 21068, .Caption = "原輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
           {.Check = R::Custom,
            .Run =
                [](DXWorkSet& run) {
                  // Asks for the earlier permit number when 21066 is "2", again without error. The
                  // format of a number that is given is checked by the row for 21068 above.
                  WarnBlankWhen(run, 21066, "2", 21068, "原輸出入許可文件號碼",
                                "以往進口查驗情形為 2 時，本項許可文件號碼不得空白 !", false);
                  std::vector<std::string> lines;
                  // The consent entry has several lines, so its permit numbers are read and
                  // checked one by one, whereas the row above handles the single number in 21068.
                  GetCheckEntryLines(run, kLiquorConsentEntry, lines);
                  for (const std::string& line : lines) {
                    // Blank lines are passed over as in WriteLiquorConsents. Testing them as
                    // permit numbers would report lines that are not written anyway.
                    if (!Trim(line).empty())
                      CheckPermitNoValue(run, kLiquorConsentEntry, Trim(line), "酒精貨品同意書號碼"_b5);
                  }
                }},
       }});
}

// Writes one AdditionalDocument with an ID for each consent number that is not blank, in the order
// of the lines. Lines holding a number, nothing and another number give two elements. The layout
// calls it at level 4 inside tw_Wine, which puts the ID at level 5.
void WriteLiquorConsents(DXWorkSet& run, int level) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, kLiquorConsentEntry, lines);
  for (const std::string& line : lines) {
    const std::string number = Trim(line);
    // Without this an empty line in the entry would produce an AdditionalDocument with an empty
    // ID.
    if (number.empty()) continue;
    // The opening and closing tags are written by hand, outside the group handling of the layout,
    // so nothing between them may leave the loop early.
    AddXmlLine(run, level, "<AdditionalDocument>");
    WriteXmlElement(run, level + 1, "<ID>", number);
    AddXmlLine(run, level, "</AdditionalDocument>");
  }
}

// The leading number is the nesting level, and a row belongs to the nearest row above it with a
// smaller level. The rows after the Blocks row, down to Seller, describe one goods item and repeat
// with it. Below version 01.07.01 the declaration type, the permit number, the packing method, the
// goods location and the seller are left out.
std::vector<XmlLayoutRow> LiquorLayout() {
  using S = XmlSource;
  // In the item's tw_Wine group, 277, 278 and 279 go out from version 01.09.05, the version from
  // which CheckLotCapacities includes them in its total. A second tw_Wine group near the end,
  // under tw_Application, belongs to the whole application and holds the consents and the earlier
  // permit.
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15502),
      LayoutEntry(2, "FunctionCode", 15500),
      LayoutEntry(2, "ID", 16004),
      LayoutEntry(2, "TypeCode", 16000, "A", LiquorFrom010701),
      LayoutGroup(2, "AdditionalDocument",
                  [](DXWorkSet& run) { return LiquorFrom010701(run) && HasFieldValue(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // Read from the transport mode when the XML is written; a literal row would
                      // keep the value from the time the layout was built.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutGroup(2, "Consignment"),
      LayoutGroup(3, "ConsignmentItem"),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "Description", S::EntryText, 15560),
      LayoutEntry(5, "GoodsGroupNameCode", 21046),
      LayoutGroup(5, "CommodityRelatedPackaging"),
      LayoutEntry(6, "PackingMethodDescription", 15571, "A", LiquorFrom010701),
      LayoutEntry(6, "tw_MaterialCode", kPackingMaterialEntry),
      LayoutGroup(4, "Origin"),
      LayoutEntry(5, "CountryCode", 15418),
      LayoutGroup(2, "CurrencyExchange"),
      LayoutLiteral(3, "CurrencyTypeCode", "TWD"),
      LayoutGroup(2, "GoodsShipment"),
      LayoutGroup(3, "Consignment"),
      LayoutGroup(4, "GoodsLocation", LiquorFrom010701),
      LayoutEntry(5, "ID", 16030),
      LayoutGroup(4, "LoadingLocation"),
      LayoutEntry(5, "ID", 16052),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportEquipment(run, level, 10888, false, true); }),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      {.Level = 5,
       .Tag = "tw_EnglishDescription",
       .Source = S::ItemText,
       .Field = 131,
       .Limit = 512,
       .When = LiquorFrom012001},
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "CommodityRelatedPackaging", [](DXWorkSet& run) { return HasFieldValue(run, 186); }),
      LayoutText(6, "tw_Specification", S::BlockValues, 186),
      LayoutGroup(5, "DutyTaxFee"),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutGroup(5, "tw_Wine"),
      LayoutEntry(6, "tw_AgeNumeric", 218, "I"),
      LayoutEntry(6, "tw_AlcoholContentNumeric", 113, "N"),
      LayoutEntry(6, "tw_BottledDate", 219, "D"),
      LayoutEntry(6, "tw_CoverLotNumberAmount", 277, "N", LiquorFrom010905),
      LayoutText(6, "tw_GeographicRegion", S::BlockText, 220),
      LayoutEntry(6, "tw_OriginalNonLotNumberAmount", 278, "N", LiquorFrom010905),
      LayoutEntry(6, "tw_ProductBestBeforeDateTime", 221, "D"),
      LayoutEntry(6, "tw_ProductExpiryDateTime", 222, "D"),
      LayoutEntry(6, "tw_RemoveLotNumberAmount", 279, "N", LiquorFrom010905),
      LayoutEntry(6, "tw_YearNumeric", 223, "I"),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutGroup(4, "Manufacturer"),
      LayoutText(5, "Name", S::BlockText, 225),
      LayoutGroup(5, "Address"),
      LayoutText(6, "Line", S::BlockText, 228),
      LayoutGroup(4, "Packaging"),
      LayoutEntry(5, "QuantityQuantity", 231, "I"),
      LayoutEntry(5, "TypeCode", 231, "U"),
      LayoutGroup(4, "tw_GoodsStatisticalMeasure", [](DXWorkSet& run) { return HasFieldValue(run, 11); }),
      LayoutEntry(5, "tw_StatisticalUnitCode", 11, "U"),
      LayoutEntry(5, "tw_TariffQuantity", 11, "N"),
      LayoutGroup(4, "tw_PreBondedDocument",
                  [](DXWorkSet& run) {
                    // Same test as bonded in the item rules: where the group is written, both of
                    // its fields have been required by the check.
                    return LiquorFrom010905(run) && AnyFieldValue(run, {232, 233});
                  }),
      LayoutEntry(5, "tw_ID", 232),
      LayoutEntry(5, "tw_LineNumeric", 233, "I"),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteShippingIdentifications(run, level, "NX301_DN"); },
          LiquorFrom010905),
      LayoutGroup(3, "Seller", LiquorFrom010701),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 16048),
      LayoutGroup(2, "Importer"),
      LayoutEntry(3, "ID", 13100),
      LayoutEntry(3, "tw_ChineseName", 13092),
      LayoutLiteral(3, "tw_TypeCode", "58"),
      LayoutGroup(3, "Address"),
      LayoutEntry(4, "tw_ChineseLine", 13094),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 13104, 13107, 0); }),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_PurposeCode", 21060),
      LayoutEntry(3, "tw_TypeCode", 15508),
      LayoutSegment(
          3,
          [](DXWorkSet& run, int level) {
            // Used from version 01.07.01 on. The next segment has the opposite condition, so
            // exactly one of the two writes the documents and none goes out twice.
            WriteAttachedDocuments(run, level, kLiquorDocumentsEntry, "NX301_DN");
          },
          LiquorFrom010701),
      LayoutSegment(
          3,
          [](DXWorkSet& run, int level) {
            // The older form for versions below 01.07.01, fed from the same entry. Its condition
            // has to remain the negation of the one above.
            WritePlainDocuments(run, level, kLiquorDocumentsEntry, "NX301_DN");
          },
          [](DXWorkSet& run) { return !LiquorFrom010701(run); }),
      LayoutGroup(3, "AdditionalInformation",
                  [](DXWorkSet& run) {
                    // Repeats the condition of the address group inside it. At version 01.09.05
                    // with only the return address 15527 filled, nothing is opened; at 01.20.01
                    // the same data gives the group with the address alone.
                    return HasFieldValue(run, 15526) || (LiquorFrom012001(run) && HasFieldValue(run, 15527));
                  }),
      LayoutText(4, "StatementDescription", S::EntryText, 15526),
      LayoutGroup(4, "Address",
                  [](DXWorkSet& run) { return LiquorFrom012001(run) && HasFieldValue(run, 15527); }),
      LayoutText(5, "tw_ChineseLine", S::EntryText, 15527),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return HasFieldValue(run, 15268); }),
      LayoutEntry(4, "ID", 15268),
      LayoutEntry(4, "Name", 13120),
      LayoutEntry(4, "tw_TypeCode", 15105),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 13122),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 15202, 15248, 0); }),
      LayoutGroup(3, "BankAccount", [](DXWorkSet& run) { return HasFieldValue(run, 21076); }),
      LayoutEntry(4, "ID", 21076),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 15530),
      LayoutGroup(3, "tw_Appointment"),
      LayoutEntry(4, "tw_ReservationDate", 15546, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 15548),
      LayoutGroup(3, "tw_AuthorizedInformation"),
      LayoutEntry(4, "tw_AuthorizedTypeCode", 21062),
      LayoutGroup(4, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21064); }),
      LayoutEntry(5, "ID", 21064),
      LayoutGroup(3, "tw_Wine"),
      LayoutSegment(4, WriteLiquorConsents),
      LayoutGroup(4, "GovernmentProcedure", [](DXWorkSet& run) { return HasFieldValue(run, 21066); }),
      LayoutEntry(5, "PreviousCode", 21066),
      LayoutGroup(4, "PreviousDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21068); }),
      LayoutEntry(5, "ID", 21068),
  };
}

}  // namespace

// Tests the code position by position: a letter A to L or Z, then a digit, then a digit from 0 to
// 5. Codes of one or two characters are checked as far as they go. "A1" and "Z05" pass, "A16"
// fails at the third position, and "M" at the first. The positions are tested independently, so
// one code can bring up to three errors.
void CheckPackingMaterialCode(DXWorkSet& run) {
  const std::string code = GetFieldValue(run, kPackingMaterialEntry);
  // A blank code and one of more than three characters are left to the code table row, which
  // requires the entry. The test for empty also has to come before the access to the first
  // character.
  if (code.empty() || code.size() > 3) return;
  const std::string caption = "包裝材料代碼"_b5;
  const unsigned char first = static_cast<unsigned char>(code[0]);
  if (!((first >= 'A' && first <= 'L') || first == 'Z'))
    AddDXFinding(run, kPackingMaterialEntry, caption, code, "包裝材料代碼第一碼錯誤，應為 A..L,Z !"_b5, true);
  // The cast is needed because isdigit is undefined for negative values, which a byte of a Big5
  // character can have where char is signed.
  if (code.size() >= 2 && !std::isdigit(static_cast<unsigned char>(code[1])))
    AddDXFinding(run, kPackingMaterialEntry, caption, code, "包裝材料代碼第二碼錯誤，應為 0..9 !"_b5, true);
  if (code.size() == 3 && !(code[2] >= '0' && code[2] <= '5'))
    AddDXFinding(run, kPackingMaterialEntry, caption, code, "包裝材料代碼第三碼錯誤，應為 0..5 !"_b5, true);
}

// Compares the statistical quantity with the sum of three single capacities and the capacity lines
// of field 280. With 10, 5 and 0 in 277 to 279 and lines of 20 and 15, the sum is 50: a quantity
// of 50 passes, 49.5 is reported. The item rules call it from version 01.09.05 on.
void CheckLotCapacities(DXWorkSet& run) {
  // The first three fields hold one number each, while 280 has one per lot and so needs the
  // summing function.
  const double sum = GetCheckFieldNumber(run, 277) + GetCheckFieldNumber(run, 278) +
                     GetCheckFieldNumber(run, 279) + SumCheckFieldNumbers(run, 280);
  // Both sides are doubles, so they are compared with a tolerance of half a unit of the fourth
  // decimal. Rounding noise, as in 0.1 + 0.2 against 0.3, stays below it, and a true difference of
  // 0.0001 lies above. The units are not compared.
  const double statistical = GetCheckFieldNumber(run, 11);
  // Capacities carry at most four decimals.
  if (std::abs(sum - statistical) < 0.00005) return;
  // Shows the field's own text and not the converted number. The mismatch is reported without
  // being an error.
  AddDXFinding(run, 11, "統計數量"_b5, GetCheckFieldText(run, 11),
               "統計數量不等於四個產製批號容量的加總值 !"_b5, false);
}

// Built on the first call and kept until the program ends, so the reference stays valid. Version,
// transport mode and field values may differ between runs and must therefore be read in the row
// functions, not while the tables are being built.
const InspectionMessage& NX301DNMessage() {
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX301_DN";
    // The commission kind, also passed to the shared kind rows of the check; the document segments
    // of the layout take the message kind NX301_DN instead.
    m.CommissionKind = "NX3DN";
    // These three entries also fill the first three rows of the layout, so a change of entry
    // concerns both places.
    m.MessageIDEntry = 15502;
    m.FunctionCodeEntry = 15500;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kLiquorItemField;
    m.ItemNumberCaption = "酒類項次";
    m.HeaderRules = LiquorHeaderRules();
    m.ItemRules = LiquorItemRules();
    m.AfterRules = LiquorAfterRules();
    // Listed from the newest version down. 01.20.01, 01.09.05 and 01.07.01 are the thresholds of
    // the LiquorFrom conditions, so moving one of them means changing it in both places. 01.23.02
    // changes the revision without a condition of its own, and 01.24.01, tested for the goods
    // name, affects the rule alone.
    m.Revisions = {{"01.23.02", "R-03-01"},
                   {"01.20.01", "R-03-00"},
                   {"01.09.05", "R-02-00"},
                   {"01.07.01", "R-01-00"},
                   {"", "R-00-03"}};
    m.Layout = LiquorLayout();
    return m;
  }();
  return message;
}

// Uses the same message object as the writer, so both work from the same field numbers and version
// conditions.
bool CheckNX3DNData(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX301DNMessage(), folder, lines);
}

// Does not call CheckNX3DNData itself, so a caller who wants checked data runs that first. The
// written pointer is handed on unchanged.
bool WriteNX301DNXML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX301DNMessage(), folder, lines, written);
}

}  // namespace vyr
