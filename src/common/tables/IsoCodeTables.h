// The customs code tables whose codes are international ones — countries
// (VYR26, ISO 3166-1 alpha-2) and currencies (VYR27, ISO 4217) — filled from
// the lists of the iso-codes package, so that a new database can check them
// before the customs' own code tables are loaded.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class Database;

// Where the iso-codes package keeps its lists.
inline constexpr const char* kIsoCodesFolder = "/usr/share/iso-codes/json/";

bool IsInternationalCodeTable(const std::string& table);

struct IsoCode {
  std::string Code;  // ASCII
  std::string Name;  // English name, in Big5; accented Latin letters lose their accents
};

// The entries of the named list ("3166-1", "4217") of an iso-codes JSON
// file, with the code taken from codeKey ("alpha_2", "alpha_3"). Empty when
// the file is missing or is not such a list.
std::vector<IsoCode> ReadIsoCodeList(const std::string& file, const std::string& list,
                                     const std::string& codeKey);

// Fills every international code table of the database that exists and is
// empty from the package's lists in folder; a table whose list is missing
// stays empty. Returns the rows written. Throws DbError.
int FillInternationalCodeTables(Database& db, const std::string& folder = kIsoCodesFolder);

// The customs code tables of a database at start-up: the missing ones are
// created and the empty international ones filled. Throws DbError.
void PrepareCustomsCodeTables(Database& db, const std::string& folder = kIsoCodesFolder);

}  // namespace vyr
