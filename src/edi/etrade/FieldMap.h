// The field map XNoMap2 as its editor handles it: one row per message field,
// the rules a row is saved by, the type codes, the change of a kind's body
// letter, and the text form in which the rows of a kind travel between
// installations.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// A row of XNoMap2. Numbers of 0 stand for an empty column.
struct FieldMapRow {
  std::string Mode;
  int VYRNo = 0;
  int ItemNo = 0;
  std::string CName, EName;
  bool LogicalCheck = true;
  std::string FNo;
  int StartPos = 0, DataLen = 0;
  std::string DType, Format;
  int MinLen = 0, MaxLen = 0;
  bool MutiLine = false, IsM = false;
  int NOs = 0;
  std::array<std::string, 5> ANo{};

  bool operator==(const FieldMapRow&) const = default;
};

// The rules every saved row goes through: the variant fields moved up over
// blanks and NOs recounted. False (with the reason in error) for a row
// without a number.
bool PrepareFieldMapRow(FieldMapRow& row, std::string& error);

// The type codes in the editor's order with their labels.
struct FieldTypeCode {
  const char* Code;
  const char* Label;      // UTF-8
  const char* ShortName;  // UTF-8, the short printout's name ("" none)
};
const std::vector<FieldTypeCode>& FieldTypeCodes();
// The label of a code (Big5; empty for an unknown or empty code), and back.
std::string FieldTypeLabel(const std::string& code);
std::string FieldTypeOfLabel(const std::string& label);

// The rows of a kind in number order; database errors reach the caller.
std::vector<FieldMapRow> ReadFieldMapRows(const std::string& mode);

// The kinds the editor lists: those with a field numbered 50 or less, in
// order, without the hidden kinds (SBIR, XTRL, X2SP) and without the kinds
// whose reply tables the database lacks (X501 without X502Base, X601
// without X602Base or DX6021st, XSEA unless the sea-cargo proposal is on
// and XS01Base and XS02Base exist).
std::vector<std::string> FieldMapKinds(bool doSeaCargo);

// Saves an edited row through the rules of PrepareFieldMapRow; previousNo
// is the number the row was read with (0: a new row). False with the reason
// in error (a row without a number, a number the kind already has, a
// database error); nothing changes then.
bool SaveFieldMapRow(FieldMapRow& row, int previousNo, std::string& error);
void DeleteFieldMapRow(const std::string& mode, int number);

// The rows of other kinds, with other numbers, that read the same field.
std::vector<std::pair<std::string, int>> FieldMapRowsUsing(const std::string& fno, const std::string& mode,
                                                           int number);

// The body choice of a kind's rows: 0 the trade-facilitation body (X), 1
// the item body (I), 2 the other-forms body (T), by the first row that
// refers to a body; -1 when none does.
int FieldMapBodyChoice(const std::vector<FieldMapRow>& rows);
// The body letter of a choice ('X', 'I', 'T').
char FieldMapBodyLetter(int choice);

// Gives every body reference of the kind (FNo and the variants beginning
// with I, T or X) the new body letter; header references stay. All rows
// change in one transaction or none does.
void ChangeFieldMapBody(const std::string& mode, char letter);

// The export text of a kind's rows (CR LF lines).
std::string FieldMapExportText(const std::string& mode, const std::vector<FieldMapRow>& rows, TDateTime now);

// What an import file holds: the kinds it names with their rows, and the
// lines refused (with their reasons). Recognised is false when the file
// names no field-map layout.
struct FieldMapImport {
  bool Recognised = false;
  std::vector<std::pair<std::string, std::vector<FieldMapRow>>> Kinds;
  std::vector<std::string> Refused;
};
FieldMapImport ParseFieldMapText(const std::string& text);

// Imports a file: a file without a known layout changes nothing. Otherwise
// every kind it names is replaced in one transaction by the rows that could
// be saved; a row the rules refuse is dropped and listed in the result.
// error is set only when nothing was imported.
FieldMapImport ImportFieldMapFile(const std::string& path, std::string& error);
// The refused rows of an import for the user, "" when there is none.
std::string FieldMapRefusalText(const FieldMapImport& import);

}  // namespace vyr
