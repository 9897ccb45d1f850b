/*
 * Keeps the recently opened data files in step in three places: the list in MainWindowState,
 * numbered keys in the system INI for each profile, and the menu entries. LoadRecentFiles fills
 * the list from the keys; AddRecentFile puts a path in front and writes the keys back.
 * ShowRecentFiles brings the list to the menu, but only while RecentFilesChanged is set. Clicking
 * an entry opens the file again if it is on disk and has a registry row; otherwise the entry is
 * removed.
 */
#include "session/workfiles/RecentFiles.h"

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "session/datafile/DataFileLoading.h"

namespace vyr {

using namespace literals;

namespace {

// Profile "I" and number 3 give "IRecentFile3", so each profile has its own list.
std::string RecentKey(const std::string& profile, std::size_t number) {
  return profile + "RecentFile" + std::to_string(number);
}

// Paths that differ only in capitals count as one file, which keeps a file from being listed
// twice.
bool SameFile(const std::string& a, const std::string& b) { return Big5UpperCase(a) == Big5UpperCase(b); }

struct RegistryRow {
  std::string Customer, Operator, IEType, Note;
};

// The registry row of the data file; a query error counts as not found.
bool FindRegistryRow(const std::string& path, RegistryRow& row) {
  // The registry is searched by folder and by name without extension, so "A1.DBD" is looked up as
  // "A1".
  const std::string folder = FolderOfPath(path);
  const std::string name = RemoveFileExt(NameOfPath(path));
  try {
    Query rows("");
    rows.SetSQL("Select * From `FileMgr`");
    AddFileKeyCondition(rows, folder, name);
    rows.Open();
    if (rows.IsEmpty()) return false;
    row.Customer = rows.FieldByName("Customer").AsString();
    row.Operator = rows.FieldByName("OPName").AsString();
    row.IEType = rows.FieldByName("IEType").AsString();
    row.Note = rows.FieldByName("Note").AsString();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

void LoadRecentFiles(MainWindowState& state, const std::string& profile) {
  state.RecentFiles.clear();
  for (std::size_t number = 1; number <= kRecentFileCount; ++number) {
    // Files that are gone are passed over and the list closes up: with keys 1 and 3 usable they
    // become entries 1 and 2. The keys themselves stay as they are until AddRecentFile writes
    // them.
    const std::string path = ReadSystemINI(Global.SystemSection, RecentKey(profile, number));
    if (!path.empty() && LocalFileExists(path)) state.RecentFiles.push_back(path);
  }
  state.RecentFilesChanged = true;
  ShowRecentFiles(state);
}

void AddRecentFile(MainWindowState& state, const std::string& profile, const std::string& path) {
  // The eight keys in order; an empty path keeps its place as an empty key.
  std::vector<std::string> slots{path};
  // The path already holds the first place, so its older entry is dropped and reopening a file
  // moves it to the front. When the list is full, a new path pushes out the last one.
  for (const std::string& item : state.RecentFiles)
    if (!item.empty() && !SameFile(item, path) && slots.size() < kRecentFileCount) slots.push_back(item);
  state.RecentFiles.clear();
  for (const std::string& item : slots)
    if (!item.empty()) state.RecentFiles.push_back(item);
  state.RecentFilesChanged = true;
  ShowRecentFiles(state);
  // Pads with empty strings, so that keys left from a longer list are overwritten.
  slots.resize(kRecentFileCount);
  for (std::size_t number = 1; number <= kRecentFileCount; ++number)
    WriteSystemINI(Global.SystemSection, RecentKey(profile, number), slots[number - 1]);
}

void ShowRecentFiles(MainWindowState& state) {
  if (!state.RecentFilesChanged) return;
  for (std::size_t number = 1; number <= kRecentFileCount; ++number) {
    MainEntryState& entry = state.Entry("RecentFile" + std::to_string(number));
    entry.Visible = number <= state.RecentFiles.size();
    // Visible guards the index: with three files, entry 4 is hidden and gets an empty caption
    // without reading past the list.
    entry.Caption = entry.Visible ? std::to_string(number) + ". " + state.RecentFiles[number - 1] : "";
  }
  state.Entry("RecentFilesMenuItem").Visible = !state.RecentFiles.empty();
  state.RecentFilesChanged = false;
}

void RemoveRecentFile(MainWindowState& state, const std::string& path) {
  // Passing the front path to AddRecentFile rewrites the keys without changing the order. When the
  // front file is the one removed, an empty path goes instead: A, B, C without A gives the keys
  // "", B, C, while the menu shows B and C as 1 and 2.
  std::string first = state.RecentFiles.empty() ? std::string() : state.RecentFiles.front();
  if (SameFile(first, path)) first.clear();
  std::erase_if(state.RecentFiles, [&](const std::string& item) { return SameFile(item, path); });
  AddRecentFile(state, Global.IEType, first);
}

void RecentFile1Click(MainWindowState& state, int entry) {
  if (entry < 1 || static_cast<std::size_t>(entry) > state.RecentFiles.size()) return;
  // Passes a copy, because the called function changes the list and a reference into it would not
  // survive that.
  RecentFile1Click(state, std::string(state.RecentFiles[static_cast<std::size_t>(entry) - 1]));
}

void RecentFile1Click(MainWindowState& state, const std::string& path) {
  if (!LocalFileExists(path)) {
    ShowMessageBox(path + "\r\n" + LocalizeWording("已找不到這個檔案 !"_b5), mtWarning, mbOK);
    RemoveRecentFile(state, path);
    return;
  }
  RegistryRow row;
  if (!FindRegistryRow(path, row)) {
    ShowMessageBox(path + "\r\n" + LocalizeWording("在 FileMgr 找不到這個檔案的資訊 !"_b5), mtWarning, mbOK);
    RemoveRecentFile(state, path);
    return;
  }
  // Comes after both checks, so an entry that is only being removed does not move the current
  // slot.
  SetCurrentSlot(0);
  if (!LoadOrCreateDataFile(path, false, false, false)) return;
  const std::string name = RemoveFileExt(NameOfPath(path));
  state.DataNameLabel = name;
  SetMainWorkFileInfo(row.Customer, FolderOfPath(path), name, row.Operator, row.IEType, row.Note);
  // Runs only after a successful load and moves the file to the front of the list.
  AddRecentFile(state, Global.IEType, path);
}

}  // namespace vyr
