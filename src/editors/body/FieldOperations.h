// Column arithmetic of the line-item editor ("四則運算及拷貝"): one field
// copied into another, or computed from another with one of the four
// operations and a constant, or from an expression over the row's fields and
// the header's entries. Quantities change unit through the ratio table.
#pragma once

#include <string>

#include "editors/body/FieldOperatorInput.h"

namespace vyr {

class BodyEditor;
class DataSet;

// Runs the operation over the rows of its range in one batch and leaves the
// cursor on the first of them. Copies write every row; computations skip
// empty sources and heading, subtotal and total rows ("B", "S", "T"). A
// result of 0, as of a division by 0, empties the target. Nothing for a
// read-only file, a missing field or the block range without a block:
// false then. The sum afterwards (AutoSum) is the caller's.
bool ApplyFieldOperation(BodyEditor& editor, const FieldOperation& operation, DataSet* ratioTable);

// The value of an expression over the current row: "F<n>" stands for the
// number of field n (for the packing list's carton numbers, their count;
// a "#" before it makes the prefix "#"), "<n>" for the number of header
// entry n. False when no value in it was above 0 or the evaluator refused.
bool EvaluateFieldExpression(BodyEditor& editor, const std::string& expression, double& value,
                             std::string& prefix);

}  // namespace vyr
