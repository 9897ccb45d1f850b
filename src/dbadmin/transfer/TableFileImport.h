// A Paradox or dBASE table file copied into a new table of our database:
// its fields and primary key as the file declares them (a text of up to ten
// bytes of fixed width, a wider one varying), every value unchanged. The
// table is built under a temporary name and then takes the place of one of
// that name. A row the new table refuses is counted and the others arrive;
// with a code conversion the table takes its place only when every row
// arrived.
#pragma once

#include <functional>
#include <string>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Database;
class LegacyTable;

// The definition of the table made from the file.
TableDef TableFileDefinition(const LegacyTable& table, const std::string& name);

// The table name a file gives: its name without folder and extension.
std::string TableNameOfFile(const std::string& path);

struct FileImportResult {
  bool Ok = false;
  std::string Table;
  long long Rows = 0;
  long long Failed = 0;  // rows the new table refused
  std::string Error;     // why nothing was made (Big5)
};

// A conversion of the texts a file brings (between Big5 and GB2312): false,
// with the 1-based position of the character that has no form, when a text
// cannot be converted.
using TableTextConversion = std::function<bool(const std::string& in, std::string& out, int& badPosition)>;

// Copies the file into the database as the table (replacing one of that
// name); Failed counts the refused rows and Error tells the first refusal.
// With a conversion every text and memo value that is not blank is
// converted; a value that cannot be is a refused row, told by its row, field
// and character, and then nothing is replaced.
FileImportResult ImportTableFile(const std::string& path, Database& db, const std::string& table,
                                 const TableTextConversion& convert = {});

}  // namespace vyr
