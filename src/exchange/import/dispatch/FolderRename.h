// Renaming a folder in every row of a catalogue table (the conversion tables'
// folders, the data files' folders): the rows whose field begins with the
// old folder take the new one in its place.
#pragma once

#include <functional>
#include <string>

namespace vyr {

class Table;

// Rewrites the field of each row of the main database's table (narrowed by
// narrow when given) that begins with oldFolder, compared without case, and
// does not already begin with newFolder: that beginning becomes newFolder as
// typed. The old folder must end where a folder does (at a delimiter or the
// field's end), so C:\IMPORT never rewrites C:\IMPORTS. A row that cannot be
// posted is passed over. Returns the rows rewritten; -1 when the table cannot
// be opened.
int RenameFolderInTable(const std::string& tableName, const std::string& fieldName,
                        const std::string& oldFolder, const std::string& newFolder,
                        const std::function<void(Table&)>& narrow = {});

}  // namespace vyr
