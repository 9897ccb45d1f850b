// VYRText: the program's plain-text exchange form of data files (Big5, one
// item a line, CR LF). A file starts with "::Type::VYRText" and holds any
// number of "::StartDBD::" ... "::EndDBD::" blocks, each the header entries
// ("<entry no>:data") and the body tables ("[F<n>]:values") of one data file;
// the lines of a value and the rows of an item are joined by "||".
#pragma once

#include <string>
#include <vector>

#include "formats/exchange/ExchangeText.h"

namespace vyr::exchange {

// Appends the data file folder + name + ".DBD" to lines (the head line first
// when lines is empty). fromOpenFile takes the tables of the open data file
// (work data folder, unsaved changes included); otherwise the saved file is
// read, and must belong to the working side (CheckExportSide). False, and
// nothing appended, when the file is missing or cannot be read or checked.
// With the setting VYRTextFileName holding a pattern, the export file name
// of the data file is left in Global.ExchangeExportFileName.
bool WriteVYRTextFile(std::vector<std::string>& lines, const std::string& folder, const std::string& name,
                      bool fromOpenFile);

// Makes a data file of each block of the exchange file (see ExchangeImport.h
// for where they go; target: the path of the first block's data file).
// registerFiles registers them in the file registry; showSummary tells how
// many were made. False without a message for a missing file; false with a
// message for a file without the head line.
bool ReadVYRTextFile(const std::string& file, const std::string& target, bool registerFiles, bool showSummary,
                     const std::string& dataFolder = {});

}  // namespace vyr::exchange
