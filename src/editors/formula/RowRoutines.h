// Formula-side routines of the line-item editor's rows: the fills that run
// when a cell is entered and the clearing of the fields the sum pass
// computes anew.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class BodyFormula;

// A cell of CurFieldName was entered: the origin, price term or currency
// from the header into an empty field of an item row (switches FI23, FI24,
// FI25), the value of the rows above for a field with EnterCopy, the
// thousands separators taken off a number cell in AutoEditMode, the unit
// remembered by KeepBackUnit (lastUnit) and the field's formula for the
// formula mode "E".
void FillOnColEnter(BodyFormula& formula, std::string& lastUnit);

// A number cell about to be edited loses its thousands separators (the
// row is left in edit state when the text changed).
void StripThousandsOnEdit(BodyEditor& editor, const std::string& field);

// Empties the field of the current row when the switch is on, unless the
// field is "F0", the row's F1 is "S" or the field holds a rule line; with a
// guard field a row with an item number keeps the field while the guard is
// empty.
void ClearComputedField(BodyFormula& formula, bool switchOn, const std::string& field,
                        const std::string& guardField = {});

// Before the sum pass recomputes an item body: the apportioned net weights,
// the export fees and values, and the TWD value for duty of every row,
// each by its switch, in one batch update with the progress shown.
void ClearSumComputedFields(BodyFormula& formula);

}  // namespace vyr
