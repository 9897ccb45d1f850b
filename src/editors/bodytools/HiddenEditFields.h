// The hidden fields of a form: every body field of the form's type as a
// list item, the form's own edit fields first, checked when hidden. They
// are kept either per form and import/export kind in the users' FormSEQ2
// or per field in the data file's CB22D.
#pragma once

#include <string>
#include <vector>

#include "editors/bodytools/AddedEditFields.h"

namespace vyr {

struct HiddenFieldOptions {
  int FormNo = 0;
  std::string BodyType;
  bool ByForm = false;    // FormSEQ2 of the kind below, else CB22D
  std::string IEType;     // the import/export kind of the FormSEQ2 row
  std::string SeqFolder;  // the folder of FormSEQ2
};

struct HiddenFieldList {
  std::string Title;  // "表單名稱：", the description and "[name]"
  std::vector<EditFieldItem> Items;
};

HiddenFieldList ReadHiddenFields(const HiddenFieldOptions& options);

// Keeps the checked items as the hidden fields.
void WriteHiddenFields(const HiddenFieldOptions& options, const HiddenFieldList& list);

}  // namespace vyr
