// The statistical quantity of an item row in the statistical unit of its
// tariff code: from the declared quantity or the net weight by the unit
// rules, the CCCRatio ratios or a CCC2Stat formula the user confirms.
#pragma once

#include <string>

#include "editors/formula/UnitConversions.h"

namespace vyr {

class BodyFormula;

// The statistical unit and weight unit of a tariff code from the CCCode
// table, remembered for the editor's life (also when not found).
void GetCCCodeUnits(BodyFormula& formula, const std::string& code, std::string& sqUnit, std::string& swUnit);
// The row's own ratio (IY06 above 0; by weight when IY05 is "N") before the
// CCCRatio table.
StatRatio RowStatRatio(BodyFormula& formula, const std::string& code, const std::string& qtyUnit,
                       const std::string& nwUnit);
// A CCC2Stat formula for the row's tariff code, shown to the user; true
// whenever the table has a row for the code.
bool ConvertByCCC2Stat(BodyFormula& formula, bool forced);
// Operation 6 ("#6(source, method, forcing)").
void ComputeStatQuantity(BodyFormula& formula);

}  // namespace vyr
