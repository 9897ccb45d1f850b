// What the layout editor decides about one row of EDIApp: the captions of the
// Attribute, Type and Part codes, the controls and labels that follow a row's
// attribute, the SEQ of a row inserted before another, and the posting of an
// edited or new row with the editor's refusals.
#pragma once

#include <string>
#include <vector>

#include "edi/flat/EDILayout.h"
#include "exchange/export/ExportEditorChoices.h"

namespace vyr {

// The SEQ for a row inserted at the row (code, recName, seq) among the rows
// of the same message and record (steps of 10; renumbered first when
// needed); 10 for an empty record.
// The editor's lists: attributes (40 entries), types (7, the first blank),
// parts (16, the first blank); the position in the list gives the caption.
const std::vector<CodeEntry>& LayoutAttributeEntries();
const std::vector<CodeEntry>& LayoutTypeEntries();
const std::vector<CodeEntry>& LayoutPartEntries();
// The text shown for a stored code (Big5): the caption of its entry; a code
// outside the list is shown as it is stored.
std::string LayoutCodeCaption(const std::vector<CodeEntry>& entries, const std::string& code);
// The code a shown text stands for: the code of the entry with that caption,
// else the text itself, so a code typed as it is stored is kept.
std::string LayoutCodeOfText(const std::vector<CodeEntry>& entries, const std::string& text);

// Which row controls the editor shows for an attribute, and the labels that
// change with it (Big5, through the regional wording). The minimum record
// length of a record start is edited in Width under its own labels.
struct LayoutRowControls {
  bool TypeShown = true;
  bool FieldNoShown = true;
  bool LineNoShown = true;
  bool StartPosShown = true;
  bool WidthShown = true;
  bool PartShown = true;
  bool CheckShown = true;
  bool MinLengthShown = false;
  std::string FieldNoCaption;
  std::string LineNoCaption;
  std::string FixStringCaption;
  std::string FixStringNote;
  std::string MinLengthCaption;
  std::string MinLengthNote;
  std::string MinLengthDefault;
};
LayoutRowControls LayoutControlsForAttribute(const std::string& attribute, bool flatMode);

int ProposeLayoutSeq(const std::string& code, const std::string& recName, int seq);

enum class LayoutPost { Posted, Cancelled, NoAttribute, DuplicateKey };

// Writes the row: a row without EName and CName is dropped silently, one
// without Attribute is refused with "屬性必須先定義 !", a key already taken
// with "這個記錄名稱及序號的資料已經存在 !". original is the row's key before
// the edit (nullptr for a new row).
LayoutPost PostLayoutRow(const EDIAppRec& row, const EDIAppRec* original);

// Deletes the row after "確定要刪除這筆資料嗎 ?" is answered Yes.
bool DeleteLayoutRowAsked(const EDIAppRec& row);

}  // namespace vyr
