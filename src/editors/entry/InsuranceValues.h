// Values computed from an insurance or air-freight declaration's header:
// the insured amount, the insurance proposal's supplementary text, the
// second storage place and the air-freight rate and charge.
#pragma once

#include <string>

namespace vyr {

std::string ComputeInsuredAmount();
// True when the numbers of amountText and the computed insured amount agree.
bool InsuredAmountMatches(const std::string& amountText, std::string& insuredText);
std::string BuildEPolicyText();
// The second storage place of the declaration number, empty when none.
std::string LookupSecondStoragePlace();
// Mode 1 the rate, 2 the charge, 3 the best rate (the chargeable weight and
// the charge written back). Empty without a rate row.
std::string IATAChargeValue(int mode);

}  // namespace vyr
