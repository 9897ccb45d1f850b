// Naming the current data file, forgetting it, stamping the last change and
// saving the work folder of the open data file or of a work-file slot back
// into its data file.
#pragma once

#include <string>

namespace vyr {

// True when the path names the current data file (names compared in
// capitals; folders also in their network form).
bool IsOpenDataFile(const std::string& path);
// True when folder and name (with or without extension) denote the data
// file held by the slot.
bool IsSlotDataFile(const std::string& folder, const std::string& name, int slot);

// Makes the path the current data file and names it in the current slot.
void SetCurrentDBDFile(const std::string& path);
// Forgets the current data file, its user lock and the current slot's file.
void ClearCurrentDBDFile();

// The work database of a slot, its own also while another slot is current:
// the work data folder for slot 0 while it is current.
std::string SlotWorkDatabase(int slot);

// Writes the time ("yyyy/mm/dd hh:mm:ss") and user of the last change into
// header fields 10982 and 10983 of the slot's work database.
void StampEntryLastEdit(int slot);

// Saves the work data folder into the current data file; true when written.
// originTag names the routine that asked for the save in the writer's
// messages and logs.
bool SaveWorkFileToDBD(const std::string& originTag = "Tools.SaveWorkFileToDBD1");
// Saves a slot's work database into that slot's data file; true when written.
// originTag names the routine that asked for the save in the writer's
// messages and logs.
inline constexpr const char* kSlotSaveOriginTag = "Tools.SaveWorkFileToDBD3";
bool SaveSlotWorkFileToDBD(int slot, const std::string& originTag = kSlotSaveOriginTag);

}  // namespace vyr
