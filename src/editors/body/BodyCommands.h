// Commands of the line-item editor over the current row and its groups: the
// reference lookups of a field over the row or the column, the vehicle body
// and engine numbers of a quantity group, and the required-field check.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class BodyEditor;
class DataSet;

// The values of the field over the quantity group of the current row
// (empty values only with includeEmpty), and the group's rows; the row
// position stays.
std::vector<std::string> ReadItemColumn(BodyEditor& editor, const std::string& field, bool includeEmpty,
                                        int& first, int& last);

// The byte size of a body field; fallback for a field without one.
int BodyFieldSize(DataSet& body, const std::string& field, int fallback);
// Writes the list into the field over the group first..last, which grows
// to the list's length first (last follows); nothing for a role without a
// field.
void RewriteGroupColumn(BodyEditor& editor, const std::string& field, const std::vector<std::string>& values,
                        int first, int& last);

// The reference lookup of a field's value into the current row; true when
// the reference database had it. Installed with the lookups; without it a
// lookup finds nothing.
using FieldLookup = std::function<bool(const std::string& field, bool overwrite)>;

// A field whose lookup mode is X or A (overwrite) or x or a (fill empty).
bool HasFieldLookup(BodyEditor& editor, const std::string& field);
// The lookup of the current field on the current row. Nothing for a
// read-only file.
void LookupFieldOnRow(BodyEditor& editor, const FieldLookup& lookup, bool overwrite);
// The lookup of the current field on every row that has a value, in one
// batch update; a value not found is reported with OK and Ignore, and
// Ignore keeps the rest of the column quiet. The row position stays.
void LookupFieldOnAllRows(BodyEditor& editor, const FieldLookup& lookup, bool overwrite);

// The vehicle body and engine numbers (roles IV15, IV88) of the current
// quantity group in their dialog; on OK the group grows or shrinks to the
// numbers entered and header entry 10830 keeps whether the body numbers are
// copied into the description. False when the dialog was cancelled.
bool InputVehicleNumbers(BodyEditor& editor);

// The command U: the declaration quantity of the item rows from the invoice
// quantity by the method of FI05 (items) or FI13 (trade-facilitation items),
// whether the switch is on or not; the methods 140, 141, 144, 145 and 150,
// 151, 154, 155 fill, others nothing. Ends on the first row. Nothing for a
// read-only file or another body.
void MakeDeclQuantities(BodyEditor& editor);

// Warns that a role the command needs has no field in this master form.
void WarnRoleUndefined(const std::string& field, const std::string& label);

// The problems the required-field check found: none says so, more than 12
// lines go to the memo viewer, fewer to a message box.
void ShowRequiredFieldProblems(const std::vector<std::string>& lines);

}  // namespace vyr
