// Tables of the batch tools over data files: DataTool, the field mapping
// between an older master form and the loaded one, MergeDBD, the saved
// merge sets, and DBaseDBD, the settings of writing table rows into
// data-file header fields.
#pragma once

namespace vyr {

class Catalogue;

void RegisterFileToolTables(Catalogue& catalogue);

}  // namespace vyr
