// What the about box and the splash form show: the about box's caption with
// the version date, and the logo picture of the program folder.
#pragma once

#include <string>

namespace vyr {

// The program file's modification time as "yyyy/mm/dd hh:mm" (local time);
// empty when the file cannot be read.
std::string ProgramFileStamp(const std::string& programFile);

// The version date shown: the file's stamp when its day is the built-in
// version day, else the built-in day alone (a copied or touched program file
// must not claim another version).
std::string AboutVersionDate(const std::string& fileStamp, const std::string& builtInDate);

// ProductTitle, "(MySQL版)" in the shared mode, " (版本日期 : " date ")",
// in the user's wording.
std::string AboutCaption(const std::string& productTitle, bool sharedMode, const std::string& versionDate);

// Which database the program works on: "資料庫: " and, in the shared mode,
// the database's name, "(MariaDB, " and the server's address ")"; else the
// local database's folder.
std::string AboutDatabaseLine();

// The logo picture: "Image/" LogoName ".BMP" in the program folder, else
// "Image/QWXLogo.BMP" there, else the first name again (which then loads as
// an empty picture).
std::string AboutLogoFile(const std::string& programFolder, const std::string& logoName);

}  // namespace vyr
