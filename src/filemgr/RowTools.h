// Small routines both file-manager windows share over registry rows: the
// operator of a newly added file, declaration types checked against the
// customs reply base, the message about a row that already exists, the
// reload question, the type combo by letter, the sort title's colour and
// whether two paths are one data file.
#pragma once

#include <functional>
#include <string>

namespace vyr {

class DataSet;

// Gives every registry row of the file the logged-in operator; when the
// previous operator was another one, writes the operator into the data
// file's header too. False (warning shown) when the registry update fails;
// the data file is then left alone.
bool ChangeOPName(const std::string& folder, const std::string& name, const std::string& previousOperator);

// Corrects AppType "G1" and "G5" of the whole registry from the customs
// reply base (its DeclType of the row's AppNo), else from IEType ("E" G5,
// others G1). progress gets "k/n" before each row. Returns the rows changed.
int FixAppTypeFromEDIBase(const std::function<void(const std::string&)>& progress);

// The message about the registry row the dataset stands on.
std::string ExistingFileMgrRowText(DataSet& row);

// Whether to reload the registry values of a registered file: the setting
// ReloadFMInfoMode "Yes" or "No" decides, else the user is asked; Yes to all
// and No to all are kept in the setting.
bool AskReloadFileMgrInfo(const std::string& folder, const std::string& name);

// The index of the import/export combo for a type letter: sea entries from
// 1, air entries from 4 (with the registry's sea/air split in air mode).
int IETypeComboIndexOfLetter(const std::string& letter);

// The colour of the sort column's title (128 or 0xFFFFFF) after sorting by
// field; sorting again by the same field with toggle switches it. Keeps
// the field as GlobalSortFName.
int MarkSortColumnTitle(const std::string& field, bool toggle);

// True when the two paths name files of the same name (ignoring case) with
// the same modification time.
bool IsSameDataFile(const std::string& first, const std::string& second);

}  // namespace vyr
