// The combined form: several master forms filled in one pass. Their header
// entries and body fields are joined into the temporary form 88888 in the
// work tables of the loaded master form; the master-form writer leaves that
// form out, so it never reaches a .DBT file.
#pragma once

#include <cstddef>
#include <vector>

namespace vyr {

// At most this many forms are combined; further ones are left out.
inline constexpr std::size_t kCombinedFormLimit = 30;

// Builds form 88888 (the editors' multi-select form, which is never shown).
class CombinedFormBuilder {
 public:
  // Lists a form while fewer than kCombinedFormLimit are listed.
  void AddFormNo(int formNo);
  const std::vector<int>& FormNos() const { return formNos_; }

  // Builds form 88888 in CB20, CB23 and CB24 of Global.WorkMainPath from the
  // listed forms. Without 88888 in the list the old combined form is
  // replaced; with it the combined form is extended. Entries are the header
  // entries ("E") of every listed form, each once, an entry left out when it
  // or the end of its reference chain is already there; fields are those of
  // the forms of the first form's type, each field number once. A reference
  // chain that loops is reported and ends where it turned back. False when
  // the tables could not be used (reported).
  bool BuildCombinedForm();

 private:
  std::vector<int> formNos_;
};

// The combine command of the editors' form lists over the chosen forms in
// the list's order: the combined form's number (88888) once it is built, 0
// when fewer than two forms were chosen or the build failed.
int RunMultiSelect(const std::vector<int>& formNos);

}  // namespace vyr
