// The library editor's batch changes over the sub-form tables of a library
// work folder: the names taken from the master form's dictionaries, one
// font for every sub-form, and one print mode for every field of a number.
// Database errors reach the caller.
#pragma once

#include <string>

namespace vyr {

// Names the items and fields of sub-form (name, formNo) in libraryFolder
// after the master form's dictionaries in mainFolder. A field that is not a
// fixed text ("F") takes the name of the bodyType definition of its number.
// An item of type "E" follows the references of the master form's items
// from its own (RefEntryNo, then that item's reference, ...) and takes the
// dictionary name of the entry the walk ends on; a reference chain that
// comes back to a number already seen ends there. The number of rows renamed.
int TakeDictionaryNames(const std::string& libraryFolder, const std::string& mainFolder,
                        const std::string& name, int formNo, const std::string& bodyType);

// Sets the font name and size of every sub-form; a size of 0 is stored as Null.
void SetEveryFormFont(const std::string& libraryFolder, const std::string& fontName, int fontSize);

// Sets the print mode of every field of the body type and number, in every
// sub-form of the library.
void SetFieldPrintModes(const std::string& libraryFolder, const std::string& type, int fieldNo,
                        const std::string& attribute);

}  // namespace vyr
