// Small routines both file-manager windows share over registry rows: the
// operator of a newly added file, declaration types checked against the
// customs reply base, the message about a row that already exists, the
// reload question, the type combo by letter, the sort title's colour, a
// row found again by its key and whether two paths are one data file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Writes the operator's name into the header of a data file through a
// scratch work folder; a file that cannot be read or saved stays as it was.
void WriteOperatorIntoDataFile(const std::string& path, const std::string& op);

// Gives every registry row of the file the logged-in operator; when the
// previous operator was another one, writes the operator into the data
// file's header too. False (warning shown) when the registry update fails;
// the data file is then left alone.
bool ChangeOPName(const std::string& folder, const std::string& name, const std::string& previousOperator);

// Corrects AppType "G1" and "G5" of the whole registry from the customs
// reply base (its DeclType of the row's AppNo), else from IEType ("E" G5,
// others G1). progress gets "k/n" before each row. Returns the rows changed.
int FixAppTypeFromEDIBase(const std::function<void(const std::string&)>& progress);

// Adds the declaration of each selected row (bookmarks) to the customs reply
// base and, for each one added, marks the registry rows of its number and
// data file with status "XX". Returns the rows added.
int CopySelectedRowsToEDIBase(DataSet& rows, const std::vector<std::string>& selected);

// Keeps the month and day of the row's CreateDate (接單日期) as the open data
// file's creation mark, the "mmdd" that shipment identities carry; empty
// when the row has no date.
void KeepOpenFileCreationMark(DataSet& row);

// The message about the registry row the dataset stands on.
std::string ExistingFileMgrRowText(DataSet& row);

// Whether to reload the registry values of a registered file: the setting
// ReloadFMInfoMode "Yes" or "No" decides, else the user is asked; Yes to all
// and No to all are kept in the setting.
bool AskReloadFileMgrInfo(const std::string& folder, const std::string& name);

// Asks before a registry row goes (its data file stays on disk) while
// confirm is set; Yes to all clears confirm. True to delete.
bool ConfirmFileMgrRowDelete(bool& confirm);

// The index of the import/export combo for a type letter: sea entries from
// 1, air entries from 4 (with the registry's sea/air split in air mode).
int IETypeComboIndexOfLetter(const std::string& letter);

// The colour of the sort column's title (128 or 0xFFFFFF) after sorting by
// field; sorting again by the same field with toggle switches it. Keeps
// the field as GlobalSortFName.
int MarkSortColumnTitle(const std::string& field, bool toggle);

// A listed row (0-based, the cursor not moved) that may no longer be
// edited, deleted or opened: with the setting LockAfterRelease, for a user
// who is not a supervisor, a row sent at least once and released.
bool IsFileMgrRowLocked(DataSet& rows, int row);
// The same of the current row.
bool IsRowLockedAfterRelease(DataSet& rows);

// A registry row by its key, which stays with the row when a listing read
// again puts it at another place.
struct FileMgrRowKey {
  std::string Folder, Name, Operator;
};
// The current row's key; false when the dataset has no row.
bool CurrentFileMgrRowKey(DataSet& rows, FileMgrRowKey& key);
// Moves to the row of the key; false (the cursor not moved) when none is
// listed.
bool LocateFileMgrRowKey(DataSet& rows, const FileMgrRowKey& key);

// How the grid draws a cell of a listed row (row 0-based): a missing file or
// folder in red, a file on the customer's FTP host or a locked row in grey,
// a row sent as the settings count it filled with the done colour (with
// exports, a row exported to a database: the hundreds of Times). A selected
// row keeps the selection's colours unless red or grey was chosen.
struct FileMgrCellLook {
  enum class Ink { Normal, Red, Grey, Black };
  Ink Text = Ink::Normal;
  bool Done = false;
  bool operator==(const FileMgrCellLook&) const = default;
};
FileMgrCellLook FileMgrCellLookAt(DataSet& rows, int row, const std::string& field, bool selected,
                                  bool exports = false);

// True when the two paths name files of the same name (ignoring case) with
// the same modification time.
bool IsSameDataFile(const std::string& first, const std::string& second);

// The number of the last numbered row of a body table (column F1 holding
// a number; blank and lettered rows passed over); 0 for none.
int LastItemNumber(const std::string& folder, const std::string& table);

// Refreshes ItemNo and PAKGNo (the columns the registry has) from the data
// files: of the chosen rows when more than one is chosen, else of every
// listed row. A missing file is passed over; a row the database refuses
// stops the command with a message. Returns the rows updated.
int UpdateSelectedItemPackingNo(DataSet& rows, const std::vector<std::string>& selected);

// Writes value ("S" sea, "A" air) into SeaAir of the rows at marks. A row
// locked after its release stays as it was; a row the database refuses
// stops the command with a message (the rows before it keep the value).
// Returns the rows written; 0 when the registry has no SeaAir.
int SetRowsSeaAir(DataSet& rows, const std::vector<std::string>& marks, const std::string& value);

}  // namespace vyr
