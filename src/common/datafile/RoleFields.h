// The role field numbers of the loaded master form: which body column or
// header entry plays each well-known role (net weight, declaration number,
// invoice form ...). Every computation, check and export addresses fields
// through these values, never by a fixed number. They live in
// Global.Roles and are filled by LoadFieldCodes when a master form loads.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vyr {

class Table;

// The 399 role variables. Body roles (IV, IY, PK, ST) hold a column name,
// "F" and the field number, or an empty text when the master form has no row
// for the code; header and form roles (AF, ED11 to ED38, EY, EZ) hold the
// number itself, or -1 when there is no row. Indexes are the code's two
// digits (IV[24] is IV24); the gaps of a family (PK30 to PK98, ST00 to ST19,
// ST33 ..., ED00 to ED10) have no role and stay empty or -1.
struct RoleFieldNumbers {
  std::array<std::string, 100> IV{};
  std::array<std::string, 8> IY{};
  std::array<std::string, 100> PK{};
  std::array<std::string, 100> ST{};
  std::array<int, 16> AF{};
  std::array<int, 39> ED{};
  std::array<int, 100> EY{};
  std::array<int, 100> EZ{};

  // "O" the master form's own numbering; "E" the export half of a combined
  // declaration (the combined-declaration field map sets it).
  std::string FieldMapMode;
  // The work type (IEType) the roles were loaded for.
  std::string FieldCodesIEType;

  RoleFieldNumbers();

  // The variable of a body role code such as "IV24"; nullptr for a code
  // that has no text role variable.
  std::string* TextRole(std::string_view code);
  const std::string* TextRole(std::string_view code) const;
  // The variable of a header or form role code such as "EY39"; nullptr for
  // a code that has no number role variable (ED01 to ED10 among them).
  int* NumberRole(std::string_view code);
  const int* NumberRole(std::string_view code) const;

  // Read by code: the column name ("" when none) or the number (-1 when none).
  std::string BodyField(std::string_view code) const;
  int EntryField(std::string_view code) const;
};

// The field number of a body column name ("F24" gives 24); 0 for an empty or
// malformed name.
int RoleFieldNumber(std::string_view columnName);

// The codes that have role variables, in the order LoadFieldCodes loads them:
// text roles IV00..IV99, IY00..IY07, PK00..PK29, PK99, ST20..ST32, ST34,
// ST44, ST99; number roles AF00..AF15, ED11..ED38, EY00..EY99, EZ00..EZ99.
const std::array<std::string, 155>& TextRoleCodes();
const std::array<std::string, 244>& NumberRoleCodes();

// Fills every role variable from CB2F0 of the work database in folder (empty:
// Global.WorkMainPath), then PowerOfAttorneyLabel from CB21, FieldMapMode "O"
// and FieldCodesIEType. A missing role row leaves "" or -1; a missing table
// leaves every role without a field. False when CB2F0 could not be read.
bool LoadFieldCodes(const std::string& folder = {});

// One role from an open CB2F0 table (exact match on Code): "F" + FieldNo, or
// "" without a row; FieldNo, or -1 without a row.
void LoadTextRole(Table& cb2f0, std::string& variable, std::string_view code);
void LoadNumberRole(Table& cb2f0, int& variable, std::string_view code);

// Appends the 409 built-in role rows and the 76 built-in switch rows to CB2F0
// of the work database in folder; the caller gives it an empty table. Errors
// of the database layer reach the caller.
void FillCB2F0Defaults(const std::string& folder);

}  // namespace vyr
