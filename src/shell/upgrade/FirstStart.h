// The first start on an empty database: the program ships no database, so it
// makes one — every catalogued table empty, one company row for the user to
// fill in, and the program's own logo picture.
#pragma once

#include <string>

namespace vyr {

class Database;

// True when the database holds no table at all.
bool IsEmptyDatabase(Database& db);

// Creates every catalogued table (code tables stay empty), adds an empty
// Company row, and writes the program's logo into the picture folder when
// neither it nor the program's Image folder has it. Throws DbError.
void PrepareEmptyDatabase(Database& db);

// The program's own logo: a small 24-bit BMP drawn here.
std::string ProgramLogoBitmap();

// Writes the logo (atomically) to the file; false when it could not.
bool WriteProgramLogo(const std::string& file);

}  // namespace vyr
