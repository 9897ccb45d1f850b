// How the plain form preview prints one body value: the text after the
// field definition's unit, sign, decimal and ditto rules, and how far the
// field's x moves for it. The widths depend on the field's font, so the
// caller measures the texts named here.
#pragma once

#include <string>
#include <vector>

#include "print/composer/FormTemplates.h"

namespace vyr {

struct PreviewValuePlacement {
  std::string Text;
  // x moves left by the width of this text (in the field's font).
  std::string ShiftLeft;
  // With AlignEnd, x is set instead: the field's x plus the width of
  // EndZeros minus the width of EndAgainst, so that the number ends where a
  // run of zeros of the field's width would end.
  bool AlignEnd = false;
  std::string EndZeros, EndAgainst;
};

// fontDiffers: the body field prints in another font than the form's own.
// Without a definition the value prints unchanged.
PreviewValuePlacement PlacePreviewValue(const FieldDefinition* def, const BodyFieldParam& field,
                                        bool fontDiffers, std::string value);

// The text part alone, for a field with no attribute or adjust code.
std::string FormatPreviewValue(const FieldDefinition* def, int printDec, std::string value);

// The longest printed length of each defined field over the body's values
// (a leading "+" or single "-" of the value padded to the field length left
// out), and for fields whose unit stands before the number the room for
// number and unit, when it fits the field. values[r][i] is row r's value
// of definition i.
void MeasureUnitFields(std::vector<FieldDefinition>& defs,
                       const std::vector<std::vector<std::string>>& values);

}  // namespace vyr
