// The rules of registry rows edited in the grid: the header texts their
// dates and declaration numbers are written back as, the counter a date
// change clears, the question before a row is renamed onto another file, and
// the release values written into a data file's header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// A date as a header field holds it: the marker line of a two- or
// three-digit ROC year, then the date spaced to match ("115  03  05");
// empty for no date.
std::string FileMgrHeaderDateText(TDateTime date);
// A declaration number under its marker line, cut 2, 2, 2, 3 and 5 and
// spaced 4, 4, 5 and 5, as far as the number reaches.
std::string FileMgrHeaderDeclNoText(const std::string& appNo);

// A changed AppDate or CreateDate makes the row count as never sent: Times
// becomes 0. True when it was cleared.
bool ClearTimesAfterDateEdit(DataSet& row, TDateTime oldAppDate, TDateTime oldCreateDate);

// Before a row's folder or name changes: true when the new path is free, is
// the same file, or the user agrees to replace the file there.
bool ConfirmRenameTarget(const std::string& oldPath, const std::string& newPath);

// Writes the release date (two lines, marker and "eee  mm  dd"; "ee" up to
// 2010) and the clearance method into the header of the work folder's data
// file. False when the header could not be written.
bool StoreEntryRocDate(const std::string& folder, const std::string& appWay, TDateTime releaseDate);

// Changing one field of the current row through its own statement.
struct FieldChangeRequest {
  bool Allowed = false;
  bool Date = false;
  std::string Field, OldText, Prompt;
  std::string Folder, Name, Op;  // the row's key before the change
};

// Whether field of the current row may be changed, and the question to ask.
// Refused (with a message): a field that is neither text nor date, a user
// without CanUpdate and a row locked after its release.
FieldChangeRequest PrepareFieldChange(DataSet& rows, const std::string& field);
// Writes answer (a date in any form ParseDateText reads; another text keeps
// the old date) into the row of the registry table in use, keyed by its old
// key. passesCheck, when given, runs once the answer is known to change the
// field: false ends the change before anything is written. False when the
// answer changes nothing, the check refuses or the statement fails.
bool ChangeRegistryField(const FieldChangeRequest& request, const std::string& answer,
                         const std::function<bool()>& passesCheck = {});

}  // namespace vyr
