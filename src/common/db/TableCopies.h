// Copying, emptying and deleting the tables of a work or database folder,
// named as the files the tables were once kept in ("<folder>/Entry.DB").
// Every routine reports by its result and never raises.
#pragma once

#include <string>

namespace vyr {

// Copies the table (definition and rows) to the target name, replacing a
// table of that name there; false when the source is missing or any step fails.
bool CopyParadoxTable(const std::string& sourceFile, const std::string& targetFile);
// CopyParadoxTable, then the copy is emptied; the result of the copy.
bool CopyTableEmpty(const std::string& sourceFile, const std::string& targetFile);
// False when the table is missing or cannot be deleted.
bool DeleteParadoxTable(const std::string& tableFile);

}  // namespace vyr
