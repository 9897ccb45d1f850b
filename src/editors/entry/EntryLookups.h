// Reference-database lookups of header entries: the entry's value is the key
// of a row in a reference table, and columns of that row fill other header
// entries; the entries can be written back into the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

class DataSet;

struct LookupPair {
  std::string Column;
  int EntryNo = 0;  // negative: the value is appended as a further line
  int Append = 0;   // 1 new before the old lines, 2 after, 3 both
  bool Chain = false;
};

// The dictionary's lookup of an entry (CB21): mode "N" when it has none.
struct LookupDefinition {
  std::string Mode = "N";
  std::string Table;
  std::string KeyField;
  int KeyStart = -1;
  int KeyLength = -1;
  std::vector<LookupPair> Pairs;
};

LookupDefinition LoadEntryLookupDefinition(int entryNo);

// Where a lookup table lives: the database name for the layer (an alias, a
// folder or "" for the main database) and the table's own name.
struct LookupPlace {
  std::string Database;
  std::string Table;
};
LookupPlace LookupPlaceOf(const std::string& table);

// The key a value gives: cut to the definition's start and length.
std::string LookupKeyOf(const LookupDefinition& definition, const std::string& value);

// The rows of the table whose key column holds the key, bound; a port table
// without one retries with SEQ "1". The table is a name of the main database,
// "[alias]name" or a name in a folder; it and its key column must exist, or
// the error is reported and -1 comes back.
int FindLookupRows(const LookupDefinition& definition, const std::string& key,
                   std::vector<std::vector<std::pair<std::string, std::string>>>& rows);

// What filling may do when the key is the one loaded with the entry.
struct LookupFillOptions {
  std::string LoadedValue;  // the entry's value when it was shown
  bool Force = false;       // LookupTableForce
  bool Confirm = false;     // LookupTableConfirm
};

// Writes the row's columns into the pairs' entries of the open Entry table,
// combined with the old lines by each pair's marks. Returns the entries
// written.
std::vector<int> FillEntriesFromLookupRow(DataSet& entry, const LookupDefinition& definition,
                                          const std::vector<std::pair<std::string, std::string>>& row,
                                          const std::string& key, const LookupFillOptions& options);

// After a pick in the modes that replace ("x", "a"): the pairs' entries
// emptied, but of the remarks entry 16078 only its leading mandate and
// condensed-declaration lines.
void ClearLookupTargets(DataSet& entry, const LookupDefinition& definition);

// Writes the entries back into the reference table: the row of the key is
// changed or added. Needs the CanDBase right. The outcome is reported.
bool WriteEntriesBackToLookupTable(DataSet& entry, int entryNo, const std::string& key);

// What the picking window is asked and gives back.
struct LookupPick {
  std::string Key;          // in: the key typed; out: the key chosen
  bool FromLookup = false;  // opened by a lookup, not by the user's command
  bool ExactMatch = false;  // the search starts matching the whole key
  bool Search = false;      // the search window, not the table's own picker
  // out: columns and values of the chosen row, which single it out where
  // several rows share the key (empty: the key alone).
  std::vector<std::pair<std::string, std::string>> Columns;
};

// The rows that hold every column value of the pick (trailing blanks
// ignored); all rows when the pick names no columns.
void KeepPickedRows(const LookupPick& pick,
                    std::vector<std::vector<std::pair<std::string, std::string>>>& rows);

// The pick of a row when a key finds none or several: the search and
// maintenance windows of the reference tables. Not installed: nothing is
// picked.
struct EntryLookupHooks {
  std::function<bool(const LookupDefinition& definition, LookupPick& pick)> PickLookupRow;
  // The origin-criteria window ("X101Area" as the lookup table) on the
  // entry's lines; true after OK with the lines changed.
  std::function<bool(std::vector<std::string>& lines)> EditOriginCriteria;
};
template <>
HookSet<EntryLookupHooks>& HooksOf<EntryLookupHooks>();
const EntryLookupHooks& InstalledEntryLookupHooks();

}  // namespace vyr
