// The reference tables the master-form editor's lookup columns name, and the
// lines of the column picker offered over one of them.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Where a LookupTable text points: "[alias]table" names a table of an alias
// database; otherwise a file of a folder (".DB" added to a name without an
// ending) in the local mode, or a table of the program's database on the
// shared server.
struct LookupTableSource {
  std::string Alias;   // set for "[alias]table"
  std::string Folder;  // the file's folder in the local mode, ending in "/"
  std::string Table;   // the table or file name
  bool Exists = false;
};

// Resolves the text against the mode (Global.DatabaseMode) and the folder
// used for names without one (Global.DatabasePath). An alias counts as
// existing without a look.
LookupTableSource ResolveLookupTable(const std::string& text);

// The column names of the table in column order: a legacy file (.DB or .DBF)
// through the legacy reader, else the table of the alias, folder or program
// database. False with a reason when it cannot be opened.
bool ReadLookupTableColumns(const LookupTableSource& source, std::vector<std::string>& columns,
                            std::string& error);

// The picker's lines: "<Clear>" then every column, each name padded to the
// longest name plus one and followed by its caption ("清除欄位資料" for the
// first line).
std::vector<std::string> FieldPickLines(const std::vector<std::string>& columns,
                                        const std::vector<std::string>& captions);
// The column a picked line names; the first line ("<Clear>") names none, so
// the caller empties its column.
std::string PickedFieldName(const std::vector<std::string>& columns, int lineIndex);

}  // namespace vyr
