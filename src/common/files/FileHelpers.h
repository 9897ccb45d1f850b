// File-system helpers of the whole program: the file-existence test that
// never reaches out to a customer's FTP location, deleting and copying the
// files of a folder, and emptying a work database folder. None of them raises.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vyr {

// The folder text trimmed, with the path delimiter appended when missing; an
// empty text stays empty. (On this platform the delimiter is "/".)
std::string AddPathBackslash(const std::string& folder);

// Deletes the file, making it writable first when a plain delete fails.
void ForceDeleteFile(const std::string& fileName);

// Whether the file exists; false without touching the disk for a path on the
// customer FTP host (it begins with the CustomerFTP prefix, in any case).
bool LocalFileExists(const std::string& path);

// ForceDeleteFile on every file of the folder (not its subfolders).
void DeleteFolderFiles(const std::string& folder);

// Copies every file of the source folder (not its subfolders) into the target
// folder, overwriting files of the same name.
void CopyFilesOfFolder(const std::string& sourceFolder, const std::string& targetFolder);

// Empties a work database folder of its table files, the data-file options
// and the data-file backups; data files, master forms and sub-form libraries
// kept there stay.
void ClearWorkFolder(const std::string& folder);

// Deletes a file of the database session's network control folder (NetFileDir).
void DeleteNetDirFile(const std::string& fileName);

// The three shared editor slots: the header and line-item editors park the
// closing of their open datasets here while another data file may be loaded.
void SetSharedEditorDataset(int slot, std::function<void()> close);
// Closes the datasets in the shared editor slots and empties the slots.
void CloseSharedTables();

// Sets WindowsVersionCode; this platform counts as "anything else" (11).
void DetectWindowsVersion();

}  // namespace vyr
