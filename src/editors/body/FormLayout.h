// The columns of the line-item grid for one form: the user's column order
// first, then the form's other editable fields, with titles, widths, lookup
// buttons and hidden columns from the field definitions.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct LayoutColumn {
  int FieldNo = 0;
  std::string Field;  // "F" and the number
  std::string Title;
  int Width = 0;  // pixels: 8 a character and 4
  bool Hidden = false;
  bool Ellipsis = false;
};

struct LayoutSources {
  DataSet* FormFields = nullptr;     // the master form's CB24
  DataSet* FieldDefs = nullptr;      // the master form's CB22
  DataSet* FileFieldDefs = nullptr;  // the data file's CB22D
  DataSet* ColumnOrders = nullptr;   // the users' FormSEQ2; null: none
  std::string IEType;
  int FormNo = 0;
  std::string BodyType;
  bool FixedColumn = false;  // setting SetFixedColumn: the item column stays at the left
  bool HideByForm = false;   // setting HideByForm: hidden columns per form
};

// The field numbers of a user's order text ("5,3,5,x,7"): each item up to
// its ","; the text after the last "," is ignored, repeats and words are
// skipped. With the fixed column the list starts with field 1 twice.
std::vector<int> ReadColumnOrder(const std::string& orderText, bool fixedColumn);

// The columns of the form. A field of the user's order that the form lacks
// but the field definitions know gets a dummy form row (SEQ from 30000); a
// field nobody knows is skipped. Table errors reach the caller.
std::vector<LayoutColumn> BuildColumnLayout(const LayoutSources& sources);

}  // namespace vyr
