// Tables of the file manager's batch tools: DataTool, the field mapping
// between an older master form and the loaded one, and MergeDBD, the saved
// merge sets.
#pragma once

namespace vyr {

class Catalogue;

void RegisterFileToolTables(Catalogue& catalogue);

}  // namespace vyr
