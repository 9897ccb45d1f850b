// The work folders of the two sub-form libraries that the import and export
// of sub-forms copy between: listing their sub-forms, reading a library file
// into a folder, and the format dates the receiving file is written with.
#pragma once

#include <string>
#include <vector>

#include "design/MasterFormExchange.h"

namespace vyr {

// The sub-forms of the folder's CB20L in key order (name, then number).
std::vector<ListedForm> ListSubForms(const std::string& folder);

// Makes the folder if needed and empties it into three empty library tables
// (CreateDBLTables, which sets LibraryFormatDate to the newest date).
void PrepareLibraryFolder(const std::string& folder);

// Prepares the folder and reads the library file into it. False when the
// file could not be read; the folder is then left empty.
bool ReadLibraryIntoFolder(const std::string& file, const std::string& folder);

// Makes the file the current library (LibraryFolder, LibraryFileName and
// LibraryFilePath); an empty path leaves no library current.
void SetCurrentLibrary(const std::string& path);

// The two format dates that every library read or made sets: the one the
// library needs and the one of its file.
struct LibraryDates {
  std::string FormatDate;
  std::string FileDate;

  static LibraryDates Current();
  void Restore() const;
};

// The dates a receiving library is written with once sub-forms of another
// library came in: the file's own date, and the newer of the two format
// dates, so that nothing the copied sub-forms hold is cut away. The writer
// asks the user when that is newer than the file.
LibraryDates ReceivingLibraryDates(const LibraryDates& receiving, const LibraryDates& source);

}  // namespace vyr
