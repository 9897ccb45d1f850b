// The logic-check engine of the flat EDI conversion: the writer hands it
// each field whose layout row names a rule ("5105A017": a five-character
// rule set and a three-digit rule number); it runs that one rule on the
// trimmed value and appends a failure line with its explanation to the
// check-message list of the context.
#pragma once

#include <string>

#include "edi/flat/EDICheckContext.h"

namespace vyr {

// The field-check callback of the writer: runs the rule of the code's set
// ("00000", 5105A, 5203A, 5205A, 5301A, 5105S, 5203S, 5301S, 5167S); does
// nothing for a code of 7 characters or fewer or a set it does not know.
void RunLogicCheckRule(EDICheckContext& context, const std::string& value, const std::string& shownValue,
                       const std::string& ruleCode);

// Appends the failure lines of a rule: its code, the position (item or
// field), the value shown, and the field's caption and explanation from
// EDIError when the table has the code.
void ReportRuleFailure(EDICheckContext& context, const std::string& value, const std::string& shownValue,
                       const std::string& failureText, const std::string& ruleCode);

// A number too long for its field was written without its leading digits:
// reported as a failed check so that the declaration is not sent that way.
void ReportNumberOverflow(EDICheckContext& context, const std::string& value, const std::string& field,
                          int length);

// "項次：[n] " while an item is current, else "<field> " for a field, else empty.
std::string CheckPositionLabel(const EDICheckContext& context);

// The rule number of a code (characters 6-8); -1 when they are no decimal number.
int RuleNumberOf(const std::string& ruleCode);

}  // namespace vyr
