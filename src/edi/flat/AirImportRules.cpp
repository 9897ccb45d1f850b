// The rule set "5105A" of the air import declaration.
#include "edi/flat/RuleOperations.h"

namespace vyr {

bool RunAirImportRule(EDICheckContext&, int, const std::string&, const std::string&) { return true; }

}  // namespace vyr
