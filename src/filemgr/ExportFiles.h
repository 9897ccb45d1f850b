// The data files of chosen registry rows handed to an output other than the
// printer: the list for the batch export or the mail and FTP window, and one
// VYRText or VYRXML file holding them all.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The data files (folder + name + ".DBD") of the selected rows (bookmarks,
// in the order chosen; none: the current row) that exist, in that order.
// withDelimiter puts the delimiter after a folder that lacks it.
std::vector<std::string> ExistingSelectedFiles(DataSet& rows, const std::vector<std::string>& selected,
                                               bool withDelimiter);

// Writes the saved data files of the selected rows (none: the current row)
// into one VYRText (asXml false) or VYRXML file. One row goes beside its data
// file (or into the folder setting VYRTextFilePath / VYRXMLFilePath) without
// a question; several are saved where the save dialog says. The name is the
// one the setting's pattern proposed for the first file, else the first
// row's name, with ".TXT" or ".XML". Says "沒有匯出檔案 !" when nothing was
// written or the dialog was cancelled, the target after a save, and why a
// save failed. Returns the file written, empty when none.
std::string ExportSelectedAsExchangeFile(DataSet& rows, const std::vector<std::string>& selected, bool asXml);

}  // namespace vyr
