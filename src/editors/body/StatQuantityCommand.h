// Ctrl+Q and Ctrl+W of the line-item editor: the statistical quantity of the
// current row taken from the declared quantity or the net weight by the
// plain unit rules (tons from kilograms, dozens from pieces and back,
// pieces from thousands of pieces).
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// The statistical quantity (number and unit, unformatted) for a source text
// in the unit of the current statistical quantity statText (its prefix when
// it has no unit; empty: the source's unit). fromNetWeight: the source is the
// net weight, whose kilograms become tons for the units TND and TNE. useDoz:
// dozens are written and read in the dozen notation (2.03 is 2 dozens and 3
// pieces). Empty when the source holds no number above 0 or no rule fits.
std::string StatQuantityFrom(const std::string& sourceText, const std::string& statText, bool fromNetWeight,
                             bool useDoz, bool keepUnitCase);

// Writes the statistical quantity (role IV27) of the current row from the
// field of sourceRole (IV09 or IV24), formatted by the field's attributes.
// Nothing for the packing list, a read-only file or a body without the
// roles' fields; false then.
bool ConvertToStatQuantity(BodyEditor& editor, const std::string& sourceRole);

}  // namespace vyr
