// The entries of the database index DBIndex that the maintenance hub lists:
// what table an entry names, whether the user may open it, the one-time
// removal of ".DB" endings for the shared mode, finding an entry by table
// name and the form a created table is registered under.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// An entry's FilePath taken apart. "[VYR]Goods" is an alias entry, a folder
// with a file name a path entry, a name alone a table of the main database.
struct HubEntry {
  enum class Kind { Alias, Path, Bare };
  Kind What = Kind::Bare;
  std::string Alias;     // alias entries
  std::string Folder;    // path entries, with the delimiter
  std::string FileName;  // the name as written (after "]" for alias entries)
  std::string Table;     // the table, without a ".DB" or ".DBF" ending
  // What a cursor opens the table with: the alias, the folder, or "" for
  // the main database.
  std::string DatabaseName;
};

HubEntry ParseHubEntry(const std::string& filePath);

// A folder text made absolute, "." and ".." resolved, with its delimiter, in
// capitals: two spellings of one folder give the same key ("" for none).
std::string HubFolderKey(const std::string& folder);

// True when the entry names a table of the main database, whatever its
// form: a bare name, a path into the configured database folder (however
// spelled), or an alias that reaches the main database.
bool InMainDatabase(const HubEntry& entry);

// Whether the entry's table exists. A folder that holds no database has no
// tables (looking never creates one there); databaseMissing tells that the
// entry's alias or folder database cannot be reached at all.
bool HubEntryTableExists(const HubEntry& entry, bool& databaseMissing);

// Why the user may not open the entry's table, or "" when he may: the user
// table VYRPSW never opens here, in any database and under any spelling;
// the company profile (Company...) of the main database opens only for a
// supervisor. Texts through LocalizeWording.
std::string HubEntryRefusal(const HubEntry& entry, bool supervisor);

// The shared mode keeps bare table names without ".DB": from the first
// entry, bare entries ending in ".DB" (any case) lose it; alias and path
// entries are passed over; the first bare entry without the ending stops
// the pass (an index converted once stays as it is). Returns, for each
// entry, its new FilePath, or "" when it stays.
std::vector<std::string> StripIndexTableExtensions(const std::vector<std::string>& filePaths);

// The table name an entry or a typed text is found by: upper-cased, the
// file name alone (after "]" for an alias entry), without extension.
std::string HubEntryKey(const std::string& text);
// The row (0-based) whose entry names the text's table: searched after
// current to the end, then from the first row; -1 when none does.
int FindHubEntry(const std::vector<std::string>& filePaths, int current, const std::string& text);

// The FilePath a created or transferred table is registered under: in the
// local mode the bare file name when it lies in the configured database
// folder, else the full path; in the shared mode (upperCase) the name
// upper-cased.
std::string RegisteredFilePath(const std::string& name, bool sharedMode, bool upperCase);

}  // namespace vyr
