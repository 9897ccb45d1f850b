// The entries and fields a master form marks as required (IsM) on one of its
// forms: the library editor draws a sub-form's items and fields of those
// numbers in the required-item colour.
#pragma once

#include <set>
#include <string>

namespace vyr {

struct RequiredFormRows {
  std::set<long long> EntryNumbers;
  std::set<long long> FieldNumbers;
};

// The numbers marked on form formNo of the master form in mainFolder; none
// when the master form has no such form.
RequiredFormRows ReadRequiredFormRows(const std::string& mainFolder, int formNo);

}  // namespace vyr
