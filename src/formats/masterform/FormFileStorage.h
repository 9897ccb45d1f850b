// Reading and saving the form files built on the master-form record layout
// (master forms .DBT and sub-form libraries .DBL): the local copy that a file
// on a shared folder is read from, the temporary name a file is written
// under, and the backup copy that the previous file leaves in Backup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/ContainerFileReader.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"

namespace vyr {

// The folder of a path (with its delimiter) and the file name.
std::string FormFileFolder(const std::string& path);
std::string FormFileName(const std::string& path);

// A file on a shared folder (the database folder shared, or a "\\" or "//"
// path) is read from a copy in WorkRootPath under its own name, so that a
// slow share is not held open while the tables fill. The copy's path; empty
// when the file is read in place, also when the copy could not be made.
std::string LocalCopyOfFormFile(const std::string& path);

// Opens the file to read (the local copy of a file on a shared folder) and
// hands it to read with the path read; then closes it and removes the copy.
// False without calling read when the file cannot be opened; else read's
// result.
bool ReadFormFile(
    const std::string& file,
    const std::function<bool(ContainerFileReader& reader, FileHandle handle, const std::string& path)>& read);

// The target with its extension, dot included, replaced: IMPORT.DBT gives
// IMPORT$x$.
std::string FormFileTemporaryName(const std::string& path);

// Whether the folder the path names exists.
bool FormFileFolderExists(const std::string& path);

// Settles the format date a form file is written in. When the tables now need
// a newer date (formatDate) than the file they were read from (fileDate), ask
// lets the user choose between the two (kindWord names the file in the
// question: "表單檔", "副表單檔"); without ask the newer one is taken. A date
// before oldestWritten becomes oldestWritten.
void ChooseFormFileDate(std::string& formatDate, std::string& fileDate, bool ask, const std::string& kindWord,
                        std::string_view oldestWritten);

// The time-stamped backup name: "<file> yyyy-mm-dd hh-nn-ss.BAK備份".
std::string TimeStampedBackupName(const std::string& file, double now);

// Writes the signature, the format date and one section per layout: the
// record count and the rows of the folder's table of that name in key order,
// each with the fields present at the date (rows the layout does not write
// left out). False with the reason when a table cannot be read or a write
// failed.
bool WriteFormFileSections(const std::string& folder, std::string_view signature,
                           const std::vector<DbtTableLayout>& layouts, DbtFileWriter& file,
                           const std::string& date, std::string& reason);

// Logs a failed save with its reason and shows "<kindWord> <path>\r\n存檔沒有成功 !"
// in an error box; always false.
bool ReportFormFileSaveFailure(const std::string& kindWord, const std::string& path,
                               const std::string& reason);

// Writes a form file under its temporary name through write (which writes
// every value and returns false with a reason on failure), flushes it to the
// disk, keeps the previous file in the folder Backup beside backupName's
// folder under backupName's file name, and only then renames the new file
// onto the path. False with the reason when the file could not be created,
// written or put in place; the temporary file is then gone and the previous
// file stands as it was.
bool SaveFormFile(const std::string& path, const std::string& backupName,
                  const std::function<bool(DbtFileWriter& file, std::string& reason)>& write,
                  std::string& reason);

}  // namespace vyr
