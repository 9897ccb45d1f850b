// The file registry FileMgr (one row per registered data file and operator)
// and the declaration registry EDIBase (one row per declaration and kind of
// sending), and the detection of the optional columns an older database
// lacks.
#pragma once

namespace vyr {

class Catalogue;

// The bytes a registered data file's folder (with its delimiter) and bare
// name may have: FileMgr.FilePath and FileName, and every column that copies
// them (the archives, FileXRep, the declaration and message logs' DBDFilePath
// and DBDFileName). Linux data folders run long.
inline constexpr int kRegistryFolderWidth = 255;
inline constexpr int kRegistryNameWidth = 100;
// The bytes of FileMgr.AppNo: a declaration number in any of the forms the
// header entry takes ("AA  1512345678", "AA/15/123/45678", the older
// thirteen-character numbers with their two blanks).
inline constexpr int kRegistryDeclNoWidth = 20;

void RegisterRegistryTables(Catalogue& catalogue);

// Sets Global.FileMgrHas and Global.EDIBaseHas from the tables of the main
// database: a column counts as present when it exists at least as wide as
// the registry routines need. A missing table leaves every flag off.
void DetectRegistryColumns();

}  // namespace vyr
