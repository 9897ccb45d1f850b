// Table routines several subsystems share: raising the transmission counter
// (Times) of a data file's registry rows, looking one value up in a table,
// and deleting one header field row of a work database.
#pragma once

#include <functional>
#include <string>

#include "common/files/ErrorLogs.h"
#include "platform/db/DataSet.h"

namespace vyr {

// Adds delta to Times of the current registry row (through a live query on
// the same row when the dataset is a read-only query). A failed post goes to
// the error log only.
void INCTimes(DataSet& rows, int delta);

// Adds delta to Times of every registry row of a data file (one per
// operator); rows found by the name alone count only in that exact folder.
void INCTimesByFile(const std::string& folder, const std::string& fileName, int delta);

// The same by one UPDATE over the file's rows in that exact folder, so that
// two workstations counting at once both count (the database export adds 100
// per exported file). database and table name the registry holding the rows
// (a moved-files folder keeps its own; the query file is a table of the main
// database). A failure goes to the error log only.
void AddTimesByFileUpdate(const std::string& folder, const std::string& fileName, int delta,
                          const std::string& database = "", const std::string& table = "FileMgr");

// resultField of the first row of tableName whose keyField equals keyValue
// (main database); empty when there is no row. A failure (or a table or
// field name that is not a plain name) leaves result as it was.
void LookupTableValue(const std::string& tableName, const std::string& keyField, const std::string& keyValue,
                      const std::string& resultField, std::string& result);

// Deletes one header field row from Entry.DB of a work database; a failure
// is ignored.
void DeleteEntryRow(const std::string& workDatabase, int entryNo);

}  // namespace vyr
