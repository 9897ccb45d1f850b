// The designer's batch changes: the names a library's sub-form takes from
// the master form's dictionaries, and, in a library or a master form, one
// font for every form and one print mode for every field of a number.
// Database errors reach the caller, but those of the asking forms below.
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

// Which form tables a batch change works on: a library's sub-forms (CB20L,
// CB24L) or a master form's forms (CB20, CB24).
enum class DesignTables { Library, MasterForm };

// Sets the font name and size of every form; a size of 0 is stored as Null.
void SetEveryFormFont(const std::string& folder, DesignTables tables, const std::string& fontName,
                      int fontSize);

// Sets the print mode of every field of the body type and number, in every form.
void SetFieldPrintModes(const std::string& folder, DesignTables tables, const std::string& type, int fieldNo,
                        const std::string& attribute);

// The two changes as the editors offer them: after the user's Yes to the
// question; false when declined. A database error is shown, and the answer
// is true then too: the editor reads its rows again either way.
bool AskSetEveryFormFont(const std::string& folder, DesignTables tables, const std::string& fontName,
                         int fontSize);
bool AskSetFieldPrintModes(const std::string& folder, DesignTables tables, const std::string& type,
                           int fieldNo, const std::string& attribute);

}  // namespace vyr
