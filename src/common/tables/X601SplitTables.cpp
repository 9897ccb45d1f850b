#include "common/tables/X601SplitTables.h"

#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// GenDOCNo is "是" or "否"; BigMark "不管", "頭項" or "每項".
TableDef SplitSourceTable() {
  TableDef def;
  def.Name = "X601Son1";
  def.Field("DBDFilePath", K::String, kRegistryFolderWidth)
      .Field("DBDFileName", K::String, kRegistryNameWidth, true)
      .Field("DOCNo", K::String, 20)
      .Field("GenDOCNo", K::String, 2)
      .Field("BigMark", K::String, 4)
      .PrimaryKey("DBDFileName");
  return def;
}

// The flags are "T" or "F"; the Same flags say a row copied its values
// from the row before it.
TableDef SplitItemTable() {
  TableDef def;
  def.Name = "X601Son2";
  def.Field("DBDFileName", K::String, kRegistryNameWidth)
      .Field("NewFileName", K::String, kRegistryNameWidth)
      .Field("ItemNo", K::Integer)
      .Field("DOCNo", K::String, 20)
      .Field("MsgID", K::String, 20)
      .Field("Description", K::String, 89)
      .Field("MCode", K::String, 20)
      .Field("MName", K::String, 120)
      .Field("MAddress", K::String, 200)
      .Field("CDate", K::Date)
      .Field("Content", K::String, 200)
      .Field("BCode", K::String, 10)
      .Field("BNote", K::String, 200);
  for (const char* flag : {"GSame", "MSame", "Same1", "Same2", "Same3", "Same4", "Created", "Sum", "Checked",
                           "Send", "Printed", "MsgIDError"})
    def.Field(flag, K::String, 1);
  def.Index("DBDFileName", "DBDFileName;ItemNo", true);
  return def;
}

}  // namespace

void RegisterX601SplitTables(Catalogue& catalogue) {
  catalogue.Add(SplitSourceTable());
  catalogue.Add(SplitItemTable());
}

}  // namespace vyr
