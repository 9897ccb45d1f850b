// The form picker of the form lists: the forms of a master form's CB20, or a
// sub-form library's CB20L, with number, name and description, in the
// caller's order and filter.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FilterText.h"

namespace vyr {

// What the caller sets before the picker shows; FormNo and FormName carry
// the form picked after OK.
struct FormDescRequest {
  int HelpNo = 0;
  int FormNo = 0;
  std::string FormName;
  // By number (the table's key), else by name (index FormNameKey).
  bool SortByNumber = true;
  // In the engine's filter syntax ("([FormNo] <> 88888)"), applied when on;
  // values from data go in as its parameters.
  std::string FormFilter;
  FilterParams FormFilterParams;
  bool FormFiltered = false;
  std::string FormFolder;
  std::string FormTable = "CB20.DB";
};

struct FormDescRow {
  int FormNo = 0;
  std::string FormName;
  std::string FormDesc;
};

// The forms as the request lists them; none when the table cannot be read.
std::vector<FormDescRow> ListFormDescriptions(const FormDescRequest& request);
// The row the picker stands on: the request's form by number in the open
// master form's folder, by name in a library's; the first row when none.
int FormDescStartRow(const std::vector<FormDescRow>& rows, const FormDescRequest& request);
// A click on a column title: the row's form is remembered and, for the open
// master form's own table, the order switches; a library's list keeps its
// order.
void SwitchFormDescOrder(FormDescRequest& request, const FormDescRow& current);

}  // namespace vyr
