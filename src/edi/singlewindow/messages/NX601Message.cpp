/*
 * Describes an import application for food inspection as data: three lists of check rules, one XML
 * layout, and a few functions for rules that a table row cannot express. NX601Message gathers
 * these into a single description, which the check entry point and the XML entry point both hand
 * to the shared message engine. Which rows apply depends on the plug-in version, tested by small
 * predicates stored in the rows. The same predicates gate the checking of a field and its writing,
 * so a change to one side usually needs the matching change on the other. Rules for single items
 * share marks in the work set, which lets one item be compared with those before it.
 */
#include "edi/singlewindow/messages/NX601Message.h"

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

// Goes to the engine as the item number field; no rule or layout row below names it.
constexpr int kFoodItemField = 270;
// Whether this entry has a value switches on the attached document rules in FoodAfterRules, and
// WriteAttachedDocuments is given the same entry for the XML.
constexpr int kFoodDocumentsEntry = 21071;

// The version predicates ignore the work set and take it only to fit the When and RequiredWhen
// members of a row. With plug-in 01.09.05, for example, this one and FoodFrom010905 hold while
// FoodBefore010905 does not, so a rule using the last one has already lapsed in that version.
bool FoodFrom010801(DXWorkSet&) { return PlugInVersionAtLeast("01.08.01"); }
bool FoodBefore010905(DXWorkSet&) { return !PlugInVersionAtLeast("01.09.05"); }
bool FoodFrom010905(DXWorkSet&) { return PlugInVersionAtLeast("01.09.05"); }
bool FoodFrom012001(DXWorkSet&) { return PlugInVersionAtLeast("01.20.01"); }
// Gates only the writing of the declaration type 16000; the header rule requires that field
// whatever the version is.
bool FoodFrom012201(DXWorkSet&) { return PlugInVersionAtLeast("01.22.01"); }
// The pieces are declared up to 01.07.01, the quantity after it.
bool FoodPiecesDeclared(DXWorkSet&) { return PlugInVersion() <= "01.07.01"; }
// One filled field out of the six makes the whole agent block count as given. If only the phone
// number 15246 is entered, the agent's ID 15269 and ID kind 15244 become required as well.
bool FoodAgentGiven(DXWorkSet& run) { return AnyFieldValue(run, {15269, 15234, 15244, 15238, 15246, 15248}); }
// A name or a content value alone is enough, so a content without a name still leads to the full
// constituent check.
bool FoodConstituentsGiven(DXWorkSet& run) { return AnyFieldValue(run, {214, 215}); }

// Rules for the part of the application that is declared once. A field may have several rows, each
// testing another aspect: 13124 is first tested for presence and length as an error, then as an ID
// of the fixed kind 58 with IsError off. The maker's address, phone and contact person are
// required only before 01.09.05; later they may be empty, but their length limits still apply.
std::vector<CheckRuleRow> FoodHeaderRules() {
  using R = RuleCheck;
  // Designated initializers must follow the member order of CheckRuleRow, so a member added to a
  // row has to go in its declared place or the row will not compile.
  return {
      {.Field = 15272, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Field = 16000, .Caption = "報單類別", .Check = R::Code, .Required = true, .Text = "VYR02"},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .Required = true},
      {.Field = 15363, .Caption = "商標(牌名)", .Check = R::EntryText, .Required = true, .Min = 0, .Max = 50},
      {.Field = 15418, .Caption = "生產國別代碼", .Check = R::Code, .Required = true, .Text = "VYR26"},
      {.Field = 15561, .Caption = "國外製造廠代碼", .Min = 0, .Max = 15},
      {.Field = 15562, .Caption = "國外製造廠名稱", .Required = true, .Min = 0, .Max = 100},
      {.Field = 15543, .Caption = "國外製造廠州別代碼", .Check = R::Code, .Text = "VYR108"},
      {.Field = 15544, .Caption = "國外製造廠州別名稱", .Min = 0, .Max = 20},
      {.Field = 15564, .Caption = "國外製造廠地址", .Min = 0, .Max = 120, .RequiredWhen = FoodBefore010905},
      {.Field = 15563,
       .Caption = "國外製造廠電話",
       .Min = 0,
       .Max = 20,
       .When = FoodFrom010801,
       .RequiredWhen = FoodBefore010905},
      {.Field = 15565,
       .Caption = "國外製造廠聯絡人",
       .Min = 0,
       .Max = 70,
       .When = FoodFrom010801,
       .RequiredWhen = FoodBefore010905},
      {.Field = 16022, .Caption = "國外出口日期", .Check = R::Date, .Required = true},
      {.Field = 16009, .Caption = "艙單號碼", .Min = 4, .Max = 4, .When = FoodFrom012001},
      {.Field = 16055, .Caption = "船(機)代碼", .Min = 1, .Max = 25, .When = FoodFrom012001},
      {.Check = R::Custom,
       .When = FoodFrom012001,
       .Run =
           [](DXWorkSet& run) {
             // The caption depends on the transport mode at the time of the check, which a row
             // with a fixed caption could not follow. The result string only satisfies the call
             // and is not read afterwards. Texts passed straight to the check functions carry the
             // _b5 suffix, whereas captions in rows are plain literals.
             std::string result;
             CheckFieldText(run, 16056, Global.AirMode ? "航機班次"_b5 : "船舶航次"_b5, false, 1, 12, false,
                            result);
           }},
      {.Field = 16030, .Caption = "卸存地點代碼", .Check = R::Code, .Required = true, .Text = "VYR43"},
      {.Field = 16052, .Caption = "裝貨港代碼", .Check = R::Code, .Required = true, .Text = "Port"},
      {.Field = 16006, .Caption = "主提單號碼", .Required = true, .Min = 1, .Max = 35},
      {.Field = 16008, .Caption = "分提單號碼", .Min = 0, .Max = 35},
      {.Field = 13124, .Caption = "報關業者統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 13124, .Caption = "報關業者統一編號", .Check = R::IDByKind, .Text = "58", .IsError = false},
      {.Check = R::Custom,
       .When = FoodFrom012001,
       .Run = [](DXWorkSet& run) { CheckContainers(run, false, true, "Empty", false); }},
  };
}

// Product kind 2 asks for the pH value, kind 1 for the sterilisation value.
void CheckFoodValues(DXWorkSet& run) {
  // The kind decides which value must be present, not which one may be. With kind 2 and both
  // values empty, only the pH value is reported; with kind 1, only the sterilisation value; with
  // another kind, neither. A value that is entered is still checked as a number whatever the kind.
  const std::string kind = GetFieldValue(run, 203);
  if (HasFieldValue(run, 212)) {
    CheckNumberField(run, 212, "最終產品pH值"_b5, kind == "2", 2, 1, 0, 0, false);
  } else if (kind == "2") {
    // The missing value is reported here rather than by CheckNumberField, so the message can name
    // the product kind that makes it necessary.
    AddDXFinding(run, 212, "最終產品pH值"_b5, "", "產品種類為 2 時，最終產品pH值必須輸入 !"_b5, true);
  }
  // Independent of the pH test above, so both values are checked when both are filled. Since the
  // kind cannot be 1 and 2 at once, an item gets at most one of the two findings for a missing
  // value.
  if (HasFieldValue(run, 213)) {
    CheckNumberField(run, 213, "產品殺菌值"_b5, kind == "1", 3, 1, 0, 0, false);
  } else if (kind == "1") {
    AddDXFinding(run, 213, "產品殺菌值"_b5, "", "產品種類為 1 時，產品殺菌值必須輸入 !"_b5, true);
  }
}

// Checks the constituents as parallel columns, names in 214 and contents in 215. Once either
// column has a value the names become required, while the contents stay optional.
void CheckFoodConstituents(DXWorkSet& run) {
  if (!FoodConstituentsGiven(run)) {
    // Without any constituent only the name column is looked at, as an optional one, and the
    // version-dependent checks below are skipped.
    CheckTextLines(run, 214, "成分名稱"_b5, false, 0, 99, 0, 100, true);
    return;
  }
  // From 01.28.02 the limit for a name rises from 100 to 250 and a second name column, 148, is
  // checked too. Both depend on this one flag, so they change together.
  const bool longNames = PlugInVersionAtLeast("01.28.02");
  CheckTextLines(run, 214, "成分名稱"_b5, true, 0, 99, 1, longNames ? 250 : 100, false);
  if (longNames) CheckTextLines(run, 148, "成分名稱(2)"_b5, false, 0, 99, 1, 250, false);
  // The contents change at an earlier version than the names. Plug-in 01.22.01, for example,
  // already uses the number format 14 and 4 but still has the name limit of 100.
  if (PlugInVersionAtLeast("01.20.01")) {
    CheckColumnLines(run, 215, "含量"_b5, false, 0, 99, 1, 15, 14, 4, "");
  } else {
    CheckColumnLines(run, 215, "含量"_b5, false, 0, 99, 1, 15, 10, 0, "");
  }
}

// Checks lot number, expiry date and manufacturing date together. An item with none of them passes
// without a finding, even in versions where the expiry date is otherwise required.
void CheckFoodLots(DXWorkSet& run) {
  if (!AnyFieldValue(run, {238, 239, 240})) return;
  // The lot number may have 150 characters from 01.20.01 and 20 before. The predicate is called
  // directly here because the limit, not the whole check, depends on the version.
  CheckTextLines(run, 238, "製造批號"_b5, false, 0, 99, 0, FoodFrom012001(run) ? 150 : 20, false);
  // Before 01.09.05, entering only a lot number or a manufacturing date makes the expiry date
  // required; from that version on it is optional.
  CheckDateLines(run, 239, "有效日期"_b5, FoodBefore010905(run), 0, 99);
  CheckDateLines(run, 240, "製造日期"_b5, false, 0, 99);
}

// Rules for the goods items. CheckHerbalMix is defined further down, outside the unnamed
// namespace, so its use here relies on a declaration from the included headers.
std::vector<CheckRuleRow> FoodItemRules() {
  using R = RuleCheck;
  // Fields 17 and 231 have two rows each because one field carries both a number and its unit; the
  // layout likewise writes each of them once as a number and once as a unit. The duty to name the
  // goods moves at 01.20.01: before it field 4 is required, from it on the English name 131 is
  // required instead and field 4 becomes optional.
  return {
      {.Field = 27, .Caption = "型號", .Check = R::BodyText, .Min = 0, .Max = 80},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Min = 1,
       .Max = 512,
       .IsError = false,
       .RequiredWhen = [](DXWorkSet& run) { return !FoodFrom012001(run); }},
      {.Field = 204, .Caption = "商品條碼", .Min = 13, .Max = 13},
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
       .When = FoodFrom012001},
      {.Field = 182, .Caption = "貨品分類號列序號", .Min = 1, .Max = 1},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Check = R::Custom, .Run = CheckHerbalMix},
      {.Field = 185, .Caption = "包裝方式代碼", .Check = R::Code, .Required = true, .Text = "VYR115"},
      {.Field = 241,
       .Caption = "包裝材料代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR114",
       .Key = "CD"},
      {.Field = 186, .Caption = "包裝規格說明", .Check = R::BodyText, .Min = 0, .Max = 200},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Required = true, .Min = 0, .Max = 256},
      {.Field = 45, .Caption = "完稅價格", .Check = R::Number, .Required = true, .Min = 14, .Max = 0},
      {.Check = R::Custom,
       .When = FoodFrom010905,
       .Run =
           [](DXWorkSet& run) {
             // Field 274 changes its meaning with the version. From 01.09.05 it holds lines of
             // codes from VYR122, from 01.08.01 up to then it is required free text under the next
             // row, and earlier it is not checked. The two conditions exclude each other, so a
             // value is never tested as both.
             CheckCodeLines(run, 274, "儲運條件代碼"_b5, false, 1, 9, "VYR122", "Code", "", "");
           }},
      {.Field = 274,
       .Caption = "儲運條件",
       .Check = R::BodyText,
       .Required = true,
       .Min = 1,
       .Max = 128,
       .When = [](DXWorkSet& run) { return FoodFrom010801(run) && FoodBefore010905(run); }},
      {.Field = 203,
       .Caption = "產品種類",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR107",
       .Key = "NX601"},
      {.Check = R::Custom, .Run = CheckFoodValues},
      {.Check = R::Custom, .Run = CheckFoodConstituents},
      {.Field = 8, .Caption = "淨重", .Check = R::Number, .Required = true, .Min = 16, .Max = 6},
      {.Field = 17,
       .Caption = "數量",
       .Check = R::Number,
       .Required = true,
       .Min = 15,
       .Max = 4,
       .When = FoodFrom010801},
      {.Field = 17,
       .Caption = "數量單位",
       .Check = R::Unit,
       .Required = true,
       .Text = "VYR06",
       .When = FoodFrom010801},
      {.Field = 231,
       .Caption = "件數",
       .Check = R::Number,
       .Required = true,
       .Min = 8,
       .Max = 0,
       .When = FoodPiecesDeclared},
      {.Field = 231,
       .Caption = "件數單位",
       .Check = R::Unit,
       .Required = true,
       .Text = "VYR06",
       .When = FoodPiecesDeclared},
      {.Check = R::Custom, .Run = CheckFoodLots},
  };
}

// Rules for the seller, the importer, the documents, the agent, the office and payment, and the
// local manufacturer. The importer's ID is checked against the kind entered in 13102, which is
// itself required; the seller's ID and its kind are both optional and so need the extra conditions
// on their rows.
std::vector<CheckRuleRow> FoodAfterRules() {
  using R = RuleCheck;
  // One condition serves the document number row and both groups of shared rows, so an application
  // without documents is not asked for their images or kinds.
  const auto documents = [](DXWorkSet& run) { return HasFieldValue(run, kFoodDocumentsEntry); };
  // Rows from the shared builders are spliced between the local lists, so rules common to several
  // messages are changed in the builders and not here.
  return JoinRuleRows(
      {{
           {.Field = 16036, .Caption = "出口人(或賣方)統一編號或國外廠商英文名稱縮寫", .Min = 0, .Max = 14},
           {.Field = 16039, .Caption = "出口人(或賣方)身分識別代碼", .Check = R::InList, .Text = "53/58/174"},
           {.Field = 11150, .Caption = "出口人(或賣方)英文名稱", .Required = true, .Min = 1, .Max = 80},
           {.Field = 16037, .Caption = "出口人(或賣方)中文名稱", .Min = 0, .Max = 70},
           {.Field = 16048,
            .Caption = "出口人(或賣方)國家代碼",
            .Check = R::Code,
            .Required = true,
            .Text = "VYR26"},
           {.Field = 11152, .Caption = "出口人(或賣方)英文地址", .Required = true, .Min = 1, .Max = 120},
           {.Field = 11153, .Caption = "出口人(或賣方)中文地址", .Min = 0, .Max = 100},
           {.Field = 11155,
            .Caption = "出口人(或賣方)電話",
            .Min = 1,
            .Max = 20,
            .When = FoodFrom010801,
            .RequiredWhen = FoodBefore010905},
           {.Field = 21105,
            .Caption = "出口人(或賣方)聯絡人",
            .Min = 1,
            .Max = 70,
            .When = FoodFrom010801,
            .RequiredWhen = FoodBefore010905},
           {.Field = 16036,
            .Caption = "出口人(或賣方)統一編號",
            .Check = R::IDByKind,
            .KindField = 16039,
            .When =
                [](DXWorkSet& run) { return AnyFieldValue(run, {16036}) && AnyFieldValue(run, {16039}); }},
           {.Check = R::Custom,
            .When = [](DXWorkSet& run) { return !HasFieldValue(run, 16036) && HasFieldValue(run, 16039); },
            .Run =
                [](DXWorkSet& run) {
                  // Covers one of four cases for the seller's ID 16036 and its kind 16039. With
                  // both filled, the row above checks the ID by its kind; with the kind alone,
                  // this finding is added at the kind field and shows its value; with the ID alone
                  // or with neither, no rule about the pair applies.
                  AddDXFinding(
                      run, 16039, "出口人(或賣方)身分識別代碼"_b5, GetFieldValue(run, 16039),
                      "當出口人(或賣方)統一編號沒有填寫時，||出口人(或賣方)身分識別代碼不必填列 !"_b5, true);
                }},
           {.Field = 13100, .Caption = "進口人(納稅義務人)統一編號", .Required = true, .Min = 1, .Max = 14},
           {.Field = 13102,
            .Caption = "進口人(納稅義務人)身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174"},
           {.Field = 13096, .Caption = "進口人(納稅義務人)英文名稱", .Required = true, .Min = 1, .Max = 80},
           {.Field = 13092, .Caption = "進口人(納稅義務人)中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 13098, .Caption = "進口人(納稅義務人)英文地址", .Required = true, .Min = 1, .Max = 120},
           {.Field = 13094, .Caption = "進口人(納稅義務人)中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 13104, .Caption = "進口人(納稅義務人)電話", .Required = true, .Min = 0, .Max = 20},
           {.Field = 13107, .Caption = "進口人(納稅義務人)電子郵件", .Min = 0, .Max = 60},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Check = R::IDByKind,
            .KindField = 13102},
           {.Field = 21054, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
           {.Field = kFoodDocumentsEntry,
            .Caption = "檢核文件字號",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
       },
       AttachedImageRows(kFoodDocumentsEntry, documents),
       AttachedKindRows(kFoodDocumentsEntry, "NX601", documents, false),
       {
           {.Field = 15526, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 21072, .Caption = "申請減量取樣原因", .Min = 0, .Max = 100},
           {.Field = 15332, .Caption = "申請核發紙本證明", .Check = R::InList, .Text = "Y/N"},
           {.Field = 15334, .Caption = "申請退樣", .Check = R::InList, .Text = "Y/N"},
           {.Field = 15269,
            .Caption = "報驗代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = FoodAgentGiven},
           {.Field = 15244,
            .Caption = "報驗代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "58/ZZZ",
            .When = FoodAgentGiven},
           {.Field = 15234, .Caption = "報驗代理人中文名稱", .Min = 1, .Max = 70, .When = FoodAgentGiven},
           {.Field = 15238, .Caption = "報驗代理人中文地址", .Min = 1, .Max = 100, .When = FoodAgentGiven},
           {.Field = 15246, .Caption = "報驗代理人電話號碼", .Min = 0, .Max = 20, .When = FoodAgentGiven},
           {.Field = 15248, .Caption = "報驗代理人電子郵件", .Min = 0, .Max = 70, .When = FoodAgentGiven},
           {.Field = 15269,
            .Caption = "報驗代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 15244,
            .When = FoodAgentGiven},
       },
       OfficeAndPaymentRows(15324, 15330, "NX601"),
       {
           {.Field = 15546, .Caption = "預約日期", .Check = R::Date},
           {.Field = 15548, .Caption = "預約時段", .Check = R::Code, .Text = "VYR113"},
           {.Field = 15608, .Caption = "國內負責廠商中文名稱", .Required = true, .Min = 1, .Max = 70},
           {.Field = 15610, .Caption = "國內負責廠商中文地址", .Required = true, .Min = 1, .Max = 100},
           {.Field = 15612, .Caption = "國內負責廠商電話", .Required = true, .Min = 1, .Max = 20},
       }});
}

// The rows stand in the order of the XML document, and the first number is the nesting level: a
// row belongs to the nearest group above it that is one level higher up. Moving a row can
// therefore put it under another parent. Rows such as the literal TE have no condition of their
// own and depend on that of their group.
std::vector<XmlLayoutRow> FoodLayout() {
  using S = XmlSource;
  // The tag GovernmentAgencyGoodsItem occurs twice on purpose. Under the outer Consignment it is a
  // plain group holding the manufacturer from the header entries; under GoodsShipment it has the
  // source Blocks and heads the rows for the goods items. A row with an item field belongs below
  // the second one.
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15274),
      LayoutEntry(2, "FunctionCode", 15272),
      LayoutEntry(2, "ID", 16004),
      LayoutEntry(2, "TypeCode", 16000, "A", FoodFrom012201),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The transport type comes from the program's mode and not from an entry: 4
                      // in air mode, otherwise 1. The same flag chooses between the flight and
                      // voyage captions in the header rules.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutGroup(2, "Consignment"),
      LayoutGroup(3, "ConsignmentItem"),
      LayoutGroup(4, "Commodity"),
      LayoutEntry(5, "Name", 15363),
      LayoutGroup(4, "Origin"),
      LayoutEntry(5, "CountryCode", 15418),
      LayoutGroup(3, "GovernmentAgencyGoodsItem"),
      LayoutGroup(4, "Manufacturer"),
      LayoutEntry(5, "ID", 15561),
      LayoutEntry(5, "Name", 15562),
      LayoutGroup(5, "Address",
                  [](DXWorkSet& run) {
                    // Keeps an empty Address element out of the XML. Phone and contact person are
                    // not counted, because they are written in groups of their own.
                    return AnyFieldValue(run, {15543, 15544, 15564});
                  }),
      LayoutEntry(6, "CountrySubDivisionID", 15543),
      LayoutEntry(6, "CountrySubDivisionName", 15544),
      LayoutEntry(6, "Line", 15564),
      LayoutGroup(5, "Communication",
                  [](DXWorkSet& run) { return FoodFrom010801(run) && HasFieldValue(run, 15563); }),
      LayoutEntry(6, "ID", 15563),
      LayoutLiteral(6, "TypeID", "TE"),
      LayoutGroup(5, "Contact",
                  [](DXWorkSet& run) { return FoodFrom010801(run) && HasFieldValue(run, 15565); }),
      LayoutEntry(6, "Name", 15565),
      LayoutGroup(2, "CurrencyExchange"),
      LayoutLiteral(3, "CurrencyTypeCode", "TWD"),
      LayoutGroup(2, "GoodsShipment"),
      LayoutEntry(3, "ExitDateTime", 16022, "D"),
      LayoutGroup(3, "Consignment"),
      LayoutEntry(4, "tw_ManifestSerialNumber", 16009, "A", FoodFrom012001),
      LayoutGroup(4, "BorderTransportMeans",
                  [](DXWorkSet& run) {
                    // Vessel code or voyage number alone opens the group. The version is tested
                    // too, so values left in these fields are not written for plug-ins whose check
                    // rules skip them.
                    return FoodFrom012001(run) && AnyFieldValue(run, {16055, 16056});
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
          FoodFrom012001),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "CommercialCategorizationID", S::BlockText, 27),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutEntry(5, "GoodsGroupNameCode", 203),
      LayoutEntry(5, "tw_BarCode", 204),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      {.Level = 5,
       .Tag = "tw_EnglishDescription",
       .Source = S::ItemText,
       .Field = 131,
       .Limit = 512,
       .When = FoodFrom012001},
      LayoutEntry(5, "tw_TariffCodeExtensionCode", 182),
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "CommodityRelatedPackaging"),
      LayoutEntry(6, "PackingMethodDescription", 185),
      LayoutEntry(6, "tw_MaterialCode", 241),
      LayoutText(6, "tw_Specification", S::BlockText, 186),
      LayoutGroup(5, "Constituent", [](DXWorkSet& run) { return HasFieldValue(run, 28); }),
      LayoutText(6, "ElementDescription", S::BlockText, 28),
      LayoutGroup(5, "DutyTaxFee", [](DXWorkSet& run) { return HasFieldValue(run, 45); }),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutSegment(5, WriteHandlingRows,
                    [](DXWorkSet& run) { return FoodFrom010905(run) && HasFieldValue(run, 274); }),
      LayoutGroup(5, "Handling",
                  [](DXWorkSet& run) {
                    // The free text form of Handling, for versions from 01.08.01 up to but not
                    // including 01.09.05; the segment above writes the coded form from 01.09.05.
                    // These limits have to match those of the two rules for 274, or codes would be
                    // written as text or the other way round.
                    return FoodFrom010801(run) && FoodBefore010905(run) && HasFieldValue(run, 274);
                  }),
      LayoutText(6, "Instructions", S::BlockText, 274),
      LayoutSegment(5, WriteFoodData),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "NetWeightMeasure", 8, "N"),
      LayoutEntry(5, "TariffQuantity", 17, "N", FoodFrom010801),
      LayoutEntry(5, "tw_UnitCode", 17, "U", FoodFrom010801),
      LayoutGroup(4, "Packaging", FoodPiecesDeclared),
      LayoutEntry(5, "QuantityQuantity", 231, "I"),
      LayoutEntry(5, "TypeCode", 231, "U"),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WriteShippingIdentifications(run, level, "NX601"); }),
      LayoutGroup(3, "Seller"),
      LayoutEntry(4, "ID", 16036),
      LayoutEntry(4, "Name", 11150),
      LayoutEntry(4, "tw_ChineseName", 16037),
      LayoutEntry(4, "tw_TypeCode", 16039),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 16048),
      LayoutEntry(5, "Line", 11152),
      LayoutEntry(5, "tw_ChineseLine", 11153),
      LayoutGroup(4, "Communication",
                  [](DXWorkSet& run) { return FoodFrom010801(run) && HasFieldValue(run, 11155); }),
      LayoutEntry(5, "ID", 11155),
      LayoutLiteral(5, "TypeID", "TE"),
      LayoutGroup(4, "Contact",
                  [](DXWorkSet& run) { return FoodFrom010801(run) && HasFieldValue(run, 21105); }),
      LayoutEntry(5, "Name", 21105),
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
      LayoutSegment(3, [](DXWorkSet& run,
                          int level) { WriteAttachedDocuments(run, level, kFoodDocumentsEntry, "NX601"); }),
      LayoutGroup(3, "AdditionalInformation",
                  [](DXWorkSet& run) {
                    // The two requests are Y/N entries, so a filled field is not yet a request and
                    // they are compared with Y. With N in both and the other two fields empty, the
                    // group is left out; a single Y is enough to write it.
                    return AnyFieldValue(run, {15526, 21072}) || GetFieldValue(run, 15332) == "Y" ||
                           GetFieldValue(run, 15334) == "Y";
                  }),
      LayoutText(4, "StatementDescription", S::EntryText, 15526),
      LayoutEntry(4, "tw_DeductionSample", 21072),
      LayoutEntry(4, "tw_ProvedPaper", 15332, "Y"),
      LayoutEntry(4, "tw_ReturnSample", 15334, "Y"),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return HasFieldValue(run, 15269); }),
      LayoutEntry(4, "ID", 15269),
      LayoutEntry(4, "Name", 15234),
      LayoutEntry(4, "tw_TypeCode", 15244),
      LayoutGroup(4, "Address", [](DXWorkSet& run) { return HasFieldValue(run, 15238); }),
      LayoutEntry(5, "tw_ChineseLine", 15238),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 15246, 15248, 0); }),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15324),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 15330),
      LayoutGroup(3, "tw_Appointment",
                  [](DXWorkSet& run) {
                    // Date and period are both optional in the rules, so an appointment with only
                    // one of them still has to open the group.
                    return AnyFieldValue(run, {15546, 15548});
                  }),
      LayoutEntry(4, "tw_ReservationDate", 15546, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 15548),
      LayoutGroup(3, "tw_LocalManufacturer"),
      LayoutEntry(4, "tw_ChineseName", 15608),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 15610),
      LayoutGroup(4, "Communication"),
      LayoutEntry(5, "ID", 15612),
  };
}

}  // namespace

// Reports goods items that mix Chinese herbal medicines with other goods in one application. It
// sees one item at a time and relies on the marks that earlier items left in the work set.
void CheckHerbalMix(DXWorkSet& run) {
  const std::string tariff = GetFieldValue(run, 9);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // 12110000001 is herbal, 30121100000 is not, and an empty tariff number counts as not herbal.
  const bool herbal = tariff.rfind("1211", 0) == 0;
  // Leaves the mark of this item's group for the items that follow; inserting it again changes
  // nothing. With tariffs starting 1211, 1211, 0902 and 1211, the first two items pass, the third
  // finds the herbal mark and is reported, and the fourth finds the other mark and is reported
  // too. Items ahead of the first mixture get no finding.
  run.RuleMarks.insert(herbal ? "herbal" : "other");
  if (!run.RuleMarks.count(herbal ? "other" : "herbal")) return;
  AddDXFinding(run, 9, "貨品分類號列"_b5, tariff,
               herbal ? "中藥材不得與非中藥材混合申報 !"_b5 : "非中藥材不得與中藥材混合申報 !"_b5, false);
}

// Returns the one description used for checking and writing. It is built on the first call, in a
// way the language makes thread-safe, and stays valid until the program ends, so callers may keep
// the reference.
const InspectionMessage& NX601Message() {
  // The tables are filled only once, but their conditions are stored as functions and evaluated
  // later. A version or transport mode test must therefore sit in a When, RequiredWhen or Run
  // member; a plain if in one of the builders would fix the answer of the first call.
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX601";
    m.CommissionKind = "NX601";
    // These three entries are also the first rows of the layout, as FunctionalReferenceID,
    // FunctionCode and ID. A changed field number has to be changed in both places.
    m.MessageIDEntry = 15274;
    m.FunctionCodeEntry = 15272;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kFoodItemField;
    m.ItemNumberCaption = "食藥項次";
    m.HeaderRules = FoodHeaderRules();
    m.ItemRules = FoodItemRules();
    m.AfterRules = FoodAfterRules();
    // Pairs plug-in versions with message revisions, sorted from the newest down, so a new
    // revision goes at the front. Each version from which a rule or layout row above starts to
    // apply has an entry here, for example 01.20.01 with R-04-00.
    m.Revisions = {{"01.28.02", "R-06-01"}, {"01.28.01", "R-06-00"}, {"01.22.01", "R-05-00"},
                   {"01.20.01", "R-04-00"}, {"01.09.05", "R-03-00"}, {"01.08.01", "R-02-00"},
                   {"", "R-00-03"}};
    m.Layout = FoodLayout();
    return m;
  }();
  return message;
}

// Runs the check rules over the work folder; the result and the finding lines are those of the
// engine.
bool CheckNX601Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX601Message(), folder, lines);
}

// Writes the XML from the same description and passes the written argument on unchanged. It does
// not call CheckNX601Data itself, so a caller that wants only checked data written has to run the
// check first.
bool WriteNX601XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX601Message(), folder, lines, written);
}

}  // namespace vyr
