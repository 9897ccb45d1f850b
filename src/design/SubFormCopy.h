// Copying sub-forms (a CB20L row with its CB23L items and CB24L fields)
// between the work folders of two libraries, with the question asked when
// the receiving library already has a sub-form of that name.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The answer to a clash with the receiving library's sub-form (number and
// name shown): another name, overwriting that sub-form, or skipping.
struct SubFormClashAnswer {
  enum Kind { Rename, Overwrite, Skip } Action = Skip;
  std::string NewName;
};
using SubFormClashQuestion = std::function<SubFormClashAnswer(int formNo, const std::string& name)>;

// Copies sub-form (name, formNo) of the library in from into the library in
// to. A clash is a receiving sub-form with the same name and number (items
// and fields belong to the pair, so the same name under another number is no
// clash). Rename asks again about the new name, also when it is the same;
// Overwrite replaces that sub-form; any other answer skips. True when the
// sub-form was copied.
bool CopySubForm(const std::string& from, const std::string& to, const std::string& name, int formNo,
                 const SubFormClashQuestion& ask);

}  // namespace vyr
