/*
 * Describes the quarantine application NX401 as one table of check rules and XML layout rows,
 * which the check and the writer both hand to the shared message engine. The header, item and
 * after rule lists and the layout come from builder functions, and the finished table is kept for
 * the life of the program. Conditions in the rows read the direction from Global.IEType, the
 * plug-in version and the filled entries of the work set at the time they are called. Rules and
 * layout are tied only by entry numbers, so a change to one side usually needs the matching change
 * on the other.
 */
#include "edi/singlewindow/messages/NX401Message.h"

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

// Becomes ItemNumberField in the message table, next to the caption for the quarantine item
// number; none of the rule or layout rows here reads it directly.
constexpr int kQuarantineItemField = 169;
// One entry feeds the column checks, the image and kind rows and the attached documents of the
// XML. Sharing the constant keeps the check and the writer on the same lines.
constexpr int kQuarantineDocumentsEntry = 21070;

bool QuarantineImport(DXWorkSet&) { return Global.IEType == "I"; }
bool QuarantineExport(DXWorkSet&) { return Global.IEType == "E"; }
// Gates the slaughter and packing fields 135 to 137 and entry 21482 in the rules as well as in the
// layout. Both sides must use the same gate, or a value could be written that was not checked.
bool QuarantineFrom012201(DXWorkSet&) { return PlugInVersionAtLeast("01.22.01"); }
// A seller counts as given only on an import with both the English name 11150 and the English
// address 11152 filled. With one of them alone, the seller rules and the Seller group are both
// left out.
bool QuarantineSellerGiven(DXWorkSet& run) {
  return QuarantineImport(run) && HasFieldValue(run, 11150) && HasFieldValue(run, 11152);
}
// One filled entry out of the six is enough to switch on the agent rules. If only the telephone
// 15246 is filled, the number 15242, the kind 15244 and the Chinese name 15234 become required
// too. The layout is narrower and opens its Agent group on 15242 alone.
bool QuarantineAgentGiven(DXWorkSet& run) {
  return AnyFieldValue(run, {15242, 15234, 15244, 15238, 15246, 15248});
}
// Looks only at the names and addresses. The code 11206 and its kind 11208 do not count, so an
// import that gives just a consignee code does not set off the name and address checks.
bool QuarantineConsigneeGiven(DXWorkSet& run) { return AnyFieldValue(run, {11200, 11201, 11202, 11203}); }

// Looks the code of entry 16034 up first and gets the mode back through the last argument; an
// empty mode ends the check there. The caption arrives as a plain pointer, so it is converted at
// run time, because the _b5 suffix used elsewhere works only on literals.
void CheckQuarantineTransportMode(DXWorkSet& run, const char* caption) {
  std::string mode;
  CheckFieldCode(run, 16034, Utf8ToBig5(caption), false, "VYR04A", "Code", "", "", true, mode);
  if (!mode.empty()) CheckTransportMode(run, mode);
}

// The same entry can mean different things by direction, so the When of a row is part of its
// meaning. Entry 16022 is the foreign export date of an import but the loading port of an export,
// and 16052 is the loading port of an import but the destination of an export. A row for such an
// entry without a direction would apply the wrong check to half the declarations.
std::vector<CheckRuleRow> QuarantineHeaderRules() {
  using R = RuleCheck;
  // On an import, either bill number switches on both bill rows. With only the house bill 16008
  // filled, the master bill 16006 is therefore required; with both empty, neither row applies.
  const auto bills = [](DXWorkSet& run) {
    return QuarantineImport(run) && AnyFieldValue(run, {16006, 16008});
  };
  // Each row makes one kind of check, so an entry may need several: 11206 has one row for its
  // length and one for its form. An IDByKind row takes the kind from Text, as the fixed 58 for
  // 13124, or from the entry named in KindField, as 11208 for 11206. In Number rows Min and Max
  // are no lower and upper bound, as the pair 12 and 5 of the exchange rate shows.
  return {
      {.Field = 16020, .Caption = "報關日期", .Check = R::Date},
      {.Field = 15439, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Required = true, .Text = "DeclNo"},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // This needs a custom step because the lookup in VYR02 also passes an IEType value
             // that depends on the declaration. Anything that is not an import is looked up as E.
             // The result argument is required by the call, but its value is not used afterwards.
             std::string result;
             CheckFieldCode(run, 16000, "報單類別"_b5, false, "VYR02", "Code", "IEType",
                            QuarantineImport(run) ? "I" : "E", true, result);
           }},
      {.Field = 13134, .Caption = "報關業者箱號", .Min = 4, .Max = 4},
      {.Field = 13124, .Caption = "報關業者統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 13124, .Caption = "報關業者統一編號", .Check = R::IDByKind, .Text = "58", .IsError = false},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // Entry 21002 holds a list of transit countries, so it goes through the line-by-line
             // check rather than a single Code row. The itinerary in the layout is written from
             // the same entry.
             CheckCodeLines(run, 21002, "過境國家代碼"_b5, false, 0, 99, "VYR26", "Code", "", "");
           }},
      {.Field = 10012, .Caption = "幣別代碼", .Check = R::Code, .Required = true, .Text = "VYR27"},
      {.Field = 10000, .Caption = "外幣匯率", .Check = R::Number, .Min = 12, .Max = 5},
      {.Field = 16028, .Caption = "進口日期", .Check = R::Date, .When = QuarantineImport},
      {.Field = 16022,
       .Caption = "國外出口日期",
       .Check = R::Date,
       .Required = true,
       .When = QuarantineImport},
      {.Field = 21244,
       .Caption = "總離岸價格(外幣)",
       .Check = R::Number,
       .Required = true,
       .Min = 16,
       .Max = 2,
       .When = QuarantineExport},
      {.Field = 11200,
       .Caption = "收貨人英文名稱",
       .Required = true,
       .Min = 1,
       .Max = 80,
       .When = QuarantineExport},
      {.Field = 11201, .Caption = "收貨人中文名稱", .Min = 1, .Max = 70, .When = QuarantineExport},
      {.Field = 11202,
       .Caption = "收貨人英文地址",
       .Required = true,
       .Min = 1,
       .Max = 120,
       .When = QuarantineExport},
      {.Field = 11203, .Caption = "收貨人中文地址", .Min = 1, .Max = 100, .When = QuarantineExport},
      {.Field = 11206, .Caption = "收貨人代碼", .Min = 0, .Max = 14, .When = QuarantineImport},
      {.Field = 11208,
       .Caption = "收貨人身分識別碼",
       .Check = R::InList,
       .Text = "53/58/174",
       .When = QuarantineImport},
      {.Field = 11206,
       .Caption = "收貨人代碼",
       .Check = R::IDByKind,
       .KindField = 11208,
       .When = [](DXWorkSet& run) { return QuarantineImport(run) && HasFieldValue(run, 11206); }},
      {.Check = R::Custom,
       .When = [](DXWorkSet& run) { return QuarantineImport(run) && QuarantineConsigneeGiven(run); },
       .Run =
           [](DXWorkSet& run) {
             // The consignee's name and address may be left out of an import altogether, but one
             // filled entry brings all four under check. The limits 80, 70, 120 and 100 repeat
             // those of the export rows above, so change both places together.
             std::string result;
             CheckFieldText(run, 11200, "收貨人英文名稱"_b5, true, 1, 80, false, result);
             CheckFieldText(run, 11201, "收貨人中文名稱"_b5, true, 1, 70, false, result);
             CheckFieldText(run, 11202, "收貨人英文地址"_b5, true, 1, 120, false, result);
             CheckFieldText(run, 11203, "收貨人中文地址"_b5, true, 1, 100, false, result);
           }},
      {.Check = R::Custom,
       .When = QuarantineImport,
       .Run = [](DXWorkSet& run) { CheckQuarantineTransportMode(run, "進口運輸方式代碼"); }},
      {.Field = 16055,
       .Caption = "船(機)代碼",
       .Required = true,
       .Min = 1,
       .Max = 25,
       .When = QuarantineImport},
      {.Field = 16056,
       .Caption = "船舶航次/航機班次",
       .Required = true,
       .Min = 1,
       .Max = 12,
       .When = QuarantineImport},
      {.Field = 16030,
       .Caption = "卸存地點代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR43",
       .When = QuarantineImport},
      {.Field = 16052,
       .Caption = "裝貨港代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "Port",
       .When = QuarantineImport},
      {.Field = 16056, .Caption = "船舶航次/航機班次", .Min = 1, .Max = 12, .When = QuarantineExport},
      {.Field = 16055, .Caption = "出口船(機)代碼", .Min = 1, .Max = 25, .When = QuarantineExport},
      {.Check = R::Custom,
       .When = QuarantineExport,
       .Run = [](DXWorkSet& run) { CheckQuarantineTransportMode(run, "出口運輸方式代碼"); }},
      {.Check = R::Custom,
       .When = QuarantineExport,
       .Run =
           [](DXWorkSet& run) {
             std::string result;
             // Picks the entry before checking it, so that a finding is tied to the entry that is
             // really used. The choice must stay the same as in QuarantineLocationEntry, otherwise
             // the XML could carry a location other than the one checked here.
             const int entry = HasFieldValue(run, 15450) ? 15450 : 16030;
             CheckFieldCode(run, entry, "卸存地點代碼"_b5, false, "VYR43", "Code", "", "", true, result);
           }},
      {.Field = 16022, .Caption = "裝貨港代碼", .Check = R::Code, .Text = "Port", .When = QuarantineExport},
      {.Field = 16006, .Caption = "主提單號碼", .Required = true, .Min = 1, .Max = 35, .When = bills},
      {.Field = 16008, .Caption = "分提單號碼", .Min = 0, .Max = 35, .When = bills},
      {.Check = R::Custom, .Run = [](DXWorkSet& run) { CheckContainers(run, false, true, "Empty", false); }},
      {.Field = 16052,
       .Caption = "目的地代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "Port",
       .When = QuarantineExport},
      {.Field = 13100,
       .Caption = "出口人(貨物輸出人)統一編號",
       .Required = true,
       .Min = 0,
       .Max = 14,
       .When = QuarantineExport},
      {.Field = 13102,
       .Caption = "出口人(貨物輸出人)身分識別碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174",
       .When = QuarantineExport},
      {.Field = 13100,
       .Caption = "出口人(貨物輸出人)統一編號",
       .Check = R::IDByKind,
       .KindField = 13102,
       .When = QuarantineExport},
      {.Field = 13096,
       .Caption = "出口人(貨物輸出人)英文名稱",
       .Required = true,
       .Min = 1,
       .Max = 80,
       .When = QuarantineExport},
      {.Field = 13092,
       .Caption = "出口人(貨物輸出人)中文名稱",
       .Min = 1,
       .Max = 70,
       .When = QuarantineExport},
      {.Field = 13098,
       .Caption = "出口人(貨物輸出人)英文地址",
       .Required = true,
       .Min = 1,
       .Max = 120,
       .When = QuarantineExport},
      {.Field = 13094,
       .Caption = "出口人(貨物輸出人)中文地址",
       .Min = 1,
       .Max = 100,
       .When = QuarantineExport},
  };
}

// These field numbers belong to a single goods item, unlike the entries of the header. The origin
// differs by direction: an import must give field 12, while an export may leave 160 empty because
// the writer then puts in TW.
std::vector<CheckRuleRow> QuarantineItemRules() {
  using R = RuleCheck;
  // Fields 17, 231 and 11 hold a quantity together with its unit, hence a Number row and a Unit
  // row for each; the layout likewise reads each of them twice, with the unit taken by the format
  // U. Field 11 is required only while the plug-in version is below 01.08.02, and from then on it
  // may be empty.
  return {
      {.Field = 19,
       .Caption = "輸出入許可文件項次",
       .Check = R::Number,
       .Required = true,
       .Min = 4,
       .Max = 0},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 0,
       .Max = 512,
       .IsError = false},
      {.Field = 170,
       .Caption = "貨物中文名稱(品名)",
       .Check = R::BodyBytes,
       .Min = 0,
       .Max = 512,
       .IsError = false},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 45,
       .Caption = "完稅價格",
       .Check = R::Number,
       .Required = true,
       .Min = 14,
       .Max = 0,
       .When = QuarantineImport},
      {.Field = 10, .Caption = "納稅辦法代碼", .Check = R::Code, .Text = "VYR07", .When = QuarantineImport},
      {.Field = 13,
       .Caption = "離岸價格(新臺幣)",
       .Check = R::Number,
       .Required = true,
       .Min = 14,
       .Max = 0,
       .When = QuarantineExport},
      {.Check = R::Custom,
       .When = QuarantineFrom012201,
       .Run =
           [](DXWorkSet& run) {
             // The three fields hold several lines each, so they need the line checks instead of
             // plain rows. They share the limits 0 and 5, and the writer puts them out together
             // through WriteSlaughterPacking under the same version gate.
             CheckDateLines(run, 135, "屠宰日期"_b5, false, 0, 5);
             CheckTextLines(run, 136, "包裝場"_b5, false, 0, 5, 0, 10, false);
             CheckDateLines(run, 137, "包裝日期"_b5, false, 0, 5);
           }},
      {.Field = 172, .Caption = "毛色及特徵", .Min = 0, .Max = 40},
      {.Field = 179, .Caption = "檢疫處理", .Check = R::BodyText, .Min = 0, .Max = 120},
      {.Field = 175, .Caption = "年齡-月", .Check = R::Number, .Min = 2, .Max = 0},
      {.Field = 174, .Caption = "年齡-年", .Check = R::Number, .Min = 4, .Max = 0},
      {.Field = 177, .Caption = "雌隻數量", .Check = R::Number, .Min = 6, .Max = 0},
      {.Field = 176, .Caption = "雄隻數量", .Check = R::Number, .Min = 6, .Max = 0},
      {.Field = 178, .Caption = "晶片號碼", .Min = 0, .Max = 18},
      {.Field = 216, .Caption = "預防注射種類/日期", .Min = 0, .Max = 60},
      {.Field = 8, .Caption = "淨重", .Check = R::Number, .Required = true, .Min = 16, .Max = 6},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 12,
       .Caption = "生產國別代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR26",
       .When = QuarantineImport},
      {.Field = 160, .Caption = "生產國別代碼", .Check = R::Code, .Text = "VYR26", .When = QuarantineExport},
      {.Field = 231, .Caption = "件數", .Check = R::Number, .Required = true, .Min = 8, .Max = 0},
      {.Field = 231, .Caption = "件數單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 11,
       .Caption = "統計數量",
       .Check = R::Number,
       .Min = 15,
       .Max = 4,
       .RequiredWhen = [](DXWorkSet&) { return !PlugInVersionAtLeast("01.08.02"); }},
      {.Field = 11,
       .Caption = "統計數量單位",
       .Check = R::Unit,
       .Text = "VYR06",
       .RequiredWhen = [](DXWorkSet&) { return !PlugInVersionAtLeast("01.08.02"); }},
  };
}

// A telephone number holds no double-byte characters.
void CheckImporterTelephone(DXWorkSet& run) {
  // The ordinary row for 13104 deals with the length of up to 20; this step looks at the
  // characters. A number typed in full-width digits can be short enough and still gets a finding
  // here.
  const std::string phone = GetFieldValue(run, 13104);
  if (IsASCIIText(phone)) return;
  AddDXFinding(run, 13104, "進口人(納稅義務人)電話"_b5, phone, "進口人(納稅義務人)電話號碼錯誤 !"_b5, true);
}

// Joins the rows of this message with shared blocks for attached images, document kinds, and
// office and payment. Entries 13092 to 13102 are the importer's here, under the import condition,
// whereas the header rules read the same numbers as the exporter's under the export condition. The
// two sets cannot both apply, since IEType has only one value.
std::vector<CheckRuleRow> QuarantineAfterRules() {
  using R = RuleCheck;
  // Without any attached document the column rows are skipped, although the description is marked
  // as required. The same condition is passed to the shared image and kind rows, so the whole
  // block switches on and off together.
  const auto documents = [](DXWorkSet& run) { return HasFieldValue(run, kQuarantineDocumentsEntry); };
  // The seller's telephone and contact person need both a given seller and plug-in version
  // 01.08.01 or later; the other seller rows need only the seller.
  const auto sellerPhone = [](DXWorkSet& run) {
    return QuarantineSellerGiven(run) && PlugInVersionAtLeast("01.08.01");
  };
  // Each line of the documents entry is cut by fixed columns. The document number takes 50 places
  // from 7, so 7 to 56, and the description takes 60 places from 58, so 58 to 117; place 57
  // belongs to neither. Moving one column means checking From and Length of the other, and the
  // writer that reads the same lines.
  return JoinRuleRows(
      {{
           {.Field = 11150,
            .Caption = "出口人(或賣方)英文名稱",
            .Required = true,
            .Min = 1,
            .Max = 80,
            .When = QuarantineSellerGiven},
           {.Field = 16037,
            .Caption = "出口人(或賣方)中文名稱",
            .Min = 0,
            .Max = 70,
            .When = QuarantineSellerGiven},
           {.Field = 16048,
            .Caption = "出口人(或賣方)國家代碼",
            .Check = R::Code,
            .Text = "VYR26",
            .When = QuarantineSellerGiven},
           {.Field = 11152,
            .Caption = "出口人(或賣方)英文地址",
            .Required = true,
            .Min = 1,
            .Max = 120,
            .When = QuarantineSellerGiven},
           {.Field = 11153,
            .Caption = "出口人(或賣方)中文地址",
            .Min = 0,
            .Max = 100,
            .When = QuarantineSellerGiven},
           {.Field = 11155, .Caption = "出口人(或賣方)電話", .Min = 0, .Max = 20, .When = sellerPhone},
           {.Field = 21105, .Caption = "出口人(或賣方)聯絡人", .Min = 0, .Max = 70, .When = sellerPhone},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = QuarantineImport},
           {.Field = 13102,
            .Caption = "進口人(納稅義務人)身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "53/58/174",
            .When = QuarantineImport},
           {.Field = 13100,
            .Caption = "進口人(納稅義務人)統一編號",
            .Check = R::IDByKind,
            .KindField = 13102,
            .When = QuarantineImport},
           {.Field = 13096,
            .Caption = "進口人(納稅義務人)英文名稱",
            .Required = true,
            .Min = 1,
            .Max = 80,
            .When = QuarantineImport},
           {.Field = 13092,
            .Caption = "進口人(納稅義務人)中文名稱",
            .Required = true,
            .Min = 0,
            .Max = 70,
            .When = QuarantineImport},
           {.Field = 13098,
            .Caption = "進口人(納稅義務人)英文地址",
            .Required = true,
            .Min = 1,
            .Max = 120,
            .When = QuarantineImport},
           {.Field = 13094,
            .Caption = "進口人(納稅義務人)中文地址",
            .Min = 0,
            .Max = 100,
            .When = QuarantineImport},
           {.Field = 13104,
            .Caption = "進口人(納稅義務人)電話",
            .Min = 0,
            .Max = 20,
            .When = QuarantineImport},
           {.Field = 13107,
            .Caption = "進口人(納稅義務人)電子郵件",
            .Min = 0,
            .Max = 60,
            .When = QuarantineImport},
           {.Check = R::Custom, .When = QuarantineImport, .Run = CheckImporterTelephone},
           {.Field = 16069, .Caption = "標記", .Check = R::EntryText, .Min = 0, .Max = 512, .IsError = false},
           {.Field = 21054, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
           {.Field = 21482, .Caption = "原持證件號碼", .Min = 0, .Max = 100, .When = QuarantineFrom012201},
           {.Field = 15402,
            .Caption = "申請業務別",
            .Check = R::InList,
            .Required = true,
            .Text = "40/60",
            .When = QuarantineImport},
           {.Field = 15402,
            .Caption = "申請業務別",
            .Check = R::InList,
            .Required = true,
            .Text = "30/50",
            .When = [](DXWorkSet& run) { return !QuarantineImport(run); }},
           {.Field = kQuarantineDocumentsEntry,
            .Caption = "檢核文件字號",
            .Check = R::ColumnLines,
            .Min = 0,
            .Max = 50,
            .From = 7,
            .Length = 50,
            .MaxCount = 99,
            .When = documents},
           {.Field = kQuarantineDocumentsEntry,
            .Caption = "檢附文件說明",
            .Check = R::ColumnLines,
            .Required = true,
            .Min = 1,
            .Max = 60,
            .From = 58,
            .Length = 60,
            .When = documents},
       },
       AttachedImageRows(kQuarantineDocumentsEntry, documents),
       AttachedKindRows(kQuarantineDocumentsEntry, "NX401", documents, false),
       {
           {.Field = 15420, .Caption = "申請人特別要求", .Min = 0, .Max = 256},
           {.Field = 15332, .Caption = "申請核發紙本證明", .Check = R::InList, .Text = "Y/N"},
           {.Field = 15242,
            .Caption = "報驗代理人統一編號",
            .Required = true,
            .Min = 1,
            .Max = 14,
            .When = QuarantineAgentGiven},
           {.Field = 15244,
            .Caption = "報驗代理人身分識別代碼",
            .Check = R::InList,
            .Required = true,
            .Text = "58/ZZZ",
            .When = QuarantineAgentGiven},
           {.Field = 15234,
            .Caption = "報驗代理人中文名稱",
            .Required = true,
            .Min = 1,
            .Max = 70,
            .When = QuarantineAgentGiven},
           {.Field = 15238,
            .Caption = "報驗代理人中文地址",
            .Min = 1,
            .Max = 100,
            .When = QuarantineAgentGiven},
           {.Field = 15246, .Caption = "報驗代理人電話", .Min = 0, .Max = 20, .When = QuarantineAgentGiven},
           {.Field = 15248,
            .Caption = "報驗代理人電子郵件",
            .Min = 0,
            .Max = 70,
            .When = QuarantineAgentGiven},
           {.Field = 15242,
            .Caption = "報驗代理人統一編號",
            .Check = R::IDByKind,
            .KindField = 15244,
            .When = QuarantineAgentGiven},
       },
       OfficeAndPaymentRows(15432, 15408, "NX401"),
       {
           {.Field = 15428, .Caption = "預約日期", .Check = R::Date},
           {.Field = 15430, .Caption = "預約時段", .Check = R::Code, .Text = "VYR113"},
           {.Field = 15250, .Caption = "核准文號或委任書編號", .Min = 0, .Max = 10},
       }});
}

// The goods location of an export is entry 15450 when filled.
int QuarantineLocationEntry(DXWorkSet& run) {
  // Returns the entry number, not its value, so the group condition and the ID line can both ask
  // for it and agree. An import, or an export with 15450 empty, gets 16030; if that is empty as
  // well, the GoodsLocation group is not opened.
  return QuarantineExport(run) && HasFieldValue(run, 15450) ? 15450 : 16030;
}
// The loading port sits in 16052 for an import and in 16022 otherwise. On an export 16052 is
// written as the unloading location instead, and on an import 16022 is the exit date, so swapping
// the two would put a date where a port code belongs.
int QuarantineLoadingEntry(DXWorkSet& run) { return QuarantineImport(run) ? 16052 : 16022; }

// An export item without a country of origin is Taiwan's.
void WriteQuarantineOrigin(DXWorkSet& run, int level) {
  // An import without field 12 gets no Origin element at all, since a missing country must not be
  // filled in for foreign goods. An export always gets one, from field 160 or as TW.
  if (QuarantineImport(run)) {
    if (!HasFieldValue(run, 12)) return;
    AddXmlLine(run, level, "<Origin>");
    WriteXmlField(run, level + 1, "<CountryCode>", 12, "A");
    AddXmlLine(run, level, "</Origin>");
  } else if (QuarantineExport(run)) {
    // The element is opened before the value is known because both branches below write exactly
    // one CountryCode, so it cannot end up empty. Each opening line needs its closing line at the
    // same level.
    AddXmlLine(run, level, "<Origin>");
    if (HasFieldValue(run, 160)) {
      WriteXmlField(run, level + 1, "<CountryCode>", 160, "A");
    } else {
      WriteXmlElement(run, level + 1, "<CountryCode>", "TW");
    }
    AddXmlLine(run, level, "</Origin>");
  }
}

// The rows form a tree by their level: a row belongs to the nearest group above it with a lower
// level. Many rows have no condition of their own and rely on that group, as with 13100, which
// stands under Exporter for an export and under Importer for an import. Moving a row, or changing
// its level, therefore also changes when it is written.
std::vector<XmlLayoutRow> QuarantineLayout() {
  using S = XmlSource;
  // These six fields are also listed in the condition of the surrounding tw_Quarantine group. A
  // new animal field must be added to both lists, or an item with only that field filled would not
  // open the outer group.
  const auto animal = [](DXWorkSet& run) { return AnyFieldValue(run, {174, 175, 176, 177, 178, 216}); };
  return {
      LayoutEntry(2, "AcceptanceDateTime", 16020, "D"),
      LayoutEntry(2, "FunctionalReferenceID", 15438),
      LayoutEntry(2, "FunctionCode", 15439),
      LayoutEntry(2, "ID", 16004),
      LayoutEntry(2, "TypeCode", 16000),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 21054); }),
      LayoutEntry(3, "ID", 21054),
      LayoutGroup(2, "AdditionalInformation",
                  [](DXWorkSet& run) { return QuarantineFrom012201(run) && HasFieldValue(run, 21482); }),
      LayoutEntry(3, "StatementDescription", 21482),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteAgent(run, level, 13134); }),
      LayoutGroup(2, "BorderTransportMeans"),
      LayoutEntry(3, "ArrivalDateTime", 16028, "D", QuarantineImport),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // This code comes from the global air mode, 4 for air and 1 otherwise, and
                      // not from entry 16034. That entry supplies the TypeCode of the arrival or
                      // departure transport further down.
                      WriteXmlElement(run, level, "<TypeCode>", Global.AirMode ? "4" : "1");
                    }),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WriteItinerary(run, level, 21002); }),
      LayoutGroup(2, "CurrencyExchange"),
      LayoutEntry(3, "CurrencyTypeCode", 10012),
      LayoutEntry(3, "RateNumeric", 10000, "N"),
      LayoutGroup(2, "GoodsShipment"),
      LayoutEntry(3, "ExitDateTime", 16022, "D", QuarantineImport),
      LayoutEntry(3, "tw_ItemChargeAmount", 21244, "N", QuarantineExport),
      LayoutGroup(3, "Consignee",
                  [](DXWorkSet& run) {
                    // The codes 11206 and 11208 count towards opening the group in both
                    // directions, but the rows that write them are limited to imports.
                    return AnyFieldValue(run, {11200, 11201, 11202, 11203, 11206, 11208});
                  }),
      LayoutEntry(4, "ID", 11206, "A", QuarantineImport),
      LayoutEntry(4, "Name", 11200),
      LayoutEntry(4, "tw_ChineseName", 11201),
      LayoutEntry(4, "tw_TypeCode", 11208, "A", QuarantineImport),
      LayoutGroup(4, "Address",
                  [](DXWorkSet& run) {
                    // The address has its own narrower condition, so a consignee known only by
                    // name or code is written without an Address element.
                    return AnyFieldValue(run, {11202, 11203});
                  }),
      LayoutEntry(5, "Line", 11202),
      LayoutEntry(5, "tw_ChineseLine", 11203),
      LayoutGroup(3, "Consignment"),
      LayoutGroup(4, "ArrivalTransportMeans",
                  [](DXWorkSet& run) { return QuarantineImport(run) && HasFieldValue(run, 16034); }),
      LayoutEntry(5, "TypeCode", 16034),
      LayoutGroup(4, "BorderTransportMeans", QuarantineImport),
      LayoutEntry(5, "ID", 16055),
      LayoutEntry(5, "JourneyID", 16056),
      LayoutGroup(4, "BorderTransportMeans",
                  [](DXWorkSet& run) { return QuarantineExport(run) && HasFieldValue(run, 16056); }),
      LayoutEntry(5, "JourneyID", 16056),
      LayoutGroup(4, "DepartureTransportMeans",
                  [](DXWorkSet& run) {
                    // An export splits its transport over two groups: the journey number 16056
                    // goes under BorderTransportMeans, the vessel code 16055 and the mode 16034 go
                    // here. An import keeps vessel and journey together. With only 16056 filled,
                    // an export writes the first group and not this one.
                    return QuarantineExport(run) && AnyFieldValue(run, {16055, 16034});
                  }),
      LayoutEntry(5, "ID", 16055),
      LayoutEntry(5, "TypeCode", 16034),
      LayoutGroup(4, "GoodsLocation",
                  [](DXWorkSet& run) { return HasFieldValue(run, QuarantineLocationEntry(run)); }),
      LayoutSegment(5,
                    [](DXWorkSet& run, int level) {
                      // A plain layout entry takes a fixed number, while this one is chosen for
                      // each declaration, so a segment does the writing. It asks the same function
                      // as the group condition above it.
                      WriteXmlField(run, level, "<ID>", QuarantineLocationEntry(run), "A");
                    }),
      LayoutGroup(4, "LoadingLocation",
                  [](DXWorkSet& run) { return HasFieldValue(run, QuarantineLoadingEntry(run)); }),
      LayoutSegment(5,
                    [](DXWorkSet& run, int level) {
                      WriteXmlField(run, level, "<ID>", QuarantineLoadingEntry(run), "A");
                    }),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportContractDocuments(run, level, 16006, 16008); },
          QuarantineImport),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteTransportEquipment(run, level, 10888, true, false); }),
      LayoutGroup(4, "UnloadingLocation",
                  [](DXWorkSet& run) { return QuarantineExport(run) && HasFieldValue(run, 16052); }),
      LayoutEntry(5, "ID", 16052),
      LayoutGroup(3, "Exporter", QuarantineExport),
      LayoutEntry(4, "ID", 13100),
      LayoutEntry(4, "Name", 13096),
      LayoutEntry(4, "tw_ChineseName", 13092),
      LayoutEntry(4, "tw_TypeCode", 13102),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "Line", 13098),
      LayoutEntry(5, "tw_ChineseLine", 13094),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I"),
      LayoutGroup(4, "AdditionalDocument"),
      LayoutEntry(5, "tw_SequenceNumeric", 19, "I"),
      LayoutSegment(4, WriteItemStatements),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutText(5, "tw_ChineseDescription", S::ItemText, 170, 512),
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "DutyTaxFee", QuarantineImport),
      LayoutEntry(6, "AdValoremTaxBaseAmount", 45, "N"),
      LayoutGroup(5, "GovernmentProcedure",
                  [](DXWorkSet& run) { return QuarantineImport(run) && HasFieldValue(run, 10); }),
      LayoutEntry(6, "CurrentCode", 10),
      LayoutGroup(5, "InvoiceLine", QuarantineExport),
      LayoutEntry(6, "ItemChargeAmount", 13, "N"),
      LayoutGroup(5, "tw_Quarantine",
                  [](DXWorkSet& run) {
                    // From version 01.22.01 the slaughter and packing fields can open the group by
                    // themselves. Below that version they are ignored here, because their segment
                    // is not written either and an item with only field 135 would leave the
                    // element empty.
                    return AnyFieldValue(run, {172, 179, 174, 175, 176, 177, 178, 216}) ||
                           (QuarantineFrom012201(run) && AnyFieldValue(run, {135, 136, 137}));
                  }),
      LayoutEntry(6, "tw_ObjectFeature", 172),
      LayoutText(6, "tw_Treatment", S::BlockText, 179),
      LayoutSegment(
          6, [](DXWorkSet& run, int) { WriteSlaughterPacking(run); }, QuarantineFrom012201),
      LayoutGroup(6, "tw_Animal", animal),
      LayoutEntry(7, "tw_AgeMonthNumeric", 175, "I"),
      LayoutEntry(7, "tw_AgeYearNumeric", 174, "I"),
      LayoutEntry(7, "tw_FemaleQuantity", 177, "I"),
      LayoutEntry(7, "tw_MaleQuantity", 176, "I"),
      LayoutEntry(7, "tw_MicrochipID", 178),
      LayoutText(7, "tw_Vaccination", S::BlockText, 216),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "NetWeightMeasure", 8, "N"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutSegment(4, WriteQuarantineOrigin),
      LayoutGroup(4, "Packaging"),
      LayoutEntry(5, "QuantityQuantity", 231, "I"),
      LayoutEntry(5, "TypeCode", 231, "U"),
      LayoutGroup(4, "tw_GoodsStatisticalMeasure", [](DXWorkSet& run) { return HasFieldValue(run, 11); }),
      LayoutEntry(5, "tw_StatisticalUnitCode", 11, "U"),
      LayoutEntry(5, "tw_TariffQuantity", 11, "N"),
      LayoutGroup(3, "Seller", QuarantineSellerGiven),
      LayoutEntry(4, "Name", 11150),
      LayoutEntry(4, "tw_ChineseName", 16037),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 16048),
      LayoutEntry(5, "Line", 11152),
      LayoutEntry(5, "tw_ChineseLine", 11153),
      LayoutGroup(2, "Importer", QuarantineImport),
      LayoutEntry(3, "ID", 13100),
      LayoutEntry(3, "Name", 13096),
      LayoutEntry(3, "tw_ChineseName", 13092),
      LayoutEntry(3, "tw_TypeCode", 13102),
      LayoutGroup(3, "Address"),
      LayoutEntry(4, "Line", 13098),
      LayoutEntry(4, "tw_ChineseLine", 13094),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 13104, 13107, 0); }),
      LayoutGroup(2, "Packaging", [](DXWorkSet& run) { return HasFieldValue(run, 16069); }),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The 512 repeats the limit of the check row for 16069. That row has IsError
                      // set to false, as do the 512 rows of the goods descriptions, so change the
                      // limit in both the rule and the layout.
                      WriteXmlHeaderLines(run, level, "<MarksNumbers>", 16069, 512, false);
                    }),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_TypeCode", 15402),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // Entry and message kind are the same pair that the check gives to its
                      // attached kind rows, so documents are judged and written for the same
                      // message.
                      WriteAttachedDocuments(run, level, kQuarantineDocumentsEntry, "NX401");
                    }),
      LayoutGroup(3, "AdditionalInformation",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {15420, 15332});
                  }),
      LayoutText(4, "StatementDescription", S::EntryText, 15420),
      LayoutEntry(4, "tw_ProvedPaper", 15332),
      LayoutGroup(3, "Agent", [](DXWorkSet& run) { return HasFieldValue(run, 15242); }),
      LayoutEntry(4, "ID", 15242),
      LayoutEntry(4, "Name", 15234),
      LayoutEntry(4, "tw_TypeCode", 15244),
      LayoutGroup(4, "Address", [](DXWorkSet& run) { return HasFieldValue(run, 15238); }),
      LayoutEntry(5, "tw_ChineseLine", 15238),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 15246, 15248, 0); }),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15432),
      LayoutGroup(3, "Payment"),
      LayoutEntry(4, "MethodCode", 15408),
      LayoutGroup(3, "tw_Appointment",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {15428, 15430});
                  }),
      LayoutEntry(4, "tw_ReservationDate", 15428, "D"),
      LayoutEntry(4, "tw_ReservationPeriodCode", 15430),
      LayoutGroup(3, "tw_AuthorizedInformation", [](DXWorkSet& run) { return HasFieldValue(run, 15250); }),
      LayoutGroup(4, "AdditionalDocument"),
      LayoutEntry(5, "ID", 15250),
  };
}

}  // namespace

// The table is built on the first call and then shared, and the language guarantees that this
// happens only once even with several threads. Direction and version must therefore be tested
// inside the functions of a row. A value of Global.IEType read while building would be frozen, and
// an export after a first import would still get import rules.
const InspectionMessage& NX401Message() {
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX401";
    m.CommissionKind = "NX401";
    // The three entries below also appear in the layout, as FunctionalReferenceID, FunctionCode
    // and ID, and must be kept the same there.
    m.MessageIDEntry = 15438;
    m.FunctionCodeEntry = 15439;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kQuarantineItemField;
    m.ItemNumberCaption = "檢疫項次";
    m.HeaderRules = QuarantineHeaderRules();
    m.ItemRules = QuarantineItemRules();
    m.AfterRules = QuarantineAfterRules();
    // Pairs plug-in versions with message revisions, from newest to oldest, so a new version goes
    // on top. The limits 01.22.01 and 01.08.02 are tested again in the rules, where they switch on
    // the newer fields and relax the statistical quantity. The limit 01.08.01 for the seller's
    // telephone has no revision of its own here.
    m.Revisions = {{"01.22.01", "R-03-00"},
                   {"01.08.02", "R-02-01"},
                   {"01.07.01", "R-02-00"},
                   {">01.00.24", "R-01-00"},
                   {"", "R-00-03"}};
    m.Layout = QuarantineLayout();
    return m;
  }();
  return message;
}

// Adds no checks of its own: what is required or allowed is settled by the rule lists of the
// table, and the result of the engine is returned unchanged.
bool CheckNX401Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX401Message(), folder, lines);
}

// Does not call the check first, so a caller who wants only checked data written has to run
// CheckNX401Data beforehand. The written pointer is passed on as it is, null included.
bool WriteNX401XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX401Message(), folder, lines, written);
}

}  // namespace vyr
