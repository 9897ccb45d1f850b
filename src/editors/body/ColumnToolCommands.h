// The line-item editor's column commands as the user starts them: each
// opens its dialog through the installed hook and runs the answer on the
// body. Without an installed dialog nothing changes.
#pragma once

#include <string>
#include <vector>

#include "editors/body/ColumnToolDialogs.h"

namespace vyr {

class BodyEditor;

// The master form's field definitions of the editor's body type, in table
// order (empty without definitions).
std::vector<BodyFieldEntry> BodyTypeFields(BodyEditor& editor);

// The description field the ESC X sort and search work on: PK02 of the
// packing list, ST21 of the statistics body, IV03 otherwise.
std::string DescriptionFieldOf(const std::string& bodyType);

// "欄位排序" on the field: the sort dialog, then the sort it asks for.
// formNo is the form shown (a packing-slip form preselects "碼單"). True
// when rows were sorted.
bool SortFieldCommand(BodyEditor& editor, const std::string& field, int formNo);
// "搜尋資料": the search dialog over the remembered search, then the
// search. The field index of the hit in the body table, -1 without one.
int SearchDataCommand(BodyEditor& editor, BodySearchState& search);
// Alt+S: one dialog to sort by the field or search; a body of fewer than
// two rows says so first. The hit's field index after a search, -1
// otherwise.
int SortOrSearchCommand(BodyEditor& editor, BodySearchState& search, const std::string& field, int formNo);
// "取代資料" in the current field: the rows changed.
int ReplaceDataCommand(BodyEditor& editor);
// "四則運算及拷貝" with the current field as the default target; sumAfter
// tells the caller to run the sum. False when nothing ran.
bool Field4OperatorCommand(BodyEditor& editor, bool& sumAfter);
// "欄位填入資料" in the current field.
bool FillColumnCommand(BodyEditor& editor);

}  // namespace vyr
