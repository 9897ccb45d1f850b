// Tables of the batch tools over data files: DataTool, the field mapping
// between an older master form and the loaded one, MergeDBD, the saved
// merge sets, and DBaseDBD, the settings of writing table rows into
// data-file header fields.
#pragma once

#include <string>

namespace vyr {

class Catalogue;

void RegisterFileToolTables(Catalogue& catalogue);

// Called when DataTool has just been made: the rows of the older mapping
// table MoveData, which has no IE type, go in twice, once for IE type "I"
// and once for "E". MoveData itself stays. Nothing happens without it.
void CarryOverMoveData(const std::string& databaseName);

}  // namespace vyr
