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
};

// The rows marked PrintForm in form-name order; with a class, only its
// forms. Empty when the table cannot be read.
std::vector<PrintableForm> ListPrintableForms(const std::string& folder, const std::string& table,
                                              const std::string& formClass = {});
// The printable sub-forms of a form's library (in the master form's
// folder), read into folder unless it already holds that library (unpacked
// names the library there; it changes when another is read). Empty when the
// form names no library or its file is missing.
std::vector<PrintableForm> LibrarySubForms(const std::string& libraryName, const std::string& folder,
                                           std::string& unpacked);

// The distinct classes of the printable forms, in order of first sight.
std::vector<std::string> PrintableFormClasses(const std::vector<PrintableForm>& forms);

}  // namespace vyr
