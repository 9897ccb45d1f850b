// The data file (.DBD) of the main window: opening or creating one through
// the file manager or the open dialog, saving it, and closing it.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// Button D: needs the master form; opens a data file through the file
// manager (with the setting FileManager) or the open dialog, refreshes the
// data-file band and, when the file manager's content search found a
// place, opens the editor there.
void MenuLoadDataClick(MainWindowState& state);

// Button I: the line-item editor for the open data file, then the data-file
// band drawn again.
void MenuEditBodyClick(MainWindowState& state);

// Button U: the header/footer editor for the open data file; button B: the
// line items and, when they were left for it, the header editor. The
// data-file band is drawn again after them.
void MenuEditEntryClick(MainWindowState& state);
void MenuEditClick(MainWindowState& state);

// The open dialog of data files and the other convertible kinds; true when
// a data file is open afterwards.
bool ChooseDataFile(MainWindowState& state);

// Saves the work folder into the open data file (when one is shown); true
// when written. Only a written file counts as saved (WorkFileSaved).
bool MenuSaveDataClick(MainWindowState& state);

// Closes the open data file: releases its lock, keeps the work defaults,
// forgets the file and empties the work data folder. Work that is not saved
// yet is written first; when that write fails the file stays open with its
// work folder as it was and the answer is false.
bool MenuCloseFileClick(MainWindowState& state);

// Makes the data file at path the open data file, unless it already is: the
// open file's unsaved work is written first (when that fails the open file
// stays and the answer is false), its lock released, the work folder emptied
// and built again and path read into it. False when path cannot be read.
bool SwitchToDataFile(MainWindowState& state, const std::string& path);

}  // namespace vyr
