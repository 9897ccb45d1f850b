/*
 * Works out which table a lookup text names, lists that table's columns and builds the lines from
 * which a field is picked. The resolved source carries an alias, a folder or neither, and the
 * column reader uses this to choose between a table file and a database. The picked line's index
 * is then turned back into a column name.
 */
#include "design/LookupFieldPicking.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

LookupTableSource ResolveLookupTable(const std::string& text) {
  LookupTableSource source;
  const std::string name = Trim(text);
  const std::size_t open = name.find('[');
  const std::size_t close = name.find(']');
  // "[Stock]ITEMS" gives alias "Stock" and table "ITEMS". Exists is set without looking, so a
  // missing table shows up when its columns are read.
  if (open != std::string::npos && close != std::string::npos && open < close) {
    source.Alias = name.substr(open + 1, close - open - 1);
    source.Table = name.substr(close + 1);
    source.Exists = true;
    return source;
  }
  // In this mode the name is a file path: without a folder it falls back to the configured
  // database path, and without an extension it gets ".DB".
  if (Global.DatabaseMode == 2) {
    source.Folder = FolderOfPath(name);
    if (source.Folder.empty()) source.Folder = AddPathBackslash(Global.DatabasePath);
    source.Table = NameOfPath(name);
    if (ExtractFileExt(source.Table).empty()) source.Table += ".DB";
    // A table of the folder's own database counts as much as a file brought
    // from the old program.
    source.Exists = LocalFileExists(source.Folder + source.Table);
    if (!source.Exists) {
      try {
        source.Exists = FindDatabase(source.Folder)->TableExists(source.Table);
      } catch (const DbError&) {
        source.Exists = false;
      }
    }
    return source;
  }
  source.Table = name;
  try {
    source.Exists = FindDatabase("")->TableExists(name);
  } catch (const DbError&) {
    source.Exists = false;
  }
  return source;
}

bool ReadLookupTableColumns(const LookupTableSource& source, std::vector<std::string>& columns,
                            std::string& error) {
  columns.clear();
  // A file on disk takes precedence over a table of the same name in the folder's database,
  // matching the order of the checks in ResolveLookupTable.
  if (source.Alias.empty() && !source.Folder.empty() && LocalFileExists(source.Folder + source.Table)) {
    std::unique_ptr<LegacyTable> legacy = OpenLegacyTable(source.Folder + source.Table, error);
    if (!legacy) return false;
    for (const LegacyField& field : legacy->Fields()) columns.push_back(field.Name);
    return true;
  }
  try {
    // With neither alias nor folder this is empty, the same name under which ResolveLookupTable
    // looked the table up.
    const std::string database = !source.Alias.empty() ? source.Alias : source.Folder;
    for (const FieldDef& field : FindDatabase(database)->Describe(source.Table).Fields)
      columns.push_back(field.Name);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

std::vector<std::string> FieldPickLines(const std::vector<std::string>& columns,
                                        const std::vector<std::string>& captions) {
  // The longest column name sets the width, plus one space: with a longest name of 10, a 4-letter
  // name gets 7 spaces.
  std::size_t width = 0;
  for (const std::string& name : columns) width = std::max(width, name.size());
  auto padded = [width](const std::string& text) {
    return text.size() > width ? text : text + std::string(width + 1 - text.size(), ' ');
  };
  std::vector<std::string> lines{padded("<Clear>") + "清除欄位資料"_b5};
  // Captions may be fewer than columns; the remaining lines show the name alone.
  for (std::size_t i = 0; i < columns.size(); ++i)
    lines.push_back(padded(columns[i]) + (i < captions.size() ? captions[i] : std::string()));
  return lines;
}

std::string PickedFieldName(const std::vector<std::string>& columns, int lineIndex) {
  if (lineIndex < 1 || lineIndex > static_cast<int>(columns.size())) return {};
  return columns[lineIndex - 1];
}

}  // namespace vyr
