// Summing the items of the selected registry rows' data files without
// opening them one by one: each file is read into the work folder Source,
// its item body summed once or twice, and saved.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Asks for one or two passes, then sums and saves the data file of each
// selected row (bookmarks in the order chosen; none: the current row).
// Missing or unreadable files are passed over. The open data file with
// unsaved edits is saved first when the user agrees; else it is passed
// over and its edits stay. The open data file, its slot and work folder
// are as before afterwards; its work folder is read again only when its
// file was summed. The files summed.
// sum recomputes the items of the work folder (the file's) in passes; by
// default the line-item editor's headless sum.
using FolderItemSum = std::function<void(const std::string& workFolder, int passes)>;
int FileToolSumTotalForm(DataSet& rows, std::vector<std::string>& selected, const FolderItemSum& sum = {});

}  // namespace vyr
