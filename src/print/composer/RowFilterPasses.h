// The data passes that choose which rows of a form's print data print and
// fill the values only the printout needs: fallback fields, the lines kept
// per item, the free-of-charge mark, blank rows between an item and the
// heading after it, and the removal of rows with nothing to print. Each works
// on the rows in memory and says whether it changed any.
#pragma once

#include <string>
#include <vector>

#include "print/composer/PrintRows.h"

namespace vyr {

struct BodyFieldParam;

// The goods-name columns of a form type: the goods name of item tables, the
// two description columns of packing lists, the name of condensed lists.
std::vector<std::string> GoodsNameColumns(const std::string& formType);

// Each field with a PrintNo that is empty on every row of an item takes, row
// by row, the value of the field its PrintNo names.
bool ApplyPrintNoFallbacks(PrintRows& rows, const std::vector<BodyFieldParam>& fields);

// Keeps the first printLines rows of every item (its numbered row counts);
// heading and note rows all stay. The total block ends the walk.
bool LimitItemLines(PrintRows& rows, int printLines);

// Rows whose free-of-charge code is "04" show "FOC" (or "Free of charge"
// when the column holds it) right-aligned in the column that shows it.
bool MarkFreeOfCharge(PrintRows& rows);

// A blank heading row goes between an item and the heading that follows it:
// always in mode "D"; in mode "9" when the item's goods lines, counted from
// the goods field's line offset, fill a whole block of four.
bool SeparateDeclarationHeadings(PrintRows& rows, const std::vector<BodyFieldParam>& fields,
                                 const std::string& formType, const std::string& mode);

// Deletes the rows on which no printed body field has a value: its print
// value (PrintBodyFieldValue), or for a goods name its added-print column or
// the vehicle or joined description.
bool RemoveBlankRows(PrintRows& rows, const std::vector<BodyFieldParam>& fields, const std::string& formType,
                     bool printExtraCharges = false);

}  // namespace vyr
