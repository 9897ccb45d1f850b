// The file registry FileMgr (one row per registered data file and operator)
// and the declaration registry EDIBase (one row per declaration and kind of
// sending), and the detection of the optional columns an older database
// lacks.
#pragma once

namespace vyr {

class Catalogue;

void RegisterRegistryTables(Catalogue& catalogue);

// Sets Global.FileMgrHas and Global.EDIBaseHas from the tables of the main
// database: a column counts as present when it exists at least as wide as
// the registry routines need. A missing table leaves every flag off.
void DetectRegistryColumns();

}  // namespace vyr
