// The printable forms of a form table (CB20 of the master form, CB20L of a
// library) for the print-forms dialog: by form name, of one class or all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

struct PrintableForm {
  std::string FormName;
  std::int32_t FormNo = 0;
  std::string FormDesc;
  std::string Class;
  std::string LibraryName, SubFormName;
  bool MasterForm = false;
};

// The rows marked PrintForm in form-name order; with a class, only its
// forms. Empty when the table cannot be read.
std::vector<PrintableForm> ListPrintableForms(const std::string& folder, const std::string& table,
                                              const std::string& formClass = {});
// What reading a form's library found: whether the form has one (its file
// is there) and whether the work folder could not be made.
struct LibraryRead {
  bool HasLibrary = false;
  bool FolderFailed = false;
};
// The printable sub-forms of a form's library (in the master form's
// folder), read into folder unless it already holds that library (unpacked
// names the library there; it changes when another is read). Empty when the
// form names no library or its file is missing.
std::vector<PrintableForm> LibrarySubForms(const std::string& libraryName, const std::string& folder,
                                           std::string& unpacked, LibraryRead* read = nullptr);

// The distinct classes of the printable forms, in order of first sight.
std::vector<std::string> PrintableFormClasses(const std::vector<PrintableForm>& forms);

// Search by typed letters: formSearch grows by the upper-cased key and the
// first form whose name begins with it is the row found. When none does,
// the fallback list (when given) is searched the same way with
// fallbackSearch, else forms again by the key alone; a search that missed
// starts again from the key. -1 where nothing was found.
struct TypedFormHit {
  int FormRow = -1, FallbackRow = -1;
};
TypedFormHit SearchFormsByKey(char key, const std::vector<PrintableForm>& forms, std::string& formSearch,
                              const std::vector<PrintableForm>* fallback, std::string& fallbackSearch);

// Moves a line of a list dropped at a row boundary (0 above the first line,
// the line count below the last): the line goes in at that boundary.
// The line's new index; -1 (nothing moved) for a line not in the list.
int MoveDroppedLine(std::vector<std::string>& lines, int from, int row);

}  // namespace vyr
