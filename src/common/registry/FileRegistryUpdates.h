// Keeping the file registry (FileMgr) and the declaration registry (EDIBase)
// up to date while a data file is worked on: one column, the dates, the
// status, the counts and the size of the open data file's rows, registering
// a data file and adding the EDIBase row of a declaration. Registry updates
// never stop their caller: database errors are swallowed, or shown only in
// diagnostic mode (VYRDebugMode).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace vyr {

// The registry table the routines work on: FileMgr, or the archive table
// while the file manager browses it.
std::string FileMgrTableName();

// Adds "Where (FilePath = ...) and (FileName = ...)" to a registry query
// with the folder and the name (without extension) bound.
void AddFileKeyCondition(Query& query, const std::string& folder, const std::string& name);

// The declaration number as the registry keeps it: blanks removed, two
// blanks after the first two characters when the third is a digit or
// exactly 12 remain (so the usual number has 14 characters); never cut.
std::string NormaliseDeclNo(const std::string& text);

// Opens the registry rows of a data file as a live query on their exact
// stored key, finding them also under other capitals, another path form or
// (when only one row has the name) another folder; false when none.
bool OpenFileMgrRowQuery(Query& query, const std::string& folder, const std::string& name,
                         const std::string& columns);

// The customer's batch-print list (column ToDoList of table Customer);
// empty when the customer has no row.
std::string CustomerToDoList(const std::string& customer);

// Writes one column of the open data file's registry rows. old is the
// customer expected in the row, or "!Description!" to write only an empty
// column. A missing row is repaired by saving and registering the open file.
void UpdateFileMgrField(const std::string& column, const std::string& value, const std::string& old);
// Forgets the customer pair the user was last asked about, so that the
// question is asked again (a header editor opened or another file loaded).
void ForgetAskedRegistryCustomer();
// Writes a date column (a date and time text counts by its date).
void UpdateFileMgrDate(const std::string& column, const std::string& dateText);
// Writes AppDate, AppType and IEType (the type of the declaration type).
void UpdateFileMgrAppInfo(const std::string& dateText, const std::string& declType);
// The same and ImportDate.
void UpdateFileMgrAppInfoImport(const std::string& dateText, const std::string& declType,
                                const std::string& importText);
// Writes AppNo, normalised unless the mode is "Original". A number wider
// than the registry's column is not cut: it is said (warning) and the row
// keeps its number.
void UpdateFileMgrAppNo(const std::string& mode, const std::string& number);
// Sets Status (and SendDate for "CS") of the rows with that declaration
// number (exactly 14 characters), limited by the optional data-file name,
// type and sea/air letter.
void UpdateFileMgrStatus(const std::string& number, const std::string& dataFile, const std::string& status,
                         const std::string& ieType, const std::string& seaAir);
// Lets an installation add conditions to the status update; the program's
// own does nothing.
using FileMgrQueryHookFn = std::function<void(Query& query)>;
void SetFileMgrQueryHook(FileMgrQueryHookFn hook);
void FileMgrQueryHook(Query& query);

// Writes the release date (when above 0) and the clearance way (when not
// empty) into every FileMgr row of the declaration number, every value
// bound; with neither nothing is done. False, with the database's text in
// error, when the update failed.
bool UpdateFileMgrRelease(const std::string& appNo, TDateTime releaseDate, const std::string& appWay,
                          std::string& error);
// The FileMgr rows of a declaration number (what a release reply finds);
// -1 when the registry cannot be read.
int CountFileMgrRowsOfDeclNo(const std::string& appNo);
// The registry rows without a declaration number read again from their data
// files' headers (the rows of files saved while the file manager was off,
// when the header's number never reached the registry), the number in the
// form the header editor writes it. Files that are missing are passed over.
// Returns the files whose rows got a number.
int FillMissingRegistryDeclNos();

// Adds the EDIBase row of the declaration of a registry row; true when
// inserted.
bool AddToEDIBase(DataSet& row);

// Replaces the current user's row of a data file by a new one, in one
// transaction: true when the new row is in, false (and the old row kept)
// when the database refused.
bool RegisterDataFileInFileMgr(const std::string& path, const std::string& customer);
// Registers the data file as RegisterDataFileInFileMgr does when the
// registry holds no row of it (of any user). True when a row was added;
// false when there was one already or the database failed.
bool RegisterDataFileIfMissing(const std::string& path, const std::string& customer);

// Stores the file's size in bytes in FileSize when it changed.
void UpdateFileMgrFileSize(const std::string& path);
// The last item number of a body table: from its last row backwards, the
// first F1 that is a whole number above 0 (0 when there is none). Its
// current row is kept; database errors count as none found.
std::int64_t LastItemNumber(DataSet& table);
// The last item / package number of Item.DB / Packing.DB of a work database.
void UpdateFileMgrItemNo(const std::string& workDatabase, const std::string& path);
void UpdateFileMgrPAKGNo(const std::string& workDatabase, const std::string& path);
// The same from a table the caller has open; its current row is kept.
void UpdateFileMgrItemNoFromTable(DataSet& table, const std::string& path);
void UpdateFileMgrPAKGNoFromTable(DataSet& table, const std::string& path);
void SetFileMgrItemNo(const std::string& path, std::int64_t number);
void SetFileMgrPAKGNo(const std::string& path, std::int64_t number);

}  // namespace vyr
