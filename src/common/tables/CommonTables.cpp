#include "common/tables/CommonTables.h"

#include "common/tables/CodeTables.h"
#include "common/tables/DataSetTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterCommonTables() {
  Catalogue& catalogue = TableCatalogue();
  RegisterDataSetTables(catalogue);
  RegisterCodeTables(catalogue);
}

}  // namespace vyr
