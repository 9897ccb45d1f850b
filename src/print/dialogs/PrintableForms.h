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
};

// The rows marked PrintForm in form-name order; with a class, only its
// forms. Empty when the table cannot be read.
std::vector<PrintableForm> ListPrintableForms(const std::string& folder, const std::string& table,
                                              const std::string& formClass = {});
// The distinct classes of the printable forms, in order of first sight.
std::vector<std::string> PrintableFormClasses(const std::vector<PrintableForm>& forms);

}  // namespace vyr
