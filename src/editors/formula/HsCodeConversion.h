// The move of tariff codes from the HS 2002 to the HS 2007 nomenclature:
// the bound look-up in the correspondence table HS02To07 that the formula
// operation and the line-item editor's conversion command share, and the
// command's walk over the body.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vyr {

class BodyEditor;
class DataSet;

// The HS 2007 codes of an HS 2002 code (punctuation stripped), as table
// HS02To07 of the database lists them; none when the table is missing.
std::vector<std::string> HS2007CodesOf(const std::string& database, const std::string& code2002);

// The choices of the one-to-many dialog remembered with its apply-to-all
// button: (HS 2002 code, HS 2007 code).
using HsChoices = std::vector<std::pair<std::string, std::string>>;

// The HS 2007 code (plain digits) for a plain HS 2002 code: the only one the
// table gives, a remembered choice, or the user's choice through the
// one-to-many dialog; a ten-digit code without correspondence stays itself.
// Empty when nothing applies or the user chose nothing.
std::string ChooseHS2007Code(const std::string& database, const std::string& plain, HsChoices& choices);

struct HsConversionResult {
  int Written = 0;  // rows whose code was written and stored
  int Failed = 0;   // rows whose write or post failed
};

// Rewrites the tariff codes (field) of every row of the cursor, from the
// first, and returns to the first row: a code mapping to itself is left
// alone, a ten-digit code gains its check digit, a code written with dots
// and a dash is written back dotted; a row that cannot be stored keeps its
// code and is counted.
HsConversionResult ConvertRowsHS2002ToHS2007(DataSet& rows, const std::string& field,
                                             const std::string& database);

// ConvertRowsHS2002ToHS2007 over the body rows in one batch: a code
// mapping to itself is left alone, a ten-digit code gains its check digit,
// a code written with dots and a dash is written back dotted.
HsConversionResult ConvertBodyHS2002ToHS2007(BodyEditor& editor, const std::string& field,
                                             const std::string& database);

// "找不到須轉換的稅則。" or "處理了 n 個稅則。", and the rows not stored.
std::string HsConversionMessage(const HsConversionResult& result);

}  // namespace vyr
