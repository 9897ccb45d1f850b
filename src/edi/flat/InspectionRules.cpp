// The rule set "5167S" of the inspection message: twelve rules, without the
// number and blank rules 900 and 901 of the other sets.
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"

namespace vyr {

bool RunInspectionRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string&) {
  auto code = [&](const char* table) { return LookupCodeTable(c, table, v); };
  switch (ruleNo) {
    case 1: return code("VYR01");
    case 2: return code("VYR41");
    case 4: return LookupDeclTypeCode("T", v) || LookupDeclTypeCode("I", v);
    case 5: return v.empty() || CheckFlatDeclNo(c, v);
    case 6: return false;
    case 7: c.CurBrokerBox = v; return v.size() > 2;
    case 8: return code("VYR2930");
    case 9:
    case 10:
    case 11:
    case 12: return !v.empty();
    default: return true;
  }
}

}  // namespace vyr
