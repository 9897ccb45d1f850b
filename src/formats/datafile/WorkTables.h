// The working set of a data file: the tables CB22D (body-field definitions),
// Entry (header and footer fields) and the five body tables Item, Packing,
// Statis, eTrade and Body, built empty in one work folder from the field
// definitions of the loaded master form (CB22). A work folder is one SQLite
// database; the folder text is its database name.
#pragma once

#include <string>

#include "platform/db/FieldDefs.h"

namespace vyr {
class Table;
}

namespace vyr::datafile {

// The housekeeping columns behind the field columns of a body table.
enum BodyTableKind {
  kBodyWithItemColumns = 1,  // F999 (text 5) and FA (logical): Item
  kBodyWithDesMemo = 2,      // DesMemo (memo)
  kBodyWithFA = 3,           // FA: Packing, Statis
  kBodyPlain = 4,            // nothing: eTrade, Body
};

// The definitions of CB22D (key Type;FieldNo) and Entry (key EntryNo).
TableDef CB22DDefinition();
TableDef EntryDefinition();

// Whether the folder is the program's own work folder (Global.WorkDataPath),
// whose tables the open editors share.
bool IsMainWorkFolder(const std::string& folder);

// Starts a fresh working set for a data file: clears the open data file's
// read-only option and its six column-jump masks, then builds the tables in
// folder from CB22 of the master work folder (WorkMainPath). headerOnly builds
// only an empty CB22D and Entry; noBodies leaves out the body tables. True
// when built; a failing build in the main work data folder moves the working
// set to the first DataExt01 ... DataExt99 folder where it succeeds.
bool MakeWorkTables(const std::string& folder, bool headerOnly, bool noBodies);

// Builds the tables in folder from CB22 of masterFolder; true on success.
// Failures to create a table are shown as a warning; the rest is silent.
bool BuildWorkTables(const std::string& folder, const std::string& masterFolder, bool headerOnly,
                     bool noBodies);

// Builds one body table in folder from the rows of fieldDefs (CB22 or CB22D,
// open, in key order) of body type typeLetter: one text column F<FieldNo> of
// FieldLength bytes per row, in row order, then the housekeeping columns of
// kind. A type without rows gets the single column F1 of 4 bytes. An old
// table of that name is removed first. False (with error set) on failure.
bool CreateBodyTable(Table& fieldDefs, const std::string& folder, int kind, char typeLetter,
                     const std::string& tableName, std::string& error);

// Removes a table of the folder: nothing to do when absent; when a plain
// delete fails, empties it row by row and deletes it again. True when gone.
bool RemoveWorkTable(const std::string& folder, const std::string& tableName);

}  // namespace vyr::datafile
