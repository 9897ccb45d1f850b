// Consequences of leaving a header entry that are plain computations.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct DeclarationValueParams;

// The bill of lading's freight in its own currency turned into the
// declaration's: unless keepBLText (the currency entry itself was left) the
// B/L freight text becomes the B/L currency and its number in the foreign
// decimals (empty for nought); with B/L freight and both rates the freight
// becomes B/L freight x B/L rate / rate, rounded to cents, in the
// declaration's currency.
void ConvertBLFreight(DeclarationValueParams& values, const std::string& foreignDecimals, bool keepBLText);

// The remarks with a line a command computed: the mandate lines taken out,
// the line put in place of the remark that begins with the same twelve
// characters, else in front.
std::vector<std::string> PutRemarkLine(std::vector<std::string> remarks, const std::string& line);

}  // namespace vyr
