/*
 * Prepares work folders for sub-form libraries, reads library files into them and keeps the global
 * record of the current library and its dates. Reading first rebuilds empty tables, which also
 * changes the global format date, so a caller that must keep the earlier dates takes them with
 * Current beforehand and puts them back with Restore.
 */
#include "design/LibraryTransfer.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"

namespace vyr {

std::vector<ListedForm> ListSubForms(const std::string& folder) {
  Query forms(folder);
  forms.SetSQL("Select `FormNo`, `FormName` From `CB20L` Order By `FormName`, `FormNo`");
  forms.Open();
  std::vector<ListedForm> listed;
  for (forms.First(); !forms.Eof(); forms.Next())
    listed.push_back({static_cast<int>(forms.Fields(0).AsInteger()), forms.Fields(1).AsString()});
  return listed;
}

void PrepareLibraryFolder(const std::string& folder) {
  std::error_code error;
  // The error code overload reports a failure without throwing.
  std::filesystem::create_directories(ToFsPath(folder), error);
  ClearWorkFolder(folder);
  CreateDBLTables(folder);
}

bool ReadLibraryIntoFolder(const std::string& file, const std::string& folder) {
  PrepareLibraryFolder(folder);
  if (ReadDBLFile(file, folder)) return true;
  // A failed read may leave some rows behind, so the tables are emptied and made anew.
  ClearWorkFolder(folder);
  CreateDBLTables(folder);
  return false;
}

void SetCurrentLibrary(const std::string& path) {
  Global.LibraryFolder = path.empty() ? std::string() : FolderOfPath(path);
  Global.LibraryFileName = path.empty() ? std::string() : NameOfPath(path);
  Global.LibraryFilePath = path;
}

LibraryDates LibraryDates::Current() { return {Global.LibraryFormatDate, Global.LibraryFileDate}; }

void LibraryDates::Restore() const {
  Global.LibraryFormatDate = FormatDate;
  Global.LibraryFileDate = FileDate;
}

// For example "0991231" sorts before "1000101" because the leading zero keeps both at seven
// characters.
LibraryDates ReceivingLibraryDates(const LibraryDates& receiving, const LibraryDates& source) {
  // The dates are "yyymmdd" of the ROC calendar: equal widths compare as text.
  return {std::max(receiving.FormatDate, source.FormatDate), receiving.FileDate};
}

}  // namespace vyr
