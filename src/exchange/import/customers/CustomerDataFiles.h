// What the imports of customers' own files share: the name of a data file
// taken from the customer's file, the fresh working set in the work folder
// Source, and the registry row of each data file written.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr::exchange {

// True when a name read from a customer's file can name a data file inside
// the chosen folder: not empty, no "/" or "\", no "..", no character a file
// name cannot hold (":", "*", "?", "\"", "<", ">", "|", control bytes).
// Otherwise the user is told ("資料檔名稱錯誤 ..." with the name) and false.
bool CheckImportedFileName(const std::string& name);

// Empties the work folder and builds an empty working set in it; false when
// the set cannot be built.
bool StartImportWorkFolder(const std::string& folder);

// Runs the master form's header formulas of a new file on the folder's Entry.
void RunNewFileFormulas(const std::string& folder);

// The row of an imported export data file in FileMgr, for the logged-in
// operator: edited when there, else appended; IEType "E", SeaAir by the
// program's mode, CreateDate today. appDate 0 leaves AppDate as it is
// unless setAppDate. False when the registry refused the row.
struct ImportedFileRow {
  std::string Folder, Name, Customer;
  bool SetAppDate = false;
  TDateTime AppDate = 0;
};
bool RegisterExportDataFile(const ImportedFileRow& row);

// The closing message of an import: under unsavedHeading the data files that
// could not be saved, then those saved that the file registry could not take
// (the import is not said to be complete while either list has a file), then
// the values written with "?" for characters Big5 lacks; "匯入完成" alone when
// there is none of them.
std::string CustomerImportReport(const std::string& unsavedHeading, const std::vector<std::string>& unsaved,
                                 const std::vector<std::string>& unregistered,
                                 const std::vector<std::string>& replaced);

}  // namespace vyr::exchange
