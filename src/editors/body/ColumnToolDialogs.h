// What the line-item editor hands its column dialogs and takes back: the
// search, replace, sort and fill dialogs and the field arithmetic dialog.
// Each opens over one command and keeps no state of its own.
#pragma once

#include <string>
#include <vector>

#include "editors/body/BodySearch.h"
#include "editors/body/ColumnFill.h"
#include "editors/body/FieldOperatorInput.h"

namespace vyr {

// The search and sort answers that are not OK or Cancel: search (Yes), and
// the arithmetic dialog's copy only.
inline constexpr int kDialogYes = 6;

// A field of the body type as the dialogs list it.
struct BodyFieldEntry {
  int FieldNo = 0;
  std::string FieldName;
};

// "搜尋本檔內的表身資料": the field names listed after "全部的欄位"; the
// previous search comes in, the new one goes out. Yes searches.
struct BodySearchDialog {
  std::vector<std::string> FieldNames;
  BodySearchAnswer Answer;
};

// "取代欄位資料": the block choice is offered only with a marked block. OK
// replaces with the request's texts and scope; the field is the editor's.
struct BodyReplaceDialog {
  bool BlockMarked = false;
  BodyReplaceRequest Request;
};

// "按欄位內容排序": in the column's display name, the body type and the
// field; PackingSlip ("碼單", else "裝箱單") is preselected on a packing-slip
// form of the packing list. Out: the direction, whether the items sort
// within their description headings, then by item number, and whether
// repeated headings go.
struct BodySortDialog {
  std::string DisplayName, BodyType, FieldName;
  bool PackingSlip = false;
  bool Ascending = true;
  bool WithinHeadings = false;
  bool ThenByItemNumber = false;
  bool DropRepeatedHeadings = false;
};

// "按欄位內容排序  /  搜尋本檔內表身資料": OK sorts, Yes searches.
struct BodySortAndSearchDialog {
  BodySortDialog Sort;
  BodySearchDialog Search;
};

// "欄位填入資料": in the body type, the current field, the preselected
// condition field, whether the block range is offered and which of the
// check boxes show; out the choice.
struct FillStringDialog {
  std::vector<BodyFieldEntry> Fields;
  std::string BodyType, FieldName;
  bool BlockOffered = false;
  bool ShowNetWeightBox = false;
  bool ShowCartonBoxes = false;
  ColumnFillChoice Choice;
};

// "四則運算及拷貝": in the body's fields, the current field as the default
// target and whether a block is marked (the block range then chosen); out
// the operation. kDialogOK computes, kDialogYes copies only.
struct FieldOperatorDialog {
  std::vector<BodyFieldEntry> Fields;
  std::string TargetField;
  bool BlockMarked = false;
  FieldOperation Operation;
};

}  // namespace vyr
