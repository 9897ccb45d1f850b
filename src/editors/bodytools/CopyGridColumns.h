// The columns of the advanced data copy's grids: six designed columns by
// role, and the target grid's own layout per body kind, kept in a layout
// file once the user has picked columns from the master form's fields.
#pragma once

#include <string>
#include <vector>

#include "common/registry/GridLayouts.h"

namespace vyr {

class DataSet;

// "DataCopyItem.FLE", "DataCopyPacking.FLE", "DataCopyeTrade.FLE",
// "DataCopyBody.FLE" for kinds 0 to 3, "DataCopyUnknown.FLE" otherwise.
std::string CopyLayoutFileName(int kind);
// The master form's body type of a kind: I, P, X or T.
std::string CopyBodyLetter(int kind);

// The six designed columns of a kind over table; a role without a column in
// the table gives a hidden column.
FileMgrGridColumns DefaultCopyColumns(int kind, DataSet& table);
// The target grid's columns: the saved layout of the kind when it can be
// read, else the designed ones.
FileMgrGridColumns TargetCopyColumns(int kind, DataSet& table);
void SaveCopyColumns(int kind, const FileMgrGridColumns& columns);
// Drops the saved layout: the designed columns come back.
void DeleteCopyColumns(int kind);

// The column of body field fieldNo of body type letter: "F" + number, the
// field's name as title ("unknown" when the master form has no such field)
// and 8 pixels per character of the larger of its size and its title, plus 4.
FileMgrGridColumn BodyFieldColumn(const std::string& letter, int fieldNo);
// Appends the picked fields not yet shown, in the order given.
void AddCopyColumns(FileMgrGridColumns& columns, const std::string& letter, const std::vector<int>& fieldNos);

}  // namespace vyr
