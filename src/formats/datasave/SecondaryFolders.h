// Reading and saving data files in the secondary work folders (Data1 ...
// Data10, DataX and the scratch folders of the tools) without disturbing the
// options of the data file open in the editors: the options of the file in
// a secondary folder live in that folder's EntryParam.BIN.
#pragma once

#include <string>

namespace vyr::datasave {

// Reads the data file at path into folder (built by MakeWorkTables with the
// same headerOnly) and writes the file's options into the folder's
// EntryParam.BIN, also when the read failed. The options of the open data
// file and the UTF-8 mark of the file last read are put back afterwards;
// Global.SecondaryDataIEType and Global.SecondaryLockedByEDI keep those of
// the file just read. Returns the reader's result.
bool ReadDBDToFolder(const std::string& path, const std::string& folder, bool headerOnly, bool createBodies);

// Saves folder into target with the options of its EntryParam.BIN (the open
// data file's options when it has none) and puts the open file's options
// back. Returns the save's result.
bool SaveFolderToDBD(const std::string& folder, const std::string& target, bool runHooks, bool showFailures,
                     bool exportsBySwitch, bool noAutoExports, bool headerOnly, bool askReleased);

}  // namespace vyr::datasave
