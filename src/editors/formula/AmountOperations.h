// The amount of an item row: quantity × unit price, divided by the M ratio
// and multiplied by the percentage of the header.
#pragma once

namespace vyr {

class BodyFormula;

// Operation 1 ("#1(quantity, price, amount)"). An amount typed as a
// negative number or a text is left as it stands; an amount computed
// before is cleared when the quantity or the price is gone.
void ComputeItemAmount(BodyFormula& formula);

// Operation 4: [IV12] = declared quantity × declared unit price × rate,
// "#4(1)" also by the M ratio and the percentage.
void ComputeRateAmount(BodyFormula& formula);
// Operation 8: the current field copied into F<n1> by the rule n2, cut to
// n3 characters.
void CopyCurrentField(BodyFormula& formula);
// Operation 28: the value for duty in TWD from the unit price, quantity and
// the header's price term, invoice FOB, freight, insurance and rate.
void ComputeDutyValue(BodyFormula& formula);

// A dozen quantity d.nn (d dozens and nn pieces) as dozens: 10.06 is 10.5.
double DozenQuantityValue(double value);

}  // namespace vyr
