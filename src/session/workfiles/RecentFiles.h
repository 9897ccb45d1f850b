// The recently used data files of the work profile, newest first: kept in
// VYR.INI under the profile letter + "RecentFile" + 1 ... 8, shown as the
// entries RecentFile1 ... RecentFile8 under RecentFilesMenuItem, and opened
// again from there.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// Reads the profile's list; a value that is empty or names a missing file
// is left out.
void LoadRecentFiles(MainWindowState& state, const std::string& profile);

// Puts path at the top (an entry differing only in letter case goes), keeps
// at most eight, shows the list and writes all eight keys. An empty path
// only rewrites the list.
void AddRecentFile(MainWindowState& state, const std::string& profile, const std::string& path);

// When the list changed: the entries RecentFile1 ... 8 captioned "1. path"
// ... or hidden, RecentFilesMenuItem visible with at least one.
void ShowRecentFiles(MainWindowState& state);

// Removes every entry equal to path without regard to case.
void RemoveRecentFile(MainWindowState& state, const std::string& path);

// Opens the recent data file of the entry (1-based) or of that path. A file
// that is gone, or that the file registry does not know, is warned about
// and removed from the list.
void RecentFile1Click(MainWindowState& state, int entry);
void RecentFile1Click(MainWindowState& state, const std::string& path);

}  // namespace vyr
