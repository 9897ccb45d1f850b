/*
 * Holds the check rules and XML layouts of two permit messages, the application NX201_01 and the
 * cancel message NX201_07, and hands them to the shared inspection engine. Each message is one
 * table object, built on first use, whose rows carry conditions that are evaluated against the
 * current work set. The application check takes its direction from the caller through a shared
 * static that is set only around the run, while the layouts look at the file type in Global.
 * Function code, direction and plug-in version together decide which rows apply, so a rule and its
 * layout row often have to change together.
 */
#include "edi/singlewindow/messages/NX201Message.h"

#include "common/Global.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/SharedRuleRows.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// These numbers are named because the rules, the layouts and the message tables all use them and
// must agree on the same entry.
constexpr int kPermitFunctionEntry = 15100;
constexpr int kPermitDocumentsEntry = 15116;
constexpr int kPermitItemField = 150;

// The direction the application check runs with; the check sets it for its
// run only.
std::string& PermitCheckDirection() {
  // One value for the whole process, returned by reference so that CheckNX201Data can assign to
  // it. It rests at "2", import, between checks; two application checks must not overlap, since
  // the second would change the direction under the first.
  static std::string direction = "2";
  return direction;
}
// This and PermitImportRules are exact opposites: "1" is export and every other value counts as
// import, so one of them holds on each run. Rows that share an entry rely on that.
bool PermitExportRules(DXWorkSet&) { return PermitCheckDirection() == "1"; }
bool PermitImportRules(DXWorkSet&) { return PermitCheckDirection() != "1"; }
// The writers take the data file's own type.
bool PermitExportFile(DXWorkSet&) { return Global.IEType == "E"; }
// Unlike the pair for the check, this is not the opposite of PermitExportFile: a type that is
// neither "E" nor "I" satisfies neither. Layout rows written as !PermitExportFile still apply to
// such a file, while rows using this condition do not.
bool PermitImportFile(DXWorkSet&) { return Global.IEType == "I"; }
bool PermitFrom010701(DXWorkSet&) { return PlugInVersionAtLeast("01.07.01"); }

// Both messages keep their function code in the same entry, so the rules and layouts of either can
// call this. It is read afresh on each call and never cached.
std::string PermitFunctionCode(DXWorkSet& run) { return GetFieldValue(run, kPermitFunctionEntry); }

// A finding on a blank entry that the function code asks for.
void RequireForFunction(DXWorkSet& run, int entry, const char* caption,
                        std::initializer_list<std::pair<const char*, const char*>> messages) {
  // A filled entry ends the check at once, whatever the function code; the form of the value is
  // left to the entry's own rule row.
  if (HasFieldValue(run, entry)) return;
  const std::string code = PermitFunctionCode(run);
  for (const auto& [function, message] : messages) {
    // Codes missing from the list pass without a finding. With entry 16004 blank and the list
    // holding only "52", code "52" adds one finding and code "9" adds none. Caption and message
    // arrive as plain UTF-8 literals and are converted here, so callers must not pass text already
    // in Big5.
    if (code == function) AddDXFinding(run, entry, Utf8ToBig5(caption), "", Utf8ToBig5(message), true);
  }
}

// The attached documents of entry 15116, at most the given number.
void CheckPermitDocuments(DXWorkSet& run, int most, bool numberRequired) {
  // The application calls this with at most 10 lines and numberRequired true, the cancel message
  // with at most 5 and false. The version then picks one of two column layouts for the same entry,
  // and WritePermitDocuments has to switch at the same version.
  constexpr int field = kPermitDocumentsEntry;
  if (!PlugInVersionAtLeast("01.07.01")) {
    // The flag sets both whether the number is required and the least count, so a true flag gives
    // 1 and a false flag gives 0. The document kind below is required in either case.
    CheckColumnLines(run, field, "檢附文件號碼"_b5, numberRequired, numberRequired ? 1 : 0, most, 4, 35, 1,
                     35, "");
    CheckColumnLines(run, field, "檢附文件種類"_b5, true, 1, most, 1, 2, 1, 2, "");
    return;
  }
  // In this layout the document number is optional for both messages; numberRequired has an effect
  // only in the older layout above.
  CheckColumnLines(run, field, "檢附文件字號"_b5, false, 0, most, 7, 50, 0, 50, "");
  // The figures after the limit place each value within the line. 119 and 5, 125 and 2, 128 and
  // 200, 329 and 2 follow on from each other with one position between them: 119 + 5 + 1 = 125,
  // 125 + 2 + 1 = 128, 128 + 200 + 1 = 329. Widening one column therefore moves the ones after it.
  CheckColumnLines(run, field, "檢附影像文件格式"_b5, false, 0, most, 119, 5, 0, 5, "/GIF/JPG/PDF/");
  CheckCodeColumnLines(run, field, "檢附影像文件類別"_b5, false, 0, most, 125, 2, "VYR101N", "Code", "", "");
  CheckColumnLines(run, field, "檢附影像文件名稱"_b5, false, 0, most, 128, 200, 0, 200, "");
  CheckCodeColumnLines(run, field, "檢附文件種類"_b5, true, 1, most, 1, 2, "VYR101", "Code", "Type", "NX201");
  CheckColumnLines(run, field, "檢附文件項次"_b5, true, 1, most, 329, 2, 1, 2, "");
  // Works on the file name column checked above, so its 128 and 200 must stay equal to the figures
  // in that row.
  CheckAttachments(run, field, "檢附影像文件名稱"_b5, 128, 200, false, 0, 0);
}

// Guards the documents check in both messages. CheckPermitDocuments demands a document kind, so
// without this condition a declaration with no attached documents could not leave the entry blank.
bool PermitDocumentsGiven(DXWorkSet& run) { return HasFieldValue(run, kPermitDocumentsEntry); }

// The agent's rules, shared by both messages.
std::vector<CheckRuleRow> PermitAgentRules(RuleCondition given, bool full) {
  using R = RuleCheck;
  // The agent is optional as a whole: the caller's condition is put on each row, so the required
  // rows take effect only once some agent entry is filled. For example, giving just the Chinese
  // name makes the number, the identity code and the Chinese address required too.
  std::vector<CheckRuleRow> rules = {
      {.Field = 13124,
       .Caption = "報驗/申辦代理人統一編號",
       .Required = true,
       .Min = 1,
       .Max = 14,
       .When = given},
      {.Field = 15105,
       .Caption = "報驗/申辦代理人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174",
       .When = given},
      {.Field = 13120,
       .Caption = "報驗/申辦代理人中文名稱",
       .Required = true,
       .Min = 1,
       .Max = 70,
       .When = given},
      {.Field = 13122,
       .Caption = "報驗/申辦代理人中文地址",
       .Required = true,
       .Min = 1,
       .Max = 100,
       .When = given},
  };
  // Only the application carries the agent's telephone and contact person. The cancel message has
  // no such elements in its layout and passes false.
  if (full) {
    rules.push_back({.Field = 15202,
                     .Caption = "報驗/申辦代理人電話",
                     .Required = true,
                     .Min = 0,
                     .Max = 20,
                     .When = given});
    rules.push_back({.Field = 15200,
                     .Caption = "報驗/申辦代理人聯絡人姓名",
                     .Required = true,
                     .Min = 0,
                     .Max = 70,
                     .When = given});
  }
  // A second row for 13124, because a row holds a single Check. The first row covers presence and
  // length, this one tests the number against the identity code in 15105.
  rules.push_back({.Field = 13124,
                   .Caption = "報驗/申辦代理人統一編號",
                   .Check = R::IDByKind,
                   .KindField = 15105,
                   .When = given});
  return rules;
}

// Rows for the header part of the application. Fixed needs are set with Required, needs that hang
// on the function code come from RequiredWhen or RequireForFunction, and the direction conditions
// decide which trading parties and ports are looked at.
std::vector<CheckRuleRow> PermitHeaderRules() {
  using R = RuleCheck;
  const auto consignee = [](DXWorkSet& run) {
    // The consignee is optional on export, but one filled entry brings in the whole group: a
    // country code alone makes the English name required, while the address stays optional. On
    // import the rows are skipped even if the entries hold values.
    return PermitExportRules(run) && AnyFieldValue(run, {15216, 15223, 15218});
  };
  // Entry 16052 has two rows: on import it is the optional port of departure, on export the
  // required destination. The direction conditions exclude each other, so a run applies only one.
  // The application layout makes the same split when it writes this entry.
  return {
      {.Check = R::Custom,
       .Run = [](DXWorkSet& run) { CheckDateTimeField(run, 21050, "申請日期與時間"_b5, true); }},
      {.Field = kPermitFunctionEntry,
       .Caption = "訊息功能代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "4/5/9/17/52"},
      {.Field = 16004, .Caption = "報單號碼", .Check = R::InList, .Text = "DeclNo"},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // The InList row before this one leaves the declaration number optional; this adds
             // the need for it under function code 52 only.
             RequireForFunction(run, 16004, "報單號碼", {{"52", "訊息功能代碼為 52 時，報單號碼必須填列 !"}});
           }},
      {.Field = 15108, .Caption = "輸出入許可文件號碼", .Check = R::PermitNo, .Min = 14, .Max = 14},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // Each code has its own text because the permit number means something different in
             // each case. The row before tests only the form of a number that was given, at
             // exactly 14 characters.
             RequireForFunction(run, 15108, "輸出入許可文件號碼",
                                {{"5", "訊息功能代碼為  5 時，此欄必須填列，表示原核給之許可文件號碼 !"},
                                 {"50", "訊息功能代碼為 50 時，此欄必須填列，表示欲註銷之許可文件號碼 !"},
                                 {"52", "訊息功能代碼為 52 時，此欄必須填列，表示原核給之許可文件號碼 !"}});
           }},
      {.Field = 15111, .Caption = "描述與說明", .Min = 0, .Max = 240},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // The description is optional by its own row, limited to 240; here it becomes
             // compulsory under the listed codes, each asking for a different kind of reason.
             RequireForFunction(
                 run, 15111, "描述與說明",
                 {{"5", "訊息功能代碼為  5 時，此欄必須填列，表示申請核准後替換原因之描述 !"},
                  {"50", "訊息功能代碼為 50 時，此欄必須填列，表示申請核准後註銷重新申請之理由 !"},
                  {"52", "訊息功能代碼為 52 時，此欄必須填列，表示單證比對不符後修正之描述 !"}});
           }},
      {.Field = 15109,
       .Caption = "餘額註銷案件之收件編號",
       .Min = 0,
       .Max = 18,
       .RequiredWhen = [](DXWorkSet& run) { return PermitFunctionCode(run) == "50"; }},
      {.Field = 15110,
       .Caption = "收件編號",
       .Min = 0,
       .Max = 18,
       .RequiredWhen = [](DXWorkSet& run) { return PermitFunctionCode(run) == "4"; }},
      {.Field = 21094,
       .Caption = "買方英文名稱",
       .Required = true,
       .Min = 1,
       .Max = 80,
       .When = PermitExportRules},
      {.Field = 21096,
       .Caption = "買方國家代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR26",
       .When = PermitExportRules},
      {.Field = 21098, .Caption = "買方英文地址", .Min = 0, .Max = 120, .When = PermitExportRules},
      {.Field = 15216, .Caption = "收貨人英文名稱", .Required = true, .Min = 1, .Max = 80, .When = consignee},
      {.Field = 15223,
       .Caption = "收貨人國家代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR26",
       .When = consignee},
      {.Field = 15218, .Caption = "收貨人英文地址", .Min = 0, .Max = 120, .When = consignee},
      {.Field = 16052,
       .Caption = "起運口岸代碼",
       .Check = R::Code,
       .Text = "Port",
       .When = PermitImportRules},
      {.Field = 16634, .Caption = "裝貨港代碼", .Check = R::Code, .Text = "Port", .When = PermitExportRules},
      {.Field = 15008, .Caption = "轉口港代碼", .Check = R::Code, .Text = "Port", .When = PermitExportRules},
      {.Field = 15120,
       .Caption = "第三地起運口岸代碼",
       .Check = R::Code,
       .Text = "Port",
       .When = PermitImportRules},
      {.Field = 16052,
       .Caption = "目的地代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "Port",
       .When = PermitExportRules},
  };
}

// Rows for one goods item. The need for a unit price follows the file type in Global and not the
// direction passed to the check, so the two should agree when a check is started.
std::vector<CheckRuleRow> PermitItemRules() {
  using R = RuleCheck;
  // Field 17 appears twice because it supplies two values, the quantity and its unit, each with
  // its own check. The layout likewise writes it twice, once as a number and once as a unit.
  return {
      {.Field = 19,
       .Caption = "輸出入許可文件項次",
       .Check = R::Number,
       .Required = true,
       .Min = 4,
       .Max = 0},
      {.Field = 27, .Caption = "型號", .Check = R::BodyText, .Min = 0, .Max = 80},
      {.Field = 4,
       .Caption = "貨物名稱",
       .Check = R::BodyBytes,
       .Required = true,
       .Min = 1,
       .Max = 512,
       .IsError = false},
      {.Field = 26, .Caption = "商標(牌名)", .Check = R::BodyText, .Min = 0, .Max = 50},
      {.Field = 246, .Caption = "對應專案函項次", .Check = R::Number, .Min = 4, .Max = 0},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 16, .Caption = "單價條件", .Check = R::Code, .Required = true, .Text = "VYR05"},
      {.Field = 6,
       .Caption = "單價金額",
       .Check = R::Number,
       .Min = 18,
       .Max = 6,
       .RequiredWhen = [](DXWorkSet&) { return Global.IEType == "I"; }},
      {.Field = 263, .Caption = "幣別代碼", .Check = R::Code, .Required = true, .Text = "VYR27"},
      {.Field = 7, .Caption = "金額小計", .Check = R::Number, .Required = true, .Min = 18, .Max = 6},
      {.Field = 17, .Caption = "數量", .Check = R::Number, .Required = true, .Min = 15, .Max = 4},
      {.Field = 17, .Caption = "數量單位", .Check = R::Unit, .Required = true, .Text = "VYR06"},
      {.Field = 12, .Caption = "生產國別代碼", .Check = R::Unit, .Text = "VYR26", .When = PermitExportRules},
  };
}

// Joins three blocks in order: seller, joint review number, business kind and documents first,
// then the agent, then the applicant.
std::vector<CheckRuleRow> PermitAfterRules() {
  using R = RuleCheck;
  const auto seller = [](DXWorkSet& run) {
    // The import counterpart of the consignee condition: one filled seller entry makes name,
    // country and address all required, and on export the seller is not checked.
    return PermitImportRules(run) && AnyFieldValue(run, {21100, 21102, 21104});
  };
  std::vector<CheckRuleRow> rules = {
      {.Field = 21100,
       .Caption = "出口人(或賣方)英文名稱",
       .Required = true,
       .Min = 1,
       .Max = 80,
       .When = seller},
      {.Field = 21102,
       .Caption = "出口人(或賣方)國家代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR26",
       .When = seller},
      {.Field = 21104,
       .Caption = "出口人(或賣方)英文地址",
       .Required = true,
       .Min = 0,
       .Max = 120,
       .When = seller},
      {.Field = 15112, .Caption = "會辦識別碼", .Min = 19, .Max = 19},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // The row before requires exactly 19 characters if the entry is given; a blank is
             // reported only under function code 52.
             RequireForFunction(run, 15112, "會辦識別碼", {{"52", "訊息功能代碼為 52 時，此欄必須填列 !"}});
           }},
      {.Field = 21052, .Caption = "申請業務別", .Check = R::InList, .Required = true, .Text = "0/1/2"},
      {.Check = R::Custom,
       .When = PermitDocumentsGiven,
       .Run = [](DXWorkSet& run) { CheckPermitDocuments(run, 10, true); }},
  };
  for (CheckRuleRow& rule : PermitAgentRules(
           [](DXWorkSet& run) {
             // These five entries match the agent condition in PermitApplicationLayout. Keep both
             // lists alike, or the agent could be written without having been checked, or checked
             // without being written.
             return AnyFieldValue(run, {13120, 15105, 13122, 15202, 15200});
           },
           true))
    rules.push_back(rule);
  // The applicant, unlike the agent, is required without a group condition. The identification
  // number has two rows, one for presence and length and one against the identity code in 15103.
  // Person in charge, e-mail and contact are checked only from plug-in version 01.07.01.
  const std::vector<CheckRuleRow> applicant = {
      {.Field = 15106,
       .Caption = "受理單位",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR48",
       .Key = "NX201"},
      {.Field = 13092, .Caption = "申請人中文名稱", .Required = true, .Min = 1, .Max = 70},
      {.Field = 13096, .Caption = "申請人英文名稱", .Min = 1, .Max = 80},
      {.Field = 13100, .Caption = "申請人統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 15103,
       .Caption = "申請人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174"},
      {.Field = 13098, .Caption = "申請人英文地址", .Required = true, .Min = 1, .Max = 120},
      {.Field = 13094, .Caption = "申請人中文地址", .Required = true, .Min = 1, .Max = 100},
      {.Field = 13104, .Caption = "申請人電話", .Required = true, .Min = 1, .Max = 20},
      {.Field = 13100, .Caption = "申請人統一編號", .Check = R::IDByKind, .KindField = 15103},
      {.Field = 13108, .Caption = "申請人負責人", .Min = 1, .Max = 70, .When = PermitFrom010701},
      {.Field = 13107,
       .Caption = "申請人電子郵件",
       .Required = true,
       .Min = 1,
       .Max = 60,
       .When = PermitFrom010701},
      {.Field = 13105,
       .Caption = "申請人聯絡人",
       .Required = true,
       .Min = 1,
       .Max = 70,
       .When = PermitFrom010701},
  };
  rules.insert(rules.end(), applicant.begin(), applicant.end());
  return rules;
}

// The cancel message has its own, smaller rule set: no direction conditions, goods items or
// trading parties. The permit number is required outright, since each of its function codes refers
// to an existing permit.
std::vector<CheckRuleRow> PermitCancelRules() {
  using R = RuleCheck;
  std::vector<CheckRuleRow> rules = {
      {.Field = kPermitFunctionEntry,
       .Caption = "訊息功能代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "1/5/50"},
      {.Check = R::Custom,
       .Run = [](DXWorkSet& run) { CheckDateTimeField(run, 21050, "申請日期與時間"_b5, true); }},
      {.Field = 15108,
       .Caption = "輸出入許可文件號碼",
       .Check = R::PermitNo,
       .Required = true,
       .Min = 14,
       .Max = 14},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // The expiry date is compulsory only under function code 5. The call is made under
             // other codes as well, with the required flag false.
             CheckDateField(run, 15115, "文件有效日期"_b5, PermitFunctionCode(run) == "5", true);
           }},
      {.Field = 15111, .Caption = "描述與說明", .Min = 0, .Max = 240},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // Only code 1 makes the reason compulsory; under 5 and 50 the description may stay
             // blank.
             RequireForFunction(run, 15111, "描述與說明",
                                {{"1", "當訊息功能為 1 時，必須填申請核准後註銷之理由 !"}});
           }},
      {.Field = 21052, .Caption = "申請業務別", .Check = R::InList, .Required = true, .Text = "0/1/2"},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             const std::string kind = GetFieldValue(run, 21052);
             // A blank business kind is left to the Required row above, which keeps one mistake
             // from giving two findings. Under function code 5, kind "0" passes the 0/1/2 list but
             // is reported here, and "2" passes both.
             if (PermitFunctionCode(run) == "5" && !kind.empty() && kind != "2")
               AddDXFinding(run, 21052, "申請業務別"_b5, kind, "當訊息功能為 5 時，申請業務別必須填列 2 !"_b5,
                            true);
           }},
      {.Check = R::Custom,
       .When = PermitDocumentsGiven,
       .Run = [](DXWorkSet& run) { CheckPermitDocuments(run, 5, false); }},
  };
  for (CheckRuleRow& rule : PermitAgentRules(
           [](DXWorkSet& run) {
             // Three entries and not five, because telephone and contact person are not part of
             // this message. PermitCancelLayout tests the same three before it writes the agent.
             return AnyFieldValue(run, {13120, 15105, 13122});
           },
           false))
    rules.push_back(rule);
  // Only the applicant's number and identity code are needed here, along with the receiving
  // office; names and addresses belong to the application.
  const std::vector<CheckRuleRow> applicant = {
      {.Field = 15106,
       .Caption = "受理單位",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR48",
       .Key = "NX201"},
      {.Field = 13100, .Caption = "申請人統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 15103,
       .Caption = "申請人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174"},
      {.Field = 13100, .Caption = "申請人統一編號", .Check = R::IDByKind, .KindField = 15103},
  };
  rules.insert(rules.end(), applicant.begin(), applicant.end());
  return rules;
}

void WritePermitDocuments(DXWorkSet& run, int level, const char* messageName) {
  // The same version limit as in CheckPermitDocuments, so the columns that were checked are the
  // ones written. Move both limits together.
  if (PlugInVersionAtLeast("01.07.01")) {
    WriteAttachedDocuments(run, level, kPermitDocumentsEntry, messageName);
  } else {
    WritePlainDocuments(run, level, kPermitDocumentsEntry, messageName);
  }
}

// The rows form a flat list in document order, and the level number alone expresses the nesting.
// Rows below a conditional group mostly carry no condition of their own, so inserting or moving a
// row means keeping it under the right parent and at the right level.
std::vector<XmlLayoutRow> PermitApplicationLayout() {
  using S = XmlSource;
  // Kept in a variable only to hold the Agent row short; the entries are those that switch on the
  // agent rules in the check.
  const auto agent = [](DXWorkSet& run) { return AnyFieldValue(run, {13120, 15105, 13122, 15202, 15200}); };
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15118),
      LayoutEntry(2, "FunctionCode", kPermitFunctionEntry),
      LayoutEntry(2, "ID", 16004),
      LayoutEntry(2, "IssueDateTime", 21050, "DT"),
      LayoutGroup(2, "AdditionalDocument", [](DXWorkSet& run) { return HasFieldValue(run, 15108); }),
      LayoutEntry(3, "ID", 15108),
      LayoutGroup(2, "AdditionalInformation",
                  [](DXWorkSet& run) {
                    // The group is opened if at least one of its three children has a value, so
                    // none of them is lost when the others are blank.
                    return AnyFieldValue(run, {15111, 15109, 15110});
                  }),
      LayoutText(3, "Content", S::EntryText, 15111),
      LayoutEntry(3, "tw_DelProcessNumber", 15109),
      LayoutEntry(3, "tw_ProcessNumber", 15110),
      LayoutGroup(2, "GoodsShipment"),
      LayoutGroup(3, "Buyer",
                  [](DXWorkSet& run) {
                    // The file type is tested as well as the values, so buyer entries left over in
                    // an import file are not written.
                    return PermitExportFile(run) && AnyFieldValue(run, {21094, 21096, 21098});
                  }),
      LayoutEntry(4, "Name", 21094),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 21096),
      LayoutEntry(5, "Line", 21098),
      LayoutGroup(3, "Consignee",
                  [](DXWorkSet& run) {
                    return PermitExportFile(run) && AnyFieldValue(run, {15216, 15223, 15218});
                  }),
      LayoutEntry(4, "Name", 15216),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 15223),
      LayoutEntry(5, "Line", 15218),
      LayoutGroup(3, "Consignment"),
      LayoutSegment(4,
                    [](DXWorkSet& run, int level) {
                      // Written as code because the source entry depends on the file type. An
                      // export file takes the loading port from 16634 and writes 16052 further
                      // down as UnloadingLocation; any other file takes it from 16052 and writes
                      // no UnloadingLocation.
                      const int entry = PermitExportFile(run) ? 16634 : 16052;
                      // Leaves before the opening tag is added, so a blank port gives no empty
                      // LoadingLocation element.
                      if (!HasFieldValue(run, entry)) return;
                      AddXmlLine(run, level, "<LoadingLocation>");
                      WriteXmlField(run, level + 1, "<ID>", entry, "A");
                      AddXmlLine(run, level, "</LoadingLocation>");
                    }),
      LayoutGroup(4, "TranshipmentLocation",
                  [](DXWorkSet& run) { return PermitExportFile(run) && HasFieldValue(run, 15008); }),
      LayoutEntry(5, "ID", 15008),
      LayoutGroup(4, "UnloadingLocation",
                  [](DXWorkSet& run) { return PermitExportFile(run) && HasFieldValue(run, 16052); }),
      LayoutEntry(5, "ID", 16052),
      LayoutGroup(4, "TransitDeparture",
                  [](DXWorkSet& run) { return !PermitExportFile(run) && HasFieldValue(run, 15120); }),
      LayoutEntry(5, "ID", 15120),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 1, "I",
                  [](DXWorkSet& run) { return PermitFunctionCode(run) == "52"; }),
      LayoutGroup(4, "AdditionalDocument"),
      LayoutEntry(5, "tw_SequenceNumeric", 19),
      LayoutGroup(4, "Commodity"),
      LayoutText(5, "CommercialCategorizationID", S::BlockText, 27),
      LayoutText(5, "Description", S::ItemText, 4, 512),
      LayoutText(5, "Name", S::BlockText, 26),
      LayoutGroup(5, "AdditionalDocument",
                  [](DXWorkSet& run) { return !PermitExportFile(run) && HasFieldValue(run, 246); }),
      LayoutEntry(6, "tw_SequenceNumeric", 246, "I"),
      LayoutGroup(5, "Classification"),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutGroup(5, "Constituent", [](DXWorkSet& run) { return HasFieldValue(run, 28); }),
      LayoutText(6, "ElementDescription", S::BlockValues, 28),
      LayoutGroup(5, "InvoiceLine"),
      LayoutEntry(6, "tw_ChargesTypeCode", 16),
      LayoutEntry(6, "tw_CurrencyTypeCode", 263),
      LayoutEntry(6, "tw_UnitPriceAmount", 6, "N", [](DXWorkSet& run) { return !PermitExportFile(run); }),
      LayoutEntry(6, "tw_SubTotalAmount", 7, "N"),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U"),
      LayoutGroup(4, "Origin",
                  [](DXWorkSet& run) {
                    // The comparison is strict: version 01.00.24 itself writes no Origin. The same
                    // limit appears as ">01.00.24" in the revisions of the application message.
                    return !PermitExportFile(run) && HasFieldValue(run, 12) && PlugInVersion() > "01.00.24";
                  }),
      LayoutEntry(5, "CountryCode", 12),
      LayoutGroup(3, "Seller",
                  [](DXWorkSet& run) {
                    // Tests for type "I" and not merely for a type other than "E", so a file of
                    // neither type gets no Seller, although it does get the other rows meant for
                    // non-export files.
                    return PermitImportFile(run) && AnyFieldValue(run, {21100, 21102, 21104});
                  }),
      LayoutEntry(4, "Name", 21100),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "CountryCode", 21102),
      LayoutEntry(5, "Line", 21104),
      LayoutGroup(2, "tw_AdditionalDeclaration", [](DXWorkSet& run) { return HasFieldValue(run, 15112); }),
      LayoutEntry(3, "tw_ID", 15112),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_TypeCode", 21052),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WritePermitDocuments(run, level, "NX201_01"); }),
      LayoutGroup(3, "Agent", agent),
      LayoutEntry(4, "ID", 13124),
      LayoutEntry(4, "Name", 13120),
      LayoutEntry(4, "tw_TypeCode", 15105),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 13122),
      LayoutGroup(4, "Communication"),
      LayoutEntry(5, "ID", 15202),
      LayoutLiteral(5, "TypeID", "TE"),
      LayoutGroup(4, "Contact"),
      LayoutEntry(5, "Name", 15200),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15106),
      LayoutGroup(3, "tw_Applicant"),
      LayoutEntry(4, "tw_ChineseName", 13092),
      LayoutEntry(4, "tw_ID", 13100),
      LayoutEntry(4, "tw_Name", 13096),
      LayoutEntry(4, "tw_OwnerName", 13108),
      LayoutEntry(4, "tw_TypeCode", 15103),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "Line", 13098),
      LayoutEntry(5, "tw_ChineseLine", 13094),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 13104, 13107, 0); }),
      LayoutGroup(4, "Contact"),
      LayoutEntry(5, "Name", 13105),
  };
}

// Follows PermitCancelRules. AdditionalDocument has no condition because the permit number inside
// it is required by the check, while AdditionalInformation depends on the optional description.
std::vector<XmlLayoutRow> PermitCancelLayout() {
  using S = XmlSource;
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15118),
      LayoutEntry(2, "FunctionCode", kPermitFunctionEntry),
      LayoutEntry(2, "IssueDateTime", 21050, "DT"),
      LayoutGroup(2, "AdditionalDocument"),
      LayoutEntry(3, "ID", 15108),
      LayoutEntry(3, "LPCOExpirationDateTime", 15115, "D"),
      LayoutGroup(2, "AdditionalInformation", [](DXWorkSet& run) { return HasFieldValue(run, 15111); }),
      LayoutText(3, "Content", S::EntryText, 15111),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_TypeCode", 21052),
      LayoutSegment(3, [](DXWorkSet& run, int level) { WritePermitDocuments(run, level, "NX201_07"); }),
      LayoutGroup(3, "Agent",
                  [](DXWorkSet& run) {
                    return AnyFieldValue(run, {13120, 15105, 13122});
                  }),
      LayoutEntry(4, "ID", 13124),
      LayoutEntry(4, "Name", 13120),
      LayoutEntry(4, "tw_TypeCode", 15105),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 13122),
      LayoutGroup(3, "ContactOffice"),
      LayoutEntry(4, "ID", 15106),
      LayoutGroup(3, "tw_Applicant"),
      LayoutEntry(4, "tw_ID", 13100),
      LayoutEntry(4, "tw_TypeCode", 15103),
  };
}

}  // namespace

// Turns the file type into the direction code that CheckNX201Data expects: "E" gives "1", and
// anything else gives "2".
std::string NX201Direction() { return Global.IEType == "E" ? "1" : "2"; }

// The table is built on the first call and the same object is returned from then on. This works
// for both directions and all plug-in versions because the rows hold functions that are evaluated
// per run; a value read from Global while building would be frozen at the first call.
const InspectionMessage& NX201ApplicationMessage() {
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX201_01";
    m.CommissionKind = "NX201";
    m.MessageIDEntry = 15118;
    m.FunctionCodeEntry = kPermitFunctionEntry;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kPermitItemField;
    m.ItemNumberCaption = "簽審項次";
    m.ItemColumnRequired = false;
    // The item number is needed only under function code 52, the same case in which the layout
    // writes SequenceNumeric.
    m.ItemColumnRequiredWhen = [](DXWorkSet& run) { return PermitFunctionCode(run) == "52"; };
    m.HeaderRules = PermitHeaderRules();
    m.ItemRules = PermitItemRules();
    m.AfterRules = PermitAfterRules();
    // The version limits are repeated elsewhere: 01.07.01 in the documents functions and the
    // applicant rules, 01.00.24 in the Origin row. A revision should change together with the
    // content it stands for.
    m.Revisions = {{"01.07.01", "R-02-00"}, {">01.00.24", "R-01-00"}, {"", "R-00-03"}};
    m.Layout = PermitApplicationLayout();
    return m;
  }();
  return message;
}

// Built once like the application table and sharing its entry numbers, but with separate rules,
// layout and revisions.
const InspectionMessage& NX201CancelMessage() {
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX201_07";
    m.CommissionKind = "NX201";
    m.MessageIDEntry = 15118;
    m.FunctionCodeEntry = kPermitFunctionEntry;
    m.DocumentEntry = 16004;
    m.ItemNumberField = kPermitItemField;
    m.ItemNumberCaption = "簽審項次";
    // This message has no goods items. Its layout has no item block row, and no item rules are
    // set; all its rules stand in AfterRules.
    m.ItemBlocks = false;
    m.AfterRules = PermitCancelRules();
    m.Revisions = {{"01.07.01", "R-01-00"}, {"", "R-00-02"}};
    m.Layout = PermitCancelLayout();
    return m;
  }();
  return message;
}

bool CheckNX201Data(const std::string& folder, const std::string& direction,
                    std::vector<std::string>& lines) {
  // Must come before the run, since the row conditions read the direction while the engine works.
  // Passing "1" applies the buyer, consignee and destination rows; any other value applies the
  // seller and import port rows.
  PermitCheckDirection() = direction;
  const bool passed = RunInspectionCheck(NX201ApplicationMessage(), folder, lines);
  // Puts the resting value back once the run is over, so the direction of one check does not carry
  // into later use. The result is held in a variable so that this happens before returning.
  PermitCheckDirection() = "2";
  return passed;
}

// Takes no direction, because none of the cancel rules depends on it.
bool CheckNX201CancelData(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX201CancelMessage(), folder, lines);
}

// Does not run the check or look at the check's direction; the layout follows the file type in
// Global, which must already belong to the data being written.
bool WriteNX201_01XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX201ApplicationMessage(), folder, lines, written);
}

bool WriteNX201_07XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX201CancelMessage(), folder, lines, written);
}

}  // namespace vyr
