// Which code table each coded field of the permit window picks from, and by
// which Type value a kind narrows the table.
#pragma once

#include <string>
#include <vector>

namespace vyr {

enum class PermitPickerFilter {
  None,          // every row
  KindType,      // Type equal to the kind's code type (NX201 for both NX201 kinds)
  DocumentType,  // Type equal to the kind's document type (none for the NX201 kinds)
};

struct PermitCodePicker {
  const char* Field;  // the field that takes the chosen Code
  const char* Table;  // the code table of the main database
  PermitPickerFilter Filter;
};

// The picker buttons beside the application's fields.
const std::vector<PermitCodePicker>& PermitFieldPickers();
// The pickers of the attached-document columns (TypeCode, eType, AgencyID)
// and of the inspection marks' state (NameCode); nullptr for other fields.
const PermitCodePicker* PermitDocumentColumnPicker(const std::string& field);
const PermitCodePicker& PermitMarkStatePicker();

// The Type value a picker keeps for the kind; empty keeps only the rows of
// an empty Type.
std::string PermitPickerFilterValue(PermitPickerFilter filter, const std::string& kind);

// The file type an attached document's format preselects in the file
// dialog (PDF, JPG, GIF, all files): 0 PDF, 1 JPG, 2 GIF, -1 for any other
// format, which keeps the type used last.
int PermitFileFilterOfFormat(const std::string& format);

}  // namespace vyr
