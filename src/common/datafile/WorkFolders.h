// The work tree of the open master form and data files: chosen and made at
// start-up, emptied and removed at exit; the folders of the message exchange
// and of the VAN plug-in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vyr {

// More free bytes than this are needed on the work drive (30 MB).
inline constexpr std::uint64_t kWorkDriveMinimumFree = 31457280;

// Tells the free bytes of the file system holding the folder; false when they
// cannot be read. statvfs by default; tests install their own.
using FreeSpaceProbe = std::function<bool(const std::string& folder, std::uint64_t& freeBytes)>;
void InstallFreeSpaceProbe(FreeSpaceProbe probe);  // nullptr: the default
bool ReadFreeSpace(const std::string& folder, std::uint64_t& freeBytes);

// The folder that stands for the work drive: the user's data folder. Gives
// its free bytes (0 when they cannot be read) and sets HasFixedDriveD, which
// stays off (there are no drive letters here).
void ChooseWorkDrive(std::uint64_t& freeBytes, std::string& driveRoot);

// The start-up set-up of the work tree: the work drive (SpecifyWorkPath when
// IsSpecifyWorkPath is on, with no space check), the names of the computer
// and the user, the folder variables, recovery of work left behind, and every
// folder emptied or made. False when the work drive has too little free
// space (the message is shown; the set-up still ran and the caller ends the
// program).
bool SetupWorkFolders();

// The message-exchange folders and, when PlugInPath exists, the plug-in
// folders.
void SetupPlugInFolders();

// Keeps a set folder variable, else builds the default (kind 1: beside the
// database folder, kind 2: in the user's data folder) and makes the folder; on
// failure shows the error and empties the variable.
void EnsureXMLEDIFolder(const std::string& name, std::string& variable, int kind);

// Empties an existing work folder (ClearWorkFolder keeps data files, master
// forms and sub-form libraries) or makes it with its parents.
void PrepareWorkFolder(const std::string& folder);

// Empties and removes the slot folders "Data1" ... "Data10" of the folder.
void RemoveSlotFolders(const std::string& folder);

// Empties and removes the whole work tree; true when every folder is gone.
bool CleanupWorkFolders();

// Removes an empty folder, trying twice; true when it no longer exists.
bool ForceRemoveDir(const std::string& folder);

// The work folder of a work-file slot: slot 0 the work data folder, slot n
// its subfolder "Data<n>".
std::string SlotWorkFolder(int slot);

}  // namespace vyr
