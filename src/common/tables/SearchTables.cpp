#include "common/tables/SearchTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterSearchTables(Catalogue& catalogue) {
  // One row per registered table: FieldName holds one caption line per field,
  // either a plain caption (by position) or "caption::FieldName".
  TableDef index{"DBIndex", {}, {}};
  index.Field("FilePath", FieldKind::String, 255, true)
      .Field("Description", FieldKind::String, 255)
      .Field("FieldName", FieldKind::Memo)
      // The order of the maintenance hub's list: 10, 20, 30 ...
      .Field("SEQ", FieldKind::Integer)
      .PrimaryKey("FilePath");
  catalogue.Add(index);
}

}  // namespace vyr
