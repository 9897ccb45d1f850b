#include "common/tables/CommonTables.h"

#include "common/tables/EnvironmentTables.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterCommonTables() {
  Catalogue& catalogue = TableCatalogue();
  RegisterRegistryTables(catalogue);
  RegisterEnvironmentTables(catalogue);
}

}  // namespace vyr
