// The XML input and output folders of the single-window exchange and the
// dated sub-folders ("2024/01/") in which they keep their files.
#pragma once

#include <string>

namespace vyr {

// The folder an input (reply) file of that name is filed in: the input
// folder + year + "/" + month + "/" when its name gives a date, the input
// folder + "OldFile/" for the names of the old form, else the input folder.
std::string DatedInputFolder(const std::string& inputFolder, const std::string& name);
// The same for an output (message) file: the date after the 8-digit
// business id, else at position 11; from 2011 on.
std::string DatedOutputFolder(const std::string& outputFolder, const std::string& name);

// The path of a file of the input folder (XMLEDIInputPath): with create, in
// its dated folder (made when missing); without, the dated path when the
// file is only there, else the folder's own.
std::string GetXMLEDIInputFilePath(const std::string& name, bool create);
std::string GetXMLEDIOutputFilePath(const std::string& name, bool create);

// Moves the files lying directly in the folder into their dated folders; a
// positive limit stops after more than that many were handled. The number
// moved.
int FileXMLEDIInputByDate(int limit);
int FileXMLEDIOutputByDate(int limit);

}  // namespace vyr
