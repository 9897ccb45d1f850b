// The item of the line items that another tool reported (a check message,
// a sender's or a reply's finding) and the editor goes to: the request the
// header editor or the main window leave for the editor when it opens, and
// the row that holds the item.
#pragma once

#include <string>

namespace vyr {

class DataSet;

struct ReportedItemPlace {
  int ItemNo = -1;  // -1: none
  std::string FieldRef;
  std::string MessageKind;
};

// Takes the pending request to go to an item (EditorSwitchToBody with its
// field and message texts) unless a header entry is asked for first; the
// request taken is cleared, so that the main loop does not open the editor
// for it again.
ReportedItemPlace TakePendingItemJump();

// The row of the reported item: the first row whose item field reads as the
// number; else, for a number below 100000, the n-th row that starts an item,
// and for one of 100000 or more the row (number - 100000). 0 when the body
// has no such row. The position stays.
int ReportedItemRow(DataSet& body, const std::string& itemField, int itemNo);

// The field that holds the item number of a message kind's places: the
// trade-facilitation field map's item field for X101 ... X601, role IV00
// for the customs checks (XEDI) and whenever the map names none.
std::string ReportedItemField(const std::string& messageKind);

// The form a jump goes to when the form shown lacks the reported field
// ("I12"): the first form of the master form's form fields (CB24 in
// mainFolder) that holds it, else the kind's default form (role AF00, or
// AF01 for the condensed list; AF08 for X101, AF09 X201, AF10 X301 and
// X303, AF11 X401). 0 when neither is known; a table error counts as no
// form holding the field.
int ReportedFieldForm(const std::string& mainFolder, const std::string& fieldRef,
                      const std::string& messageKind, bool condensed);

// The first form that edits field fieldNo of the body type (CB24 in
// mainFolder, IsEdit set): where the search shows a hit the form shown
// lacks. 0 when none does or the table cannot be read.
int FormEditingField(const std::string& mainFolder, const std::string& bodyType, int fieldNo);

}  // namespace vyr
