// The state of one body block of a sheet import and the small routines its
// files share: the field definitions of CB22D, the role fields, the
// collected values and the row the current source line writes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "exchange/import/sheet/SheetReader.h"

namespace vyr {

class DataSet;

// What the body import needs of a field's definition in CB22D; the current
// unit starts as the default unit and follows mode U.
struct SheetFieldDef {
  int FieldLength = 0;
  std::string Attribute;
  int Decimal = -1;
  int UnitLength = 0;
  std::string UnitPosition;
  std::string DefaultUnit;
  std::string CurrentUnit;
  // Set by a quantity with the "@" prefix: later quantities of the field go
  // below it until the next item starts.
  bool Carry = false;
};

// Values collected for one field (mode letter 3 "2"), written below the
// item when the next item starts or the block ends.
struct SheetSideList {
  std::string Field;
  std::vector<std::string> Entries;
};

struct SheetReader::BodyRun {
  char Type = 'I';
  std::string ItemField, Start1, Start2;
  std::string DescField, DescField2;
  int DescWidth = 0, DescWidth2 = 0;
  std::map<int, SheetFieldDef> Fields;
  // The source lines of the block; a quantity may take a cell of the next
  // line out of it.
  std::vector<std::string> Lines;
  int Index = 0, LastIndex = 0;
  int LineRow = 0;
  bool TakenFromNext = false;
  int ItemCounter = 0;
  bool Stop = false;
  bool SkipRest = false;
  // Mode letter 2 of the rule running: "B", "b" and "c" end a heading row.
  char Option = ' ';
  // A P or p rule found its search text on this line.
  bool Found = false;
  // The rows the table held before the block, 0 for an empty table.
  int RowsBefore = 0;
  std::string LastLead, LastCarton, LastKey;
  bool SameKey = false;
  // The row and field a J rule located; 0 none.
  int LocatedRow = 0;
  std::string LocatedField;
  std::vector<SheetSideList> SideLists;
  int ItemTopRow = -1;
  // The page and item marks, upper-cased, and where the selection stands.
  std::string StartPage, EndPage, StartItem, EndItem, EndItem1;
  bool PageOn = true, ItemOn = true;
  int ItemSkip = 0;
  bool IsStartField(int target) const;
  bool IsDescField(const std::string& name) const { return name == DescField || name == DescField2; }
  int DescWidthOf(const std::string& name) const { return name == DescField2 ? DescWidth2 : DescWidth; }
};

std::string SheetFieldName(int number);
// The trimmed text right-aligned in width (unchanged when it does not fit).
std::string SheetRightAligned(const std::string& text, int width);
// The quantity in the field's text form: the number by the field's decimals
// right-aligned in its width, the unit after it when it stands right.
std::string FormatSheetQuantity(const SheetFieldDef& def, const std::string& prefix, const std::string& unit,
                                double number);
// The text padded with blanks and cut to column - 1 bytes, then the value;
// a blank value leaves the text as it is.
std::string PlaceAtColumn(const std::string& text, int column, const std::string& value);
// The line without its n-th CSV field and the comma after it.
std::string DeleteCSVField(const std::string& line, int n);
// Blanks and commas removed, parentheses negative, "%" a hundredth; the
// number in general form, "0" for a zero written with a 0 digit, else the
// text as it stood.
std::string NormalizeSignedNumber(const std::string& text);
// The whole number of a text ("12", " 12 PCS"), 0 without one.
long long SheetWholeNumber(const std::string& text);
// A field of the current row has a value (trimmed).
bool SheetCellFilled(DataSet& table, const std::string& name);
// Posts the row being edited or inserted.
void PostSheetRow(DataSet& table);
// Moves to the row (1-based) and edits it.
void EditSheetRow(DataSet& table, int row);
// Moves to the next row for a continuation value, appending one at the end,
// and edits it.
void NextSheetRow(DataSet& table);

}  // namespace vyr
