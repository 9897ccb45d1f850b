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
  // The title is shown centred, except a jumper ruler, shown from the left.
  bool Centred = true;
  // The field is required (CB24 IsM): its title takes the required colour.
  bool Required = false;
  // A description column whose title can show the jumper ruler.
  bool Jumper = false;
  // The data file defines the field with attribute "W": typing past the end
  // of its cell flows on into the following rows.
  bool WordWrap = false;
  // The choices of the cell's button: the lines of the master form's block
  // "Menu." + body type + field number, or "ImageFileName" for a picture.
  std::vector<std::string> PickList;
};

struct LayoutSources {
  DataSet* FormFields = nullptr;     // the master form's CB24
  DataSet* FieldDefs = nullptr;      // the master form's CB22
  DataSet* FileFieldDefs = nullptr;  // the data file's CB22D
  DataSet* ColumnOrders = nullptr;   // the users' FormSEQ2; null: none
  std::string IEType;
  int FormNo = 0;
  std::string BodyType;
  bool FixedColumn = false;   // setting SetFixedColumn: the item column stays at the left
  bool HideByForm = false;    // setting HideByForm: hidden columns per form
  DataSet* Blocks = nullptr;  // the master form's CB25 (pick lists); null: none
  // The shoe sizes of a packing list (header role EY50) titling the fields
  // from role PK18 on up to PK19.
  std::vector<std::string> SizeNames;
};

// The field numbers of a user's order text ("5,3,5,x,7"): each item up to
// its ","; the text after the last "," is ignored, repeats and words are
// skipped. With the fixed column the list starts with field 1 twice.
std::vector<int> ReadColumnOrder(const std::string& orderText, bool fixedColumn);

// The columns of the form. A field of the user's order that the form lacks
// but the field definitions know gets a dummy form row (SEQ from 30000); a
// field nobody knows is skipped. Table errors reach the caller.
std::vector<LayoutColumn> BuildColumnLayout(const LayoutSources& sources);

// The description field of a body type whose ruler the titles show: role
// IV03 for the items and the trade-facilitation body, PK02 for the packing
// list, ST21 for the condensed list; "nil" for the others.
std::string JumperFieldOfBody(const std::string& bodyType);
// The data file's jumper text of a description column (the ruler of blanks
// and "^" marks); null when the field is none of the description fields of
// the body type (IV03; PK02, PK13, PK15, PK16; ST21).
std::string* JumperTextOf(const std::string& bodyType, const std::string& field);
// The jumper text as the title, from the left, when it holds more than
// blanks (true); else the title text, centred (false).
bool SetJumperTitle(LayoutColumn& column, const std::string& title, const std::string& jumper);
// Turns the ruler's character at position (1-based) into "^", or back into
// a blank, for a description column; the title shows the new ruler or, when
// it is blank again, the title text. False for other columns.
bool ToggleJumperAt(const std::string& bodyType, LayoutColumn& column, const std::string& title,
                    int position);

// The size names of a packing list: the first line of the header entry,
// trimmed and split at blanks (at most 301); none when the entry is missing.
std::vector<std::string> ReadSizeNames(DataSet* entry, int entryNo);

// Why a column may not be hidden while the item column is fixed (empty: it
// may): hiding the item column, or leaving fewer than three columns.
std::string FixedColumnHideRefusal(const std::vector<LayoutColumn>& columns, const std::string& field);
// Hides the column of the field (mode 0), or shows every column (mode above
// 0; with the fixed column its hidden copy stays hidden). False when no
// column shows the field.
bool ApplyColumnVisibility(std::vector<LayoutColumn>& columns, const std::string& field, int mode,
                           bool fixedColumn);
// The column that takes the focus after the column at index was hidden:
// the next visible one on its right, else the nearest on its left not left
// of fixedCols, else fixedCols.
int NextVisibleColumn(const std::vector<LayoutColumn>& columns, int index, int fixedCols);

}  // namespace vyr
