#include "common/tables/CommonTables.h"

#include "common/tables/EnvironmentTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterCommonTables() {
  Catalogue& catalogue = TableCatalogue();
  // One call per theme, e.g. RegisterRegistryTables(catalogue);
  RegisterEnvironmentTables(catalogue);
}

}  // namespace vyr
