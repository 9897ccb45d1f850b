// The declaration-style screens of the line-item editor: a short grid of an
// item's main columns with labelled edits for its other fields, laid out as
// the printed declaration. Which screen a work type takes, the fields its
// grid shows, the check of the declaration form it needs and the titles of
// the export screen's price columns.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vyr {

// The screen of a work type: I the import screen, T the other-types screen
// (the import screen's panel with a grid of its own), E the export screen
// for every other type.
std::string DeclarationScreenType(const std::string& ieType);

// The body fields of the screen's grid, by grid column.
const std::vector<std::string>& DeclarationGridFields(const std::string& screenType);

// Why the screen cannot show: the master form has no forms, names no
// declaration form (af00 not above 0) or names one it lacks; empty when the
// declaration form is among formNos.
std::string DeclarationFormProblem(int af00, const std::vector<int>& formNos);
// The warning shown for such a problem.
std::string DeclarationScreenWarning(const std::string& problem);

// The names of a body type's fields in the data file's field definitions
// ("F8" gives its FieldName); empty when they cannot be read.
std::map<std::string, std::string> ReadBodyFieldNames(const std::string& bodyType);

// The price columns of the export screen's grid (columns 5 and 6): with the
// FOC columns their unit price titled with the currency and their amount
// without it, otherwise the unit price and the amount, both with it. A
// field the definitions lack is titled "找不到名稱".
struct DeclarationPriceColumn {
  std::string Field;
  std::string Title;
};
std::vector<DeclarationPriceColumn> DeclarationPriceColumns(bool showFoc, const std::string& currency,
                                                            const std::map<std::string, std::string>& names);

// A grid column's width: the larger of the field's size (2 when it has
// none) and the title's length, 8 pixels a character and 4.
int DeclarationColumnWidth(int fieldSize, const std::string& title);

}  // namespace vyr
