// The amount of an item row: quantity × unit price, divided by the M ratio
// and multiplied by the percentage of the header.
#pragma once

namespace vyr {

class BodyFormula;

// Operation 1 ("#1(quantity, price, amount)"). An amount typed as a
// negative number or a text is left as it stands; an amount computed
// before is cleared when the quantity or the price is gone.
void ComputeItemAmount(BodyFormula& formula);

// A dozen quantity d.nn (d dozens and nn pieces) as dozens: 10.06 is 10.5.
double DozenQuantityValue(double value);

}  // namespace vyr
