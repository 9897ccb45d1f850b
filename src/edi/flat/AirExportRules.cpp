// The rule set "5203A" of the air export declaration.
#include "edi/flat/RuleOperations.h"

namespace vyr {

bool RunAirExportRule(EDICheckContext&, int, const std::string&, const std::string&) { return true; }

}  // namespace vyr
