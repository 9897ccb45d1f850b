/*
 * Runs one coded check on a value and records the outcome in the check context. The first five
 * characters of a code choose a rule set and the next three give the number within it; a failure
 * is worded from the EDIError table and appended to the context's messages. AllPassed gathers the
 * result over successive checks, while the current item and field numbers in the context label
 * each message.
 */
#include "edi/flat/LogicCheckEngine.h"

#include "common/text/Wording.h"
#include "edi/flat/RuleOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The caption and explanation of a rule code in EDIError; false when the
// table or the row is missing (the failure line is then worded without it).
bool ReadRuleText(const std::string& ruleCode, std::string& item, std::string& description) {
  try {
    Query query;
    query.SetSQL("SELECT * FROM `EDIError` WHERE `Code` = :Code");
    query.ParamByName("Code").SetAsString(ruleCode);
    query.Open();
    // The texts count only when true is returned; after a database error item may already be
    // filled while description is not.
    if (query.IsEmpty()) return false;
    item = Trim(query.FieldByName("Item").AsString());
    description = Trim(query.FieldByName("Description").AsString());
    return true;
  } catch (const DbError&) {
    return false;
  }
}

using RuleSetFn = bool (*)(EDICheckContext&, int, const std::string&, const std::string&);

// The set name must match exactly. A null result makes the caller skip the check, so a new set has
// no effect until it is listed here.
RuleSetFn FindRuleSet(const std::string& set) {
  static const std::pair<const char*, RuleSetFn> kSets[] = {
      {"00000", RunGenericRule},   {"5105A", RunAirImportRule},  {"5203A", RunAirExportRule},
      {"5205A", RunAirExportRule}, {"5301A", RunAirTransitRule}, {"5105S", RunSeaImportRule},
      {"5203S", RunSeaExportRule}, {"5301S", RunSeaTransitRule}, {"5167S", RunInspectionRule}};
  for (const auto& [name, fn] : kSets)
    if (set == name) return fn;
  return nullptr;
}

}  // namespace

// Reads characters 5 to 7 as decimal digits: "5105A012" gives 12. A shorter code or a character
// that is no digit gives -1.
int RuleNumberOf(const std::string& ruleCode) {
  if (ruleCode.size() < 8) return -1;
  int n = 0;
  for (std::size_t i = 5; i < 8; ++i) {
    if (ruleCode[i] < '0' || ruleCode[i] > '9') return -1;
    n = n * 10 + (ruleCode[i] - '0');
  }
  return n;
}

// The item number wins when both are set; 0 means not set, and with neither the label is empty.
std::string CheckPositionLabel(const EDICheckContext& context) {
  if (context.CurrentItemNo != 0) return "項次：["_b5 + std::to_string(context.CurrentItemNo) + "] ";
  if (context.CurrentFieldNo != 0) return "<" + std::to_string(context.CurrentFieldNo) + "> ";
  return {};
}

void ReportRuleFailure(EDICheckContext& context, const std::string& value, const std::string& shownValue,
                       const std::string& failureText, const std::string& ruleCode) {
  const std::string blankWord = LocalizeWording("空白"_b5);
  const std::string v = Trim(value), s = Trim(shownValue);
  // Shows what the user sees and adds the checked value in parentheses when it differs: shown B2
  // and checked A1 give "B2(A1)". An empty side is replaced by the word for blank.
  std::string shown = s.empty() ? blankWord : s;
  if (v != s) shown += "(" + (v.empty() ? blankWord : v) + ")";
  const std::string head = ruleCode + "："_b5 + CheckPositionLabel(context) + "[" + shown + "]";
  std::string item, description;
  if (ReadRuleText(ruleCode, item, description)) {
    context.CheckMessages.push_back(head + " " + item + LocalizeWording("錯誤 !"_b5));
    // A text set by the rule itself takes precedence over the general description from the table.
    const std::string explanation = LocalizeWording(failureText.empty() ? description : failureText);
    if (!explanation.empty()) context.CheckMessages.push_back(std::string(10, ' ') + explanation);
  } else {
    // The wording is looked up with its leading bracket, which is then cut off because head
    // already ends with one.
    context.CheckMessages.push_back(head + LocalizeWording("] 資料錯誤 !"_b5).substr(1));
    if (!failureText.empty()) context.CheckMessages.push_back(std::string(10, ' ') + failureText);
  }
}

void ReportNumberOverflow(EDICheckContext& context, const std::string& value, const std::string& field,
                          int length) {
  // This report does not pass through RunLogicCheckRule, so it has to clear AllPassed itself.
  context.AllPassed = false;
  context.CheckMessages.push_back(CheckPositionLabel(context) + "[" + value + "] " + field +
                                  LocalizeWording("數值超過欄位長度 !"_b5));
  context.CheckMessages.push_back(
      std::string(10, ' ') +
      LocalizeWording("欄位只有 "_b5 + std::to_string(length) + " 位，數值的前面幾位寫不進去。"_b5));
}

void RunLogicCheckRule(EDICheckContext& context, const std::string& value, const std::string& shownValue,
                       const std::string& ruleCode) {
  if (ruleCode.size() <= 7) return;
  const std::string set = ruleCode.substr(0, 5);
  const int ruleNo = RuleNumberOf(ruleCode);
  const std::string v = Trim(value);
  const RuleSetFn rules = FindRuleSet(set);
  if (!rules) return;
  // Cleared before each rule, otherwise a failure without its own text would show the one left by
  // an earlier rule.
  context.FailureText.clear();
  const bool passed = rules(context, ruleNo, v, shownValue);
  // Characters after the rule number are no part of the code.
  if (!passed) ReportRuleFailure(context, v, shownValue, context.FailureText, ruleCode.substr(0, 8));
  // A pass cannot undo an earlier failure. Codes that are too short or belong to no known set
  // return before this point and leave AllPassed as it was.
  context.AllPassed = context.AllPassed && passed;
}

}  // namespace vyr
